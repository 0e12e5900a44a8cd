// The main window reads its editor's stored settings when it creates the control; a damaged or
// missing bag is reported in the error list and the program goes on with the defaults.

#include "app/ReferenceFixture.h"
#include "platform/StoredInstances.h"

#include <QListWidget>

// Each test gets a fresh window from init, and the window's editor reads its bag while it is being
// created. A test that wants its own bag therefore calls writeBag first and startWindow second,
// because a bag written after loading would not be seen. What was read is then judged by the
// control's properties and by the entries in txtError.
class tst_EditorBag : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void builtInInstanceIsRead();
    void unreadableBagGivesDefaults_data();
    void unreadableBagGivesDefaults();

private:
    frmMain *startWindow();
    void writeBag(const QByteArray &text);

    std::unique_ptr<fixture::MainWindow> m_main;
};

void tst_EditorBag::init()
{
    m_main = std::make_unique<fixture::MainWindow>();
    QFile::copy(QStringLiteral(TORVALE_PROGRAM_DIR "/scriptref.mdb"), m_main->databasePath());
    settings::SaveSetting(QStringLiteral("Torvale"), QStringLiteral("Options"), QStringLiteral("GetPreset"), QStringLiteral("0"));
}

void tst_EditorBag::cleanup()
{
    m_main.reset();
    // The folder is set through a free function and outlives the window, so it is reset here.
    // Otherwise one data row's bag folder would still be in force for the next test.
    storedinstances::setFolder(QString());
}

frmMain *tst_EditorBag::startWindow()
{
    return &m_main->load(false);
}

void tst_EditorBag::writeBag(const QByteArray &text)
{
    const QString folder = QDir(m_main->folder()).filePath(QStringLiteral("forms"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/frmMain")));
    storedinstances::setFolder(folder);
    // A null array stands for a missing file: the folder is already set, but nothing is written
    // into it. An empty array that is not null would still create a file.
    if (text.isNull())
        return;
    // The file is closed when f goes out of scope, so the whole text is on disk before the caller
    // starts the window.
    QFile f(folder + QStringLiteral("/frmMain/VEXA_RTBSyntax1.bag"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

void tst_EditorBag::builtInInstanceIsRead()
{
    frmMain *w = startWindow();
    QCOMPARE(w->txtError->count(), 0);
    // These four values differ from the ones the unreadable bags give where both tests look:
    // border 0 against 1, indent 1 against 0, HideSelection off against on. A bag that was
    // silently skipped would fail here.
    QCOMPARE(w->VEXA_RTBSyntax1->BorderStyle(), 0);
    QCOMPARE(w->VEXA_RTBSyntax1->BulletIndent(), 1.0f);
    QVERIFY(!w->VEXA_RTBSyntax1->HideSelection());
    QCOMPARE(w->VEXA_RTBSyntax1->RightMargin(), 100000.0f);
}

void tst_EditorBag::unreadableBagGivesDefaults_data()
{
    QTest::addColumn<QByteArray>("bag");
    QTest::addColumn<QString>("reason");
    // The first line is good and only the second fails, so this row shows whether a value read
    // before the error survives.
    QTest::newRow("value that does not convert") << QByteArray("bulletindent=1\r\nborderstyle=thick\r\n")
                                                 << QStringLiteral("the value of \"borderstyle\" is not valid (Type mismatch)");
    // Here 4 converts to a number, and it is the property itself that turns it down.
    QTest::newRow("value the box refuses") << QByteArray("borderstyle=4\n") << QStringLiteral("Invalid property value");
    QTest::newRow("not a bag") << QByteArray("bulletindent 1\n") << QStringLiteral("line 1 is not \"key=value\"");
    QTest::newRow("missing") << QByteArray() << QStringLiteral("the stored description of VEXA_RTBSyntax1 is missing");
}

void tst_EditorBag::unreadableBagGivesDefaults()
{
    QFETCH(QByteArray, bag);
    QFETCH(QString, reason);
    writeBag(bag);
    frmMain *w = startWindow();
    QCOMPARE(w->txtError->count(), 1);
    const QString line = w->txtError->item(0)->text();
    const QString expected = QStringLiteral(") - Error: The stored settings of the editor could not be read: ") + reason
        + QStringLiteral("; the defaults are used.");
    // The text between the opening bracket and the closing one is left unchecked, so only both
    // ends of the entry are compared.
    QVERIFY2(line.startsWith(QLatin1Char('(')) && line.endsWith(expected), qPrintable(line));
    // The defaults of every stored property, the earlier good value included.
    QCOMPARE(w->VEXA_RTBSyntax1->BorderStyle(), 1);
    QCOMPARE(w->VEXA_RTBSyntax1->BulletIndent(), 0.0f);
    QVERIFY(w->VEXA_RTBSyntax1->HideSelection());
    // The program goes on.
    QCOMPARE(w->Caption(), QStringLiteral("Untitled - Torvale"));
    w->VEXA_RTBSyntax1->setText(QStringLiteral("if"));
    QCOMPARE(w->VEXA_RTBSyntax1->Text(), QStringLiteral("if"));
}

QTEST_MAIN(tst_EditorBag)
#include "tst_editorbag.moc"
