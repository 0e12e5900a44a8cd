#include "platform/SettingsStore.h"

#include <QSettings>
#include <memory>

namespace {

QString &storeFile()
{
    static QString path;
    return path;
}

std::unique_ptr<QSettings> open(const QString &appName)
{
    if (!storeFile().isEmpty())
        return std::make_unique<QSettings>(storeFile(), QSettings::IniFormat);
    return std::make_unique<QSettings>(QStringLiteral("Torvale"), appName);
}

QString fullKey(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}

} // namespace

namespace settings {

QString GetSetting(const QString &appName, const QString &section, const QString &key, const QString &defaultValue)
{
    auto s = open(appName);
    const QVariant v = s->value(fullKey(section, key));
    if (!v.isValid())
        return defaultValue;
    return v.toString();
}

void SaveSetting(const QString &appName, const QString &section, const QString &key, const QString &value)
{
    auto s = open(appName);
    s->setValue(fullKey(section, key), value);
    s->sync();
}

bool HasSetting(const QString &appName, const QString &section, const QString &key)
{
    return open(appName)->contains(fullKey(section, key));
}

void useStoreFile(const QString &iniPath)
{
    storeFile() = iniPath;
}

} // namespace settings
