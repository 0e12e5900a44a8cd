// The one checked write of whole files (scripts, backups, the preset, the editor's SaveFile).

#include "platform/FileWrite.h"
#include "platform/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_FileWrite : public QObject
{
    Q_OBJECT
private slots:
    void writesAndReplaces();
    void shortWriteFailsAndKeepsTheOldFile();
    void unwritablePathFails();
};

namespace {
QByteArray readBytes(const QString &path)
{
    // A file that cannot be opened also gives an empty array, so an empty result alone does not
    // prove that the file exists; writesAndReplaces() also lists the folder.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
QStringList entries(const QString &dir)
{
    // Hidden entries are listed too, so a temporary file left behind under a dotted name would
    // show up in the comparison.
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}
} // namespace

void tst_FileWrite::writesAndReplaces()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.script"));
    QVERIFY(writeFileWhole(path, QByteArray("first")));
    QCOMPARE(readBytes(path), QByteArray("first"));
    QVERIFY(writeFileWhole(path, QByteArray(10000, 'x')));
    QCOMPARE(readBytes(path), QByteArray(10000, 'x'));
    // Going from 10000 bytes to none shows that no tail of the longer content survives.
    QVERIFY(writeFileWhole(path, QByteArray()));
    QCOMPARE(readBytes(path), QByteArray());
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("a.script")});
}

// With room for 4 KB only, a 10 KB write fails, says why, and leaves the old file whole.
void tst_FileWrite::shortWriteFailsAndKeepsTheOldFile()
{
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.script"));
    QVERIFY(writeFileWhole(path, QByteArray("old\r\n")));
    QString error;
    {
        // The inner block ends the limit's lifetime before the checks below read the file back.
        FileSizeLimit limit(4096);
        if (!limit.ok())
            QSKIP("The file size limit cannot be set here");
        // 10 * 1024 is 10240 bytes against a limit of 4096, so the data cannot fit.
        QVERIFY(!writeFileWhole(path, QByteArray(10 * 1024, 'z'), &error));
    }
    QVERIFY(!error.isEmpty());
    QCOMPARE(readBytes(path), QByteArray("old\r\n"));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("a.script")});
#else
    QSKIP("Needs a file size limit");
#endif
}

void tst_FileWrite::unwritablePathFails()
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("file"));
    QVERIFY(writeFileWhole(blocker, QByteArray("x")));
    QString error;
    // The path runs through a regular file as if it were a folder, so the write fails whatever the
    // user's rights.
    QVERIFY(!writeFileWhole(QDir(blocker).filePath(QStringLiteral("a.script")), QByteArray("y"), &error));
    QVERIFY(!error.isEmpty());
}

QTEST_MAIN(tst_FileWrite)
#include "tst_filewrite.moc"
