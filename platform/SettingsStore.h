#pragma once
// The per-user settings store: application, section and key to a text value.
// Kept in a QSettings store of the organisation and application "Torvale"; tests point it at a file.

#include <QString>

namespace settings {

QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &defaultValue = QString());
void SaveSetting(const QString &appName, const QString &section, const QString &key, const QString &value);
// True when the key is present (with any value, empty included).
bool HasSetting(const QString &appName, const QString &section, const QString &key);

// Keeps the store in the given INI file from now on (an empty path: the user's own store again).
void useStoreFile(const QString &iniPath);

} // namespace settings
