/*
 * Tests the two halves of the scripting-reference storage: ScriptRefBuilder, which parses
 * tab-separated text and writes it into a new SQLite file, and ScriptRefDb, which opens such a
 * file for reading or editing. Before each run of a test, init builds a fresh nine-row database
 * with the tables MAIN and BACKUP and turns two descriptions into real NULLs. Tests then go
 * through ScriptRefDb, while a raw TestConnection plays the other program that holds locks or
 * changes rows, or looks at what was stored. The expected IDs are the positions in that fixture,
 * so a change to its rows affects the tests throughout.
 */
#include "app/ScriptRefDb.h"
#include "app/TestConnection.h"

#include <QtTest>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

// Lets a filter travel through a QTest data column, which stores its values as QVariant.
Q_DECLARE_METATYPE(ScriptRefFilter)

using SourceRow = ScriptRefBuilder::SourceRow;

namespace {


// Keeps the order of the rows, so comparing the result checks the sorting as well as the
// selection.
QStringList commands(const QVector<ScriptRefRow> &rows)
{
    QStringList out;
    for (const ScriptRefRow &r : rows)
        out << r.cmd;
    return out;
}

QList<qint64> ids(const QVector<ScriptRefEntry> &entries)
{
    QList<qint64> out;
    for (const ScriptRefEntry &e : entries)
        out << e.id;
    return out;
}

// A short write counts as failure. Empty content succeeds, since 0 bytes written equals size 0,
// and the empty-file cases rely on that.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// Qt Test calls initTestCase once, but init before every test function and before each of its data
// rows, so changes made by one run never reach the fixture of the next.
class TstScriptRefDb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void rowsOfCategory_data();
    void rowsOfCategory();
    void nullColumnsReadAsEmpty();
    void usageLine_data();
    void usageLine();

    void openRefusesMissingFile_data();
    void openRefusesMissingFile();
    void openRefusesForeignFile_data();
    void openRefusesForeignFile();
    void readOnlyConnectionDoesNotWrite();

    void readsHoldNoLock();
    void connectionsAreIndependent();
    void busyIsNotInvalid();
    void hotJournalIsRecovered();

    void entriesFilter_data();
    void entriesFilter();
    void setAndResetDescriptions();
    void resetWhileAnotherConnectionReads();

    void parseAccepts_data();
    void parseAccepts();
    void parseRejects_data();
    void parseRejects();
    void writeStoresRowsInOrder();

private:
    // The folder lives as long as the test object. Files other than the fixture therefore stay
    // visible to later tests and need a name of their own, or have to be removed after use.
    QTemporaryDir m_dir;
    QString m_db; // a fresh fixture per test function
};

// The fixture: rows out of category order, a category in other letter case,
// a category that is none of ours, NULL descriptions, a command listed twice,
// texts with quotes.
void TstScriptRefDb::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TstScriptRefDb::init()
{
    // The counter gives each run a new file name, which is needed because ScriptRefBuilder::write
    // refuses a file that already exists.
    static int n = 0;
    m_db = m_dir.filePath(QStringLiteral("fixture%1.mdb").arg(++n));
    // The trailing numbers are the IDs that the builder assigns by position, starting at 1.
    // Inserting a row in the middle would shift the IDs used in the tests below.
    const QVector<SourceRow> rows = {
        {"Sound", "playsound", "playsound <sound>", "Plays a sound."},                 // 1
        {"Level Interaction", "alertentity", "alertentity <target>", "Alerts."},      // 2
        {"level INTERACTION", "kill", "kill <target>", "Kills."},                     // 3
        {"Sound", "stopsound", "stopsound", "(NULL)"},                                // 4
        {"Level Interaction", "remove", "(NULL)", "Removes the entity."},             // 5
        {"Not A Category", "foo", "foo", "Never shown."},                             // 6
        {"Control Structures", "wait", "wait <duration>", "Waits."},                  // 7
        {"Players' \"Corner\"", "it's", "it's \"quoted\"", "Don't."},                 // 8
        {"Level Interaction", "WAIT", "wait (second)", "Later row of the same command."}, // 9
    };
    QString error;
    QVERIFY2(ScriptRefBuilder::write(m_db, rows, &error), qPrintable(error));
    // The builder stores texts only, so the "(NULL)" markers in rows 4 and 5 are plain text until
    // these updates replace them. Both tables are changed, so that restoring from BACKUP has to
    // bring a NULL back too.
    TestConnection raw(m_db);
    QVERIFY(raw.isOpen());
    for (const char *table : {"MAIN", "BACKUP"}) {
        const QString t = QLatin1String(table);
        // A table name cannot be bound as an SQL parameter, hence the text substitution.
        QCOMPARE(raw.exec(QStringLiteral("UPDATE %1 SET DESCR2 = NULL WHERE ID = 4").arg(t)),
                 QString());
        QCOMPARE(raw.exec(QStringLiteral("UPDATE %1 SET DESCR1 = NULL WHERE ID = 5").arg(t)),
                 QString());
    }
}

void TstScriptRefDb::rowsOfCategory_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("cmds");

    // Rows 2, 3, 5 and 9, in the order of their IDs; row 3 spells the category in other letter
    // case and still belongs.
    const QStringList level{"alertentity", "kill", "remove", "WAIT"};
    QTest::newRow("stored order across other categories") << "Level Interaction" << level;
    QTest::newRow("category in other letter case") << "LEVEL interaction" << level;
    QTest::newRow("second category") << "Sound" << QStringList{"playsound", "stopsound"};
    QTest::newRow("empty category") << "Spawn Related" << QStringList{};
    QTest::newRow("unknown category") << "Nowhere" << QStringList{};
    QTest::newRow("quotes bound, not pasted") << "Players' \"Corner\"" << QStringList{"it's"};
    // As a LIKE pattern this would match Level Interaction; the category has to be compared as a
    // whole text.
    QTest::newRow("no pattern matching") << "Level%" << QStringList{};
    QTest::newRow("injection attempt") << "x' OR '1'='1" << QStringList{};
    QTest::newRow("surrounding blanks count") << " Sound" << QStringList{};
}

void TstScriptRefDb::rowsOfCategory()
{
    QFETCH(QString, category);
    QFETCH(QStringList, cmds);
    ScriptRefDb db;
    QVERIFY2(db.open(m_db), qPrintable(db.errorText()));
    // Starts as false so that rows has to set it. A category without rows is a success with an
    // empty list, not an error.
    bool ok = false;
    QCOMPARE(commands(db.rows(category, &ok)), cmds);
    QVERIFY(ok);
    QCOMPARE(db.errorText(), QString());
}

void TstScriptRefDb::nullColumnsReadAsEmpty()
{
    ScriptRefDb db;
    QVERIFY(db.open(m_db));
    const QVector<ScriptRefRow> sound = db.rows(QStringLiteral("Sound"));
    QCOMPARE(sound.size(), 2);
    QCOMPARE(sound.at(0).descr2, QStringLiteral("Plays a sound."));
    QCOMPARE(sound.at(1).descr1, QStringLiteral("stopsound"));
    QCOMPARE(sound.at(1).descr2, QString());
    const QVector<ScriptRefRow> level = db.rows(QStringLiteral("Level Interaction"));
    // Index 2 is row 5, after alertentity and kill.
    QCOMPARE(level.at(2).cmd, QStringLiteral("remove"));
    QCOMPARE(level.at(2).descr1, QString());
    QCOMPARE(level.at(2).descr2, QStringLiteral("Removes the entity."));
}

void TstScriptRefDb::usageLine_data()
{
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<QString>("usage");
    QTest::addColumn<bool>("found");

    // Rows 7 and 9 both match "wait" without regard to case, and the lower ID wins: "wait
    // <duration>", not "wait (second)".
    QTest::newRow("first of two rows in stored order") << "wait" << "wait <duration>" << true;
    QTest::newRow("other letter case") << "AlertEntity" << "alertentity <target>" << true;
    QTest::newRow("quotes bound") << "it's" << "it's \"quoted\"" << true;
    // The empty result is the same as for an unknown command; only the flag tells a row without a
    // usage line from no row.
    QTest::newRow("NULL usage line") << "remove" << "" << true;
    QTest::newRow("row in a foreign category still answers") << "foo" << "foo" << true;
    QTest::newRow("unknown command") << "nosuch" << "" << false;
    QTest::newRow("empty text") << "" << "" << false;
    QTest::newRow("no pattern matching") << "wai%" << "" << false;
    QTest::newRow("injection attempt") << "x' OR '1'='1" << "" << false;
}

void TstScriptRefDb::usageLine()
{
    QFETCH(QString, cmd);
    QFETCH(QString, usage);
    QFETCH(bool, found);
    ScriptRefDb db;
    QVERIFY(db.open(m_db));
    // Starts as the opposite of the expected value, so the call must write the flag in both
    // outcomes.
    bool hit = !found;
    QCOMPARE(db.usageLine(cmd, &hit), usage);
    QCOMPARE(hit, found);
}

void TstScriptRefDb::openRefusesMissingFile_data()
{
    QTest::addColumn<int>("mode");
    // The mode travels as an int, which needs no metatype declaration, and is cast back in the
    // test.
    QTest::newRow("reader") << int(ScriptRefDb::Mode::ReadOnly);
    QTest::newRow("editor") << int(ScriptRefDb::Mode::ReadWrite);
}

// Opening must never create the file (SQLite would, for a writer).
void TstScriptRefDb::openRefusesMissingFile()
{
    QFETCH(int, mode);
    // Three ways of not being there: the folder is absent, the file is absent, or a folder bears
    // the name.
    const QString missing = m_dir.filePath(QStringLiteral("missing/") + ScriptRefDb::FileName);
    const QString missingHere = m_dir.filePath(QStringLiteral("absent.mdb"));
    const QString folder = m_dir.filePath(QStringLiteral("folder.mdb"));
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder.mdb")));

    for (const QString &path : {missing, missingHere, folder}) {
        ScriptRefDb db;
        QVERIFY(!db.open(path, ScriptRefDb::Mode(mode)));
        QVERIFY(!db.isOpen());
        QVERIFY2(db.errorText().contains(QStringLiteral("was not found")),
                 qPrintable(db.errorText()));
        // Both flags start as true, so reads on a database that is not open have to set them to
        // false themselves.
        bool ok = true;
        QVERIFY(db.rows(QStringLiteral("Sound"), &ok).isEmpty());
        QVERIFY(!ok);
        bool found = true;
        QCOMPARE(db.usageLine(QStringLiteral("wait"), &found), QString());
        QVERIFY(!found);
    }
    // Checked after both the open and the failed reads, since any of them could have created the
    // file.
    QVERIFY(!QFileInfo::exists(missing));
    QVERIFY(!QFileInfo::exists(missingHere));
    QVERIFY(QFileInfo(folder).isDir());
}

void TstScriptRefDb::openRefusesForeignFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("mode");

    // The start of an Access (Jet 4) file, padded to a few pages.
    QByteArray jet("\x00\x01\x00\x00Standard Jet DB\x00\x01\x00\x00\x00", 24);
    // Padding with a non-zero byte brings the content to 4096 bytes, so it is refused for what it
    // holds and not for being short.
    jet.append(QByteArray(4096 - jet.size(), '\x5a'));
    QTest::newRow("access file, reader") << jet << int(ScriptRefDb::Mode::ReadOnly);
    QTest::newRow("access file, editor") << jet << int(ScriptRefDb::Mode::ReadWrite);
    QTest::newRow("text file") << QByteArray("CAT\tCMD\tDESCR1\tDESCR2\n")
                               << int(ScriptRefDb::Mode::ReadOnly);
    // SQLite accepts a file of zero length as an empty database, so here the refusal has to come
    // from the absent tables.
    QTest::newRow("empty file, reader") << QByteArray() << int(ScriptRefDb::Mode::ReadOnly);
    QTest::newRow("empty file, editor") << QByteArray() << int(ScriptRefDb::Mode::ReadWrite);
}

// A file that is not our database is reported in our words and left as it was.
void TstScriptRefDb::openRefusesForeignFile()
{
    QFETCH(QByteArray, content);
    QFETCH(int, mode);
    const QString path = m_dir.filePath(QStringLiteral("foreign.mdb"));
    QVERIFY(writeFile(path, content));

    ScriptRefDb db;
    QVERIFY(!db.open(path, ScriptRefDb::Mode(mode)));
    QVERIFY(!db.isOpen());
    // The message carries the file name only, without its folder.
    QCOMPARE(db.errorText(),
             QStringLiteral("The file 'foreign.mdb' is not a valid scripting-reference database."));
    bool ok = true;
    QVERIFY(db.entries({}, &ok).isEmpty());
    QVERIFY(!ok);
    // The editing call has to fail cleanly as well when the open was refused.
    QVERIFY(!db.setDescr2(1, QStringLiteral("x")));

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Byte for byte the same, which matters most in editor mode: SQLite would turn an empty file
    // into a database on its first write.
    QCOMPARE(f.readAll(), content);
    // The rows of this test share one file name, so the file is removed after each.
    QVERIFY(QFile::remove(path));
}

void TstScriptRefDb::readOnlyConnectionDoesNotWrite()
{
    // An SQLite file without BACKUP is enough for a reader, not for the editor.
    const QString path = m_dir.filePath(QStringLiteral("mainonly.mdb"));
    QVERIFY(QFile::copy(m_db, path));
    {
        // The braces close this connection before the file is opened below.
        TestConnection raw(path);
        QCOMPARE(raw.exec(QStringLiteral("DROP TABLE BACKUP")), QString());
    }
    ScriptRefDb editor;
    // An editor needs BACKUP for restoring descriptions, so its absence is found at the open and
    // not at the first reset.
    QVERIFY(!editor.open(path, ScriptRefDb::Mode::ReadWrite));

    ScriptRefDb reader;
    QVERIFY(reader.open(path));
    QVERIFY(!reader.setDescr2(1, QStringLiteral("changed")));
    QVERIFY(reader.errorText().contains(QStringLiteral("reading only")));
    QVERIFY(!reader.resetFromBackup());
    // Shows that the two refused calls left the stored text alone.
    QCOMPARE(reader.rows(QStringLiteral("Sound")).at(0).descr2, QStringLiteral("Plays a sound."));
}

// Each read finishes its statement: another connection can write at once (no
// busy wait allowed), and the reader sees the change on its next read.
void TstScriptRefDb::readsHoldNoLock()
{
    ScriptRefDb reader;
    QVERIFY(reader.open(m_db));
    // An unfinished SELECT keeps a shared lock, and that would stop another connection from
    // committing. These reads cover the three reading methods before the writer comes in.
    QCOMPARE(reader.usageLine(QStringLiteral("wait")), QStringLiteral("wait <duration>"));
    QCOMPARE(reader.rows(QStringLiteral("Level Interaction")).size(), 4);
    QCOMPARE(reader.entries().size(), 9);

    {
        // With a timeout of 0 a blocked writer fails at once instead of waiting, so even a briefly
        // held lock shows up.
        TestConnection writer(m_db, QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        QVERIFY(writer.isOpen());
        QCOMPARE(writer.exec(QStringLiteral("UPDATE MAIN SET DESCR1 = ? WHERE ID = 7"),
                             {QStringLiteral("wait <milliseconds>")}),
                 QString());
    }
    // The lookup goes to the file again rather than to a remembered result, and so returns the new
    // text.
    QCOMPARE(reader.usageLine(QStringLiteral("WAIT")), QStringLiteral("wait <milliseconds>"));

    // The editor's own write path while the reader stays open.
    ScriptRefDb editor;
    QVERIFY2(editor.open(m_db, ScriptRefDb::Mode::ReadWrite), qPrintable(editor.errorText()));
    QCOMPARE(editor.entries({}).size(), 9);
    QCOMPARE(reader.rows(QStringLiteral("Sound")).size(), 2);
    // The reader has just read and is still open; a lock left by it would make this write fail.
    QVERIFY2(editor.setDescr2(1, QStringLiteral("Plays it.")), qPrintable(editor.errorText()));
    QCOMPARE(reader.rows(QStringLiteral("sound")).at(0).descr2, QStringLiteral("Plays it."));

    // And the other way round: the reader's file is not locked by the editor.
    TestConnection writer(m_db, QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    QCOMPARE(writer.exec(QStringLiteral("UPDATE MAIN SET DESCR1 = 'x' WHERE ID = 2")), QString());
    QCOMPARE(editor.usageLine(QStringLiteral("alertentity")), QStringLiteral("x"));
}

void TstScriptRefDb::connectionsAreIndependent()
{
    // Qt keeps connections in a list of names for the whole process. Each ScriptRefDb needs a name
    // of its own there and has to take it out again when it ends.
    const QStringList before = QSqlDatabase::connectionNames();
    {
        // Held by pointer so that it can be destroyed while second is still open.
        auto first = std::make_unique<ScriptRefDb>();
        ScriptRefDb second;
        QVERIFY(first->open(m_db));
        QVERIFY(second.open(m_db));
        QCOMPARE(QSqlDatabase::connectionNames().size(), before.size() + 2);
        first.reset();
        // With a shared connection name, destroying first would have closed this one too.
        QCOMPARE(second.usageLine(QStringLiteral("kill")), QStringLiteral("kill <target>"));
        // Reopening replaces the connection, it does not add one.
        QVERIFY(second.open(m_db, ScriptRefDb::Mode::ReadWrite));
        // A failed reopen also gives up the previous connection: the object ends up closed and
        // does not go on reading the old file.
        QVERIFY(!second.open(m_dir.filePath(QStringLiteral("absent.mdb"))));
        QVERIFY(!second.isOpen());
        QVERIFY(second.open(m_db));
        QCOMPARE(QSqlDatabase::connectionNames().size(), before.size() + 1);
    }
    // After the block the destructor of second has removed the last added name.
    QCOMPARE(QSqlDatabase::connectionNames(), before);
}

// Another program's write lock makes the file busy, not invalid, and is waited for only briefly.
void TstScriptRefDb::busyIsNotInvalid()
{
    {
        TestConnection writer(m_db);
        // An exclusive transaction keeps other connections from reading, so the open fails already
        // when it examines the file.
        QCOMPARE(writer.exec(QStringLiteral("BEGIN EXCLUSIVE")), QString());
        ScriptRefDb reader;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!reader.open(m_db));
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        // The failure kind lets a caller tell a file that may be readable later from one that
        // never will be.
        QCOMPARE(reader.failure(), ScriptRefDb::Failure::Busy);
        QCOMPARE(reader.errorText(),
                 QStringLiteral("The scripting-reference database '%1' is in use by another program.")
                     .arg(QFileInfo(m_db).fileName()));
        // Releases the lock explicitly, so that the open after the block finds the file free.
        QCOMPARE(writer.exec(QStringLiteral("ROLLBACK")), QString());
    }
    // A lock taken after the open: each read gives up after the short wait.
    ScriptRefDb reader;
    QVERIFY(reader.open(m_db));
    QCOMPARE(reader.failure(), ScriptRefDb::Failure::None);
    TestConnection writer(m_db);
    QCOMPARE(writer.exec(QStringLiteral("BEGIN EXCLUSIVE")), QString());
    QElapsedTimer clock;
    clock.start();
    bool found = true;
    QCOMPARE(reader.usageLine(QStringLiteral("wait"), &found), QString());
    QVERIFY(!found);
    bool ok = true;
    QVERIFY(reader.rows(QStringLiteral("Sound"), &ok).isEmpty());
    QVERIFY(!ok);
    QCOMPARE(reader.failure(), ScriptRefDb::Failure::Busy);
    // The limit covers two failed reads together, so each has to give up well below it.
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(writer.exec(QStringLiteral("ROLLBACK")), QString());
    // The same reader works again without a new open, and the successful read resets the failure
    // to None.
    QCOMPARE(reader.usageLine(QStringLiteral("wait")), QStringLiteral("wait <duration>"));
    QCOMPARE(reader.failure(), ScriptRefDb::Failure::None);
}

// A writer killed in the middle of a transaction leaves its journal: the file is read as it was
// before the transaction.
void TstScriptRefDb::hotJournalIsRecovered()
{
    // Two copies are needed because recovery rewrites the database and deletes its journal. One
    // shows that a plain reader fails, the other that ScriptRefDb succeeds.
    const QString killed = m_dir.filePath(QStringLiteral("killed.mdb"));
    const QString probe = m_dir.filePath(QStringLiteral("probe.mdb"));
    {
        TestConnection writer(m_db);
        // A page cache of one page: the changed pages reach the file before the commit.
        QCOMPARE(writer.exec(QStringLiteral("PRAGMA cache_size = 1")), QString());
        QCOMPARE(writer.exec(QStringLiteral("BEGIN")), QString());
        // Nine rows of 4000 characters come to about 36000, far more than one page, so SQLite has
        // to write changed pages to the file while the transaction is still open. The update has
        // no WHERE and touches every row.
        QCOMPARE(writer.exec(QStringLiteral("UPDATE MAIN SET DESCR1 = ?"), {QString(4000, QLatin1Char('x'))}),
                 QString());
        // The journal holds the old pages. Without it the copies would be nothing but damaged
        // files, with nothing to recover from.
        QVERIFY(QFileInfo::exists(m_db + QStringLiteral("-journal")));
        // What a killed writer leaves: the file and its journal as they are at this moment.
        for (const QString &copy : {killed, probe}) {
            QVERIFY(QFile::copy(m_db, copy));
            // SQLite finds a journal by its name, which is that of the database plus "-journal",
            // so both copies have to be renamed together.
            QVERIFY(QFile::copy(m_db + QStringLiteral("-journal"), copy + QStringLiteral("-journal")));
        }
        QCOMPARE(writer.exec(QStringLiteral("ROLLBACK")), QString());
    }
    {
        // A plain read-only connection cannot read such a file.
        TestConnection plain(probe, QStringLiteral("QSQLITE_OPEN_READONLY"));
        // Rolling the journal back means writing to the file, which this connection may not do.
        // The compared prefix is what scalar gives when the query yields nothing.
        QVERIFY(plain.scalar(QStringLiteral("SELECT DESCR1 FROM MAIN WHERE ID = 7")).toString().startsWith(QLatin1String("<no result")));
    }
    ScriptRefDb reader;
    // Opened in the default mode, for reading, and still the recovery has to take place.
    QVERIFY2(reader.open(killed), qPrintable(reader.errorText()));
    // The old usage line and not a run of x: the uncommitted pages were replaced from the journal.
    QCOMPARE(reader.usageLine(QStringLiteral("wait")), QStringLiteral("wait <duration>"));
    QCOMPARE(reader.rows(QStringLiteral("Sound")).size(), 2);
    // Its disappearance shows that the rollback was completed in the file itself and not just
    // worked around for this reader.
    QVERIFY(!QFileInfo::exists(killed + QStringLiteral("-journal")));
}

void TstScriptRefDb::entriesFilter_data()
{
    QTest::addColumn<ScriptRefFilter>("filter");
    QTest::addColumn<QList<qint64>>("ids");

    // Starts from a filter with nothing set and lets the given function fill in fields, so that
    // each data row names only the conditions it is about.
    auto f = [](auto set) {
        ScriptRefFilter filter;
        set(filter);
        return filter;
    };
    // A filter with no field set restricts nothing, and entries come in the order of their IDs,
    // the row of the unknown category included.
    QTest::newRow("whole table") << ScriptRefFilter{} << QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9};
    QTest::newRow("category without case")
        << f([](ScriptRefFilter &x) { x.category = QStringLiteral("level interaction"); })
        << QList<qint64>{2, 3, 5, 9};
    // A field set to empty text is not the same as a field left unset: it asks for rows whose
    // category is empty, and there are none.
    QTest::newRow("empty category text")
        << f([](ScriptRefFilter &x) { x.category = QString(); }) << QList<qint64>{};
    QTest::newRow("command without case")
        << f([](ScriptRefFilter &x) { x.command = QStringLiteral("Wait"); })
        << QList<qint64>{7, 9};
    QTest::newRow("command contains")
        << f([](ScriptRefFilter &x) { x.cmdContains = QStringLiteral("AI"); })
        << QList<qint64>{7, 9};
    // The underscore matches any one character, so "s_o" finds the "sto" in stopsound. In
    // playsound the "s" is followed by "ou", which does not fit.
    QTest::newRow("underscore stays a wildcard")
        << f([](ScriptRefFilter &x) { x.cmdContains = QStringLiteral("s_o"); })
        << QList<qint64>{4};
    QTest::newRow("apostrophe in a filter")
        << f([](ScriptRefFilter &x) { x.descr2Contains = QStringLiteral("n't"); })
        << QList<qint64>{8};
    // Empty text is contained in every text but not in NULL, so just row 5, whose DESCR1 is NULL,
    // drops out.
    QTest::newRow("NULL never contains")
        << f([](ScriptRefFilter &x) { x.descr1Contains = QString(); })
        << QList<qint64>{1, 2, 3, 4, 6, 7, 8, 9};
    // "<" occurs in the usage lines of rows 1, 2, 3 and 7, and "s." in the descriptions of 2, 3
    // and 7. Row 1 ends in "sound." and fails the second condition.
    QTest::newRow("conditions joined by AND")
        << f([](ScriptRefFilter &x) {
               x.descr1Contains = QStringLiteral("<");
               x.descr2Contains = QStringLiteral("s.");
           })
        << QList<qint64>{2, 3, 7};
    // The command alone would give rows 7 and 9; the category leaves row 7.
    QTest::newRow("category and command")
        << f([](ScriptRefFilter &x) {
               x.category = QStringLiteral("Control Structures");
               x.command = QStringLiteral("wait");
           })
        << QList<qint64>{7};
}

void TstScriptRefDb::entriesFilter()
{
    QFETCH(ScriptRefFilter, filter);
    QFETCH(QList<qint64>, ids);
    ScriptRefDb db;
    QVERIFY(db.open(m_db));
    bool ok = false;
    const QVector<ScriptRefEntry> found = db.entries(filter, &ok);
    QVERIFY(ok);
    // The fetched column hides the helper of the same name, so the helper is called with the
    // global scope in front.
    QCOMPARE(::ids(found), ids);
}

// Save a description, then put every description back from BACKUP by ID,
// NULLs included.
void TstScriptRefDb::setAndResetDescriptions()
{
    ScriptRefDb db;
    QVERIFY(db.open(m_db, ScriptRefDb::Mode::ReadWrite));

    QVERIFY(db.setDescr2(2, QStringLiteral("Line one\r\nLine 'two'")));
    QVERIFY(db.setDescr2(4, QStringLiteral("Now set.")));
    // No value stores NULL, which is different from storing empty text.
    QVERIFY(db.setDescr2(7, std::nullopt));
    // An update of an ID that does not exist changes no row. That has to be reported as a failure
    // naming the ID, not as a silent success.
    QVERIFY(!db.setDescr2(99, QStringLiteral("nobody")));
    QVERIFY(db.errorText().contains(QStringLiteral("99")));

    const QVector<ScriptRefEntry> changed = db.entries();
    // Entries are sorted by ID and IDs start at 1, so index 1 is ID 2 and index 3 is ID 4.
    QCOMPARE(changed.at(1).descr2, QStringLiteral("Line one\r\nLine 'two'"));
    QCOMPARE(changed.at(3).descr2, QStringLiteral("Now set."));
    {
        TestConnection raw(m_db);
        // Asks SQLite itself, because comparing QString values cannot tell NULL from empty text.
        QCOMPARE(raw.scalar(QStringLiteral("SELECT DESCR2 IS NULL FROM MAIN WHERE ID = 7")).toInt(),
                 1);
    }

    // Preset to show that a failed lookup leaves the caller's value as it was.
    std::optional<QString> value = QStringLiteral("untouched");
    QVERIFY(!db.backupDescr2(99, &value));
    QCOMPARE(value.value_or(QString()), QStringLiteral("untouched"));
    // A stored NULL is a successful lookup with no value; the return value and the optional answer
    // separate questions.
    QVERIFY(db.backupDescr2(4, &value));
    QVERIFY(!value.has_value());
    QVERIFY(db.backupDescr2(2, &value));
    QCOMPARE(value.value_or(QString()), QStringLiteral("Alerts."));

    // Restores row by row through the public calls. What backupDescr2 delivers goes into setDescr2
    // unchanged, so a missing value travels through as NULL.
    for (const ScriptRefEntry &e : changed) {
        std::optional<QString> shipped;
        QVERIFY(db.backupDescr2(e.id, &shipped));
        QVERIFY(db.setDescr2(e.id, shipped));
    }
    TestConnection raw(m_db);
    // IS NOT counts two NULLs as equal and a NULL against a text as different. With <> such pairs
    // would yield NULL and drop out of the count, and a lost NULL would go unnoticed.
    QCOMPARE(raw.scalar(QStringLiteral(
                            "SELECT count(*) FROM MAIN JOIN BACKUP ON MAIN.ID = BACKUP.ID "
                            "WHERE MAIN.DESCR2 IS NOT BACKUP.DESCR2"))
                 .toInt(),
             0);
    // Row 4 held "Now set." in between, so this proves that a text is turned back into NULL.
    QCOMPARE(raw.scalar(QStringLiteral("SELECT DESCR2 IS NULL FROM MAIN WHERE ID = 4")).toInt(), 1);
}

void TstScriptRefDb::parseAccepts_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("cmds");
    QTest::addColumn<QString>("descr1");
    QTest::addColumn<QString>("descr2");

    QTest::newRow("one row") << QByteArray("Sound\tplaysound\tplaysound <s>\tPlays.")
                             << QStringList{"playsound"} << "playsound <s>" << "Plays.";
    QTest::newRow("escapes") << QByteArray("Sound\tp\ta\\\\b\tone\\ntwo\\\\nthree\\\\\n")
                             << QStringList{"p"} << "a\\b" << "one\r\ntwo\\nthree\\";
    // The byte order mark has to go before the first line is examined, or its '#' would not be the
    // first character. The commented-out row q must not show up.
    QTest::newRow("CR LF, BOM, comments, blank lines")
        << QByteArray("\xEF\xBB\xBF# comment\r\n\r\n   \r\nSound\tp\tu\td\r\n#Sound\tq\tu\td\r\n"
                      "Sound\tr\tu2\td2\r\n")
        << QStringList{"p", "r"} << "u" << "d";
    // Only CAT and CMD are trimmed; in the descriptions blanks are content.
    QTest::newRow("blanks around CAT and CMD dropped, kept in descriptions")
        << QByteArray(" Sound \t wait \t wait \t text ") << QStringList{"wait"} << " wait "
        << " text ";
    // The two tabs at the end enclose two empty fields. Trimming the line as a whole would remove
    // them and leave too few fields.
    QTest::newRow("empty descriptions") << QByteArray("Sound\tp\t\t") << QStringList{"p"} << ""
                                        << "";
    QTest::newRow("UTF-8 text") << QByteArray("Sound\tp\t\xc3\xa9t\xc3\xa9\t\xe2\x80\x94")
                                << QStringList{"p"} << QString::fromUtf8("\xc3\xa9t\xc3\xa9")
                                << QString::fromUtf8("\xe2\x80\x94");
    // A source without rows is accepted with an empty result; it is not an error.
    QTest::newRow("nothing but comments") << QByteArray("# only\n\n") << QStringList{} << ""
                                          << "";
}

void TstScriptRefDb::parseAccepts()
{
    QFETCH(QByteArray, source);
    QFETCH(QStringList, cmds);
    QFETCH(QString, descr1);
    QFETCH(QString, descr2);
    QVector<SourceRow> rows;
    // Preset so that a successful parse has to clear it.
    QString error = QStringLiteral("not cleared");
    QVERIFY2(ScriptRefBuilder::parse(source, &rows, &error), qPrintable(error));
    QCOMPARE(error, QString());
    QStringList got;
    for (const SourceRow &r : rows)
        got << r.cmd;
    QCOMPARE(got, cmds);
    // Only the first row is compared in full, so the description columns of the data apply to that
    // row.
    if (!rows.isEmpty()) {
        QCOMPARE(rows.first().cat, QStringLiteral("Sound"));
        QCOMPARE(rows.first().descr1, descr1);
        QCOMPARE(rows.first().descr2, descr2);
    }
}

void TstScriptRefDb::parseRejects_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("message");

    const QByteArray good("# head\n\nSound\tp\tu\td\n");
    QTest::newRow("three fields") << good + "Sound\tq\tu\n"
                                  << "line 4: expected 4 fields (CAT, CMD, DESCR1, DESCR2) "
                                     "separated by tabs, found 3";
    QTest::newRow("five fields") << QByteArray("Sound\tq\tu\td\te") << "line 1: expected 4 fields";
    QTest::newRow("blanks instead of tabs") << QByteArray("Sound q u d") << "found 1";
    // Three tabs make four empty fields. Such a line has to be reported for its empty category and
    // not skipped as a blank one.
    QTest::newRow("line of tabs") << QByteArray("\t\t\t") << "line 1: the category (CAT) is empty";
    QTest::newRow("blank CMD") << good + "Sound\t \tu\td\r\n" << "line 4: the command (CMD) is empty";
    QTest::newRow("blank CAT") << good + good + " \tq\tu\td" << "line 7: the category (CAT) is empty";
    // The source holds a backslash and the letter t, not a tab, so the field count is right and
    // the escape is what fails.
    QTest::newRow("unknown escape in DESCR1") << QByteArray("Sound\tq\ta\\tb\td")
                                              << "line 1: DESCR1: unknown escape \\t";
    // The carriage return belongs to the line end and is removed first, so the backslash is the
    // last character of the field.
    QTest::newRow("backslash at the end") << QByteArray("Sound\tq\tu\td\\\r\n")
                                          << "line 1: DESCR2: a backslash ends the field";
    // A lone byte E9 followed by an ASCII letter is not a valid UTF-8 sequence. The message still
    // names the line, so the check must not stop at the source as a whole.
    QTest::newRow("not UTF-8") << good + "Sound\tq\t\xe9t\xe9\td"
                               << "line 4: the text is not valid UTF-8";
}

void TstScriptRefDb::parseRejects()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, message);
    // Holds a row beforehand, because a failed parse has to empty the list. Good rows before the
    // bad line are not handed out either.
    QVector<SourceRow> rows{{"x", "y", "z", "w"}};
    QString error;
    QVERIFY(!ScriptRefBuilder::parse(source, &rows, &error));
    // The data gives either the start of the message or a piece from its middle, such as "found
    // 1".
    QVERIFY2(error.startsWith(message) || error.contains(message), qPrintable(error));
    QVERIFY(rows.isEmpty());
}

void TstScriptRefDb::writeStoresRowsInOrder()
{
    const QString path = m_dir.filePath(QStringLiteral("written.mdb"));
    QVector<SourceRow> rows;
    QString error;
    QVERIFY(ScriptRefBuilder::parse("Sound\tb\tu1\t\nGame Control\ta\t\td2\nsound\tc\tu3\td3\n",
                                    &rows, &error));
    QVERIFY2(ScriptRefBuilder::write(path, rows, &error), qPrintable(error));

    {
        TestConnection raw(path);
        // Empty fields are stored as empty text, not NULL.
        QCOMPARE(raw.scalar(QStringLiteral("SELECT count(*) FROM MAIN WHERE DESCR1 IS NULL "
                                           "OR DESCR2 IS NULL")).toInt(), 0);
        // Spells out ID, category, command and both descriptions in one text. A NULL in any column
        // would make the whole joined row NULL, and group_concat would leave it out.
        QCOMPARE(raw.scalar(QStringLiteral(
                                "SELECT group_concat(ID || ':' || CAT || ':' || CMD || ':' || DESCR1"
                                " || ':' || DESCR2, '|') FROM (SELECT * FROM BACKUP ORDER BY ID)"))
                     .toString(),
                 QStringLiteral("1:Sound:b:u1:|2:Game Control:a::d2|3:sound:c:u3:d3"));
        // Compares column by column with IS NOT, so that a NULL on one side only would count as a
        // difference.
        QCOMPARE(raw.scalar(QStringLiteral(
                                "SELECT count(*) FROM MAIN JOIN BACKUP USING (ID) WHERE "
                                "MAIN.CAT IS NOT BACKUP.CAT OR MAIN.CMD IS NOT BACKUP.CMD OR "
                                "MAIN.DESCR1 IS NOT BACKUP.DESCR1 OR "
                                "MAIN.DESCR2 IS NOT BACKUP.DESCR2")).toInt(), 0);
        QCOMPARE(raw.scalar(QStringLiteral("SELECT count(*) FROM MAIN")).toInt(), 3);
        // The help box's lookup by command goes through an index.
        QCOMPARE(raw.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index'"
                                           " AND tbl_name = 'MAIN' AND sql LIKE '%(CMD)%'")).toInt(), 1);
    }
    {
        // So does the database that the build puts into the program folder.
        TestConnection built(QStringLiteral(TORVALE_PROGRAM_DIR "/scriptref.mdb"), QStringLiteral("QSQLITE_OPEN_READONLY"));
        // Reads the database in the program folder, so that file has to be built before this test
        // runs.
        QCOMPARE(built.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index'"
                                             " AND tbl_name = 'MAIN' AND sql LIKE '%(CMD)%'")).toInt(), 1);
    }
    ScriptRefDb db;
    QVERIFY(db.open(path));
    // Finds both "Sound" and "sound" and keeps the stored order, although the Game Control row
    // lies between them.
    QCOMPARE(commands(db.rows(QStringLiteral("SOUND"))), (QStringList{"b", "c"}));
    // The row exists with an empty usage line. The flag argument is optional, and passing null
    // must be accepted.
    QCOMPARE(db.usageLine(QStringLiteral("A"), nullptr), QString());

    // An existing database is never written over.
    const QByteArray before = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Closed first, so that the refusal below comes from the file being there and not from an open
    // connection.
    db.close();
    QVERIFY(!ScriptRefBuilder::write(path, rows, &error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

// The help box reads on its own connection while Reset walks the rows (pending events are
// processed between rows): its reads succeed, see the old texts until the end, and the commit
// is not blocked by them.
void TstScriptRefDb::resetWhileAnotherConnectionReads()
{
    ScriptRefDb editor;
    QVERIFY(editor.open(m_db, ScriptRefDb::Mode::ReadWrite));
    // Makes all nine descriptions differ from BACKUP, so that an old text and a restored one can
    // be told apart.
    for (qint64 id = 1; id <= 9; ++id)
        QVERIFY(editor.setDescr2(id, QStringLiteral("changed")));
    ScriptRefDb reader;
    QVERIFY(reader.open(m_db));
    int reads = 0;
    bool allGood = true;
    int written = 0;
    // The callback runs once for each row while the reset is under way. Inside it the second
    // connection does both kinds of read that the help box could ask for.
    QVERIFY2(editor.resetFromBackup(
                 [&] {
                     // Results are gathered in allGood because a QVERIFY in here would leave only
                     // the lambda and let the reset carry on.
                     bool found = false;
                     allGood = allGood && reader.usageLine(QStringLiteral("wait"), &found)
                                              == QStringLiteral("wait <duration>")
                         && found;
                     bool ok = false;
                     const QVector<ScriptRefRow> rows = reader.rows(QStringLiteral("Sound"), &ok);
                     // Still "changed" at each call, since the restored texts are not committed
                     // yet and another connection must not see them.
                     allGood = allGood && ok && rows.size() == 2
                         && rows.at(0).descr2 == QStringLiteral("changed");
                     ++reads;
                 },
                 &written),
             qPrintable(editor.errorText()));
    QVERIFY(allGood);
    // One callback for each of the nine rows; together with the number written this shows that
    // none was skipped.
    QCOMPARE(reads, 9);
    QCOMPARE(written, 9);
    // The reader was open all along, and its next read after the commit gives the restored text.
    QCOMPARE(reader.rows(QStringLiteral("Sound")).at(0).descr2, QStringLiteral("Plays a sound."));
}

QTEST_GUILESS_MAIN(TstScriptRefDb)
#include "tst_scriptrefdb.moc"
