#pragma once
// The program folder: where the program expects its files (preset, readme, database, Backups,
// Resources). The executable's folder unless a test points it elsewhere.

#include <QString>

namespace apppath {

QString path();
void setPath(const QString &folder); // an empty folder: the executable's folder again
QString file(const QString &name);   // a name inside the program folder

} // namespace apppath
