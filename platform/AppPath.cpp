/*
 * Resolves names against one shared folder setting, falling back to the executable's directory
 * while that setting is empty.
 */
#include "platform/AppPath.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString &overridden()
{
    static QString folder;
    return folder;
}
} // namespace

namespace apppath {

QString path()
{
    if (!overridden().isEmpty())
        return overridden();
    return QCoreApplication::applicationDirPath();
}

void setPath(const QString &folder)
{
    overridden() = folder;
}

QString file(const QString &name)
{
    // An absolute name comes back without the folder prefixed.
    return QDir(path()).filePath(name);
}

} // namespace apppath
