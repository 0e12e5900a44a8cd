/*
 * Answers settings calls from an installed store if there is one, otherwise from a QSettings store
 * made on first use. Function-local statics hold the state: the default store, the INI path it is
 * built with and the installed override. The path is read only while the default store is being
 * made, so useStoreFile drops that store first and the next call builds one on the new path.
 */
#include "platform/SettingsStore.h"

#include <QSettings>

namespace {

// QSettings takes the slash as a group separator: section "Main" and key "Left" give "Main/Left",
// the entry Left in the group Main.
QString fullKey(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}

std::unique_ptr<QSettingsStore> &defaultStore()
{
    static std::unique_ptr<QSettingsStore> store;
    return store;
}

QString &storeFile()
{
    static QString path;
    return path;
}

SettingsStore *&installed()
{
    static SettingsStore *store = nullptr;
    return store;
}

} // namespace

// Fetch the store anew for each use: useStoreFile destroys the default one, and a reference kept
// across that call would dangle.
SettingsStore &SettingsStore::instance()
{
    if (installed())
        return *installed();
    std::unique_ptr<QSettingsStore> &s = defaultStore();
    if (!s)
        s = storeFile().isEmpty() ? std::make_unique<QSettingsStore>()
                                  : std::make_unique<QSettingsStore>(storeFile());
    return *s;
}

// The pointer is not owned, so the caller keeps the store alive until another one, or nullptr, is
// installed.
void SettingsStore::install(SettingsStore *store)
{
    installed() = store;
}

QSettingsStore::QSettingsStore()
    : m_settings(std::make_unique<QSettings>(QStringLiteral("Torvale"), QStringLiteral("Torvale")))
{
}

QSettingsStore::QSettingsStore(const QString &iniPath)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)), m_iniPath(iniPath)
{
}

QSettingsStore::~QSettingsStore() = default;

QString QSettingsStore::value(const QString &section, const QString &key) const
{
    const QVariant v = m_settings->value(fullKey(section, key));
    return v.isValid() ? v.toString() : QString();
}

bool QSettingsStore::contains(const QString &section, const QString &key) const
{
    return m_settings->contains(fullKey(section, key));
}

void QSettingsStore::setValue(const QString &section, const QString &key, const QString &value)
{
    m_settings->setValue(fullKey(section, key), value);
}

bool QSettingsStore::sync()
{
    if (m_settings->status() != QSettings::NoError) {
        // A QSettings keeps its first error for good and would report this write as failed too,
        // even when it succeeds: the values go on in a fresh one (made now, as a QSettings reads
        // and writes its file already when it is made).
        auto fresh = m_iniPath.isEmpty()
            ? std::make_unique<QSettings>(QStringLiteral("Torvale"), QStringLiteral("Torvale"))
            : std::make_unique<QSettings>(m_iniPath, QSettings::IniFormat);
        // The old object still holds values that never reached the file, so its entries overwrite
        // what the fresh one has read. allKeys returns names with their group, which therefore go
        // back in without fullKey.
        const QStringList keys = m_settings->allKeys();
        for (const QString &key : keys)
            fresh->setValue(key, m_settings->value(key));
        m_settings = std::move(fresh);
    }
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

QString QSettingsStore::location() const
{
    return m_settings->fileName();
}

namespace settings {

QString GetSetting(const QString &, const QString &section, const QString &key, const QString &defaultValue)
{
    SettingsStore &s = SettingsStore::instance();
    // Asking for presence first keeps a stored empty text apart from a missing key: only the
    // missing key yields defaultValue.
    if (!s.contains(section, key))
        return defaultValue;
    return s.value(section, key);
}

bool SaveSetting(const QString &, const QString &section, const QString &key, const QString &value)
{
    SettingsStore &s = SettingsStore::instance();
    s.setValue(section, key, value);
    return s.sync();
}

bool HasSetting(const QString &, const QString &section, const QString &key)
{
    return SettingsStore::instance().contains(section, key);
}

// An installed store stays in use whatever the path; the new file counts once the default store
// answers again.
void useStoreFile(const QString &iniPath)
{
    // The store on the file before is written out and closed.
    defaultStore().reset();
    storeFile() = iniPath;
}

} // namespace settings
