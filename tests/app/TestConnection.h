#pragma once
// A database connection of the test's own, for writing and inspecting reference databases
// behind the program's back. Closed and removed when it goes.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

class TestConnection
{
public:
    explicit TestConnection(const QString &path, const QString &options = QString())
        : m_name(QStringLiteral("tst-connection-%1").arg(++s_count))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.setConnectOptions(options);
        m_open = db.open();
    }
    ~TestConnection()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    TestConnection(const TestConnection &) = delete;
    TestConnection &operator=(const TestConnection &) = delete;

    bool isOpen() const { return m_open; }
    // Runs one statement with bound values; the error text, empty on success.
    QString exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        if (!q.prepare(sql))
            return q.lastError().text() + QStringLiteral(" (prepare failed)");
        for (const QVariant &v : values)
            q.addBindValue(v);
        const QString error = q.exec() ? QString() : q.lastError().text() + QStringLiteral(" (failed)");
        q.finish();
        return error;
    }
    // The first column of the first row, or a text that names the failure.
    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec() || !q.next())
            return QStringLiteral("<no result: %1>").arg(q.lastError().text());
        const QVariant v = q.value(0);
        q.finish();
        return v;
    }

private:
    static inline int s_count = 0;
    QString m_name;
    bool m_open = false;
};
