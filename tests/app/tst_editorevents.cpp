// The editor's events in the main window: the modified mark, the undo record, the completion
// list keys, Enter, Tab, the bracket keys, the status bar and the dialog captions, driven through
// the real control.

#include "support/ScriptedDialogs.h"
#include "MainWindowFixture.h"
#include "controls/syntax_editor/EditorBox.h"
#include "platform/RichTextBox.h"

#include <QLabel>
#include <QListWidget>
#include <QTimer>

// Drives the main window's editor handlers in two ways: by key clicks sent to the inner text box,
// which pass through the whole control, and by calling a handler directly to see what it does to
// the key code passed by reference. A code set to 0 means the handler took the key, and an
// unchanged one leaves it to the control. Most tests set options, place a text with its selection,
// act, and then compare text, caret and list. The window is started and stopped around every data
// row, so options and flags set in one row do not reach the next.
class tst_EditorEvents : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstChangeMark_data();
    void firstChangeMark();
    void changeRecording_data();
    void changeRecording();
    void backupTimerKeepsRunning();
    void tabKeys_data();
    void tabKeys();
    void bracketKeys_data();
    void bracketKeys();
    void enterKey_data();
    void enterKey();
    void enterRunsAutoIndent();
    void escapeTakesBackTheOffer();
    void upDownMoveInTheList();
    void backspaceAndDeleteSkipTheNextCompletion_data();
    void backspaceAndDeleteSkipTheNextCompletion();
    void clickHidesTheList();
    void selChangeShowsTheLine();

private:
    // Key clicks have to go to this inner box, as it is the widget that handles typing; the editor
    // object around it is used for reading and setting the text.
    RichTextBox *box() { return boxOf(m_frm->VEXA_RTBSyntax1); }
    // The completion list as a completion leaves it: shown with the given entries.
    void offer(const QStringList &entries, int row)
    {
        // Fills the list directly, without running a completion, so a test chooses the entries and
        // the row itself. Call it after place(), because moving the caret hides the list. A row of
        // -1 leaves no entry chosen.
        w().List4->clear();
        w().List4->addItems(entries);
        w().List4->setCurrentRow(row);
        w().List4->show();
        w().Picture2->show();
    }
};

void tst_EditorEvents::init()
{
    startMainWindow();
}

void tst_EditorEvents::cleanup()
{
    stopMainWindow();
}

// ---------------------------------------------------------------------------------------------
// Change

void tst_EditorEvents::firstChangeMark_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("caption");

    QTest::newRow("new document") << "new" << "Untitled - Torvale";
    QTest::newRow("opened script") << "open" << "goldrush.script - Torvale";
    QTest::newRow("saved script") << "save" << "goldrush.script - Torvale";
}

// The "*" comes with the first change after a load or save, and only once.
void tst_EditorEvents::firstChangeMark()
{
    QFETCH(QString, document);
    QFETCH(QString, caption);

    if (document != QLatin1String("new")) {
        const QString path = m_tmp->filePath(QStringLiteral("goldrush.script"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("game_manager\r\n");
        // Closing writes out the buffered text, so OpenFile finds the full script on disk.
        f.close();
        // The answer is set before OpenFile runs, since the dialog is asked for during that call.
        m_dialogs->chooseFile(path);
        w().OpenFile();
        if (document == QLatin1String("save")) {
            // Typing first makes the document modified, so the checks below prove that saving
            // takes the mark away again. Without this key the row would be the same as the opened
            // one.
            QTest::keyClick(box(), Qt::Key_X);
            QVERIFY(w().SaveCurrent());
        }
    }
    QCOMPARE(w().Caption(), caption);
    QVERIFY(!w().Modified);
    QTest::keyClick(box(), Qt::Key_A);
    QCOMPARE(w().Caption(), caption + QStringLiteral("*"));
    QVERIFY(w().Modified);
    QVERIFY(w().timerAutoSave->isActive());
    // A second change must leave the caption with a single "*", so the mark is not added once per
    // key.
    QTest::keyClick(box(), Qt::Key_B);
    QCOMPARE(w().Caption(), caption + QStringLiteral("*"));
}

void tst_EditorEvents::changeRecording_data()
{
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("recording");
    QTest::addColumn<bool>("recorded");

    QTest::newRow("loaded, recording") << true << true << true;
    QTest::newRow("loaded, not recording (undo at work)") << true << false << false;
    // Only the first row, with both flags on, records. Each of the other two switches off one
    // flag, so either alone is seen to be enough to stop recording.
    QTest::newRow("loading") << false << true << false;
}

// A change is recorded only while a text is not being loaded and recording is on; a recorded
// change empties the redo list. Every change marks the document and runs the backup timer.
void tst_EditorEvents::changeRecording()
{
    QFETCH(bool, loaded);
    QFETCH(bool, recording);
    QFETCH(bool, recorded);

    place(QStringLiteral("ab"), 1, 0);
    w().NewFile();
    // One record to redo, one to keep.
    const UndoElement old{0, 1, 0, QString(), QStringLiteral("x")};
    // Leaves one record on each side: reset starts the history with one, record adds a second, and
    // moveNewestToRedo takes that second one over to the redo list.
    M().History.reset(&old);
    M().History.record(old);
    M().History.moveNewestToRedo();
    // Both flags are set after NewFile and the history set-up, so the key press meets exactly the
    // values of the row.
    w().Loaded = loaded;
    M().UndoRecording = recording;
    QVERIFY(!w().Modified);

    QTest::keyClick(box(), Qt::Key_Q);

    QVERIFY(w().Modified);
    QVERIFY(w().timerAutoSave->isActive());
    const QList<UndoElement> &undo = M().History.UndoList();
    // A recorded key adds to the one record kept above and gives 2; otherwise the count stays 1
    // and the redo record is still there.
    QCOMPARE(undo.size(), recorded ? 2 : 1);
    QCOMPARE(M().History.RedoList().isEmpty(), recorded);
    if (recorded) {
        // The typed character at the start of the empty text.
        QCOMPARE(undo.last().Start, 0);
        QCOMPARE(undo.last().Removed, QString());
        QCOMPARE(undo.last().Inserted, QStringLiteral("q"));
        // The caret after the change is stored, not the one before it: typing one character at 0
        // gives 1.
        QCOMPARE(undo.last().SelStart, 1);
        QCOMPARE(undo.last().TextLen, 1);
    }
}

// Each change switches the timer on; one already running keeps its interval, so steady typing
// does not hold the backup off.
void tst_EditorEvents::backupTimerKeepsRunning()
{
    int ticks = 0;
    connect(w().timerAutoSave, &QTimer::timeout, this, [&ticks]() { ++ticks; });
    // The timer is stopped first so that the first key has to start it, and so that setting the
    // interval does not itself restart a running timer.
    w().timerAutoSave->stop();
    w().timerAutoSave->setTimerType(Qt::PreciseTimer);
    w().timerAutoSave->setInterval(300);
    // Ten keys with 100 ms between them last about a second, against an interval of 300 ms. If
    // every key restarted the timer, it would never get past about 100 ms while typing and ticks
    // would stay 0 in the loop.
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(box(), Qt::Key_A);
        QVERIFY(w().timerAutoSave->isActive());
        // qWait runs the event loop, which the timer needs in order to fire; a plain sleep would
        // block it.
        QTest::qWait(100);
    }
    QVERIFY(ticks >= 1);
}

// ---------------------------------------------------------------------------------------------
// Keys

void tst_EditorEvents::tabKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("selection");   // over two lines
    QTest::addColumn<bool>("tabTyped");    // left to the control, which types a TAB

    const int shift = int(Qt::ShiftModifier);
    const int ctrlShift = int(Qt::ShiftModifier | Qt::ControlModifier);
    QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << false << true;
    QTest::newRow("Tab over lines: multi tab") << int(Qt::Key_Tab) << 0 << true << false;
    QTest::newRow("Shift+Tab: back tab") << int(Qt::Key_Tab) << shift << false << false;
    // Qt can deliver Shift+Tab as a key of its own, Key_Backtab, so both forms must lead to the
    // same command.
    QTest::newRow("Backtab key: back tab") << int(Qt::Key_Backtab) << shift << false << false;
    QTest::newRow("Shift+Tab over lines: back tab") << int(Qt::Key_Tab) << shift << true << false;
    QTest::newRow("Ctrl+Shift+Tab: a TAB") << int(Qt::Key_Tab) << ctrlShift << false << true;
    // With Ctrl held, Shift no longer means back tab: the key acts like a plain Tab, typing a TAB
    // without a selection and indenting the lines with one.
    QTest::newRow("Ctrl+Shift+Tab over lines: multi tab") << int(Qt::Key_Tab) << ctrlShift << true << false;
}

void tst_EditorEvents::tabKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, selection);
    QFETCH(bool, tabTyped);

    const QString text = QStringLiteral("trigger\r\nwait 5\r\n");
    const int start = 2;
    // From 2, ten characters reach to 12, past the line break at 7 and 8 and into "wait". A TAB
    // typed over that selection would leave "tr", a TAB and "t 5"; without a selection it only
    // goes in after "tr".
    const int length = selection ? 10 : 0;
    QString typed = text;
    typed.replace(start, length, QStringLiteral("\t"));

    // Through the real control.
    place(text, start, length);
    QTest::keyClick(box(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (tabTyped) {
        QCOMPARE(editor()->Text(), typed);
    } else {
        // The line-wise command ran instead: no TAB typed over the selection, nothing lost.
        QVERIFY(editor()->Text() != typed);
        // The sample has no TAB of its own, so taking out all TABs must give it back whether the
        // command added some or, as with back tab, had none to remove.
        QCOMPARE(QString(editor()->Text()).remove(QLatin1Char('\t')), text);
    }

    // The handler itself: the key is cancelled exactly when a command took it.
    place(text, start, length);
    // The handler takes Tab with a separate shift state, so the Qt modifiers are translated into
    // its bits. The Backtab row is passed as Tab with Shift.
    int keyCode = vk::Tab;
    int shiftBits = 0;
    if (modifiers & Qt::ShiftModifier)
        shiftBits |= shiftbits::Shift;
    if (modifiers & Qt::ControlModifier)
        shiftBits |= shiftbits::Ctrl;
    w().VEXA_RTBSyntax1_KeyDown(keyCode, shiftBits);
    QCOMPARE(keyCode, tabTyped ? int(vk::Tab) : 0);
}

void tst_EditorEvents::bracketKeys_data()
{
    QTest::addColumn<bool>("blockIndent");
    QTest::addColumn<bool>("typeOther");
    QTest::addColumn<char>("typed");
    QTest::addColumn<QString>("inserted");   // empty: taken by the block expansion

    QTest::newRow("[ as {") << false << true << '[' << "{";
    QTest::newRow("] as }") << false << true << ']' << "}";
    QTest::newRow("[ kept") << false << false << '[' << "[";
    QTest::newRow("] kept") << false << false << ']' << "]";
    // The "{" made from "[" is inserted as it is and does not start the block expansion; only a
    // "{" that was really typed does, as the last two rows show.
    QTest::newRow("[ with both: plain {") << true << true << '[' << "{";
    QTest::newRow("] with both") << true << true << ']' << "}";
    QTest::newRow("{ without block indent") << false << true << '{' << "{";
    QTest::newRow("{ with block indent") << true << false << '{' << "";
    QTest::newRow("{ with both") << true << true << '{' << "";
}

void tst_EditorEvents::bracketKeys()
{
    QFETCH(bool, blockIndent);
    QFETCH(bool, typeOther);
    QFETCH(char, typed);
    QFETCH(QString, inserted);

    M().AutoBlockIndent = blockIndent;
    M().TypeOther = typeOther;
    // The text is 10 characters long, so the caret stands at its end and the typed key is
    // appended.
    place(QStringLiteral("trigger x "), 10, 0);
    QTest::keyClick(box(), typed);
    const QString plain = QStringLiteral("trigger x ") + QLatin1Char(typed);
    if (!inserted.isEmpty()) {
        QCOMPARE(editor()->Text(), QStringLiteral("trigger x ") + inserted);
    } else {
        // The exact expansion is left open here: it must keep the text before the caret and differ
        // from the text with just the brace added.
        QVERIFY(editor()->Text() != plain);
        QVERIFY(editor()->Text().startsWith(QLatin1String("trigger x ")));
    }

    // The argument carries the key in and the result out. A "[" goes in as 91 and comes back as
    // 123, the code of "{", when it is swapped; it comes back as 91 when kept, and a key taken by
    // the expansion comes back as 0.
    int keyAscii = typed;
    w().VEXA_RTBSyntax1_KeyPress(keyAscii);
    QCOMPARE(keyAscii, inserted.isEmpty() ? 0 : int(inserted.at(0).unicode()));
}

void tst_EditorEvents::enterKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<bool>("shown");            // the list shown before Enter
    QTest::addColumn<QStringList>("entries");   // with these entries
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("autoIndent");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("caret");
    QTest::addColumn<bool>("listShown");

    const QStringList none;
    const QStringList trigger{QStringLiteral("trigger"), QStringLiteral("trigger_if_equal")};
    // Enter does not replace the selection here: the caret goes to 1 + 2 = 3 and the text stays
    // "abcd".
    QTest::newRow("selection, list hidden: caret to its end")
        << "abcd" << 1 << 2 << false << none << -1 << false << "abcd" << 3 << false;
    QTest::newRow("selection, list hidden, auto indent on")
        << "x\tab" << 2 << 2 << false << none << -1 << true << "x\tab" << 4 << false;
    QTest::newRow("no selection, auto indent off: a line break")
        << "ab" << 2 << 0 << false << none << -1 << false << "ab\r\n" << 4 << false;
    // At position 0 there is no line before the caret to take an indent from, so the option makes
    // no difference.
    QTest::newRow("auto indent on, caret at 0: a line break")
        << "ab" << 0 << 0 << false << none << -1 << true << "\r\nab" << 2 << false;
    QTest::newRow("offer accepted, first entry")
        << "trigger" << 3 << 4 << true << trigger << 0 << false << "trigger" << 7 << false;
    // The whole word is replaced, not just the selected tail: "tri" was typed, "gger" is selected,
    // and the chosen entry gives 16 characters with the caret after them.
    QTest::newRow("offer accepted, other entry")
        << "trigger" << 3 << 4 << true << trigger << 1 << true << "trigger_if_equal" << 16 << false;
    // The word starts after the TAB, which must be kept: 1 + 12 characters put the caret at 13.
    QTest::newRow("offer after a TAB")
        << "\tsetglobalfog" << 4 << 9 << true << QStringList{QStringLiteral("setglobalfog")} << 0 << false
        << "\tsetglobalfog" << 13 << false;
    // The chosen entry is shorter than the text on offer, so the surplus "_icon" must go. The word
    // starts at 3, after "x" and the two-character line break, and 3 + 11 = 14.
    QTest::newRow("offer after a line break")
        << "x\r\nwm_announce_icon" << 14 << 5 << true
        << QStringList{QStringLiteral("wm_announce_icon"), QStringLiteral("wm_announce")} << 1 << false
        << "x\r\nwm_announce" << 14 << false;
    // The line break moves the caret, which hides the list.
    QTest::newRow("list shown, no selection: a line break, list hidden")
        << "ab" << 2 << 0 << true << trigger << 0 << false << "ab\r\n" << 4 << false;
    QTest::newRow("list shown but empty: as hidden, selection kept")
        << "abcd" << 1 << 2 << true << QStringList{} << -1 << false << "abcd" << 3 << false;
}

void tst_EditorEvents::enterKey()
{
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(bool, shown);
    QFETCH(QStringList, entries);
    QFETCH(int, row);
    QFETCH(bool, autoIndent);
    QFETCH(QString, result);
    QFETCH(int, caret);
    QFETCH(bool, listShown);

    M().AutoIndent = autoIndent;
    place(text, selStart, selLength);
    // Offered only now because place() moves the caret, which would hide the list again.
    if (shown)
        offer(entries, row);
    QTest::keyClick(box(), Qt::Key_Return);

    QCOMPARE(editor()->Text(), result);
    QCOMPARE(editor()->SelStart(), caret);
    QCOMPARE(editor()->SelLength(), 0);
    QCOMPARE(!w().List4->isHidden(), listShown);
    if (shown && !listShown)
        QVERIFY(w().Picture2->isHidden());
}

// Enter with auto indent on and the caret past the start goes to the editor's auto indent and is
// cancelled; a selection's Enter never gets there.
void tst_EditorEvents::enterRunsAutoIndent()
{
    M().AutoIndent = true;
    place(QStringLiteral("\ttrigger"), 8, 0);
    // The handler is called directly so that the cancelled key can be seen. The caret at 8 is the
    // end of the line, so nothing is carried down to the new line but the indent.
    int keyCode = vk::Return;
    int shift = 0;
    w().VEXA_RTBSyntax1_KeyDown(keyCode, shift);
    QCOMPARE(keyCode, 0);
    // The new line keeps the indentation of the line above.
    QCOMPARE(editor()->Text(), QStringLiteral("\ttrigger\r\n\t"));

    M().AutoIndent = false;
    // The first call left 0 in keyCode, so it is set again. With the option off the text stays the
    // same, because the handler only lets the key through and no control is there to type the
    // break.
    keyCode = vk::Return;
    w().VEXA_RTBSyntax1_KeyDown(keyCode, shift);
    QCOMPARE(keyCode, int(vk::Return));
    QCOMPARE(editor()->Text(), QStringLiteral("\ttrigger\r\n\t"));
}

void tst_EditorEvents::escapeTakesBackTheOffer()
{
    // The selection is the offered tail: 11 characters are kept and the 5 of "_icon" are removed
    // by Escape.
    place(QStringLiteral("wm_announce_icon"), 11, 5);
    offer({QStringLiteral("wm_announce_icon")}, 0);
    // Counted after place(), so the difference below comes from Escape alone. Taking back the
    // offer is one change that undo can reverse.
    const int records = M().History.UndoList().size();
    QTest::keyClick(box(), Qt::Key_Escape);
    QCOMPARE(editor()->Text(), QStringLiteral("wm_announce"));
    QVERIFY(w().List4->isHidden());
    QVERIFY(w().Picture2->isHidden());
    QVERIFY(!w().SkipAutoComplete);
    QCOMPARE(M().History.UndoList().size(), records + 1);

    // Escape is not cancelled; with the list hidden it changes nothing here.
    place(QStringLiteral("abc"), 1, 1);
    int keyCode = vk::Escape;
    int shift = 0;
    w().VEXA_RTBSyntax1_KeyDown(keyCode, shift);
    QCOMPARE(keyCode, int(vk::Escape));
    QCOMPARE(editor()->Text(), QStringLiteral("abc"));
    QCOMPARE(editor()->SelLength(), 1);
}

void tst_EditorEvents::upDownMoveInTheList()
{
    // The caret at 8 is in the middle one of three lines. Up and Down would both have somewhere to
    // go, so a key that slipped through to the text would show up as a moved caret.
    place(QStringLiteral("wait\r\nwait\r\nwait"), 8, 0);
    offer({QStringLiteral("wait"), QStringLiteral("wait_while_equal"), QStringLiteral("wait")}, 0);

    // Down at the last row and Up at the first are repeated to show that the choice stops at the
    // ends and does not wrap round.
    const struct { Qt::Key key; int row; } steps[] = {
        {Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}, {Qt::Key_Up, 0}, {Qt::Key_Up, 0},
    };
    for (const auto &s : steps) {
        QTest::keyClick(box(), s.key);
        QCOMPARE(w().List4->currentRow(), s.row);
        // The help box follows the chosen entry.
        QCOMPARE(w().Picture2->text(), s.row == 1 ? QStringLiteral("accum <n> wait_while_equal <value>") : QStringLiteral("wait <milliseconds>"));
        QCOMPARE(editor()->SelStart(), 8); // the caret stays
    }

    // With the list hidden the keys move the caret.
    w().List4->hide();
    QTest::keyClick(box(), Qt::Key_Down);
    QCOMPARE(w().List4->currentRow(), 0);
    // lineFromChar counts from 0, so 2 is the third line.
    QCOMPARE(box()->lineFromChar(editor()->SelStart()), 2);
}

void tst_EditorEvents::backspaceAndDeleteSkipTheNextCompletion_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("skip");

    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 2 << "ac" << true;
    // Nothing is deleted at position 0, yet the flag is set: it depends on the key pressed, not on
    // a change of the text.
    QTest::newRow("Backspace at the start") << int(Qt::Key_Backspace) << 0 << "abc" << true;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << 1 << "ac" << true;
    QTest::newRow("a letter") << int(Qt::Key_X) << 1 << "axbc" << false;
}

void tst_EditorEvents::backspaceAndDeleteSkipTheNextCompletion()
{
    QFETCH(int, key);
    QFETCH(int, caret);
    QFETCH(QString, result);
    QFETCH(bool, skip);

    place(QStringLiteral("abc"), caret, 0);
    // Cleared before the key, so a true value afterwards can only come from this key press.
    w().SkipAutoComplete = false;
    QTest::keyClick(box(), Qt::Key(key));
    QCOMPARE(editor()->Text(), result);
    QCOMPARE(w().SkipAutoComplete, skip);
}

void tst_EditorEvents::clickHidesTheList()
{
    place(QStringLiteral("trigger"), 7, 0);
    offer({QStringLiteral("trigger")}, 0);
    w().VEXA_RTBSyntax1_Click();
    QVERIFY(w().List4->isHidden());
    QVERIFY(w().Picture2->isHidden());
    // Hidden already: nothing to do, the help box is not touched.
    w().Picture2->show();
    w().VEXA_RTBSyntax1_Click();
    QVERIFY(!w().Picture2->isHidden());
}

void tst_EditorEvents::selChangeShowsTheLine()
{
    place(QStringLiteral("trigger\r\n\r\nwait 5"), 1, 0);
    QCOMPARE(w().SB1Panel1->text(), QStringLiteral("Line: 1"));
    QCOMPARE(w().LastSelStart, 1);

    // FormCount finds these plain widgets by object name, ignoring case, and counts them although
    // they are never shown. This one is on the heap so that it can be destroyed halfway through
    // while the other lives on.
    QScopedPointer<QWidget> find(new QWidget);
    find->setObjectName(QStringLiteral("FRMFIND"));
    QWidget replace;
    replace.setObjectName(QStringLiteral("frmReplace"));
    QCOMPARE(w().FormCount(QStringLiteral("frmFind")), 1);
    QCOMPARE(w().FormCount(QStringLiteral("frmreplace")), 1);
    QCOMPARE(w().FormCount(QStringLiteral("frmGoTo")), 0);

    QTest::keyClick(box(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(w().SB1Panel1->text(), QStringLiteral("Line: 3"));
    // Each line break counts as two characters: the empty second line starts at 9, "wait 5" at 11,
    // and the text ends at 17.
    QCOMPARE(w().LastSelStart, 17);
    QCOMPARE(find->windowTitle(), QStringLiteral("Find  -  Searching from line 3"));
    QCOMPARE(replace.windowTitle(), QStringLiteral("Replace  -  Searching from line 3"));

    // A closed dialog counts 0; the other still follows the caret.
    find.reset();
    QCOMPARE(w().FormCount(QStringLiteral("frmFind")), 0);
    // Moving the caret from code must update the status bar and the captions just as a key does; 9
    // is the start of the empty line.
    editor()->setSelStart(9);
    QCOMPARE(w().SB1Panel1->text(), QStringLiteral("Line: 2"));
    QCOMPARE(w().LastSelStart, 9);
    QCOMPARE(replace.windowTitle(), QStringLiteral("Replace  -  Searching from line 2"));
}

QTEST_MAIN(tst_EditorEvents)
#include "tst_editorevents.moc"
