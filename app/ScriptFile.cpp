#include "app/ScriptFile.h"

#include <QFile>
#include <QSaveFile>

bool ReadScriptFile(const QString &path, QString *text)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    *text = QString::fromLatin1(bytes);
    return true;
}

bool WriteScriptFile(const QString &path, const QString &text, QString *error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    f.write(text.toLatin1());
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

QString DeriveMapName(const QString &fileTitle)
{
    if (fileTitle.size() < 7)
        return QString();
    return fileTitle.left(fileTitle.size() - 7) + QStringLiteral(".map");
}
