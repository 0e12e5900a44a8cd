/*
 * Opens, queries, edits and resets the scripting-reference tables through Qt's SQLite driver, and
 * builds such a file from tab-separated text. A successful open leaves only a connection name in
 * the object; each later operation fetches the connection by that name. Most reads go through
 * select, which hands rows to a callback, while setDescr2 and resetFromBackup also insist on a
 * ReadWrite open. Failing operations record their text and kind through fail. The builder keeps no
 * state: parse produces the rows that write takes.
 */
#include "app/ScriptRefDb.h"

#include "platform/AppPath.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QStringList>
#include <QVariant>

const QString ScriptRefDb::FileName = QStringLiteral("scriptref.mdb");

namespace {

const QString DriverName = QStringLiteral("QSQLITE");

// Qt registers connections by name, and adding one under a name in use replaces the old one. One
// atomic counter serves all kinds, so after "torvale-scriptref-db-0" a recovery connection becomes
// "torvale-scriptref-recover-1".
QString nextConnectionName(const char *kind)
{
    static QAtomicInt counter;
    return QStringLiteral("torvale-scriptref-%1-%2")
        .arg(QLatin1String(kind))
        .arg(counter.fetchAndAddRelaxed(1));
}

QString displayName(const QString &path)
{
    return QFileInfo(path).fileName();
}

// Callers must let go of their own handles and queries first: removeDatabase expects that nothing
// uses the connection any more. The inner block ends this function's handle for the same reason.
void removeConnection(const QString &name)
{
    {
        // The false keeps Qt from opening a closed connection just to look it up.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Whether a statement failed because another connection holds a lock on the file.
bool isBusy(const QSqlError &e)
{
    bool ok = false;
    // SQLite's extended codes carry the primary code in their low byte: 261 & 0xFF is 5, so a
    // special form of busy is recognised too.
    const int code = e.nativeErrorCode().toInt(&ok) & 0xFF;
    if (ok && (code == 5 || code == 6)) // SQLITE_BUSY, SQLITE_LOCKED
        return true;
    // The message text decides when the driver gives no number or another code.
    const QString text = e.databaseText();
    return text.contains(QLatin1String("database is locked")) || text.contains(QLatin1String("database is busy"));
}

// The options take effect only when set before the connection is opened. ReadOnly gives
// "QSQLITE_BUSY_TIMEOUT=200;QSQLITE_OPEN_READONLY".
QString connectOptions(ScriptRefDb::Mode mode)
{
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(ScriptRefDb::BusyTimeoutMs);
    if (mode == ScriptRefDb::Mode::ReadOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    return options;
}

// A writer that was killed in a transaction leaves a hot journal beside the file, which only a
// connection that may write can roll back; a read-only connection fails on it. One read through a
// writing connection rolls it back.
void recoverHotJournal(const QString &path)
{
    // SQLite names the rollback journal after the database file with "-journal" added; without one
    // there is nothing to roll back.
    if (!QFileInfo(path + QStringLiteral("-journal")).isFile())
        return;
    const QString name = nextConnectionName("recover");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(DriverName, name);
        db.setDatabaseName(path);
        db.setConnectOptions(connectOptions(ScriptRefDb::Mode::ReadWrite));
        if (db.open()) {
            QSqlQuery q(db);
            // Opening alone does not read the file; the first statement does, and that triggers
            // the rollback. sqlite_master exists in every SQLite database, so the query does not
            // depend on our tables. Its outcome is not examined, because open checks the file
            // again afterwards.
            q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            q.finish();
        }
    }
    removeConnection(name);
}

// Runs a prepared statement and reports whether it ran.
bool run(QSqlQuery &q)
{
    if (q.exec())
        return true;
    q.finish();
    return false;
}

// The text after the table name, shared by MAIN and BACKUP so that rows can be copied across
// column by column. INTEGER PRIMARY KEY makes ID the row's own key, and NOCASE is what lets "CAT =
// ?" and "CMD = ?" ignore ASCII letter case.
const char CreateTable[] =
    " (ID INTEGER PRIMARY KEY,"
    " CAT TEXT COLLATE NOCASE,"
    " CMD TEXT COLLATE NOCASE,"
    " DESCR1 TEXT,"
    " DESCR2 TEXT)";

} // namespace

QString ScriptRefDb::defaultPath()
{
    return apppath::file(FileName);
}

ScriptRefDb::ScriptRefDb() = default;

ScriptRefDb::~ScriptRefDb()
{
    close();
}

// Returns false so that a caller can record the failure and leave in one statement. Without a kind
// the failure counts as Unreadable.
bool ScriptRefDb::fail(const QString &text, Failure kind)
{
    m_error = text;
    m_failure = kind;
    return false;
}

// Uses m_path, which open sets before any statement runs; the message shows the file name without
// its folder.
bool ScriptRefDb::failBusy()
{
    return fail(QStringLiteral("The scripting-reference database '%1' is in use by another program.")
                    .arg(displayName(m_path)),
                Failure::Busy);
}

// openChecked stores the name only after its checks have passed, so a name that is not empty
// stands for a connection whose tables were found.
bool ScriptRefDb::isOpen() const
{
    return !m_connection.isEmpty();
}

// May be called repeatedly, which open and the destructor rely on. The path and the last error
// stay readable afterwards.
void ScriptRefDb::close()
{
    if (m_connection.isEmpty())
        return;
    removeConnection(m_connection);
    m_connection.clear();
}

// Whatever was open is closed first, so a failed open leaves the object closed and not on its
// former file.
bool ScriptRefDb::open(const QString &path, Mode mode)
{
    close();
    m_error.clear();
    m_failure = Failure::None;
    m_path = path;
    m_mode = mode;

    // SQLite creates a missing file when it opens one for writing; never let
    // that happen to the reference.
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("The scripting-reference database '%1' was not found.")
                        .arg(displayName(path)),
                    Failure::Missing);
    if (openChecked(path, mode))
        return true;
    // A hot journal makes the read-only check fail as Invalid, so only that kind is worth a
    // recovery. After Busy the journal may belong to a writer still at work. The check is repeated
    // once, and its result is final.
    if (m_failure == Failure::Invalid && QFileInfo(path + QStringLiteral("-journal")).isFile()) {
        recoverHotJournal(path);
        return openChecked(path, mode);
    }
    return false;
}

// Works under a fresh name and touches m_connection only at the end, so each failing path leaves
// the object closed.
bool ScriptRefDb::openChecked(const QString &path, Mode mode)
{
    const QString name = nextConnectionName("db");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(DriverName, name);
        if (!db.isValid()) {
            // Assigning an empty handle releases this one, so that the name can be removed while
            // the variable is still in scope.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            return fail(QStringLiteral("The database driver for the scripting reference "
                                       "is not available."));
        }
        db.setDatabaseName(path);
        db.setConnectOptions(connectOptions(mode));
        bool ok = db.open();
        bool busy = !ok && isBusy(db.lastError());
        // A file that is not an SQLite database opens; the first statement
        // fails. Check here that the tables and columns we use are present.
        QStringList tables{QStringLiteral("MAIN")};
        // BACKUP is demanded only for writing, since resetFromBackup refuses a ReadOnly
        // connection.
        if (mode == Mode::ReadWrite)
            tables << QStringLiteral("BACKUP");
        for (const QString &table : tables) {
            if (!ok)
                break;
            QSqlQuery q(db);
            // WHERE 0 yields no rows, yet SQLite must resolve the table and all five columns to
            // prepare the statement, so a missing one fails here at little cost.
            ok = q.exec(QStringLiteral("SELECT ID, CAT, CMD, DESCR1, DESCR2 FROM %1 WHERE 0")
                            .arg(table));
            // The next round breaks off before reaching this line, so busy keeps describing the
            // statement that failed.
            busy = !ok && isBusy(q.lastError());
            q.finish();
        }
        if (!ok) {
            // The handle must go before removeConnection, and the query of each round has already
            // ended with its loop body.
            db = QSqlDatabase();
            removeConnection(name);
            if (busy)
                return failBusy();
            return fail(QStringLiteral("The file '%1' is not a valid scripting-reference "
                                       "database.")
                            .arg(displayName(path)),
                        Failure::Invalid);
        }
    }
    m_connection = name;
    m_failure = Failure::None;
    m_error.clear();
    return true;
}

// Values are bound in list order to the question marks in sql. onRow runs while the statement is
// still open, so it must copy what it needs out of the query.
bool ScriptRefDb::select(const QString &sql, const QVariantList &values,
                         const std::function<void(const QSqlQuery &)> &onRow)
{
    if (!isOpen())
        return fail(QStringLiteral("The scripting-reference database is not open."));
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // Forward-only reading spares Qt from caching rows that are visited just once.
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    bool good = false;
    if (run(q)) {
        // next() returns false both at the end of the rows and on an error; only lastError tells
        // them apart. It is read before finish, which can reset it.
        while (q.next())
            onRow(q);
        good = !q.lastError().isValid();
        q.finish();
    }
    if (!good) {
        if (isBusy(q.lastError()))
            return failBusy();
        return fail(QStringLiteral("The scripting reference could not be read."));
    }
    m_error.clear();
    m_failure = Failure::None;
    return true;
}

QVector<ScriptRefRow> ScriptRefDb::rows(const QString &category, bool *ok)
{
    QVector<ScriptRefRow> result;
    const bool good = select(QStringLiteral("SELECT CMD, DESCR1, DESCR2 FROM MAIN WHERE CAT = ? ORDER BY ID"),
                             {category}, [&](const QSqlQuery &q) {
                                 result.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
                             });
    // select may have delivered some rows before it failed; a partial list is dropped so that it
    // cannot pass for a complete one.
    if (!good)
        result.clear();
    if (ok)
        *ok = good;
    return result;
}

// A failed read and an unknown command both give *found false. failure() separates them: it is
// None when the read itself went well. hit is set in the callback, so a row with an empty usage
// line still counts as found.
QString ScriptRefDb::usageLine(const QString &cmd, bool *found)
{
    QString result;
    bool hit = false;
    select(QStringLiteral("SELECT DESCR1 FROM MAIN WHERE CMD = ? ORDER BY ID LIMIT 1"), {cmd},
           [&](const QSqlQuery &q) {
               hit = true;
               result = q.value(0).toString();
           });
    if (found)
        *found = hit;
    return result;
}

// Builds the statement from the members that are set. where and values must grow together, because
// the question marks are matched to the values by position.
QVector<ScriptRefEntry> ScriptRefDb::entries(const ScriptRefFilter &filter, bool *ok)
{
    QStringList where;
    QVariantList values;
    auto equals = [&](const char *column, const std::optional<QString> &v) {
        if (v) {
            where << QStringLiteral("%1 = ?").arg(QLatin1String(column));
            values << *v;
        }
    };
    // The column name is pasted in from the literals below, while the searched text is only ever
    // bound. A set but empty text becomes "%%", which matches each value except NULL.
    auto contains = [&](const char *column, const std::optional<QString> &v) {
        if (v) {
            where << QStringLiteral("%1 LIKE ?").arg(QLatin1String(column));
            values << QString(QLatin1Char('%') + *v + QLatin1Char('%'));
        }
    };
    equals("CAT", filter.category);
    equals("CMD", filter.command);
    contains("CMD", filter.cmdContains);
    contains("DESCR1", filter.descr1Contains);
    contains("DESCR2", filter.descr2Contains);

    // With category "Math" and cmdContains "ab" this becomes "... FROM MAIN WHERE CAT = ? AND CMD
    // LIKE ? ORDER BY ID", with the values "Math" and "%ab%".
    QString sql = QStringLiteral("SELECT ID, CAT, CMD, DESCR1, DESCR2 FROM MAIN");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ID");

    QVector<ScriptRefEntry> result;
    const bool good = select(sql, values, [&](const QSqlQuery &q) {
        ScriptRefEntry e;
        e.id = q.value(0).toLongLong();
        e.cat = q.value(1).toString();
        e.cmd = q.value(2).toString();
        e.descr1 = q.value(3).toString();
        e.descr2 = q.value(4).toString();
        result.append(e);
    });
    if (!good)
        result.clear();
    if (ok)
        *ok = good;
    return result;
}

bool ScriptRefDb::setDescr2(qint64 id, const std::optional<QString> &descr2)
{
    if (!isOpen())
        return fail(QStringLiteral("The scripting-reference database is not open."));
    if (m_mode != Mode::ReadWrite)
        return fail(QStringLiteral("The scripting reference is open for reading only."));
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("UPDATE MAIN SET DESCR2 = ? WHERE ID = ?"));
    // An empty QVariant is bound as NULL.
    q.addBindValue(descr2 ? QVariant(*descr2) : QVariant());
    q.addBindValue(id);
    if (!run(q))
        return fail(QStringLiteral("The description could not be saved to the scripting "
                                   "reference."));
    // Must be read before finish, after which Qt reports -1. SQLite counts a matched row even if
    // its text stays the same, and ID is unique, so the count is 1 unless the row is absent.
    const int changed = q.numRowsAffected();
    q.finish();
    if (changed != 1)
        return fail(QStringLiteral("The scripting reference holds no row %1.").arg(id));
    m_error.clear();
    return true;
}

// *descr2 is written only on success; on failure the caller's value stays as it was.
bool ScriptRefDb::backupDescr2(qint64 id, std::optional<QString> *descr2)
{
    if (!isOpen())
        return fail(QStringLiteral("The scripting-reference database is not open."));
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT DESCR2 FROM BACKUP WHERE ID = ?"));
    q.addBindValue(id);
    if (!run(q))
        return fail(QStringLiteral("The backup of the scripting reference could not be read."));
    const bool hit = q.next();
    std::optional<QString> value;
    // NULL must be told from empty text here, because toString gives an empty string for both.
    if (hit && !q.isNull(0))
        value = q.value(0).toString();
    // Checked before hit, so that a read error is not reported as a missing row.
    const bool good = !q.lastError().isValid();
    q.finish();
    if (!good)
        return fail(QStringLiteral("The backup of the scripting reference could not be read."));
    if (!hit)
        return fail(QStringLiteral("The backup of the scripting reference holds no row %1.")
                        .arg(id));
    if (descr2)
        *descr2 = value;
    m_error.clear();
    return true;
}

bool ScriptRefDb::resetFromBackup(const std::function<void()> &eachRow, int *written)
{
    // Set before the first exit, so each failing path reports 0 rows, even if some had been
    // updated before the rollback.
    if (written)
        *written = 0;
    if (!isOpen())
        return fail(QStringLiteral("The scripting-reference database is not open."));
    if (m_mode != Mode::ReadWrite)
        return fail(QStringLiteral("The scripting reference is open for reading only."));
    const QString readError = QStringLiteral("The scripting reference could not be reset: its "
                                             "rows could not be read.");
    const QString writeError = QStringLiteral("The scripting reference could not be reset; "
                                              "nothing was changed.");

    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // The transaction starts before the reads, so the ID lists and the updates rest on the same
    // state of the file.
    if (!db.transaction())
        return fail(writeError);

    // Both tables are read whole (and their statements finished) before the first write.
    struct Shipped {
        qint64 id;
        // Stays an empty QVariant for NULL, so that binding it writes NULL back.
        QVariant descr2;
    };
    QVector<qint64> mainIds;
    QVector<Shipped> shipped;
    // The second read is skipped when the first fails. The walk below depends on both lists being
    // sorted by ID.
    bool ok = select(QStringLiteral("SELECT ID FROM MAIN ORDER BY ID"), {},
                     [&](const QSqlQuery &q) { mainIds.append(q.value(0).toLongLong()); })
        && select(QStringLiteral("SELECT ID, DESCR2 FROM BACKUP ORDER BY ID"), {},
                  [&](const QSqlQuery &q) {
                      shipped.append({q.value(0).toLongLong(),
                                      q.isNull(1) ? QVariant() : QVariant(q.value(1).toString())});
                  });
    // From here on a failure can only come from writing. The text replaces the one that select may
    // have recorded.
    QString why = ok ? writeError : readError;

    int count = 0;
    if (ok) {
        QSqlQuery q(db);
        ok = q.prepare(QStringLiteral("UPDATE MAIN SET DESCR2 = ? WHERE ID = ?"));
        qsizetype m = 0, b = 0;
        // With IDs 1, 2, 4 in MAIN and 1, 3, 4 in BACKUP, row 1 is written, 2 and then 3 are
        // passed over, row 4 is written, and count ends at 2.
        while (ok && m < mainIds.size() && b < shipped.size()) {
            // Pair by ID; an ID that only one table holds is passed over.
            if (mainIds.at(m) < shipped.at(b).id) {
                ++m;
                continue;
            }
            if (shipped.at(b).id < mainIds.at(m)) {
                ++b;
                continue;
            }
            // Runs inside the open transaction: once a row has been updated, another connection
            // that tries to write has to wait or fails as busy until the reset ends.
            if (eachRow)
                eachRow();
            // The prepared statement is reused; exec restarts the binding position, so these two
            // values fill the two question marks in every round.
            q.addBindValue(shipped.at(b).descr2);
            q.addBindValue(mainIds.at(m));
            // An update that hits no row counts as a failure too and undoes the whole reset.
            ok = q.exec() && q.numRowsAffected() == 1;
            if (ok)
                ++count;
            ++m;
            ++b;
        }
        // Ends the update statement so that none is pending at the commit.
        q.finish();
    }
    if (ok)
        ok = db.commit();
    if (!ok) {
        // Also needed after a failed commit, since a commit refused as busy leaves the transaction
        // open.
        db.rollback();
        return fail(why);
    }
    if (written)
        *written = count;
    m_error.clear();
    return true;
}

// --- builder ---

namespace {

// Decodes "\n" (to CR LF) and "\\"; any other backslash is an error.
bool unescape(const QString &in, QString *out, QString *error)
{
    out->clear();
    out->reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in.at(i);
        if (c != QLatin1Char('\\')) {
            out->append(c);
            continue;
        }
        // Tested before the next character is fetched, which would otherwise lie past the end.
        if (i + 1 >= in.size()) {
            *error = QStringLiteral("a backslash ends the field (write \\\\ for a backslash)");
            return false;
        }
        // Both characters are consumed together, so an escaped backslash cannot start another
        // escape: two backslashes followed by n give one backslash and the letter n, not a line
        // break.
        const QChar next = in.at(++i);
        if (next == QLatin1Char('n')) {
            out->append(QLatin1String("\r\n"));
        } else if (next == QLatin1Char('\\')) {
            out->append(QLatin1Char('\\'));
        } else {
            *error = QStringLiteral("unknown escape \\%1 (only \\n and \\\\ are known)").arg(next);
            return false;
        }
    }
    return true;
}

// True for an empty string. Tabs are not blanks here: a line of three tabs splits into four empty
// fields and is reported for its empty category.
bool onlyBlanks(const QString &s)
{
    for (const QChar c : s)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

} // namespace

bool ScriptRefBuilder::parse(const QByteArray &source, QVector<SourceRow> *rows, QString *error)
{
    rows->clear();
    QByteArray text = source;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    // Splitting the raw bytes cannot cut a character, because UTF-8 never uses the byte of '\n'
    // inside a longer sequence. A final line end yields one more, empty line, which is skipped
    // below.
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const qsizetype lineNo = n + 1;
        // Clears the rows gathered so far, so a failed parse hands out none.
        auto bad = [&](const QString &what) {
            *error = QStringLiteral("line %1: %2").arg(lineNo).arg(what);
            rows->clear();
            return false;
        };
        QByteArray raw = lines.at(n);
        if (raw.endsWith('\r'))
            raw.chop(1);
        // Each line gets its own stateless decoder, so a sequence broken off at the line's end is
        // an error of that line. The decoding happens when the result is turned into the QString,
        // hence hasError is asked only afterwards.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString line = decoder(raw);
        if (decoder.hasError())
            return bad(QStringLiteral("the text is not valid UTF-8"));
        if (onlyBlanks(line) || line.startsWith(QLatin1Char('#')))
            continue;
        // Empty fields are kept, so a row without a description still needs its third tab: three
        // fields are refused, but three followed by a tab make four.
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() != 4)
            return bad(QStringLiteral("expected 4 fields (CAT, CMD, DESCR1, DESCR2) separated "
                                      "by tabs, found %1")
                           .arg(fields.size()));
        SourceRow row;
        row.cat = fields.at(0).trimmed();
        row.cmd = fields.at(1).trimmed();
        if (row.cat.isEmpty())
            return bad(QStringLiteral("the category (CAT) is empty"));
        if (row.cmd.isEmpty())
            return bad(QStringLiteral("the command (CMD) is empty"));
        QString why;
        if (!unescape(fields.at(2), &row.descr1, &why))
            return bad(QStringLiteral("DESCR1: ") + why);
        if (!unescape(fields.at(3), &row.descr2, &why))
            return bad(QStringLiteral("DESCR2: ") + why);
        rows->append(row);
    }
    error->clear();
    return true;
}

bool ScriptRefBuilder::write(const QString &path, const QVector<SourceRow> &rows, QString *error)
{
    const QFileInfo info(path);
    // SQLite treats a file of zero bytes as a new database, so an empty file is accepted; a folder
    // or a file with content is refused.
    if (info.exists() && (!info.isFile() || info.size() > 0)) {
        *error = QStringLiteral("'%1' already exists").arg(path);
        return false;
    }
    const QString name = nextConnectionName("build");
    bool ok = false;
    QString why;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(DriverName, name);
        db.setDatabaseName(path);
        if (!db.isValid() || !db.open()) {
            why = db.lastError().text();
        } else if (!db.transaction()) {
            why = db.lastError().text();
        } else {
            // Set only once the transaction runs; every later step is skipped after the first
            // failure, so why keeps the first reason.
            ok = true;
            QSqlQuery q(db);
            for (const char *table : {"MAIN", "BACKUP"}) {
                if (ok && !q.exec(QStringLiteral("CREATE TABLE %1%2")
                                      .arg(QLatin1String(table), QLatin1String(CreateTable)))) {
                    why = q.lastError().text();
                    ok = false;
                }
            }
            // The help box looks commands up by CMD (without regard to case, as the column
            // compares): without an index every lookup reads the whole table.
            if (ok && !q.exec(QStringLiteral("CREATE INDEX MAIN_CMD ON MAIN (CMD)"))) {
                why = q.lastError().text();
                ok = false;
            }
            if (ok) {
                ok = q.prepare(QStringLiteral(
                    "INSERT INTO MAIN (ID, CAT, CMD, DESCR1, DESCR2) VALUES (?, ?, ?, ?, ?)"));
                if (!ok)
                    why = q.lastError().text();
            }
            for (qsizetype i = 0; ok && i < rows.size(); ++i) {
                const SourceRow &r = rows.at(i);
                // IDs start at 1 and follow the list, which turns the source order into the stored
                // order.
                q.addBindValue(qint64(i + 1));
                q.addBindValue(r.cat);
                q.addBindValue(r.cmd);
                // Bind non-null texts so that an empty field stays '' (not NULL).
                q.addBindValue(r.descr1.isNull() ? QString(QLatin1String("")) : r.descr1);
                q.addBindValue(r.descr2.isNull() ? QString(QLatin1String("")) : r.descr2);
                if (!q.exec()) {
                    why = q.lastError().text();
                    ok = false;
                }
            }
            // Copying inside the database gives BACKUP the very IDs of MAIN, by which
            // resetFromBackup pairs the rows.
            if (ok && !q.exec(QStringLiteral("INSERT INTO BACKUP (ID, CAT, CMD, DESCR1, DESCR2) "
                                             "SELECT ID, CAT, CMD, DESCR1, DESCR2 FROM MAIN "
                                             "ORDER BY ID"))) {
                why = q.lastError().text();
                ok = false;
            }
            q.finish();
            if (ok && !db.commit()) {
                why = db.lastError().text();
                ok = false;
            }
            // In SQLite this takes back the created tables and the index as well as the rows.
            if (!ok)
                db.rollback();
        }
    }
    // Placed after the block, where the handle and the query have gone out of scope.
    removeConnection(name);
    if (!ok)
        *error = QStringLiteral("could not write '%1': %2").arg(path, why);
    return ok;
}
