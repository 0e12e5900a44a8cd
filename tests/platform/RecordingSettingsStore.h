#pragma once
// A settings store in memory that records every write in order, for tests.

#include "platform/SettingsStore.h"

#include <QMap>
#include <QStringList>

class RecordingSettingsStore : public SettingsStore
{
public:
    QString value(const QString &section, const QString &key) const override
    {
        return values.value(section + QLatin1Char('/') + key);
    }
    bool contains(const QString &section, const QString &key) const override
    {
        return values.contains(section + QLatin1Char('/') + key);
    }
    void setValue(const QString &section, const QString &key, const QString &value) override
    {
        values.insert(section + QLatin1Char('/') + key, value);
        writes.append(key + QLatin1Char('=') + value);
    }
    bool sync() override
    {
        ++syncs;
        return !failWrites;
    }
    QString location() const override { return QStringLiteral("memory"); }

    // Puts a value in without recording it.
    void preset(const QString &key, const QString &value)
    {
        values.insert(QStringLiteral("Options/") + key, value);
    }

    QMap<QString, QString> values;   // "section/key" to text
    QStringList writes;              // "key=value", in order
    int syncs = 0;
    bool failWrites = false;
};
