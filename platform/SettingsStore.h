#pragma once
// The per-user settings store: section and key to a text value, for the application "Torvale".
// Kept in a QSettings store of the organisation and application "Torvale"; tests point it at a
// file or put a store of their own in its place.

#include <QString>
#include <memory>

class QSettings;

class SettingsStore
{
public:
    virtual ~SettingsStore() = default;
    // The stored text; an empty text when the key is missing.
    virtual QString value(const QString &section, const QString &key) const = 0;
    // True when the key is present (with any value, empty included).
    virtual bool contains(const QString &section, const QString &key) const = 0;
    virtual void setValue(const QString &section, const QString &key, const QString &value) = 0;
    // Writes what was set to the backing storage; false when it could not be written.
    virtual bool sync() = 0;
    // Where the store keeps its values, for messages.
    virtual QString location() const = 0;

    // The store in use: the user's own QSettings store unless a test installed another.
    static SettingsStore &instance();
    // Makes the given store the one in use (nullptr: the QSettings store again).
    static void install(SettingsStore *store);
};

// The store in a QSettings object (one for the store's whole life): the user's own store of the
// organisation and application "Torvale", or an INI file.
class QSettingsStore : public SettingsStore
{
public:
    QSettingsStore();                              // the user's own store
    explicit QSettingsStore(const QString &iniPath); // an INI file
    ~QSettingsStore() override;

    QString value(const QString &section, const QString &key) const override;
    bool contains(const QString &section, const QString &key) const override;
    void setValue(const QString &section, const QString &key, const QString &value) override;
    bool sync() override;
    QString location() const override;

private:
    std::unique_ptr<QSettings> m_settings;
    QString m_iniPath; // empty: the user's own store
};

namespace settings {

// The application's settings, as the original program's setting functions read and wrote them:
// appName is the application (always "Torvale" here). A value that is written is kept at once.
QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &defaultValue = QString());
// False when the store could not be written.
bool SaveSetting(const QString &appName, const QString &section, const QString &key, const QString &value);
bool HasSetting(const QString &appName, const QString &section, const QString &key);

// Keeps the QSettings store in the given INI file from now on (an empty path: the user's own
// store again).
void useStoreFile(const QString &iniPath);

} // namespace settings
