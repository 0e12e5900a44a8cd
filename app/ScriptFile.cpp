/*
 * Moves whole files through the Windows-1252 codec, and derives a script's map name and its backup
 * name by cutting and adding suffixes.
 */
#include "app/ScriptFile.h"

#include "platform/Cp1252.h"
#include "platform/FileWrite.h"

#include <QFile>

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
    // readAll returns the bytes it got even when reading fails midway, so the error state is
    // checked before *text is touched.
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
    return writeFileWhole(path, cp1252::encode(text), error);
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
    // The cut goes by length alone: "abc.script" gives "abc.map", and a title of exactly seven
    // characters gives just ".map", for which BackupFileName returns an empty name.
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
