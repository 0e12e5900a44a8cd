/*
 * Runs the main window against a temporary program folder and settings file, so a test sees only
 * what it stored itself. init() resets the global state and points paths and settings at the
 * folder; a test then stores settings or sets M().Command, and startWindow() creates the form and
 * loads it. After that the test calls the form's handlers directly, with ScriptedDialogs supplying
 * the answers to message boxes and file dialogs. Stored placements and layout sizes are in twips,
 * 15 to a pixel, while Qt's geometry is in pixels.
 */
#include "app/Module1.h"
#include "app/frmMain.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"
#include "platform/AppPath.h"
#include "platform/Dialogs.h"
#include "support/ScriptedDialogs.h"
#include "platform/SettingsStore.h"
#include "platform/WindowFrame.h"

#include <QtTest>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Form_Load() picks the options up, so a value has to be stored before startWindow() to have an
// effect on the window.
void putSetting(const char *key, const QString &value)
{
    settings::SaveSetting(QStringLiteral("Torvale"), QStringLiteral("Options"), QString::fromLatin1(key), value);
}

// Reads from the same application and section that putSetting() writes to; a key without a value
// is seen here as an empty string.
QString setting(const char *key)
{
    return settings::GetSetting(QStringLiteral("Torvale"), QStringLiteral("Options"), QString::fromLatin1(key));
}

// A window manager's frame, as the platform reports it: known only once the window is shown.
class FakeFrame : public WindowFrame
{
public:
    // The fake is in force from construction to destruction, so it has to be created before the
    // window whose frame it describes.
    explicit FakeFrame(const QMargins &m) : m_margins(m) { install(this); }
    ~FakeFrame() override { install(nullptr); }
    QMargins margins(const QWidget *window) const override
    {
        // Empty margins for a hidden window force the form to deal with the frame after showing,
        // not while loading.
        return window && window->isVisible() ? m_margins : QMargins();
    }

private:
    QMargins m_margins;
};

// The order top, left, width, height is shared with the stored lists in the round-trip tests,
// which pair values with keys by index.
const char *const kPlacementKeys[] = {"FormPos_Top", "FormPos_Left", "FormPos_Width", "FormPos_Height"};

// Returns the values in the order of kPlacementKeys, so the result compares directly with a stored
// list.
QStringList placementKeys()
{
    QStringList values;
    for (const char *k : kPlacementKeys)
        values << setting(k);
    return values;
}

// True only if the file opened and took every byte. It is opened without text translation, so
// "\r\n" is written as given, and the QFile destructor closes it before the caller goes on.
bool fixtureWrite(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class tst_MainWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startWithoutCommandLine();
    void startWithReadableScript();
    void startWithUnreadableScript();
    void commandLineQuotesRemoved();
    void firstRunWritesDefaultsAndShowsReference();
    void closeQuestion_data();
    void closeQuestion();
    void layoutRules_data();
    void layoutRules();
    void windowSnapsBackToMinimumWidth();
    void sidePaneToggles();
    void storedPlacementOffScreenGivesDefault();
    void savePositionWritesPlacementKeys();
    void placementRoundTrip_data();
    void placementRoundTrip();
    void placementRoundTripUnderAWindowManager();
    void storedPlacementBeyondTheScreenIsClamped();
    void statusBarShowsTheLineAfterALoad_data();
    void statusBarShowsTheLineAfterALoad();
    void backupPanelHoldsItsLongestText();
    void loadSequenceRestoresAfterFailure();
    void syntaxColoursAndFontFromTheOptions();
    void captionShowsAsItStands_data();
    void captionShowsAsItStands();
    void fileNames_data();
    void fileNames();
    void fileExists();

private:
    // Creates and loads the form; the fixture keeps ownership through m_frm.
    frmMain *startWindow();

    QTemporaryDir *m_dir = nullptr;
    frmMain *m_frm = nullptr;
    // Set by the EndProgram callback, so a test can tell an accepted close from a refused one
    // while the test process keeps running.
    bool m_ended = false;
};

// Runs before each test. The folder has to exist before the paths are derived from it, and the
// settings file has to be selected before the first putSetting(), or the value would go to another
// store.
void tst_MainWindow::init()
{
    resetModule1();
    InitProgramState();
    m_dir = new QTemporaryDir;
    apppath::setPath(m_dir->path());
    // The program folder holds the built reference database.
    QFile::copy(QStringLiteral(TORVALE_PROGRAM_DIR "/scriptref.mdb"), m_dir->filePath(QStringLiteral("scriptref.mdb")));
    settings::useStoreFile(m_dir->filePath(QStringLiteral("settings.ini")));
    // Not a first run: the preset option off, everything else at its default.
    putSetting("GetPreset", QStringLiteral("0"));
    m_ended = false;
}

// The window goes first, while its settings file and folder are still there. Tests that start no
// window leave m_frm null, and deleting null does nothing.
void tst_MainWindow::cleanup()
{
    delete m_frm;
    m_frm = nullptr;
    settings::useStoreFile(QString());
    apppath::setPath(QString());
    delete m_dir;
    m_dir = nullptr;
}

// Expects settings, files and M().Command to be in place already. The window is loaded but not
// shown; tests that need real geometry call show() and wait for exposure. A second call in one
// test needs m_frm deleted and cleared first, since the pointer is overwritten.
frmMain *tst_MainWindow::startWindow()
{
    m_frm = new frmMain;
    // Installed before loading, so that ending the program only sets a flag at any point from then
    // on.
    m_frm->EndProgram = [this]() { m_ended = true; };
    M().MainForm = m_frm;
    m_frm->Form_Load();
    return m_frm;
}

void tst_MainWindow::startWithoutCommandLine()
{
    frmMain *w = startWindow();
    QCOMPARE(w->Caption(), QStringLiteral("Untitled - Torvale"));
    QVERIFY(!w->Modified);
    QVERIFY(!w->HasFile);
    // Auto-save runs only once a file is behind the text; the start with a readable script checks
    // the opposite.
    QVERIFY(!w->timerAutoSave->isActive());
    QCOMPARE(w->VEXA_RTBSyntax1->Text(), QString());
    // Undo and completion are live from the start even though no load sequence ran.
    QVERIFY(w->Loaded);
    QVERIFY(M().UndoRecording);
    QCOMPARE(w->txtError->count(), 0);
    QCOMPARE(w->SB1Panel1->text(), QStringLiteral("Line: 1"));
}

void tst_MainWindow::startWithReadableScript()
{
    const QString path = m_dir->filePath(QStringLiteral("oasis.script"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("game_manager\r\n{\r\n\tspawn\r\n\t{\r\n\t}\r\n}\r\n");
    // Closing flushes the buffered bytes to disk before the form reads the file.
    f.close();
    M().Command = path;
    frmMain *w = startWindow();
    QCOMPARE(w->Caption(), QStringLiteral("oasis.script - Torvale"));
    QVERIFY(!w->Modified);
    QVERIFY(w->HasFile);
    QVERIFY(w->timerAutoSave->isActive());
    QCOMPARE(w->FileTitle, QStringLiteral("oasis.script"));
    // The map name comes from the script's own name by changing the ending; no oasis.map exists in
    // the folder.
    QCOMPARE(w->MapName, QStringLiteral("oasis.map"));
    QCOMPARE(w->VEXA_RTBSyntax1->Text(), QStringLiteral("game_manager\r\n{\r\n\tspawn\r\n\t{\r\n\t}\r\n}\r\n"));
    QVERIFY(w->Loaded);
}

void tst_MainWindow::startWithUnreadableScript()
{
    M().Command = m_dir->filePath(QStringLiteral("missing.script"));
    frmMain *w = startWindow();
    // The failed load is reported in the error list, and the form stays in the same untitled state
    // as a start without a file.
    QCOMPARE(w->txtError->count(), 1);
    const QString line = w->txtError->item(0)->text();
    // The line begins with a time in brackets, as in "(09:05:07) - Error: ...", so the digits are
    // matched by pattern and the rest literally.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\(\\d\\d:\\d\\d:\\d\\d\\) - Error: Unknown error involving the script or map file\\.$"))
                 .match(line).hasMatch(), qPrintable(line));
    QCOMPARE(w->Caption(), QStringLiteral("Untitled - Torvale"));
    QVERIFY(!w->HasFile);
    QVERIFY(w->FileTitle.isEmpty());
}

void tst_MainWindow::commandLineQuotesRemoved()
{
    // The blank in the name is what makes a command line quote the path. FilePath has to come out
    // without the quotes, or the file could not be opened.
    const QString path = m_dir->filePath(QStringLiteral("my map.script"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    M().Command = QLatin1Char('"') + path + QLatin1Char('"');
    frmMain *w = startWindow();
    QCOMPARE(w->FilePath, path);
    QCOMPARE(w->Caption(), QStringLiteral("my map.script - Torvale"));
}

void tst_MainWindow::firstRunWritesDefaultsAndShowsReference()
{
    // Switching to a file that does not exist yet drops the GetPreset value init() stored, so the
    // form finds no settings at all.
    settings::useStoreFile(m_dir->filePath(QStringLiteral("empty.ini")));
    frmMain *w = startWindow();
    QCOMPARE(setting("GetPreset"), QStringLiteral("1"));
    QCOMPARE(setting("AutoBackupMins"), QStringLiteral("3"));
    // Colours are stored as decimal text: 16711935 is 0xFF00FF.
    QCOMPARE(setting("Color4"), QStringLiteral("16711935"));
    QCOMPARE(setting("FontName"), QStringLiteral("Courier New"));
    QCOMPARE(M().WolfDir, defaultWolfDir());
    QVERIFY(!w->TreeView1->isHidden());
    QVERIFY(!w->Picture1->isHidden());
    QVERIFY(w->TreeView2->isHidden());
    QVERIFY(w->funShowCmd->isChecked());
    QVERIFY(!w->funScriptTar->isChecked());
}

void tst_MainWindow::closeQuestion_data()
{
    QTest::addColumn<bool>("modify");
    QTest::addColumn<int>("answer");      // 0: no question expected
    QTest::addColumn<bool>("closes");
    QTest::newRow("unmodified closes without asking") << false << 0 << true;
    QTest::newRow("Cancel keeps the window") << true << int(mb::Cancel) << false;
    QTest::newRow("No closes") << true << int(mb::No) << true;
    QTest::newRow("Yes with Save As cancelled keeps the window") << true << int(mb::Yes) << false;
}

// The answers are queued before close(), because the question is asked and answered inside that
// call. With Yes, a second dialog follows for the untitled text, and cancelling it has to stop the
// close just as Cancel does.
void tst_MainWindow::closeQuestion()
{
    QFETCH(bool, modify);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    frmMain *w = startWindow();
    // Putting text in through the selection counts as an edit and sets Modified.
    if (modify)
        w->VEXA_RTBSyntax1->setSelText(QStringLiteral("wait 50"));
    QCOMPARE(w->Modified, modify);
    ScriptedDialogs dialogs;
    if (answer)
        dialogs.answer(answer);
    if (answer == mb::Yes)
        dialogs.chooseFile(QString()); // the Save As dialog is cancelled
    w->close();
    QCOMPARE(m_ended, closes);
    if (answer) {
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.first().prompt, QStringLiteral("Do you want to save changes to Untitled?"));
        QCOMPARE(dialogs.messages.first().buttons, int(mb::YesNoCancel | mb::Question));
        QCOMPARE(dialogs.messages.first().title, QStringLiteral("Torvale"));
    } else {
        QVERIFY(dialogs.messages.isEmpty());
    }
    // A refused close must lose nothing: the text and its modified mark are still there.
    if (!closes) {
        QVERIFY(w->Modified);
        QCOMPARE(w->VEXA_RTBSyntax1->Text(), QStringLiteral("wait 50"));
    }
}

// In newW and newH, -1 means that the size may stay as it is. The same 4500 height is too low with
// the reference pane, whose minimum is 5000, but passes with the map import pane, whose minimum is
// 4000.
void tst_MainWindow::layoutRules_data()
{
    QTest::addColumn<int>("pane");       // 1 reference, 0 map import, -1 none
    QTest::addColumn<QSize>("outer");    // W, H
    QTest::addColumn<int>("newW");
    QTest::addColumn<int>("newH");
    QTest::newRow("reference: narrow snaps to 5000") << 1 << QSize(4000, 9000) << 5000 << -1;
    QTest::newRow("reference: low snaps to 5000") << 1 << QSize(9000, 4500) << -1 << 5000;
    QTest::newRow("map import: low snaps to 4000") << 0 << QSize(9000, 3500) << -1 << 4000;
    QTest::newRow("map import: 4500 high is fine") << 0 << QSize(9000, 4500) << -1 << -1;
    QTest::newRow("no pane: no minimum") << -1 << QSize(3000, 2000) << -1 << -1;
}

// Calls MainLayout::compute() with plain numbers, so the rules are checked without a window or a
// screen.
void tst_MainWindow::layoutRules()
{
    QFETCH(int, pane);
    QFETCH(QSize, outer);
    MainLayout::Input in;
    in.W = outer.width();
    in.H = outer.height();
    // The inner size is smaller than the outer one by fixed amounts for the frame, title and menu:
    // 9000 x 4500 outside gives 8880 x 3900 inside.
    in.SW = outer.width() - 120;
    in.SH = outer.height() - 600;
    in.tree1Visible = pane == 1;
    in.tree2Visible = pane == 0;
    in.editor = QRect(0, 360, 10605, 9435);
    in.tree1 = QRect(10560, 360, 3255, 7815);
    in.picture1 = QRect(10560, 8160, 3255, 2295);
    in.tree2 = in.tree1;
    in.strip = QRect(0, 10260, 13815, 615);
    in.errorList = QRect(75, 75, 13575, 450);
    const MainLayout::Output out = MainLayout::compute(in);
    QTEST(out.newW, "newW");
    QTEST(out.newH, "newH");
    // Only the rows that need no snapping get here. A row that snaps asks for a new outer size
    // instead, so its rectangles are not checked.
    if (out.newW < 0 && out.newH < 0) {
        // With an inner height of 3900 the strip starts at 3900 - 615 - 270 = 3015, where 615 is
        // its own height and 270 is kept for the status bar. The error list is 150 narrower than
        // the inner width and never negative.
        QVERIFY(out.changed);
        // The error strip lies just above the status bar, the full inner width.
        QCOMPARE(out.strip.top(), in.SH - 615 - 270);
        QCOMPARE(out.strip.width(), in.SW);
        QCOMPARE(out.errorList.width(), qMax(0, in.SW - 150));
        QVERIFY(out.editor.width() >= 0 && out.editor.height() >= 0);
        if (pane == -1)
            QCOMPARE(out.editor.width(), in.SW);
    }
    // Minimised: nothing moves.
    in.minimized = true;
    // The same input is used again, so even the row that is 4000 wide, below the minimum, must not
    // ask for a new size while minimised.
    const MainLayout::Output still = MainLayout::compute(in);
    QVERIFY(!still.changed);
    QCOMPARE(still.newW, -1);
    QCOMPARE(still.editor, in.editor);
}

void tst_MainWindow::windowSnapsBackToMinimumWidth()
{
    frmMain *w = startWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(!w->TreeView1->isHidden());
    // 3000 twips are 200 pixels, well under the minimum of the reference pane, which is visible
    // here.
    w->resize(w->toPixels(3000), w->height());
    // The window corrects itself after the resize, so the check is repeated until it holds. 5000
    // twips are 333.3 pixels; rounded up to 334 they give 5010, hence an upper bound one pixel
    // above the minimum.
    QTRY_VERIFY(w->toTwips(w->frameGeometry().width()) >= 5000);
    QVERIFY(w->toTwips(w->frameGeometry().width()) < 5000 + 15);
}

// The two panes exclude each other, and a second click on the one showing leaves none. Each step
// checks the panes and the menu marks together, since both have to follow the same state.
void tst_MainWindow::sidePaneToggles()
{
    frmMain *w = startWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(w->funShowCmd->isChecked());
    w->funShowCmd_Click(); // off: no pane
    QVERIFY(w->TreeView1->isHidden());
    QVERIFY(w->Picture1->isHidden());
    QVERIFY(w->TreeView2->isHidden());
    QVERIFY(!w->funShowCmd->isChecked());
    QCOMPARE(w->VEXA_RTBSyntax1->width(), w->centralWidget()->width());
    // bottom() is the last row inside a rectangle, so touching edges give a value one less than
    // the other's top; the bound leaves two rows of tolerance.
    QVERIFY(w->SB2->geometry().bottom() < w->SB1->geometry().top() + 2);
    w->funScriptTar_Click(); // map import on
    QVERIFY(!w->TreeView2->isHidden());
    QVERIFY(w->funScriptTar->isChecked());
    w->funShowCmd_Click(); // reference on, map import off
    QVERIFY(!w->TreeView1->isHidden());
    QVERIFY(w->TreeView2->isHidden());
    QVERIFY(!w->funScriptTar->isChecked());
}

void tst_MainWindow::storedPlacementOffScreenGivesDefault()
{
    // 900000 twips are 60000 pixels, far off the screen. The whole stored placement is then
    // dropped, including its usable size of 9000 x 8000, and the default of 898 x 798 pixels is
    // taken.
    putSetting("FormPos_Top", QStringLiteral("900000"));
    putSetting("FormPos_Left", QStringLiteral("900000"));
    putSetting("FormPos_Width", QStringLiteral("9000"));
    putSetting("FormPos_Height", QStringLiteral("8000"));
    frmMain *w = startWindow();
    QCOMPARE(w->toTwips(w->frameGeometry().width()), 13470);
    QCOMPARE(w->toTwips(w->frameGeometry().height()), 11970);
    // State was empty: it is written as "0" now.
    QCOMPARE(setting("FormPos_State"), QStringLiteral("0"));
}

void tst_MainWindow::savePositionWritesPlacementKeys()
{
    frmMain *w = startWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->funSavePos_Click();
    // The outer frame is what gets stored, not the inner window. The comparison is made on
    // numbers, so the way the width is written as text does not matter.
    QCOMPARE(setting("FormPos_Width").toDouble(), double(w->toTwips(w->frameGeometry().width())));
    QCOMPARE(setting("FormPos_State"), QStringLiteral("0"));
    QVERIFY(!setting("FormPos_Top").isEmpty());
    QVERIFY(!setting("FormPos_Left").isEmpty());
}

void tst_MainWindow::placementRoundTrip_data()
{
    QTest::addColumn<QMargins>("frame");
    QTest::newRow("no frame") << QMargins();
    // 2 pixels wider and 25 higher than the inner window, as a window manager's frame is.
    QTest::newRow("frame of (2, 25)") << QMargins(1, 24, 1, 1);
}

// The second round starts from what the first one saved. If the frame were added or left out on
// one side only, the window would grow or creep with each start, and the stored values would no
// longer match.
void tst_MainWindow::placementRoundTrip()
{
    QFETCH(QMargins, frame);
    FakeFrame fake(frame);
    // Whole pixels (15 twips each), on the 800 x 800 screen.
    const QStringList stored{QStringLiteral("1500"), QStringLiteral("3000"), QStringLiteral("9000"),
                             QStringLiteral("7500")};
    // Multiples of 15 survive the way from twips to pixels and back. A value such as 1510 would
    // return as 1500 or 1515 and fail the comparison without any fault in the placement.
    for (int k = 0; k < 4; ++k)
        putSetting(kPlacementKeys[k], stored.at(k));
    putSetting("FormPos_State", QStringLiteral("0"));

    for (int round = 0; round < 2; ++round) {
        frmMain *w = startWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The inner window lies inside the stored outer one by the frame.
        QCOMPARE(w->geometry(), QRect(200 + frame.left(), 100 + frame.top(), 600 - frame.left() - frame.right(),
                                      500 - frame.top() - frame.bottom()));
        w->funSavePos_Click();
        QCOMPARE(placementKeys(), stored);
        QCOMPARE(setting("FormPos_State"), QStringLiteral("0"));
        // The window has to be gone before the next round, so that the new one takes its place
        // from the settings alone.
        delete m_frm;
        m_frm = nullptr;
    }
}

// The same round trip with the platform's own frame, on a display with a window manager (run with
// QT_QPA_PLATFORM=xcb under one, e.g. Xvfb with openbox); skipped where windows get no frame.
void tst_MainWindow::placementRoundTripUnderAWindowManager()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("Needs a display with a window manager (xcb)");
    const QStringList stored{QStringLiteral("1500"), QStringLiteral("3000"), QStringLiteral("9000"),
                             QStringLiteral("7500")};
    for (int k = 0; k < 4; ++k)
        putSetting(kPlacementKeys[k], stored.at(k));
    putSetting("FormPos_State", QStringLiteral("0"));
    for (int round = 0; round < 3; ++round) {
        frmMain *w = startWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Exposure can come before the window manager has put its frame on, so there is a pause
        // before the margins are read; reading them too early would skip the test for no reason.
        QTest::qWait(300);
        if (WindowFrame::instance().margins(w).isNull())
            QSKIP("The window got no frame: no window manager");
        // The window manager moves and sizes windows in its own time, so the outer rectangle is
        // polled until it settles.
        QTRY_COMPARE(w->frameGeometry(), QRect(200, 100, 600, 500));
        w->funSavePos_Click();
        QCOMPARE(placementKeys(), stored);
        delete m_frm;
        m_frm = nullptr;
    }
}

void tst_MainWindow::storedPlacementBeyondTheScreenIsClamped()
{
    // Unlike the placement far off the screen, this one still overlaps it, since its height
    // reaches down from above the top edge. It is therefore cut to fit instead of being replaced.
    // 300000000 twips are 20 million pixels, more than the 16777215 Qt allows for a widget.
    putSetting("FormPos_Top", QStringLiteral("-4000"));
    putSetting("FormPos_Left", QStringLiteral("300"));
    putSetting("FormPos_Width", QStringLiteral("300000000"));
    putSetting("FormPos_Height", QStringLiteral("300000000"));
    frmMain *w = startWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QRect available = w->screen()->availableGeometry();
    QVERIFY2(available.contains(w->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                 .arg(w->frameGeometry().x()).arg(w->frameGeometry().y())
                 .arg(w->frameGeometry().width()).arg(w->frameGeometry().height())));
    // Being oversized both ways, the window must fill the available area exactly, with its frame
    // counted in.
    QCOMPARE(w->frameGeometry().size(), available.size());
}

void tst_MainWindow::statusBarShowsTheLineAfterALoad_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("start without a command line") << "start";
    QTest::newRow("start with a script") << "command line";
    QTest::newRow("start with a missing script") << "missing";
    QTest::newRow("File > Open") << "open";
    QTest::newRow("File > New") << "new";
    QTest::newRow("File > New with the preset") << "preset";
}

// Both files are written for every row, so the rows differ only in how the text gets into the
// editor. A command-line path has to be set before the start, while Open and New are triggered
// afterwards.
void tst_MainWindow::statusBarShowsTheLineAfterALoad()
{
    QFETCH(QString, how);
    const QString path = m_dir->filePath(QStringLiteral("radar.script"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("game_manager\r\n{\r\n}\r\n");
    f.close();
    QVERIFY(fixtureWrite(m_dir->filePath(QStringLiteral("preset.txt")), "// preset\r\n"));
    if (how == QLatin1String("command line"))
        M().Command = path;
    else if (how == QLatin1String("missing"))
        M().Command = m_dir->filePath(QStringLiteral("none.script"));
    frmMain *w = startWindow();
    ScriptedDialogs dialogs;
    // The caret stays at the start of the text, so no caret move tells the status bar.
    if (how == QLatin1String("open")) {
        dialogs.chooseFile(path);
        w->funOpen_Click();
        QCOMPARE(w->FileTitle, QStringLiteral("radar.script"));
    } else if (how == QLatin1String("new")) {
        w->funNew_Click();
    } else if (how == QLatin1String("preset")) {
        // Set after the start because init() stored the option as off, and loading would take that
        // value.
        M().GetPreset = true;
        w->funNew_Click();
        QCOMPARE(w->VEXA_RTBSyntax1->Text(), QStringLiteral("// preset\r\n"));
    }
    // Confirms the premise of the test: the caret has not moved, so the line shown comes from the
    // load itself.
    QCOMPARE(w->VEXA_RTBSyntax1->SelStart(), 0);
    QCOMPARE(w->SB1Panel1->text(), QStringLiteral("Line: 1"));
}

void tst_MainWindow::backupPanelHoldsItsLongestText()
{
    frmMain *w = startWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The text is measured in the status bar's font and compared with the panel's contents,
    // without its border, which is the space the text really has.
    const int needed = QFontMetrics(w->SB1->font()).horizontalAdvance(QStringLiteral("Last AutoBackup saved at: 00:00:00"));
    QVERIFY2(w->SB1Panel2->contentsRect().width() >= needed,
             qPrintable(QStringLiteral("%1 < %2").arg(w->SB1Panel2->contentsRect().width()).arg(needed)));
    // The panel also has a minimum of 2850 twips, 190 pixels, that holds even when a small font
    // needs less.
    QVERIFY(w->SB1Panel2->width() >= w->toPixels(2850));
    // Beside panel 1, inside the status bar.
    QCOMPARE(w->SB1Panel2->x(), w->SB1Panel1->x() + w->SB1Panel1->width());
}

// Each stored colour reaches the editor's colouring property that it names; colour 0 is not
// handed over. The editor's font is the stored one.
void tst_MainWindow::syntaxColoursAndFontFromTheOptions()
{
    // The five values all differ, so a colour that reaches the wrong property is noticed. They are
    // stored as decimal text, 0x111111 as "1118481".
    const char *keys[] = {"Color0", "Color1", "Color2", "Color3", "Color4"};
    const quint32 values[] = {0x111111, 0x22AA22, 0x3333CC, 0xC04040, 0x5050E0};
    for (int i = 0; i < 5; ++i)
        putSetting(keys[i], QString::number(values[i]));
    putSetting("FontName", QStringLiteral("DejaVu Serif"));
    putSetting("FontSize", QStringLiteral("15"));
    putSetting("FontBold", QStringLiteral("1"));
    putSetting("FontItalic", QStringLiteral("1"));
    putSetting("FontUnderline", QStringLiteral("0"));
    putSetting("FontStrikeThru", QStringLiteral("1"));
    frmMain *w = startWindow();
    VEXA_RTBSyntax *e = w->VEXA_RTBSyntax1;
    QCOMPARE(e->ColorOf_Comments(), values[1]);
    QCOMPARE(e->ColorOf_Strings(), values[2]);
    // Colours 3 and 4 each feed two properties, so five stored values cover six properties, with
    // colour 0 left out.
    QCOMPARE(e->ColorOf_ReservedWords(), values[3]);
    QCOMPARE(e->ColorOf_ProceduresORFunctions(), values[3]);
    QCOMPARE(e->ColorOf_LogicalOperators(), values[4]);
    QCOMPARE(e->ColorOf_Operators(), values[4]);
    QVERIFY(e->ColorOf_Normal() != values[0]);
    // The delimiter and comment mark are fixed by the form; no option stored here supplies them.
    QCOMPARE(e->Syntax_Delimiter(), QStringLiteral(" "));
    QCOMPARE(e->Syntax_CommentChar(), QStringLiteral("//"));

    const std::shared_ptr<StdFont> font = e->Font();
    QCOMPARE(font->Name(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(font->Size(), 15.0);
    // The flags are checked twice: as read into the global state, and as handed on to the editor's
    // font.
    QVERIFY(M().FontBold && M().FontItalic && !M().FontUnderline && M().FontStrikeThru);
    QCOMPARE(font->Bold(), true);
    QCOMPARE(font->Italic(), true);
    QCOMPARE(font->Underline(), false);
    QCOMPARE(font->Strikethrough(), true);
}

// Qt treats "[*]" in a window title as the place for its modified mark and reads a doubled one as
// a literal, so names holding one, two or nested marks are the cases that could come out changed.
void tst_MainWindow::captionShowsAsItStands_data()
{
    QTest::addColumn<QString>("caption");
    QTest::newRow("plain") << "goldrush.script - Torvale";
    QTest::newRow("[*] in the name") << "a[*]b.script - Torvale";
    QTest::newRow("two [*]") << "[*][*]x.script - Torvale*";
    QTest::newRow("brackets") << "[[*]].script - Torvale";
}

void tst_MainWindow::captionShowsAsItStands()
{
    QFETCH(QString, caption);
    frmMain *w = startWindow();
    // Asking for winId() creates the native window; without it windowHandle() would be null, as
    // the form is never shown here.
    w->winId(); // the window's title is what the platform shows
    w->setCaption(caption);
    QCOMPARE(w->Caption(), caption);
    // Caption() gives the form's own text, while the handle's title has been through Qt's handling
    // of the mark. Both have to equal the input.
    QCOMPARE(w->windowHandle()->title(), caption);
    // Also when the file is opened under that name.
    const QString path = m_dir->filePath(QStringLiteral("a[*]b.script"));
    QVERIFY(fixtureWrite(path, "x"));
    ScriptedDialogs dialogs;
    dialogs.chooseFile(path);
    w->OpenFile();
    QCOMPARE(w->windowHandle()->title(), QStringLiteral("a[*]b.script - Torvale"));
}

// The function handed to LoadSequence() runs in the middle of it, which lets the test look at the
// state during loading and then fail at that very point.
void tst_MainWindow::loadSequenceRestoresAfterFailure()
{
    frmMain *w = startWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    bool sawLoading = false;
    try {
        w->LoadSequence([&]() {
            // While text goes in, Loaded is off, the editor is hidden and an override cursor is
            // set. The variable stays false if the function is never called, so the later check
            // covers that too.
            sawLoading = !w->Loaded && w->VEXA_RTBSyntax1->isHidden() && QApplication::overrideCursor();
            throw std::runtime_error("the text could not be put in");
        });
        QFAIL("the failure must reach the caller");
    } catch (const std::runtime_error &) {
    }
    // Everything switched off for loading has to be back although the load did not finish. The
    // override cursor belongs to the whole application, so one left behind would outlast this
    // window.
    QVERIFY(sawLoading);
    QVERIFY(w->Loaded);
    QVERIFY(!w->VEXA_RTBSyntax1->isHidden());
    QVERIFY(!w->SB1Panel1->isHidden());
    QVERIFY(!QApplication::overrideCursor());
}

// Both kinds of separator count on every platform, so a path with backslashes is also cut where
// "/" is the native one. A path that ends in a separator has no name and gives an empty string.
void tst_MainWindow::fileNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("folders") << "/maps/etmain/goldrush.script" << "goldrush.script";
    QTest::newRow("windows folders") << "C:\\maps\\radar.script" << "radar.script";
    QTest::newRow("bare name") << "fueldump.script" << "fueldump.script";
    QTest::newRow("ends in separator") << "/maps/" << "";
    QTest::newRow("empty") << "" << "";
}

void tst_MainWindow::fileNames()
{
    QFETCH(QString, path);
    QTEST(GetFileName(path), "name");
}

void tst_MainWindow::fileExists()
{
    // The mixed case matters: the lower-case and upper-case lookups below can succeed only by
    // comparing names without regard to case.
    const QString real = m_dir->filePath(QStringLiteral("Oasis.Script"));
    QFile f(real);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(FileExists(real));
    // A name that differs only in letter case finds the file, under its real name.
    QVERIFY(FileExists(m_dir->filePath(QStringLiteral("oasis.script"))));
    // The result carries the spelling on disk, "Oasis.Script", not the one asked for, so it can be
    // opened where file names are case-sensitive.
    QCOMPARE(ResolveFile(m_dir->filePath(QStringLiteral("OASIS.SCRIPT"))), real);
    QVERIFY(!FileExists(m_dir->path()));                              // a folder
    QVERIFY(!FileExists(m_dir->filePath(QStringLiteral("*.script")))); // a pattern
    QVERIFY(!FileExists(m_dir->filePath(QStringLiteral("none.script"))));
    QVERIFY(!FileExists(QString()));
}

// Unlike the keyword tests, these create widgets, which need an application object; this macro
// sets one up before the tests run.
QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
