#include "app/ScriptFile.h"

#include "platform/Cp1252.h"

#include <QFile>
#include <QSaveFile>

namespace {
const QLatin1String kCrLf("\r\n");
const QLatin1String kMapSuffix(".map");
} // namespace

bool ReadScriptFile(const QString &path, QString *text, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = f.errorString();
        return false;
    }
    *text = cp1252::decode(bytes);
    return true;
}

bool WriteScriptFile(const QString &path, const QString &text, QString *error)
{
    QSaveFile f(path);
    // Unbuffered, so that a short write shows in the count: a buffered QSaveFile drops the rest
    // of a short write at commit and reports success.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    const QByteArray bytes = cp1252::encode(text);
    if (f.write(bytes) != bytes.size()) {
        if (error)
            *error = f.error() != QFileDevice::NoError ? f.errorString()
                                                       : QStringLiteral("Only part of the text could be written.");
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

QString WithFinalLineEnd(const QString &text)
{
    if (text.endsWith(kCrLf))
        return text;
    return text + kCrLf;
}

QString DeriveMapName(const QString &fileTitle)
{
    if (fileTitle.size() < 7)
        return QString();
    return fileTitle.left(fileTitle.size() - 7) + kMapSuffix;
}

QString BackupFileName(const QString &mapName)
{
    if (!mapName.endsWith(kMapSuffix))
        return QString();
    const QString base = mapName.left(mapName.size() - kMapSuffix.size());
    if (base.isEmpty())
        return QString();
    return base + QStringLiteral("_backup.script");
}
