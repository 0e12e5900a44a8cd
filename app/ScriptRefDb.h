#pragma once

#include <functional>

#include <QByteArray>
#include <QString>
#include <QVector>

#include <optional>

// Access to the scripting-reference database scriptref.mdb, an SQLite 3 file
// beside the program with two tables of the same shape:
//
//   MAIN    the live reference (the editor changes DESCR2 here)
//   BACKUP  the shipped copy, the same rows with the same IDs
//
//   ID INTEGER PRIMARY KEY   stored order; every read orders by it
//   CAT TEXT COLLATE NOCASE  category name
//   CMD TEXT COLLATE NOCASE  command keyword
//   DESCR1 TEXT              usage line
//   DESCR2 TEXT              description (line breaks as CR LF)
//
// Each object owns one connection with a name of its own. Every read copies its
// rows out and finishes its statement before returning, so no connection keeps
// a lock that would make another connection's write wait or fail. Values are
// always passed as bound parameters. NULL columns read as empty text unless a
// function says otherwise. The application never creates the file: it is built
// from data/scriptref.tsv at build time (see ScriptRefBuilder).

// One command of a category, as the reference tree and the help box use it.
struct ScriptRefRow
{
    QString cmd;
    QString descr1;
    QString descr2;
};

// One row of MAIN with its key, for the reference editor.
struct ScriptRefEntry
{
    qint64 id = 0;
    QString cat;
    QString cmd;
    QString descr1;
    QString descr2;
};

// Conditions for ScriptRefDb::entries(), joined by AND; an unset member adds
// no condition. category and command compare whole texts without regard to
// letter case; the *Contains members match the column against '%' text '%'
// with SQL LIKE ('%' and '_' in the text keep their wildcard meaning, ASCII
// letters compare without case).
struct ScriptRefFilter
{
    std::optional<QString> category;
    std::optional<QString> command;
    std::optional<QString> cmdContains;
    std::optional<QString> descr1Contains;
    std::optional<QString> descr2Contains;
};

class QSqlQuery;

class ScriptRefDb
{
public:
    // The database's file name, beside the program.
    static const QString FileName;
    // The program folder followed by FileName.
    static QString defaultPath();

    enum class Mode { ReadOnly, ReadWrite };
    // Why the last operation failed.
    enum class Failure { None, Missing, Busy, Invalid, Unreadable };
    // How long a statement waits for another program's lock before it gives up as busy.
    static constexpr int BusyTimeoutMs = 200;

    ScriptRefDb();
    ~ScriptRefDb();
    ScriptRefDb(const ScriptRefDb &) = delete;
    ScriptRefDb &operator=(const ScriptRefDb &) = delete;

    // Opens the file at path. A missing path (or a folder) fails without
    // creating anything. The file must be an SQLite database holding MAIN
    // (and, for ReadWrite, BACKUP) with the columns above; otherwise the open
    // fails with errorText() set and the object stays closed. Opening again
    // closes the previous connection first.
    bool open(const QString &path, Mode mode = Mode::ReadOnly);
    void close();
    bool isOpen() const;
    QString path() const { return m_path; }
    // The last failure in words meant for the user; empty after a success.
    QString errorText() const { return m_error; }
    // The kind of the last failure; None after a success. Busy: another program holds a lock on
    // the file (it may be readable later); Invalid: the file is not a reference database.
    Failure failure() const { return m_failure; }

    // --- readers: reference tree and help box ---

    // CMD, DESCR1, DESCR2 of the MAIN rows whose CAT equals category (without
    // regard to case), in stored order. Empty when closed or on failure (*ok
    // false then).
    QVector<ScriptRefRow> rows(const QString &category, bool *ok = nullptr);

    // DESCR1 of the first MAIN row (stored order) whose CMD equals cmd without
    // regard to case. Empty, with *found false, when there is no such row, the
    // connection is closed or the read fails; a NULL usage line gives empty
    // text with *found true.
    QString usageLine(const QString &cmd, bool *found = nullptr);

    // --- reference editor ---

    // The MAIN rows that meet the filter (all rows for an empty filter), in
    // stored order.
    QVector<ScriptRefEntry> entries(const ScriptRefFilter &filter = {}, bool *ok = nullptr);

    // Sets DESCR2 of the MAIN row with this ID; std::nullopt stores NULL.
    // Needs a ReadWrite connection. True when one row was changed; false when
    // no row has the ID or the write fails (errorText() tells which).
    bool setDescr2(qint64 id, const std::optional<QString> &descr2);

    // DESCR2 of the BACKUP row with this ID into *descr2 (std::nullopt for
    // NULL). False when no row has the ID or the read fails.
    bool backupDescr2(qint64 id, std::optional<QString> *descr2);

    // Puts back every shipped description: DESCR2 of each MAIN row becomes DESCR2 of the
    // BACKUP row with the same ID (NULL stays NULL). Both tables are walked in ID order and the
    // walk stops at the end of the shorter one; a MAIN row without a BACKUP row keeps its text.
    // Runs as one transaction: on any failure nothing is changed, false is returned and
    // errorText() tells why. eachRow, when given, runs before each row is written (the caller
    // may process pending window events there; it must not use this connection). *written
    // receives the number of rows written.
    bool resetFromBackup(const std::function<void()> &eachRow = {}, int *written = nullptr);

private:
    bool fail(const QString &text, Failure kind = Failure::Unreadable);
    bool failBusy();
    // Opens the connection and checks the tables; false with the error set.
    bool openChecked(const QString &path, Mode mode);
    // Runs a read with bound values, hands every row to onRow and finishes the query at once.
    // False (with the error text set) when the database is not open or the read fails.
    bool select(const QString &sql, const QVariantList &values, const std::function<void(const QSqlQuery &)> &onRow);

    QString m_connection;
    QString m_path;
    QString m_error;
    Failure m_failure = Failure::None;
    Mode m_mode = Mode::ReadOnly;
};

// Builds the database file from its text source. Used by the build tool
// tools/mkscriptref; the application never calls it.
//
// Source format, UTF-8, one row per line: CAT <TAB> CMD <TAB> DESCR1 <TAB> DESCR2.
// Lines that are empty (or hold only blanks) and lines starting with '#' are
// ignored. CAT and CMD lose surrounding blanks and must not be empty. In DESCR1
// and DESCR2, "\n" stands for a line break (stored as CR LF) and "\\" for a
// backslash; any other backslash is an error. A line may end in CR LF; a UTF-8
// byte order mark at the start is ignored. File order is stored order.
class ScriptRefBuilder
{
public:
    struct SourceRow
    {
        QString cat;
        QString cmd;
        QString descr1;
        QString descr2;
    };

    // Parses the whole source. On the first bad line returns false with
    // *error naming the line number and the fault.
    static bool parse(const QByteArray &source, QVector<SourceRow> *rows, QString *error);

    // Writes a new database file at path (which must not exist yet or be an
    // empty file) with MAIN and BACKUP both holding rows, IDs 1..n in order,
    // in one transaction.
    static bool write(const QString &path, const QVector<SourceRow> &rows, QString *error);
};
