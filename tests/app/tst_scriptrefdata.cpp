// Checks the scripting-reference database as built into the program folder
// (beside this test program) from data/scriptref.tsv.
//
// The shape checks always run. The completeness checks (every keyword has a
// row, every category has rows) need the full reference and are skipped while
// the source holds only a handful of placeholder rows.

#include "app/Keywords.h"
#include "app/ScriptRefDb.h"
#include "platform/AppPath.h"

#include <QtTest>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>

namespace {

// The category names as the tree shows them and CAT stores them.
const QStringList Categories = {
    "Level Interaction",  "Spawn Related",      "Game Control",
    "Accum Registers",    "Control Structures", "Entity Handling",
    "Message System",     "Objective Handling", "Models and Texture Related",
    "Movement Related",   "Command Post Related", "Tank Related",
    "Construction Related", "Sound",
};

// Fewer rows than this means the placeholder source is in place.
constexpr int FullReferenceRows = 50;

struct Row
{
    qint64 id;
    QVariant cat, cmd, descr1, descr2;
    bool operator==(const Row &o) const
    {
        return id == o.id && cat == o.cat && cmd == o.cmd && descr1 == o.descr1
               && descr2 == o.descr2;
    }
};

} // namespace

class TstScriptRefData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void everyCategoryIsOneOfOurs();
    void noBlankCommand();
    void backupEqualsMain();

    void keywordHasRow_data();
    void keywordHasRow();
    void categoryHasRows_data();
    void categoryHasRows();

private:
    QVector<Row> read(const char *table);
    void skipUnlessFull();

    QString m_path;
    QString m_connection = QStringLiteral("tst-scriptrefdata");
    QVector<Row> m_main;
    std::unique_ptr<ScriptRefDb> m_db;
};

void TstScriptRefData::initTestCase()
{
    apppath::setPath(QStringLiteral(TORVALE_PROGRAM_DIR));
    m_path = ScriptRefDb::defaultPath();
    QVERIFY2(QFileInfo(m_path).isFile(),
             qPrintable(QStringLiteral("%1 was not built").arg(m_path)));

    m_db = std::make_unique<ScriptRefDb>();
    QVERIFY2(m_db->open(m_path), qPrintable(m_db->errorText()));
    // The editor's open also needs BACKUP; check it opens, then go back to reading.
    QVERIFY2(m_db->open(m_path, ScriptRefDb::Mode::ReadWrite), qPrintable(m_db->errorText()));
    QVERIFY(m_db->open(m_path));

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_path);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    QVERIFY2(db.open(), qPrintable(db.lastError().text()));
    m_main = read("MAIN");
    QVERIFY(!m_main.isEmpty());
}

void TstScriptRefData::cleanupTestCase()
{
    m_db.reset();
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

QVector<Row> TstScriptRefData::read(const char *table)
{
    QVector<Row> rows;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT ID, CAT, CMD, DESCR1, DESCR2 FROM %1 ORDER BY ID")
                    .arg(QLatin1String(table)))) {
        qWarning() << table << q.lastError().text();
        return rows;
    }
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1), q.value(2), q.value(3), q.value(4)});
    return rows;
}

void TstScriptRefData::skipUnlessFull()
{
    if (m_main.size() < FullReferenceRows)
        QSKIP(qPrintable(QStringLiteral("scriptref.tsv holds only %1 rows (placeholder); the "
                                        "completeness checks need the full reference")
                             .arg(m_main.size())));
}

void TstScriptRefData::everyCategoryIsOneOfOurs()
{
    QStringList wrong;
    for (const Row &r : m_main)
        if (!Categories.contains(r.cat.toString(), Qt::CaseSensitive))
            wrong << QStringLiteral("%1 (%2)").arg(r.cat.toString(), r.cmd.toString());
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("unknown CAT: ") + wrong.join(", ")));
}

void TstScriptRefData::noBlankCommand()
{
    for (const Row &r : m_main) {
        const QString cmd = r.cmd.toString();
        QVERIFY2(!r.cmd.isNull() && !cmd.trimmed().isEmpty() && cmd == cmd.trimmed(),
                 qPrintable(QStringLiteral("row %1: CMD '%2'").arg(r.id).arg(cmd)));
    }
}

// Reset pairs MAIN and BACKUP by row; they must be the same rows as shipped.
void TstScriptRefData::backupEqualsMain()
{
    const QVector<Row> backup = read("BACKUP");
    QCOMPARE(backup.size(), m_main.size());
    for (int i = 0; i < m_main.size(); ++i)
        QVERIFY2(backup.at(i) == m_main.at(i),
                 qPrintable(QStringLiteral("row %1 (%2) differs").arg(m_main.at(i).id)
                                .arg(m_main.at(i).cmd.toString())));
}

void TstScriptRefData::keywordHasRow_data()
{
    skipUnlessFull();
    QTest::addColumn<QString>("word");
    QSet<QString> seen;
    for (const char *list :
         {Keywords::EventKeywords, Keywords::CommandKeywords, Keywords::AccumKeywords}) {
        const QStringList words =
            QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &w : words)
            if (!seen.contains(w)) {
                seen.insert(w);
                QTest::newRow(qPrintable(w)) << w;
            }
    }
}

// Spelled exactly as in the keyword lists, letter case included.
void TstScriptRefData::keywordHasRow()
{
    QFETCH(QString, word);
    bool found = false;
    for (const Row &r : m_main)
        found = found || r.cmd.toString() == word;
    QVERIFY2(found, qPrintable(QStringLiteral("no row with CMD '%1'").arg(word)));
    bool hit = false;
    m_db->usageLine(word, &hit);
    QVERIFY(hit);
}

void TstScriptRefData::categoryHasRows_data()
{
    skipUnlessFull();
    QTest::addColumn<QString>("category");
    for (const QString &c : Categories)
        QTest::newRow(qPrintable(c)) << c;
}

void TstScriptRefData::categoryHasRows()
{
    QFETCH(QString, category);
    bool ok = false;
    QVERIFY(!m_db->rows(category, &ok).isEmpty());
    QVERIFY(ok);
}

QTEST_GUILESS_MAIN(TstScriptRefData)
#include "tst_scriptrefdata.moc"
