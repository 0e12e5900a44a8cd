// The main window's documents: New, Open, Save, Save As, the save questions, the preset, the
// backups and the error list, driven through a real main window with scripted dialogs.

#include "app/Module1.h"
#include "app/ScriptFile.h"
#include "app/frmMain.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"
#include "platform/AppPath.h"
#include "platform/Cp1252.h"
#include "platform/Dialogs.h"
#include "support/ScriptedDialogs.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

// The marker text tells a file that cannot be opened apart from an empty one, which gives an empty
// array. Tests also compare against it directly: after a refused Save As the new name has to read
// back as "<missing>".
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<missing>");
    return f.readAll();
}

// Parent folders are made first, so a test may name a file in a folder that does not exist yet. An
// existing file is cut to nothing before the write. The result is true only when the whole array
// was taken, and an empty array gives an empty file and true.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    return f.write(bytes) == bytes.size();
}

// Makes path an existing ordinary file that cannot be read, also by root. False when this
// machine offers no such file.
bool makeUnreadable(const QString &path)
{
    // The candidates are entries of /proc, reached through a link placed at path. QFile::link can
    // succeed even when its target does not exist, so having made the link proves nothing yet.
    const char *targets[] = {"/proc/sys/vm/drop_caches", "/proc/self/mem"};
    for (const char *t : targets) {
        // This removes the link left by the previous turn, not its target. QFile::link does not
        // replace an existing file, so without it the second candidate could never be put in
        // place.
        QFile::remove(path);
        if (!QFile::link(QString::fromLatin1(t), path))
            continue;
        QString text;
        // The application's own functions decide: the file has to exist for FileExists and still
        // fail in ReadScriptFile. A link that leads nowhere, or one that can be read after all,
        // does not count.
        if (FileExists(path) && !ReadScriptFile(path, &text))
            return true;
    }
    // Nothing may stay at path when the answer is false, or the last candidate's link would look
    // like a file the test had made on purpose.
    QFile::remove(path);
    return false;
}

// Only the start of a line is tied down: a bracketed time and the word Error, as in "(09:05:07) -
// Error: ". The message behind it is left to each test. Because of the ^, a contains() with this
// pattern still matches at the very start only.
const QRegularExpression kErrorLine(QStringLiteral("^\\(\\d\\d:\\d\\d:\\d\\d\\) - Error: "));

} // namespace

// Runs each test in a temporary folder of its own, with its own settings file, program folder and
// scripted dialogs. A test sets options, calls start() to build and load the main window, queues
// the answers the dialogs will give, and then calls the window's handlers. What happened is read
// back from the window's fields, the error list, the recorded messages and file requests, and the
// bytes on disk. Answers have to be queued before the call that asks for them, since the handlers
// run to their end in one go.
class tst_Documents : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Qt Test pairs a slot with the one of the same name plus _data: the rows are filled first,
    // then the test runs once for each row. Both names have to change together.
    void documentState_data();
    void documentState();
    void fileDialogs();
    void saveQuestions_data();
    void saveQuestions();
    void questionOutcomes_data();
    void questionOutcomes();
    void saveAsAsksBeforeReplacing();
    void savePreset();
    void namesOfMapsAndBackups_data();
    void namesOfMapsAndBackups();
    void backupsWritten_data();
    void backupsWritten();
    void failingScriptWrites_data();
    void failingScriptWrites();
    void failingBackupAndPresetWrites();
    void interruptedWriteKeepsOldFile();
    void windows1252RoundTrip();
    void finalLineEnd_data();
    void finalLineEnd();
    void errorList();
    void charactersOutsideWindows1252_data();
    void charactersOutsideWindows1252();
    void backupSaysOnceWhatItCouldNotStore();

private:
    // Stands in for the folder the program runs from; init hands it to apppath. The preset, the
    // Backups folder and the copied reference database are all looked for below it.
    QString prog() const { return m_tmp->filePath(QStringLiteral("prog")); }
    QString maps() const { return m_tmp->filePath(QStringLiteral("maps")); }
    // Where the map files are, as the map import finds them (WolfDir while a script is opened).
    QString wolfMaps() const { return m_tmp->filePath(QStringLiteral("etmain/maps")); }
    QString backups() const { return QDir(prog()).filePath(QStringLiteral("Backups")); }
    QString mapFile(const QString &name) const { return QDir(maps()).filePath(name); }
    // Hidden files are listed too, so a temporary file left beside a backup would show up in the
    // comparison.
    QStringList backupFiles() const { return QDir(backups()).entryList(QDir::Files | QDir::Hidden); }
    // Values go to the store init has pointed at the temporary folder. Tests set them before
    // start(); the one step that may run later, "preset on" in documentState, also sets the
    // matching global for the window already running.
    void setOption(const char *key, const QString &value)
    {
        settings::SaveSetting(QStringLiteral("Torvale"), QStringLiteral("Options"), QString::fromLatin1(key), value);
    }
    // The command has to be in place before the window is built and loaded, because a script named
    // there is already open when start() returns. The window is loaded but not shown; only
    // errorList shows it.
    void start(const QString &command = QString())
    {
        M().Command = command;
        m_frm.reset(new frmMain);
        // Put in before Form_Load, so that a call to end the program simply returns and the test
        // process lives on to check the result.
        m_frm->EndProgram = []() {};
        m_frm->Form_Load();
    }
    frmMain &w() { return *m_frm; }
    QString editorText() { return m_frm->VEXA_RTBSyntax1->Text(); }
    // Replaces the selection, or inserts at the caret when nothing is selected. After an open the
    // caret stands at the start, so typing "Z" into "a\r\n" gives "Za\r\n". The change also marks
    // the document as modified.
    void type(const QString &s) { m_frm->VEXA_RTBSyntax1->setSelText(s); }
    // Writes a script into the maps folder and opens it through File > Open's dialog.
    QString openScript(const QString &name, const QByteArray &bytes)
    {
        const QString path = mapFile(name);
        writeBytes(path, bytes);
        // Its map, in the maps folder of the game, so that opening it imports it without an error line.
        if (name.endsWith(QLatin1String(".script")))
            writeBytes(QDir(wolfMaps()).filePath(name.chopped(7) + QStringLiteral(".map")), QByteArray());
        m_dialogs->chooseFile(path);
        m_frm->OpenFile();
        return path;
    }

    // Members are destroyed in reverse order: the window, then the dialogs it may ask, then the
    // folder both work in. cleanup follows the same order, so keep it when adding a member.
    QScopedPointer<QTemporaryDir> m_tmp;
    QScopedPointer<ScriptedDialogs> m_dialogs;
    QScopedPointer<frmMain> m_frm;
};

// Qt Test calls this before each test function and again for each data row, so no row sees the
// files, settings or globals of another. If a check in here fails, the test function itself is not
// run.
void tst_Documents::init()
{
    // The state behind M() is global and outlives a window. Without a fresh start, the GetPreset
    // that one row of documentState switches on would carry over into the next row.
    resetModule1();
    InitProgramState();
    m_tmp.reset(new QTemporaryDir);
    QVERIFY(m_tmp->isValid());
    QVERIFY(QDir().mkpath(backups()));
    QVERIFY(QDir().mkpath(maps()));
    // Has to come before the first setOption below, or the test values would be written to
    // whatever store was in use until then.
    settings::useStoreFile(m_tmp->filePath(QStringLiteral("settings.ini")));
    apppath::setPath(prog());
    // The program folder holds the built reference database.
    QFile::copy(QStringLiteral(TORVALE_PROGRAM_DIR "/scriptref.mdb"), QDir(prog()).filePath(QStringLiteral("scriptref.mdb")));
    // With the preset off, a new document starts empty, which many expected texts rely on. The
    // typing helpers below are off as well, so the editor holds exactly what a test types.
    setOption("GetPreset", QStringLiteral("0"));
    setOption("AutoIndent", QStringLiteral("0"));
    setOption("AutoBlockIndent", QStringLiteral("0"));
    setOption("TypeOther", QStringLiteral("0"));
    setOption("AutoComplete", QStringLiteral("0"));
    setOption("AutoBackup", QStringLiteral("1"));
    // With three minutes a single timer tick writes no backup. Tests about the timer set their own
    // number, and 0 makes a tick back up at once.
    setOption("AutoBackupMins", QStringLiteral("3"));
    setOption("WolfDir", wolfMaps());
    setOption("ShowTreeView", QStringLiteral("-1"));
    // The map of the script the command-line cases open; openScript writes the others.
    QVERIFY(QDir().mkpath(wolfMaps()));
    QVERIFY(writeBytes(QDir(wolfMaps()).filePath(QStringLiteral("x.map")), QByteArray()));
    // Made before any window exists, because loading the window can already bring up a box, as it
    // does for a preset that cannot be read.
    m_dialogs.reset(new ScriptedDialogs);
}

// The window goes first, while the dialogs, the settings and the folders it may still use are
// there. The path and store overrides are taken back next, and the temporary folder is deleted
// last.
void tst_Documents::cleanup()
{
    m_frm.reset();
    m_dialogs.reset();
    apppath::setPath(QString());
    settings::useStoreFile(QString());
    m_tmp.reset();
}

// ---------------------------------------------------------------------------------------------
// Which step sets what

void tst_Documents::documentState_data()
{
    QTest::addColumn<QStringList>("steps");
    // A trailing star marks a modified document. The name in front is the file's title, or
    // Untitled, except where the window starts with its preset switched on but not available:
    // there the caption is just "Torvale*".
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("hasFile");
    // In each row the timer runs exactly when the document has a file or is modified. A fresh,
    // untouched document has nothing to back up, so there it is off.
    QTest::addColumn<bool>("timerOn");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("mapName");
    QTest::addColumn<QString>("error");   // the end of the one error-list line (empty: none)
    QTest::addColumn<QString>("box");     // a part of the one message box (empty: none)

    const QString x = QStringLiteral("x.script - Torvale");
    // The text already ends in CR LF, so a save adds nothing to it and the same constant serves
    // before and after saving.
    const QString xText = QStringLiteral("// x\r\n");
    // Begins with the bracket that closes the time stamp. Compared with endsWith, it therefore
    // covers the whole line except for the time itself.
    const QString unknown = QStringLiteral(") - Error: Unknown error involving the script or map file.");
    using L = QStringList;
    QTest::newRow("start, preset off") << L{"start"} << "Untitled - Torvale" << false << false << false << "" << ""
                                       << "" << "" << "";
    QTest::newRow("start, preset on") << L{"preset file", "preset on", "start"} << "Untitled - Torvale" << false
                                      << false << false << "P1\r\nP2\r\n" << "" << "" << "" << "";
    // A missing preset is passed over without a box or an error line, but the document counts as
    // modified from the start.
    QTest::newRow("start, preset missing") << L{"preset on", "start"} << "Torvale*" << true << false << true << ""
                                           << "" << "" << "" << "";
    // Unlike a missing preset, one that exists and cannot be read raises a box and adds a line to
    // the error list. The error column stays empty here because documentState counts that line by
    // the name of the step.
    QTest::newRow("start, preset unreadable") << L{"preset unreadable", "preset on", "start"} << "Torvale*" << true
                                              << false << true << "" << "" << "" << "" << "preset.txt";
    QTest::newRow("open") << L{"start", "open x.script"} << x << false << true << true << xText << "x.script"
                          << "x.map" << "" << "";
    QTest::newRow("open failing") << L{"start", "open none.script"} << "Untitled - Torvale" << false << false
                                  << false << "" << "" << "" << unknown << "";
    // A failed open must not cost the user the work at hand: text, title, map name, star and timer
    // all stay as they were, and only the error line is new.
    QTest::newRow("open failing keeps the open script") << L{"start", "open x.script", "type", "open none.script"}
                                                        << x + "*" << true << true << true << "Z" + xText
                                                        << "x.script" << "x.map" << unknown << "";
    QTest::newRow("typed after open") << L{"start", "open x.script", "type"} << x + "*" << true << true << true
                                      << "Z" + xText << "x.script" << "x.map" << "" << "";
    QTest::newRow("typed in a new document") << L{"start", "type"} << "Untitled - Torvale*" << true << false << true
                                             << "Z" << "" << "" << "" << "";
    QTest::newRow("new after open, preset off") << L{"start", "open x.script", "new"} << "Untitled - Torvale"
                                                << false << false << false << "" << "" << "" << "" << "";
    QTest::newRow("new after open, preset on") << L{"start", "open x.script", "preset file", "preset on", "new"}
                                               << "Untitled - Torvale" << false << false << false << "P1\r\nP2\r\n"
                                               << "" << "" << "" << "";
    // With the preset switched on but missing, New changes nothing: x.script stays open under its
    // own name and is still unmodified.
    QTest::newRow("new after open, preset missing") << L{"start", "open x.script", "preset on", "new"} << x << false
                                                    << true << true << xText << "x.script" << "x.map" << "" << "";
    QTest::newRow("save") << L{"start", "open x.script", "type", "save"} << x << false << true << true << "Z" + xText
                          << "x.script" << "x.map" << "" << "";
    // Save As changes the title but not the map name. Since the name of a backup is derived from
    // the map name, later backups keep going to the one for x.script.
    QTest::newRow("save as keeps the map name") << L{"start", "open x.script", "type", "save as y.script"}
                                                << "y.script - Torvale" << false << true << true << "Z" + xText
                                                << "y.script" << "x.map" << "" << "";
    // A document that was never opened from a file has no map name, and saving it does not give it
    // one.
    QTest::newRow("save as of a new document") << L{"start", "type", "save as y.script"} << "y.script - Torvale"
                                               << false << true << true << "Z" << "y.script" << "" << "" << "";
    QTest::newRow("command line") << L{"start with x.script"} << x << false << true << true << xText << "x.script"
                                  << "x.map" << "" << "";
    QTest::newRow("command line in quotes") << L{"start with \"x.script\""} << x << false << true << true << xText
                                            << "x.script" << "x.map" << "" << "";
    QTest::newRow("command line unreadable") << L{"start with none.script"} << "Untitled - Torvale" << false
                                             << false << false << "" << "" << "" << unknown << "";
    // The title has five characters, fewer than the seven of ".script", so no map name can be
    // derived from it.
    QTest::newRow("short file name") << L{"start", "open a.scr"} << "a.scr - Torvale" << false << true << true
                                     << xText << "a.scr" << "" << "" << "";
}

// Carries out the steps of a row one by one and then compares the whole state at once. Steps are
// told apart by exact text or by prefix, so the order of the branches matters.
void tst_Documents::documentState()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, caption);
    QFETCH(bool, modified);
    QFETCH(bool, hasFile);
    QFETCH(bool, timerOn);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QString, mapName);
    QFETCH(QString, error);
    QFETCH(QString, box);

    const QByteArray xBytes("// x\r\n");
    const QString preset = QDir(prog()).filePath(QStringLiteral("preset.txt"));
    // Written up front for the command-line rows, which have no open step to create it. The open
    // steps write the file again with the same bytes.
    QVERIFY(writeBytes(mapFile(QStringLiteral("x.script")), xBytes));
    for (const QString &step : steps) {
        if (step == QLatin1String("preset file")) {
            QVERIFY(writeBytes(preset, "P1\r\nP2\r\n"));
        } else if (step == QLatin1String("preset unreadable")) {
            // Only the row that needs such a file is skipped; the others still run.
            if (!makeUnreadable(preset))
                QSKIP("No unreadable file can be made on this machine");
            // Queued here although the box appears later, while the "start" step loads the window.
            m_dialogs->answer(mb::OK); // the preset could not be read
        } else if (step == QLatin1String("preset on")) {
            // The step may come before or after "start". A window still to be loaded takes the
            // value from the store, while one already running needs the global on the next line.
            setOption("GetPreset", QStringLiteral("1"));
            M().GetPreset = true;
        } else if (step == QLatin1String("start")) {
            start();
        } else if (step.startsWith(QLatin1String("start with "))) {
            // "start with " is 11 characters long, so what remains is the file name, possibly in
            // quotes. The quotes are taken off before the folder is added and then put round the
            // full path, as a shell or file manager would pass it.
            QString name = step.mid(11);
            const bool quoted = name.startsWith(QLatin1Char('"'));
            name.remove(QLatin1Char('"'));
            start(quoted ? QLatin1Char('"') + mapFile(name) + QLatin1Char('"') : mapFile(name));
        } else if (step == QLatin1String("open none.script")) {
            // This branch has to stand before the general "open " one, which would create the file
            // through openScript and so let the open succeed.
            m_dialogs->chooseFile(mapFile(QStringLiteral("none.script")));
            w().OpenFile();
        } else if (step.startsWith(QLatin1String("open "))) {
            openScript(step.mid(5), xBytes);
        } else if (step == QLatin1String("type")) {
            type(QStringLiteral("Z"));
        } else if (step == QLatin1String("new")) {
            w().NewFile();
        } else if (step == QLatin1String("save")) {
            QVERIFY(w().SaveCurrent());
        } else if (step.startsWith(QLatin1String("save as "))) {
            // "save as " has 8 characters, so "save as y.script" leaves "y.script". The name does
            // not exist yet, so there is no question about replacing it.
            m_dialogs->chooseFile(mapFile(step.mid(8)));
            QVERIFY(w().SaveAs());
            QCOMPARE(w().FilePath, mapFile(step.mid(8)));
        } else {
            // A misspelt step in the table fails its row instead of being passed over, which could
            // leave the row testing less than it says.
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }

    QCOMPARE(w().Caption(), caption);
    QCOMPARE(w().Modified, modified);
    QCOMPARE(w().HasFile, hasFile);
    QCOMPARE(w().timerAutoSave->isActive(), timerOn);
    QCOMPARE(editorText(), text);
    QCOMPARE(w().FileTitle, title);
    QCOMPARE(w().MapName, mapName);
    // At most one line is expected. It comes from the error column or from the unreadable preset,
    // whose row leaves that column empty.
    const int errors = steps.contains(QStringLiteral("preset unreadable")) || !error.isEmpty() ? 1 : 0;
    QCOMPARE(w().txtError->count(), errors);
    for (int i = 0; i < w().txtError->count(); ++i)
        QVERIFY(w().txtError->item(i)->text().contains(kErrorLine));
    if (!error.isEmpty())
        QVERIFY(w().txtError->item(0)->text().endsWith(error));
    QCOMPARE(m_dialogs->messages.size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty())
        QVERIFY(m_dialogs->messages.at(0).prompt.contains(box));
    // A whole text put into the editor starts a fresh undo history.
    if (steps == QStringList{QStringLiteral("start"), QStringLiteral("open x.script")}) {
        // Checked for the plain open row alone. The history then holds a single entry whose length
        // is that of the loaded text, 6 characters for "// x\r\n", so an undo cannot go back to
        // the document before it.
        QCOMPARE(M().History.UndoList().size(), 1);
        QCOMPARE(M().History.UndoList().at(0).TextLen, text.size());
    }
}

// Looks at what the program asks of the file dialogs: kind, title, folder and filters. Both
// dialogs are cancelled, which has to leave the document alone.
void tst_Documents::fileDialogs()
{
    // Set to a folder other than the one from init, which shows that the dialogs start in the
    // folder named by this option.
    setOption("WolfDir", maps());
    start();
    m_dialogs->chooseFile(QString()); // both dialogs cancelled
    m_dialogs->chooseFile(QString());
    w().OpenFile();
    type(QStringLiteral("Z"));
    w().SaveAs();
    QCOMPARE(m_dialogs->requests.size(), 2);
    const QStringList filters{QStringLiteral("Script files (*.script)"), QStringLiteral("All files (*)")};
    const DialogService::FileRequest &open = m_dialogs->requests.at(0);
    QCOMPARE(open.kind, DialogService::FileRequest::Open);
    QCOMPARE(open.title, QStringLiteral("Open script file"));
    QCOMPARE(open.folder, maps());
    QCOMPARE(open.filters, filters);
    const DialogService::FileRequest &save = m_dialogs->requests.at(1);
    QCOMPARE(save.kind, DialogService::FileRequest::Save);
    QCOMPARE(save.title, QStringLiteral("Save script file"));
    QCOMPARE(save.folder, maps());
    QCOMPARE(save.filters, filters);
    // Both cancelled: nothing shown, nothing changed.
    QVERIFY(m_dialogs->messages.isEmpty());
    // The star comes from the typed "Z", not from the cancelled dialogs.
    QCOMPARE(w().Caption(), QStringLiteral("Untitled - Torvale*"));
    QCOMPARE(w().txtError->count(), 0);
}

// ---------------------------------------------------------------------------------------------
// Save questions

void tst_Documents::saveQuestions_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("hasFile");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("title");

    QTest::newRow("new, untitled") << "new" << false << "Do you want to save?" << "Save?";
    QTest::newRow("new, with file") << "new" << true << "Do you want to save x.script?" << "Save?";
    QTest::newRow("open, untitled") << "open" << false << "Do you want to save Untitled" << "Save?";
    QTest::newRow("open, with file") << "open" << true << "Do you want to save x.script" << "Save?";
    QTest::newRow("close, untitled") << "close" << false << "Do you want to save changes to Untitled?" << "Torvale";
    QTest::newRow("close, with file") << "close" << true << "Do you want to save changes to x.script?" << "Torvale";
}

// Each question with its exact words; Cancel leaves everything as it was.
void tst_Documents::saveQuestions()
{
    QFETCH(QString, command);
    QFETCH(bool, hasFile);
    QFETCH(QString, prompt);
    QFETCH(QString, title);

    start();
    if (hasFile)
        openScript(QStringLiteral("x.script"), "a\r\n");
    type(QStringLiteral("Z"));
    const QString before = editorText();
    const QString caption = w().Caption();
    // With a file, openScript has already used one open dialog. Remembering the count lets the
    // check below mean "no further dialog" in both cases.
    const int requests = m_dialogs->requests.size();

    // Answers the single question each command asks. The commands go through the click handlers
    // and close(), since NewFile and OpenFile themselves do not ask.
    m_dialogs->answer(mb::Cancel);
    if (command == QLatin1String("new"))
        w().funNew_Click();
    else if (command == QLatin1String("open"))
        w().funOpen_Click();
    else
        QVERIFY(!w().close());

    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages.at(0).prompt, prompt);
    QCOMPARE(m_dialogs->messages.at(0).title, title);
    QCOMPARE(m_dialogs->messages.at(0).buttons, int(mb::YesNoCancel | mb::Question));
    QCOMPARE(m_dialogs->requests.size(), requests);
    QCOMPARE(editorText(), before);
    QCOMPARE(w().Caption(), caption);
    QVERIFY(w().Modified);
    // Unmodified: no question at all.
    w().Modified = false;
    m_dialogs->messages.clear();
    w().funNew_Click();
    QVERIFY(m_dialogs->messages.isEmpty());
    QCOMPARE(w().Caption(), QStringLiteral("Untitled - Torvale"));
}

// Follows each answer to its end. Yes for an untitled document leads to the save dialog, and
// cancelling that stops the whole command, just as if the question had been cancelled. No goes on
// without writing anything.
void tst_Documents::questionOutcomes_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("hasFile");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("saveTo");     // the save dialog's answer (empty: cancelled)
    QTest::addColumn<bool>("goesOn");        // the command went on after the question
    QTest::addColumn<QString>("written");    // the file that received the text, if any

    QTest::newRow("new, untitled, Yes, Save As cancelled") << "new" << false << int(mb::Yes) << "" << false << "";
    QTest::newRow("open, untitled, Yes, Save As cancelled") << "open" << false << int(mb::Yes) << "" << false << "";
    QTest::newRow("close, untitled, Yes, Save As cancelled") << "close" << false << int(mb::Yes) << "" << false << "";
    QTest::newRow("open, untitled, Yes, saved as") << "open" << false << int(mb::Yes) << "y.script" << true << "y.script";
    QTest::newRow("new, with file, Yes") << "new" << true << int(mb::Yes) << "" << true << "x.script";
    QTest::newRow("open, with file, Yes") << "open" << true << int(mb::Yes) << "" << true << "x.script";
    QTest::newRow("close, with file, Yes") << "close" << true << int(mb::Yes) << "" << true << "x.script";
    QTest::newRow("new, with file, No") << "new" << true << int(mb::No) << "" << true << "";
    QTest::newRow("close, untitled, No") << "close" << false << int(mb::No) << "" << true << "";
}

void tst_Documents::questionOutcomes()
{
    QFETCH(QString, command);
    QFETCH(bool, hasFile);
    QFETCH(int, answer);
    QFETCH(QString, saveTo);
    QFETCH(bool, goesOn);
    QFETCH(QString, written);

    start();
    // An earlier script: an untitled document must never be written there.
    const QString earlier = openScript(QStringLiteral("x.script"), "a\r\n");
    if (!hasFile) {
        // The new document forgets x.script, but the file is still on disk. The byte comparison
        // further down shows whether a Yes wrongly went to that old path.
        w().NewFile();
        QVERIFY(!w().HasFile);
    }
    type(QStringLiteral("Z"));
    const QString before = editorText();
    // Drops the open dialog used by openScript, so that the counts below start from zero.
    m_dialogs->requests.clear();

    m_dialogs->answer(answer);
    // Only an untitled document needs a name. An empty path stands for a cancelled save dialog.
    if (!hasFile && answer == mb::Yes)
        m_dialogs->chooseFile(saveTo.isEmpty() ? QString() : mapFile(saveTo));
    // The open dialog comes when the command goes on; it is cancelled.
    if (command == QLatin1String("open") && goesOn)
        m_dialogs->chooseFile(QString());
    bool closed = false;
    if (command == QLatin1String("new"))
        w().funNew_Click();
    else if (command == QLatin1String("open"))
        w().funOpen_Click(); // the open dialog, if shown, is cancelled
    else
        closed = w().close();

    // A save completes the last line if it is open: the untitled "Z" is written as "Z\r\n", while
    // "Za\r\n" of the document with a file stays as it is.
    const QString savedText = WithFinalLineEnd(before);
    if (written == QLatin1String("x.script"))
        QCOMPARE(readBytes(earlier), cp1252::encode(savedText));
    else
        QCOMPARE(readBytes(earlier), QByteArray("a\r\n"));
    if (written == QLatin1String("y.script"))
        QCOMPARE(readBytes(mapFile(written)), cp1252::encode(savedText));
    else
        QVERIFY(!QFileInfo::exists(mapFile(QStringLiteral("y.script"))));

    // The expected number of dialogs is the sum of two conditions. An untitled document answered
    // with Yes, saved and followed by open gives 1 + 1 = 2; the same answer with the save dialog
    // cancelled gives 1 + 0 = 1.
    const bool saveDialogShown = !hasFile && answer == mb::Yes;
    QCOMPARE(m_dialogs->requests.size(), int(saveDialogShown) + int(goesOn && command == QLatin1String("open")));
    if (saveDialogShown)
        QCOMPARE(m_dialogs->requests.at(0).kind, DialogService::FileRequest::Save);
    if (command == QLatin1String("close")) {
        QCOMPARE(closed, goesOn);
    } else if (command == QLatin1String("new")) {
        // With the preset off, a New that went on leaves an empty editor and a plain caption. One
        // that stopped must show neither.
        QCOMPARE(editorText().isEmpty(), goesOn);
        QCOMPARE(w().Caption() == QStringLiteral("Untitled - Torvale"), goesOn);
    }
    // A stopped command has lost nothing: the text is still there and is still marked as not
    // saved.
    if (!goesOn) {
        QCOMPARE(editorText(), before);
        QVERIFY(w().Modified);
        QVERIFY(w().Caption().endsWith(QLatin1Char('*')));
    }
}

// The program itself asks about replacing an existing file, through a message box after the file
// dialog. No makes SaveAs return false with the old bytes and the document's state unchanged, and
// Yes writes.
void tst_Documents::saveAsAsksBeforeReplacing()
{
    start();
    const QString existing = mapFile(QStringLiteral("old.script"));
    QVERIFY(writeBytes(existing, "old\r\n"));
    type(QStringLiteral("new"));

    m_dialogs->chooseFile(existing);
    m_dialogs->answer(mb::No);
    QVERIFY(!w().SaveAs());
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages.at(0).prompt, QStringLiteral("old.script already exists.\nDo you want to replace it?"));
    // The low four bits of the flags hold the set of buttons. Masking them leaves the choice of
    // icon open.
    QCOMPARE(m_dialogs->messages.at(0).buttons & 0x0F, int(mb::YesNo));
    QCOMPARE(readBytes(existing), QByteArray("old\r\n"));
    QVERIFY(w().Modified);
    QVERIFY(!w().HasFile);

    m_dialogs->chooseFile(existing);
    m_dialogs->answer(mb::Yes);
    QVERIFY(w().SaveAs());
    // The typed "new" has no line end of its own, so the save adds one.
    QCOMPARE(readBytes(existing), QByteArray("new\r\n"));
    QCOMPARE(w().Caption(), QStringLiteral("old.script - Torvale"));

    // A new name asks nothing.
    m_dialogs->messages.clear();
    m_dialogs->chooseFile(mapFile(QStringLiteral("fresh.script")));
    QVERIFY(w().SaveAs());
    QVERIFY(m_dialogs->messages.isEmpty());
}

// Saving the preset writes the editor's text to preset.txt after a confirmation. It must not count
// as saving the document, which keeps its caption, its modified mark and its lack of a file.
void tst_Documents::savePreset()
{
    start();
    const QString preset = QDir(prog()).filePath(QStringLiteral("preset.txt"));
    QVERIFY(writeBytes(preset, "old\r\n"));
    type(QStringLiteral("game_manager"));
    const QString caption = w().Caption();

    m_dialogs->answer(mb::No);
    w().funSavePreset_Click();
    QCOMPARE(m_dialogs->messages.size(), 1);
    // The reference points into the recorded list, so it is read completely before the second
    // click below adds another message.
    const DialogService::Message &m = m_dialogs->messages.at(0);
    QCOMPARE(m.prompt, QStringLiteral("Are you sure you want to change the preset?\n"
                                      "While it is not extremely important, there is no option to reset it!"));
    QCOMPARE(m.title, QStringLiteral("Confirm"));
    QCOMPARE(m.buttons, int(mb::YesNo | mb::Exclamation));
    QCOMPARE(readBytes(preset), QByteArray("old\r\n"));

    m_dialogs->answer(mb::Yes);
    w().funSavePreset_Click();
    QCOMPARE(readBytes(preset), QByteArray("game_manager\r\n"));
    // The document is not saved by it.
    QCOMPARE(w().Caption(), caption);
    QVERIFY(w().Modified);
    QVERIFY(!w().HasFile);
    QCOMPARE(w().txtError->count(), 0);
}

// ---------------------------------------------------------------------------------------------
// Backups

void tst_Documents::namesOfMapsAndBackups_data()
{
    QTest::addColumn<QString>("fileTitle");
    QTest::addColumn<QString>("mapName");
    QTest::addColumn<QString>("backup");

    QTest::newRow("script") << "goldrush.script" << "goldrush.map" << "goldrush_backup.script";
    // Only the ending is exchanged. A "map" earlier in the name has to survive both steps:
    // my.mapper.script becomes my.mapper.map and then my.mapper_backup.script.
    QTest::newRow("map in the name") << "my.mapper.script" << "my.mapper.map" << "my.mapper_backup.script";
    QTest::newRow("map twice") << "a.map.map.script" << "a.map.map.map" << "a.map.map_backup.script";
    // The last seven characters are dropped whatever their case, and the backup still gets the
    // ending in small letters.
    QTest::newRow("other ending, same length") << "battery.SCRIPT" << "battery.map" << "battery_backup.script";
    // Seven characters are just enough for a map name, but nothing is left in front of ".map", so
    // there is no backup name. With six characters there is no map name either.
    QTest::newRow("seven characters") << ".script" << ".map" << "";
    QTest::newRow("six characters") << "ab.scr" << "" << "";
    QTest::newRow("empty") << "" << "" << "";
}

void tst_Documents::namesOfMapsAndBackups()
{
    QFETCH(QString, fileTitle);
    QFETCH(QString, mapName);
    QFETCH(QString, backup);
    QCOMPARE(DeriveMapName(fileTitle), mapName);
    QCOMPARE(BackupFileName(mapName), backup);
}

// Opening a script already writes a backup of what was opened. Rows that open x.script and expect
// "a\r\n" therefore say that no later step wrote one, while "Za\r\n" says that a later step did.
void tst_Documents::backupsWritten_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("backup");   // the one file expected in Backups (empty: none)
    QTest::addColumn<QByteArray>("bytes");

    const QString xb = QStringLiteral("x_backup.script");
    QTest::newRow("open") << "open" << 3 << xb << QByteArray("a\r\n");
    QTest::newRow("open, backups off") << "open, off" << 3 << "" << QByteArray();
    QTest::newRow("save") << "open, type, save" << 3 << xb << QByteArray("Za\r\n");
    // The backup does not depend on the save: when the script itself cannot be written, the
    // current text still reaches Backups.
    QTest::newRow("failed save still backs up") << "open, type, failing save" << 3 << xb << QByteArray("Za\r\n");
    QTest::newRow("save as writes none") << "open, type, save as" << 3 << xb << QByteArray("a\r\n");
    QTest::newRow("save as of a new document") << "type, save as" << 3 << "" << QByteArray();
    QTest::newRow("timer, 0 minutes") << "open, type, tick" << 0 << xb << QByteArray("Za\r\n");
    // The first tick only counts towards the two minutes, so the backup made at the open stays. In
    // the next row the second tick completes them.
    QTest::newRow("timer, 2 minutes, one tick") << "open, type, tick" << 2 << xb << QByteArray("a\r\n");
    QTest::newRow("timer, 2 minutes, two ticks") << "open, type, tick, tick" << 2 << xb << QByteArray("Za\r\n");
    // New clears the map name, so the tick has no name to write under and the backup of x.script
    // keeps its old text.
    QTest::newRow("new after open writes none") << "open, new, type, tick" << 0 << xb << QByteArray("a\r\n");
    QTest::newRow("tick inside a load") << "open, type, tick in load" << 0 << xb << QByteArray("a\r\n");
    // A script opened from the command line is not backed up at once, unlike one opened through
    // the dialog. The first due tick then makes up for it.
    QTest::newRow("command line") << "command line" << 3 << "" << QByteArray();
    QTest::newRow("command line, then tick") << "command line, tick" << 0 << xb << QByteArray("a\r\n");
    QTest::newRow("map in the name") << "open mapper" << 3 << "my.mapper_backup.script" << QByteArray("a\r\n");
    QTest::newRow("short name") << "open short, type, tick" << 0 << "" << QByteArray();
}

void tst_Documents::backupsWritten()
{
    QFETCH(QString, scenario);
    QFETCH(int, minutes);
    QFETCH(QString, backup);
    QFETCH(QByteArray, bytes);

    // The options have to be stored before start(), which loads the window.
    setOption("AutoBackupMins", QString::number(minutes));
    if (scenario.endsWith(QLatin1String("off")))
        setOption("AutoBackup", QStringLiteral("0"));
    // A scenario such as "open, type, save" is cut into its steps. The parts "off" and "command
    // line" are dealt with outside the loop and match no branch in it.
    const QStringList steps = scenario.split(QStringLiteral(", "));
    if (steps.first() == QLatin1String("command line")) {
        const QString path = mapFile(QStringLiteral("x.script"));
        QVERIFY(writeBytes(path, "a\r\n"));
        start(path);
    } else {
        start();
    }
    for (const QString &step : steps) {
        if (step == QLatin1String("open"))
            openScript(QStringLiteral("x.script"), "a\r\n");
        else if (step == QLatin1String("open mapper"))
            openScript(QStringLiteral("my.mapper.script"), "a\r\n");
        else if (step == QLatin1String("open short"))
            openScript(QStringLiteral("x.scr"), "a\r\n");
        else if (step == QLatin1String("type"))
            type(QStringLiteral("Z"));
        else if (step == QLatin1String("save"))
            QVERIFY(w().SaveCurrent());
        else if (step == QLatin1String("failing save")) {
            // The document's path is bent to an existing folder. The write fails there, while the
            // map name, and with it the backup's name, stays that of x.script.
            w().FilePath = QDir(prog()).filePath(QStringLiteral("Backups")); // a folder: the write fails
            m_dialogs->answer(mb::OK); // "could not be saved"
            QVERIFY(!w().SaveCurrent());
        } else if (step == QLatin1String("save as")) {
            m_dialogs->chooseFile(mapFile(QStringLiteral("y.script")));
            QVERIFY(w().SaveAs());
        } else if (step == QLatin1String("new"))
            w().NewFile();
        else if (step == QLatin1String("tick"))
            w().timerAutoSave_Timer();
        else if (step == QLatin1String("tick in load"))
            w().LoadSequence([this]() { w().timerAutoSave_Timer(); });
    }

    const QStringList files = backupFiles();
    // Without a backup the status panel has to stay empty as well, since it would otherwise
    // announce a time at which nothing was saved.
    if (backup.isEmpty()) {
        QCOMPARE(files, QStringList());
        QVERIFY(w().SB1Panel2->text().isEmpty());
    } else {
        // The whole listing is compared, so a second backup under another name would fail the row
        // too.
        QCOMPARE(files, QStringList{backup});
        QCOMPARE(readBytes(QDir(backups()).filePath(backup)), bytes);
        QVERIFY(QRegularExpression(QStringLiteral("^Last AutoBackup saved at: \\d\\d:\\d\\d:\\d\\d$"))
                    .match(w().SB1Panel2->text()).hasMatch());
    }
    if (!scenario.contains(QLatin1String("failing")))
        QCOMPARE(w().txtError->count(), 0);
}

// ---------------------------------------------------------------------------------------------
// Failing writes

void tst_Documents::failingScriptWrites_data()
{
    QTest::addColumn<QString>("how");

    QTest::newRow("save as into a folder that is a file") << "save as";
    QTest::newRow("save over a folder") << "save";
    QTest::newRow("close, Yes, save fails") << "close";
    QTest::newRow("new, Yes, save fails") << "new";
}

// A failed write is never taken for a save: the old bytes stay, the document stays modified, and
// the failure is shown.
void tst_Documents::failingScriptWrites()
{
    QFETCH(QString, how);

    start();
    const QString x = openScript(QStringLiteral("x.script"), "a\r\n");
    type(QStringLiteral("Z"));
    const QString before = editorText();
    const QString caption = w().Caption();
    // An ordinary file that the "save as" row uses as if it were a folder, so that
    // blocker/y.script cannot be created.
    QVERIFY(writeBytes(m_tmp->filePath(QStringLiteral("blocker")), "not a folder"));
    QString target;
    bool closed = false;

    if (how == QLatin1String("save as")) {
        target = m_tmp->filePath(QStringLiteral("blocker/y.script"));
        m_dialogs->chooseFile(target);
        m_dialogs->answer(mb::OK); // "could not be saved"
        QVERIFY(!w().SaveAs());
        // The document may take over the new path only after a successful write. Otherwise the
        // next plain save would go to a file that was never created.
        QCOMPARE(w().FilePath, x);
        QCOMPARE(w().FileTitle, QStringLiteral("x.script"));
        QCOMPARE(readBytes(x), QByteArray("a\r\n"));
    } else {
        // The document's file has become a folder (with something in it).
        target = x;
        // With the script gone, writing x.script/keep makes x.script a folder. The file inside
        // keeps it from being empty, so it could not be replaced unnoticed.
        QVERIFY(QFile::remove(x));
        QVERIFY(writeBytes(QDir(x).filePath(QStringLiteral("keep")), "kept"));
        if (how == QLatin1String("save")) {
            m_dialogs->answer(mb::OK); // "could not be saved"
            QVERIFY(!w().SaveCurrent());
        } else {
            // Yes to the save question, then OK to the failure.
            m_dialogs->answer(mb::Yes);
            m_dialogs->answer(mb::OK);
            if (how == QLatin1String("close"))
                closed = w().close();
            else
                w().funNew_Click();
        }
        QVERIFY(QFileInfo(x).isDir());
        QCOMPARE(readBytes(QDir(x).filePath(QStringLiteral("keep"))), QByteArray("kept"));
        // Nothing half-written is left behind.
        QCOMPARE(QDir(maps()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("x.script")});
    }
    // A close that goes on after a failed save would lose the text, so the failure has to stop it
    // just as Cancel does.
    QVERIFY(!closed);
    QVERIFY(w().Modified);
    QCOMPARE(w().Caption(), caption);
    QCOMPARE(editorText(), before);
    QCOMPARE(w().txtError->count(), 1);
    QVERIFY(w().txtError->item(0)->text().contains(kErrorLine));
    QVERIFY(w().txtError->item(0)->text().contains(QDir::toNativeSeparators(target)));
    // The last message is taken because the "close" and "new" rows show the save question first.
    const DialogService::Message &box = m_dialogs->messages.last();
    QVERIFY(box.prompt.contains(QDir::toNativeSeparators(target)));
    QCOMPARE(box.buttons & 0x0F, int(mb::OKOnly));
}

// Backups run unasked, so their failure must not interrupt the user: it goes to the error list,
// once, and no box appears. The preset is saved on request, and its failure is listed too.
void tst_Documents::failingBackupAndPresetWrites()
{
    setOption("AutoBackupMins", QStringLiteral("0"));
    // Backups is a file: no backup can be written into it.
    QVERIFY(QDir(backups()).removeRecursively());
    QVERIFY(writeBytes(backups(), "a file"));
    start();
    // A marker text: if a failed backup touched the panel, the comparisons below would notice.
    w().SB1Panel2->setText(QStringLiteral("before"));
    openScript(QStringLiteral("x.script"), "a\r\n");
    QCOMPARE(w().SB1Panel2->text(), QStringLiteral("before"));
    QCOMPARE(w().txtError->count(), 1);
    QVERIFY(w().txtError->item(0)->text().contains(QLatin1String("x_backup.script")));
    // The same failure at every tick is reported once.
    type(QStringLiteral("Z"));
    // With 0 minutes each tick tries the backup again and fails again. The list must not grow with
    // every try.
    w().timerAutoSave_Timer();
    w().timerAutoSave_Timer();
    QCOMPARE(w().txtError->count(), 1);
    QVERIFY(!w().SaveBackup());
    QCOMPARE(readBytes(backups()), QByteArray("a file"));
    QCOMPARE(w().SB1Panel2->text(), QStringLiteral("before"));
    QVERIFY(m_dialogs->messages.isEmpty());

    // The preset where a folder stands: the failure goes to the error list.
    QVERIFY(QDir().mkpath(QDir(prog()).filePath(QStringLiteral("preset.txt"))));
    m_dialogs->answer(mb::Yes);
    w().funSavePreset_Click();
    QCOMPARE(w().txtError->count(), 2);
    QVERIFY(w().txtError->item(1)->text().contains(QLatin1String("preset")));
    QVERIFY(QFileInfo(QDir(prog()).filePath(QStringLiteral("preset.txt"))).isDir());
}

// A write that fails half-way (here: the process may not grow a file beyond 1000 bytes) leaves
// the old file whole: the new text goes to a temporary file first.
void tst_Documents::interruptedWriteKeepsOldFile()
{
#ifdef Q_OS_UNIX
    start();
    const QString x = openScript(QStringLiteral("x.script"), "old\r\n");
    // The open has already written this backup. It is remembered because the failing save below
    // tries to replace it too.
    const QByteArray before = readBytes(QDir(backups()).filePath(QStringLiteral("x_backup.script")));
    const QString panel = w().SB1Panel2->text();
    QVERIFY(panel.startsWith(QLatin1String("Last AutoBackup saved at: ")));
    // With 4000 characters both the script and its backup exceed the limit of 1000 bytes, so both
    // writes break off part of the way.
    type(QString(4000, QLatin1Char('z')));
    {
        // Sets the limit for the inner block only and puts it back in the destructor, also when
        // QSKIP or a failed check leaves the function early. Otherwise the limit would hit later
        // tests as well.
        struct Limit {
            rlimit saved{};
            void (*oldHandler)(int) = nullptr;
            bool ok = false;
            Limit()
            {
                if (getrlimit(RLIMIT_FSIZE, &saved) != 0)
                    return;
                // Going over the limit raises SIGXFSZ, which ends the process by default. Once it
                // is ignored, the write returns an error the program can handle.
                oldHandler = std::signal(SIGXFSZ, SIG_IGN);
                rlimit small = saved;
                // Only the soft limit is lowered. The hard limit stays as it was, so the process
                // may raise the soft one again afterwards.
                small.rlim_cur = 1000;
                ok = setrlimit(RLIMIT_FSIZE, &small) == 0;
            }
            ~Limit()
            {
                setrlimit(RLIMIT_FSIZE, &saved);
                std::signal(SIGXFSZ, oldHandler);
            }
        } limit;
        if (!limit.ok)
            QSKIP("The file size limit cannot be set here");
        m_dialogs->answer(mb::OK); // "could not be saved"
        QVERIFY(!w().SaveCurrent());
    }
    QCOMPARE(readBytes(x), QByteArray("old\r\n"));
    QCOMPARE(readBytes(QDir(backups()).filePath(QStringLiteral("x_backup.script"))), before);
    QVERIFY(w().Modified);
    QVERIFY(w().Caption().endsWith(QLatin1Char('*')));
    // The script has to be the only entry: the temporary file of the broken write must be gone,
    // also if it was a hidden one.
    QCOMPARE(QDir(maps()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("x.script")});
    QCOMPARE(w().txtError->count(), 2); // the script and its backup
    // The failed backup leaves the panel as the first backup (at the open) set it.
    QCOMPARE(w().SB1Panel2->text(), panel);
#else
    QSKIP("Needs a file size limit");
#endif
}

// ---------------------------------------------------------------------------------------------
// The file format

// Every byte value survives open and save (line ends already CR LF pairs).
void tst_Documents::windows1252RoundTrip()
{
    QByteArray bytes;
    // CR and LF are left out here because they may appear only as pairs. A pair follows each 32nd
    // value (31, 63 and so on up to 255), which makes eight lines.
    for (int b = 0; b < 256; ++b) {
        if (b == '\r' || b == '\n')
            continue;
        bytes.append(char(b));
        if (b % 32 == 31)
            bytes.append("\r\n");
    }
    bytes.append("\r\n\r\nend\r\n");
    start();
    const QString path = openScript(QStringLiteral("all.script"), bytes);
    QCOMPARE(w().txtError->count(), 0);
    QCOMPARE(editorText(), cp1252::decode(bytes));
    // One byte gives one character, so an index into the bytes is also an index into the text.
    // Byte 0x80 is the euro sign, U+20AC, while 0x81 has no character in Windows-1252 and is kept
    // as U+0081.
    QCOMPARE(editorText().at(bytes.indexOf(char(0x80))), QChar(0x20AC));
    QCOMPARE(editorText().at(bytes.indexOf(char(0x81))), QChar(0x81));
    QVERIFY(w().SaveCurrent());
    QCOMPARE(readBytes(path), bytes);
    // And once more through a fresh open.
    m_dialogs->chooseFile(path);
    w().OpenFile();
    QVERIFY(w().SaveCurrent());
    QCOMPARE(readBytes(path), bytes);
    QCOMPARE(readBytes(QDir(backups()).filePath(QStringLiteral("all_backup.script"))), bytes);
}

void tst_Documents::finalLineEnd_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("saved");

    QTest::newRow("ends in CR LF") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n");
    QTest::newRow("no final line end") << QByteArray("a\r\nb") << QByteArray("a\r\nb\r\n");
    QTest::newRow("empty lines at the end") << QByteArray("a\r\n\r\n\r\n") << QByteArray("a\r\n\r\n\r\n");
    // Even an empty document is saved as one empty line.
    QTest::newRow("zero bytes") << QByteArray() << QByteArray("\r\n");
}

// A save adds a line end only where one is missing; saving again (also after reopening) writes
// the same bytes.
void tst_Documents::finalLineEnd()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, saved);
    start();
    const QString path = openScript(QStringLiteral("x.script"), file);
    QCOMPARE(editorText(), QString::fromLatin1(file));
    // The first round saves the text as opened, the second what was read back. "a\r\nb" gains its
    // CR LF in the first round, and the second must not add another.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(w().SaveCurrent());
        QCOMPARE(readBytes(path), saved);
        m_dialogs->chooseFile(path);
        w().OpenFile();
    }
    QCOMPARE(readBytes(path), saved);
}

void tst_Documents::errorList()
{
    start();
    w().UpdateError(QStringLiteral("first"));
    w().UpdateError(QStringLiteral("second"));
    QCOMPARE(w().txtError->count(), 2);
    const QRegularExpression line(QStringLiteral("^\\((\\d\\d):(\\d\\d):(\\d\\d)\\) - Error: second$"));
    const QRegularExpressionMatch mt = line.match(w().txtError->item(1)->text());
    QVERIFY(mt.hasMatch());
    QVERIFY(mt.captured(1).toInt() < 24 && mt.captured(2).toInt() < 60);
    // The newest line becomes the current and selected one, so a double click shows the latest
    // error.
    QCOMPARE(w().txtError->currentRow(), 1);
    QVERIFY(w().txtError->item(1)->isSelected());

    // Queued together for the whole test: two direct calls of the handler and three real double
    // clicks.
    for (int i = 0; i < 5; ++i)
        m_dialogs->answer(mb::OK); // the five boxes below
    w().txtError_DblClick();
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages.at(0).prompt, w().txtError->item(1)->text());
    QCOMPARE(m_dialogs->messages.at(0).title, QStringLiteral("Error"));
    QCOMPARE(m_dialogs->messages.at(0).buttons, int(mb::OKOnly | mb::Information));

    w().txtError->clearSelection();
    // With no line selected the box still appears, with an empty text.
    w().txtError_DblClick();
    QCOMPARE(m_dialogs->messages.at(1).prompt, QString());

    // A double click anywhere on the list reaches the handler: on a line, and below the last line
    // (room made for it here), where the selected line's text is shown.
    w().show();
    QVERIFY(QTest::qWaitForWindowExposed(&w()));
    w().txtError->resize(400, 200);
    QWidget *list = w().txtError->viewport();
    // Layout may take a moment after the resize. The height is needed so that there is free room
    // below the two lines.
    QTRY_VERIFY(list->height() > 150);
    w().txtError->setCurrentRow(0);
    QTest::mouseDClick(list, Qt::LeftButton, {}, w().txtError->visualItemRect(w().txtError->item(1)).center());
    QCOMPARE(m_dialogs->messages.size(), 3);
    const QPoint below(5, list->height() - 5);
    // Makes sure the point lies below the last line; on a line, the click would repeat the case
    // above.
    QVERIFY(!w().txtError->itemAt(below));
    w().txtError->setCurrentRow(0);
    QTest::mouseDClick(list, Qt::LeftButton, {}, below);
    QCOMPARE(m_dialogs->messages.size(), 4);
    QVERIFY(m_dialogs->messages.at(3).prompt.endsWith(QLatin1String("Error: first")));
    w().txtError->clearSelection();
    QTest::mouseDClick(list, Qt::LeftButton, {}, below);
    QCOMPARE(m_dialogs->messages.size(), 5);
    QCOMPARE(m_dialogs->messages.at(4).prompt, QString());
}

void tst_Documents::charactersOutsideWindows1252_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("character");
    QTest::addColumn<int>("answer");
    QTest::newRow("save, arrow, Yes") << "save" << QStringLiteral("\u2192") << int(mb::Yes);
    QTest::newRow("save, arrow, No") << "save" << QStringLiteral("\u2192") << int(mb::No);
    QTest::newRow("save as, CJK, Yes") << "save as" << QStringLiteral("\u4E2D") << int(mb::Yes);
    QTest::newRow("save as, CJK, No") << "save as" << QStringLiteral("\u4E2D") << int(mb::No);
    // The emoji takes two 16-bit units in a QString, yet it has to count as one character and
    // become a single '?'.
    QTest::newRow("preset, emoji, Yes") << "preset" << QStringLiteral("\U0001F600") << int(mb::Yes);
    QTest::newRow("preset, emoji, No") << "preset" << QStringLiteral("\U0001F600") << int(mb::No);
}

// Each command that writes on request has to ask before it loses characters. Yes writes a '?' for
// the character; No writes nothing and moves the caret to it.
void tst_Documents::charactersOutsideWindows1252()
{
    QFETCH(QString, command);
    QFETCH(QString, character);
    QFETCH(int, answer);
    const bool yes = answer == mb::Yes;
    start();
    const QString path = openScript(QStringLiteral("goldrush.script"), "game_manager\r\n{\r\n}\r\n");
    VEXA_RTBSyntax *ed = w().VEXA_RTBSyntax1;
    ed->setSelStart(14);
    type(QStringLiteral("// \u00E9") + character + QStringLiteral(" x\r\n")); // é is stored as it stands
    // The typed line starts at 14, and "// é" takes 4 characters, so the one that cannot be stored
    // stands at 18.
    const int first = 14 + 4;
    const QString edited = editorText();
    // Moves the caret away from the inserted text, so that a caret found at 18 later can only have
    // been put there by the program.
    ed->setSelStart(0);
    const QString caption = w().Caption();
    m_dialogs->messages.clear();

    QString target = path;
    QString name = QStringLiteral("goldrush.script");
    if (command == QLatin1String("save")) {
        m_dialogs->answer(answer);
        w().funSave_Click();
    } else if (command == QLatin1String("save as")) {
        target = mapFile(QStringLiteral("other.script"));
        name = QStringLiteral("other.script");
        m_dialogs->chooseFile(target);
        m_dialogs->answer(answer);
        w().funSaveAs_Click();
    } else {
        target = QDir(prog()).filePath(QStringLiteral("preset.txt"));
        name = QStringLiteral("preset.txt");
        // The preset asks two questions, and the order of the answers matters: first the usual
        // confirmation, then the one about the characters.
        m_dialogs->answer(mb::Yes); // "Are you sure ...?"
        m_dialogs->answer(answer);
        w().funSavePreset_Click();
    }
    const DialogService::Message &m = m_dialogs->messages.last();
    QCOMPARE(m.prompt, name + QStringLiteral(" contains characters that cannot be stored in a Windows-1252 script"
                                             " (first on line 2). They will be saved as '?'. Save anyway?"));
    QCOMPARE(m.buttons & 0x0F, int(mb::YesNo));
    // No box went without a queued answer, so the program asked no more than expected.
    QCOMPARE(m_dialogs->unanswered, 0);
    QCOMPARE(editorText(), edited);
    if (yes) {
        // One '?' for the character, also for one outside the 16-bit range.
        QCOMPARE(readBytes(target), QByteArray("game_manager\r\n// \xE9? x\r\n{\r\n}\r\n"));
        // A save that went on leaves the caret where the user had it.
        QCOMPARE(ed->SelStart(), 0);
    } else {
        if (command == QLatin1String("preset"))
            QVERIFY(!QFileInfo::exists(target));
        else
            QCOMPARE(readBytes(target), command == QLatin1String("save") ? QByteArray("game_manager\r\n{\r\n}\r\n")
                                                                          : QByteArray("<missing>"));
        // The caret goes to the first such character.
        QCOMPARE(ed->SelStart(), first);
        QCOMPARE(ed->SelLength(), 0);
    }
    if (command == QLatin1String("preset")) {
        QCOMPARE(w().Caption(), caption); // the document itself was not saved
        QVERIFY(w().Modified);
    } else {
        QCOMPARE(w().Modified, !yes);
        QCOMPARE(w().Caption(), yes ? name + QStringLiteral(" - Torvale") : caption);
        QCOMPARE(w().FilePath, yes ? target : path);
    }
}

// A backup is written without a question, so the loss of characters is put in the error list
// instead. It is said once for as long as the loss lasts, not at each backup.
void tst_Documents::backupSaysOnceWhatItCouldNotStore()
{
    start();
    openScript(QStringLiteral("goldrush.script"), "game_manager\r\n");
    const QString backup = QDir(backups()).filePath(QStringLiteral("goldrush_backup.script"));
    QCOMPARE(w().txtError->count(), 0);
    w().VEXA_RTBSyntax1->setSelStart(0);
    type(QStringLiteral("x\r\n\u2192\r\n"));
    QVERIFY(w().SaveBackup());
    QCOMPARE(readBytes(backup), QByteArray("x\r\n?\r\ngame_manager\r\n"));
    QCOMPARE(w().txtError->count(), 1);
    QVERIFY(QRegularExpression(QStringLiteral("^\\(\\d\\d:\\d\\d:\\d\\d\\) - Error: The backup .*goldrush_backup\\.script"
                                              " holds characters that cannot be stored in a Windows-1252 script"
                                              " \\(first on line 2\\); they were saved as '\\?'\\.$"))
                .match(w().txtError->item(0)->text()).hasMatch());
    // No question for a backup, and said once only.
    QVERIFY(m_dialogs->messages.isEmpty());
    type(QStringLiteral("y"));
    QVERIFY(w().SaveBackup());
    // Three ticks match the three minutes set in init, so the timer's own backup is covered as
    // well as the direct calls.
    w().timerAutoSave_Timer();
    w().timerAutoSave_Timer();
    w().timerAutoSave_Timer();
    QCOMPARE(w().txtError->count(), 1);
    // Once the text can be stored again, a later loss is reported anew.
    w().VEXA_RTBSyntax1->setText(QStringLiteral("plain"));
    QVERIFY(w().SaveBackup());
    w().VEXA_RTBSyntax1->setText(QStringLiteral("\u4E2D"));
    QVERIFY(w().SaveBackup());
    QCOMPARE(w().txtError->count(), 2);
}

// Supplies main() with the application object that widgets need. The include after it brings in
// the meta-object code, which a Q_OBJECT class defined in a .cpp file needs in that same file.
QTEST_MAIN(tst_Documents)
#include "tst_documents.moc"
