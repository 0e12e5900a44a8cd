// The find, replace, go-to, accum and about dialogs, opened through the main window's commands
// and driven through their controls, on the real editor.

#include "MainWindowFixture.h"
#include "app/Module1.h"
#include "controls/syntax_editor/EditorBox.h"
#include "app/dialogs/frmAccum.h"
#include "app/dialogs/frmFind.h"
#include "app/dialogs/frmGoTo.h"
#include "app/frmMain.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"
#include "platform/AppPath.h"
#include "platform/Dialogs.h"
#include "support/ScriptedDialogs.h"
#include "platform/RichTextBox.h"
#include "platform/SettingsStore.h"
#include "platform/ShellOpen.h"
#include "platform/SystemColors.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// Drives the find, replace, go-to, accum and about dialogs through the commands of the main window
// and checks what they do to the editor's text and selection, to the stored names and to their own
// lifetime. A typical test places a text with a selection, runs a command, fetches the dialog from
// its getter, works the controls and then compares. Message boxes are scripted: an answer is
// queued before the step that raises the box, and the recorded prompt is compared afterwards. A
// getter gives null once its dialog has closed, so the pointer is fetched again after a new
// opening. The private base supplies the window, the editor and the helpers that the tests share.
class tst_Dialogs : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    // Qt Test calls init before a test function, and again before each row of a data-driven one,
    // with cleanup after it. No row therefore sees the dialogs or the text of the row before.
    void init();
    void cleanup();

    // Qt Test pairs a slot with the one of the same name plus "_data" and runs the test once for
    // each row made there. Renaming one of a pair without the other leaves the test with no rows
    // to fetch.
    void findNext_data();
    void findNext();
    void findSeeding_data();
    void findSeeding();
    void findOneInstanceAndClosing();
    void findButtonFollowsTheBox();
    void replaceTakesTheMatchFindSelected();
    void replaceAll_data();
    void replaceAll();
    void replaceAllCannotRunTwice();
    void replaceClosingHidesTheSelection();
    void replaceAllRefusesToClose();
    void goToLine_data();
    void goToLine();
    void goToLinePastSixteenBits();
    void goToEmptyLineBox();
    void goToKeyFilter();
    void goToBlockHistory();
    void goToFocusRules();
    void accumReport();
    void accumNameKeptAcrossOpenings();
    void aboutKeysAndLinks();
    void escapeClosesNoDialog();
    void mainWindowClosesWithDialogsOpen();
    void captionsFitTheirPlaces();
    void tabOrder_data();
    void tabOrder();
    void countOpensFindWithoutOwner_data();
    void countOpensFindWithoutOwner();

private:
    // The empty case returns an empty string, because last() on an empty list is not allowed. A
    // box that never came then shows up as a failed comparison and not as a crash.
    QString lastPrompt() const { return m_dialogs->messages.isEmpty() ? QString() : m_dialogs->messages.last().prompt; }
    static void enterIn(QWidget *box) { QTest::keyClick(box, Qt::Key_Return); }
    // The event goes straight to the widget's handler and has run when sendEvent returns. The real
    // focus does not move, so the box left behind gets no focus-out event, and the reason is
    // exactly the one a test wants to try.
    static void focusIn(QWidget *box, Qt::FocusReason reason)
    {
        QFocusEvent e(QEvent::FocusIn, reason);
        QApplication::sendEvent(box, &e);
    }
    // Drops the selection first, since a selected word would seed the find box, and sets the text
    // only after the opening, which fills the box by itself. Gives null if the command opened no
    // dialog, which the caller has to check.
    frmFind *openFind(const QString &box)
    {
        editor()->setSelLength(0);
        w().funSearch_Click();
        frmFind *f = w().FindDialog();
        if (f)
            f->txtFind->setText(box);
        return f;
    }
    // The dialog is fetched after the command, because closing it ends that instance and the next
    // opening makes a new one.
    frmGoTo *openGoTo()
    {
        w().funGoTo_Click();
        return w().GoToDialog();
    }
};

void tst_Dialogs::init()
{
    startMainWindow();
}

void tst_Dialogs::cleanup()
{
    stopMainWindow();
}

// ---------------------------------------------------------------------------------------------
// Find

void tst_Dialogs::findNext_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    // The selection after each Find Next; "!" marks the not-found message.
    QTest::addColumn<QStringList>("steps");

    // The offsets used below count CR and LF as one character each: "abc" at 0, CR LF at 3, "xabc"
    // at 5 with its "abc" at 6, the next "abc" at 10, CR LF at 13 and "ABC" at 15. The text is 18
    // long, so the upward rows start at its very end.
    const QString crlf = QStringLiteral("abc\r\nxabc abc\r\nABC");
    // A step reads "start:length". The two hits lie at 0 and 4. The third search finds nothing
    // behind 7, does not start again at the top, and leaves the last hit selected.
    QTest::newRow("down, no wrap") << "abc abc" << 0 << false << "abc" << false << false
                                   << QStringList{"0:3", "4:3", "!4:3"};
    QTest::newRow("up, no wrap") << "abc abc" << 7 << true << "abc" << false << false
                                 << QStringList{"4:3", "0:3", "!0:3"};
    QTest::newRow("up at 0") << "abc abc" << 0 << true << "abc" << false << false << QStringList{"!0:0"};
    QTest::newRow("up, case ignored") << "abc" << 3 << true << "ABC" << false << false << QStringList{"0:3"};
    // A search that fails from a bare caret leaves that caret where it was, here at 3 with no
    // length.
    QTest::newRow("up, case matched") << "abc" << 3 << true << "ABC" << true << false << QStringList{"!3:0"};
    QTest::newRow("down, case ignored") << "abc" << 0 << false << "ABC" << false << false << QStringList{"0:3"};
    QTest::newRow("down, case matched") << "abc" << 0 << false << "ABC" << true << false << QStringList{"!0:0"};
    QTest::newRow("down CR LF, whole word") << crlf << 0 << false << "abc" << false << true
                                            << QStringList{"0:3", "10:3", "15:3", "!15:3"};
    // The "ABC" at 15 differs in case and the "abc" at 6 follows an "x", so only 0 and 10 are
    // left.
    QTest::newRow("down CR LF, whole word and case") << crlf << 0 << false << "abc" << true << true
                                                     << QStringList{"0:3", "10:3", "!10:3"};
    QTest::newRow("up CR LF, whole word") << crlf << 18 << true << "abc" << false << true
                                          << QStringList{"15:3", "10:3", "0:3", "!0:3"};
    // Without the whole-word option the "abc" inside "xabc" counts too, which adds the hit at 6 to
    // those of the row above.
    QTest::newRow("up CR LF, any part of a word") << crlf << 18 << true << "abc" << false << false
                                                  << QStringList{"15:3", "10:3", "6:3", "0:3", "!0:3"};
    QTest::newRow("up CR LF, whole word and case") << crlf << 18 << true << "abc" << true << true
                                                   << QStringList{"10:3", "0:3", "!0:3"};
    // The second "abc" starts before the caret, at 3, but ends at 6, past the caret at 5. An
    // upward hit must end at or before the caret, so the one at 0 is taken.
    QTest::newRow("up, ends at the caret") << "abcabc" << 5 << true << "abc" << false << false << QStringList{"0:3"};
}

void tst_Dialogs::findNext()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(bool, up);
    QFETCH(QString, box);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(QStringList, steps);

    // The dialog is opened before the text is placed, because openFind clears the selection
    // length. The caret of the row is then set last and is where the first search starts.
    frmFind *f = openFind(box);
    QVERIFY(f);
    place(text, caret, 0);
    f->MatchCase->setChecked(matchCase);
    f->WholeWord->setChecked(wholeWord);
    (up ? f->optUp : f->optDown)->setChecked(true);
    // Starts from a hidden selection, so the check after the first hit proves that Find Next
    // itself made it visible.
    editor()->setHideSelection(true);
    for (int i = 0; i < steps.size(); ++i) {
        QString step = steps.at(i);
        const bool notFound = step.startsWith(QLatin1Char('!'));
        if (notFound)
            step.remove(0, 1);
        // The count is taken before each click. Comparing against it shows that a failed search
        // raised exactly one box and that a hit raised none.
        const qsizetype before = m_dialogs->messages.size();
        if (notFound)
            m_dialogs->answer(mb::OK);
        QTest::mouseClick(f->btnFind, Qt::LeftButton);
        QCOMPARE(selection(), step);
        if (notFound) {
            QCOMPARE(m_dialogs->messages.size(), before + 1);
            QCOMPARE(lastPrompt(), QStringLiteral("Unable to find '") + box + QStringLiteral("' in specified range."));
            QCOMPARE(m_dialogs->messages.last().title, QStringLiteral("Find"));
        } else {
            QCOMPARE(m_dialogs->messages.size(), before);
            // The hit stays visible while the dialog holds the focus.
            QCOMPARE(editor()->HideSelection(), false);
        }
    }
    // Searching must not edit: CR LF pairs in particular come back as they were placed.
    QCOMPARE(editor()->Text(), text);
}

void tst_Dialogs::findSeeding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("findBox");
    QTest::addColumn<QString>("replaceBox");

    // LastFind is "game_manager"; the replace box held "old" before.
    QTest::newRow("one word") << "trigger x" << 0 << 7 << "trigger" << "trigger";
    // A blank in the selection keeps it from seeding either box. The find box then falls back to
    // LastFind, while the replace box keeps what it held.
    QTest::newRow("two words") << "abc def" << 0 << 7 << "game_manager" << "old";
    QTest::newRow("nothing selected") << "abc def" << 2 << 0 << "game_manager" << "old";
    // Only the blank rules a selection out. "a", tab, "b" is three characters long and is taken
    // whole, although the tab parts two words.
    QTest::newRow("tab, no blank") << "a\tb c" << 0 << 3 << "a\tb" << "a\tb";
}

void tst_Dialogs::findSeeding()
{
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, findBox);
    QFETCH(QString, replaceBox);

    // LastFind and the text of the replace box are given different values, so that the result
    // tells which of the two a dialog fell back on.
    M().LastFind = QStringLiteral("game_manager");
    w().funReplace_Click();
    QVERIFY(w().ReplaceDialog());
    w().ReplaceDialog()->txtFind->setText(QStringLiteral("old"));

    // One selection serves both commands below. Opening the find dialog must leave it as it is, or
    // the replace box would not be seeded from it.
    place(text, selStart, selLength);
    w().funSearch_Click();
    frmFind *f = w().FindDialog();
    QVERIFY(f);
    QCOMPARE(f->parentWidget(), &w()); // owned by the main window
    QCOMPARE(f->txtFind->text(), findBox);
    // The seeded text is selected as a whole, so typing replaces it at once.
    QCOMPARE(f->txtFind->selectedText(), findBox);
    QCOMPARE(f->focusWidget(), f->txtFind);
    QVERIFY(f->btnFind->isEnabled());

    // The replace dialog is still open here. Running its command again seeds the box anew from a
    // usable selection and otherwise leaves "old" in it.
    w().funReplace_Click();
    frmReplace *r = w().ReplaceDialog();
    QCOMPARE(r->txtFind->text(), replaceBox);
    QCOMPARE(r->parentWidget(), &w());
}

void tst_Dialogs::findOneInstanceAndClosing()
{
    place(QStringLiteral("abc abc"), 0, 0);
    frmFind *f = openFind(QStringLiteral("abc"));
    QCOMPARE(f->windowTitle(), QStringLiteral("Find"));
    // Both settings are moved away from their design state, so that the second opening further
    // down can show they are not carried over.
    f->MatchCase->setChecked(true);
    f->optUp->setChecked(true);
    // A second command while the dialog is open must come back with the same instance and not
    // count up a second form.
    w().funSearch_Click();
    QCOMPARE(w().FindDialog(), f);
    QCOMPARE(w().FormCount(QStringLiteral("frmFind")), 1);
    // The main window's caret moves name the line in the caption.
    editor()->setSelStart(3);
    QCOMPARE(f->windowTitle(), QStringLiteral("Find  -  Searching from line 1"));

    // The close box stores the box's text and leaves the selection's visibility.
    f->txtFind->setText(QStringLiteral("abc a"));
    // Set to visible before the close, since closing by the close box has to leave this value
    // alone. Cancel, further down, is the path that hides the selection.
    editor()->setHideSelection(false);
    f->close();
    QCOMPARE(M().LastFind, QStringLiteral("abc a"));
    QCOMPARE(editor()->HideSelection(), false);
    QVERIFY(!w().FindDialog());
    QCOMPARE(w().FormCount(QStringLiteral("frmFind")), 0);

    // Opening again starts from the design state, then seeds the box from LastFind.
    w().funSearch_Click();
    frmFind *g = w().FindDialog();
    // The old pointer is only compared here and must not be used: the dialog it names has been
    // closed.
    QVERIFY(g && g != f);
    QCOMPARE(g->windowTitle(), QStringLiteral("Find"));
    QVERIFY(!g->MatchCase->isChecked());
    QVERIFY(!g->WholeWord->isChecked());
    QVERIFY(g->optDown->isChecked());
    QCOMPARE(g->txtFind->text(), QStringLiteral("abc a"));

    // Cancel hides the selection and stores the text too.
    g->txtFind->setText(QStringLiteral("zz"));
    QTest::mouseClick(g->btnCancel, Qt::LeftButton);
    QCOMPARE(editor()->HideSelection(), true);
    QCOMPARE(M().LastFind, QStringLiteral("zz"));
    QVERIFY(!w().FindDialog());
}

void tst_Dialogs::findButtonFollowsTheBox()
{
    // The caret stands at 2 so that the upward search below has room for one hit: "ab" at 0 ends
    // exactly at 2.
    place(QStringLiteral("abc"), 2, 0);
    frmFind *f = openFind(QString());
    QVERIFY(!f->btnFind->isEnabled());
    m_dialogs->answer(mb::OK); // the two refusals below
    m_dialogs->answer(mb::OK);
    // Enter runs Find Next also while the button is disabled: the empty text is refused, in
    // both directions, and the caret stays.
    enterIn(f->txtFind);
    QCOMPARE(lastPrompt(), QStringLiteral("Cannot search for empty string."));
    f->optUp->setChecked(true);
    enterIn(f->txtFind);
    QCOMPARE(m_dialogs->messages.size(), 2);
    QCOMPARE(lastPrompt(), QStringLiteral("Cannot search for empty string."));
    QCOMPARE(selection(), QStringLiteral("2:0"));
    // Real key events are used and not setText, so the enabling of the button is shown to follow
    // typing as well.
    QTest::keyClicks(f->txtFind, QStringLiteral("ab"));
    QVERIFY(f->btnFind->isEnabled());
    // The upward option is still set from the refusal above, which is why the hit lies behind the
    // caret, at 0 with length 2.
    enterIn(f->txtFind);
    QCOMPARE(selection(), QStringLiteral("0:2"));
    f->txtFind->clear();
    QVERIFY(!f->btnFind->isEnabled());

    // The "ab" just found is a single word and would seed the replace box, which would enable the
    // buttons. Moving the caret leaves nothing to seed from, so the box opens empty.
    editor()->setSelStart(0);
    w().funReplace_Click();
    frmReplace *r = w().ReplaceDialog();
    for (QPushButton *b : {r->btnFind, r->btnReplace, r->btnReplaceAll})
        QVERIFY(!b->isEnabled());
    r->txtFind->setText(QStringLiteral("x"));
    for (QPushButton *b : {r->btnFind, r->btnReplace, r->btnReplaceAll})
        QVERIFY(b->isEnabled());
    // The replacement box and the options change no enabling; Enter in the box runs nothing.
    r->txtFind->clear();
    r->txtReplace->setText(QStringLiteral("y"));
    r->MatchCase->setChecked(true);
    QVERIFY(!r->btnReplaceAll->isEnabled());
    r->txtFind->setText(QStringLiteral("abc"));
    enterIn(r->txtFind);
    // "abc" is in the text and in the box, yet Enter neither edits the text nor adds a third
    // message to the two refusals above.
    QCOMPARE(editor()->Text(), QStringLiteral("abc"));
    QCOMPARE(m_dialogs->messages.size(), 2);
}

// ---------------------------------------------------------------------------------------------
// Replace

void tst_Dialogs::replaceTakesTheMatchFindSelected()
{
    // One click on Replace does two things: it replaces the selection if that is a match under the
    // current options, then it looks for the next match. With no match selected only the second
    // part happens.
    place(QStringLiteral("ABC abc"), 0, 0);
    w().funReplace_Click();
    frmReplace *r = w().ReplaceDialog();
    r->txtFind->setText(QStringLiteral("abc"));
    r->txtReplace->setText(QStringLiteral("x"));
    // One of the boxes comes with the third click, when no "abc" is left after "x x". The other
    // comes with the very last click, when no "x" is left in "set".
    m_dialogs->answer(mb::OK); // two "Unable to find" boxes below
    m_dialogs->answer(mb::OK);

    // First: nothing selected, so it only finds "ABC".
    QTest::mouseClick(r->btnReplace, Qt::LeftButton);
    QCOMPARE(editor()->Text(), QStringLiteral("ABC abc"));
    QCOMPARE(selection(), QStringLiteral("0:3"));
    QCOMPARE(editor()->HideSelection(), true);
    // Second: "ABC" is the match Find Next selected (Match case off): replaced; "abc" found.
    QTest::mouseClick(r->btnReplace, Qt::LeftButton);
    QCOMPARE(editor()->Text(), QStringLiteral("x abc"));
    // Replacing the three letters at 0 with one moves the rest two places to the left, so the
    // "abc" that stood at 4 is now found at 2.
    QCOMPARE(selection(), QStringLiteral("2:3"));
    // Third: replaced; the replacement stays selected and nothing more is found.
    QTest::mouseClick(r->btnReplace, Qt::LeftButton);
    QCOMPARE(editor()->Text(), QStringLiteral("x x"));
    QCOMPARE(selection(), QStringLiteral("2:1"));
    QCOMPARE(lastPrompt(), QStringLiteral("Unable to find 'abc' in specified range."));
    QCOMPARE(editor()->HideSelection(), true);

    // With Match case ticked a selection in another case is not replaced.
    place(QStringLiteral("ABC abc"), 0, 3);
    r->MatchCase->setChecked(true);
    QTest::mouseClick(r->btnReplace, Qt::LeftButton);
    QCOMPARE(editor()->Text(), QStringLiteral("ABC abc"));
    // The selected "ABC" is refused and the search goes on behind it, to the "abc" at 4.
    QCOMPARE(selection(), QStringLiteral("4:3"));
    // With Whole word ticked a selection inside a longer word is not replaced.
    place(QStringLiteral("xabc abc"), 1, 3);
    // Match case is switched off again so that the whole-word option alone decides here. The
    // selection at 1 follows an "x" and is refused, and the next whole word is at 5.
    r->MatchCase->setChecked(false);
    r->WholeWord->setChecked(true);
    QTest::mouseClick(r->btnReplace, Qt::LeftButton);
    QCOMPARE(editor()->Text(), QStringLiteral("xabc abc"));
    QCOMPARE(selection(), QStringLiteral("5:3"));

    // With auto-completion on, the replacement comes out as given.
    M().AutoComplete = true;
    r->WholeWord->setChecked(false);
    // The new text is a single selected "x", so one click replaces the whole content and the
    // result can be compared with the replacement alone.
    r->txtFind->setText(QStringLiteral("x"));
    r->txtReplace->setText(QStringLiteral("set"));
    place(QStringLiteral("x"), 0, 1);
    QTest::mouseClick(r->btnReplace, Qt::LeftButton);
    QCOMPARE(editor()->Text(), QStringLiteral("set"));
}

void tst_Dialogs::replaceAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("replacements");

    // The search has to go on behind what was just inserted. Each of the three letters is then
    // replaced once, giving six; looking into the new "aa" again would never come to an end.
    QTest::newRow("grows past itself") << "aaa" << "a" << "aa" << false << false << "aaaaaa" << 3;
    QTest::newRow("case ignored") << "ABC abc" << "abc" << "x" << false << false << "x x" << 2;
    QTest::newRow("case matched") << "ABC abc" << "abc" << "x" << true << false << "ABC x" << 1;
    // "abcd" is passed over because a letter follows the match, while the "abc" behind the line
    // break counts as a word.
    QTest::newRow("whole words") << "abc abcd\r\nabc" << "abc" << "x" << false << true << "x abcd\r\nx" << 2;
    QTest::newRow("completion word stays as typed") << "x x" << "x" << "set" << false << false << "set set" << 2;
    QTest::newRow("removed") << "a-b-c" << "-" << "" << false << false << "abc" << 2;
    // Finding nothing is no error for Replace All: no box appears and no undo entry is made.
    QTest::newRow("nothing to replace") << "abc" << "q" << "x" << false << false << "abc" << 0;
}

void tst_Dialogs::replaceAll()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(QString, expected);
    QFETCH(int, replacements);

    // Auto-completion is on: a replacement must still come out as given.
    M().AutoComplete = true;
    // The selection starts at 1 on purpose. In "aaa" the letter at 0 must be replaced too, so the
    // run has to cover the text from its beginning and not from the caret.
    place(text, 1, 1);
    w().funReplace_Click();
    frmReplace *r = w().ReplaceDialog();
    r->txtFind->setText(find);
    r->txtReplace->setText(replacement);
    r->MatchCase->setChecked(matchCase);
    r->WholeWord->setChecked(wholeWord);
    // Taken after the text is placed, so that only the entries of the run itself are counted.
    const qsizetype undoBefore = M().UndoList.size();
    QTest::mouseClick(r->btnReplaceAll, Qt::LeftButton);

    QCOMPARE(editor()->Text(), expected);
    // Each replacement makes its own undo entry, so "aaa" adds three and a run without a hit adds
    // none.
    QCOMPARE(M().UndoList.size(), undoBefore + replacements);
    QVERIFY(m_dialogs->messages.isEmpty());
    // The selection was at 1 with length 1 before the click. Even a run that replaces nothing
    // leaves the caret at the start of the text.
    if (replacements == 0)
        QCOMPARE(selection(), QStringLiteral("0:0"));
    // The run hides the editor, disables the dialog and sets a wait cursor. All three must be
    // undone on every way out, also when there was nothing to replace.
    QVERIFY(!editor()->isHidden());
    QVERIFY(r->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
}

void tst_Dialogs::replaceAllCannotRunTwice()
{
    place(QStringLiteral("aaa"), 0, 0);
    w().funReplace_Click();
    frmReplace *r = w().ReplaceDialog();
    r->txtFind->setText(QStringLiteral("a"));
    r->txtReplace->setText(QStringLiteral("aa"));
    // All flags start as false, so a timer that does not fire during the run fails the checks
    // below. Both lambdas write to these locals by reference, which works because the run starts
    // and ends inside this function.
    bool ranInside = false, disabledInside = false, editorHidden = false, busyCursor = false;
    // Timers fire while pending events are processed in the middle of the run: before the
    // editor is hidden, then before a replacement.
    QTimer::singleShot(0, r, [&]() {
        ranInside = r->ReplacingAll();
        disabledInside = !r->isEnabled();
        busyCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        // The handler is called directly. A click would already be stopped by the disabled dialog
        // and would not show that the handler itself refuses a second run.
        r->btnReplaceAll_Click();
        // The second timer is started from within the first, so it fires at a later point of the
        // same run, when the editor is already hidden.
        QTimer::singleShot(0, r, [&]() {
            editorHidden = editor()->isHidden();
            r->btnReplaceAll_Click();
        });
    });
    r->btnReplaceAll_Click();
    QVERIFY(ranInside);
    QVERIFY(disabledInside);
    QVERIFY(editorHidden);
    QVERIFY(busyCursor);
    // One pass turns three letters into six. A second pass over the result would have given
    // twelve.
    QCOMPARE(editor()->Text(), QStringLiteral("aaaaaa"));
    QVERIFY(!r->ReplacingAll());
}

void tst_Dialogs::replaceAllRefusesToClose()
{
    place(QStringLiteral("a a a a"), 0, 0);
    w().funReplace_Click();
    // A QPointer turns null when its object is destroyed, so the check after the run can tell a
    // living dialog from a deleted one.
    QPointer<frmReplace> r = w().ReplaceDialog();
    r->txtFind->setText(QStringLiteral("a"));
    r->txtReplace->setText(QStringLiteral("b"));
    // The close box of the disabled dialog is used in the middle of the run (close requests
    // are no user input: they arrive while pending events are processed).
    bool closedInside = true;
    // The flag starts as true and close() gives false when it is refused. A timer that never fires
    // therefore fails the test as well.
    QTimer::singleShot(0, r, [&]() { closedInside = r->close(); });
    QTest::mouseClick(r->btnReplaceAll, Qt::LeftButton);
    // Carries out deletions that are only scheduled. Without this step, a dialog wrongly marked
    // for deletion during the run would still look alive below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!closedInside);
    QVERIFY(r);
    QVERIFY(r->IsLoaded());
    QCOMPARE(w().ReplaceDialog(), r.data());
    // The refused close request must not cut the run short: all four letters are replaced.
    QCOMPARE(editor()->Text(), QStringLiteral("b b b b"));
    QVERIFY(!editor()->isHidden());
    QVERIFY(!QApplication::overrideCursor());
    // Once it is done the dialog closes as ever.
    QVERIFY(r->close());
    QVERIFY(!w().ReplaceDialog());
}

void tst_Dialogs::replaceClosingHidesTheSelection()
{
    w().funReplace_Click();
    frmReplace *r = w().ReplaceDialog();
    QCOMPARE(r->windowTitle(), QStringLiteral("Replace"));
    // Made visible first, so that the hidden state afterwards can only come from the closing. In
    // the find dialog the close box leaves this setting alone, whereas here both the close box and
    // Cancel hide the selection.
    editor()->setHideSelection(false);
    r->close();
    QCOMPARE(editor()->HideSelection(), true);
    QVERIFY(!w().ReplaceDialog());
    QCOMPARE(M().LastFind, QString());

    w().funReplace_Click();
    r = w().ReplaceDialog();
    editor()->setHideSelection(false);
    QTest::mouseClick(r->btnCancel, Qt::LeftButton);
    QCOMPARE(editor()->HideSelection(), true);
    QVERIFY(!w().ReplaceDialog());
}

// ---------------------------------------------------------------------------------------------
// Go To

void tst_Dialogs::goToLine_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("caret"); // -1: nothing happens, the dialog stays open

    // "one\r\ntwo\r\nthree\r\nfour\r\nfive": the lines end at 3, 8, 15, 21 and 27.
    QTest::newRow("3") << "3" << 15;
    QTest::newRow("1") << "1" << 3;
    QTest::newRow("5, the last line") << "5" << 27;
    QTest::newRow("0") << "0" << -1;
    QTest::newRow("6") << "6" << -1;
    QTest::newRow("lone point") << "." << -1;
    QTest::newRow("2.5 to even") << "2.5" << 8;
    QTest::newRow("3.5 to even") << "3.5" << 21;
    QTest::newRow("4.2") << "4.2" << 21;
    QTest::newRow("several points") << "2.1.3" << 8;
    // The key filter would refuse the minus sign. The test sets the text directly, as pasting
    // would, so the range check of OK has to catch it.
    QTest::newRow("negative, pasted") << "-1" << -1;
    QTest::newRow("past 16 bits") << "40000" << -1;
    QTest::newRow("past 32 bits") << "99999999999999" << -1;
    // Four hundred nines are more than a double can hold. The number must be refused like any
    // other line that does not exist, without a message.
    QTest::newRow("huge") << QString(400, QLatin1Char('9')) << -1;
}

void tst_Dialogs::goToLine()
{
    QFETCH(QString, box);
    QFETCH(int, caret);

    // The selection lies inside "three", at 11 with length 2. That is no line end, so it cannot be
    // mistaken for the result of a jump when nothing should happen.
    place(QStringLiteral("one\r\ntwo\r\nthree\r\nfour\r\nfive"), 11, 2);
    // Hidden beforehand, so the check at the end shows that a successful jump makes the selection
    // visible.
    editor()->setHideSelection(true);
    frmGoTo *g = openGoTo();
    QVERIFY(g);
    QCOMPARE(g->txtLineNr->text(), QStringLiteral("1"));
    g->txtLineNr->setText(box);
    enterIn(g->txtLineNr); // Enter in the line box runs OK
    if (caret < 0) {
        QCOMPARE(selection(), QStringLiteral("11:2"));
        QCOMPARE(w().GoToDialog(), g);
        QVERIFY(m_dialogs->messages.isEmpty());
        return;
    }
    QCOMPARE(selection(), QStringLiteral("%1:0").arg(caret));
    QCOMPARE(editor()->HideSelection(), false);
    QVERIFY(boxOf(editor())->hasFocus() || boxHoldsFocus(w(), editor()));
    QVERIFY(!w().GoToDialog());
}

void tst_Dialogs::goToLinePastSixteenBits()
{
    // A big script has more lines than 16 bits count: the line number is a 32-bit one.
    QString text;
    for (int i = 0; i < 40001; ++i)
        text += QStringLiteral("x\r\n");
    place(text, 0, 0);
    frmGoTo *g = openGoTo();
    g->txtLineNr->setText(QStringLiteral("40000"));
    enterIn(g->txtLineNr);
    QCOMPARE(g->LineNr, 40000);
    QCOMPARE(selection(), QStringLiteral("119998:0")); // the end of line 40000
    QVERIFY(!w().GoToDialog());
}

void tst_Dialogs::goToEmptyLineBox()
{
    place(QStringLiteral("one\r\ntwo"), 0, 0);
    frmGoTo *g = openGoTo();
    QCOMPARE(g->windowTitle(), QStringLiteral("Go To"));
    // Unlike the find and replace dialogs opened from their commands, this one has no parent
    // window.
    QCOMPARE(g->parentWidget(), nullptr);
    QCOMPARE(g->windowType(), Qt::Tool); // not shown in the taskbar
    g->txtLineNr->clear();
    m_dialogs->answer(mb::OK);
    QTest::mouseClick(g->btnOK, Qt::LeftButton);
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(lastPrompt(), QStringLiteral("Please enter a line number!"));
    QCOMPARE(m_dialogs->messages.last().title, QStringLiteral("Empty field"));
    QCOMPARE(m_dialogs->messages.last().buttons, int(mb::Information));
    QCOMPARE(w().GoToDialog(), g);
    // After the message the focus is back in the line box, so a number can be typed at once.
    QCOMPARE(g->focusWidget(), g->txtLineNr);
    // Cancel closes and does nothing else.
    QTest::mouseClick(g->btnCancel, Qt::LeftButton);
    QVERIFY(!w().GoToDialog());
    QCOMPARE(selection(), QStringLiteral("0:0"));
}

void tst_Dialogs::goToKeyFilter()
{
    frmGoTo *g = openGoTo();
    g->txtLineNr->clear();
    // Digits and the point pass; the letters, the minus sign and the blank are dropped one by one,
    // which leaves "12.3".
    QTest::keyClicks(g->txtLineNr, QStringLiteral("1a-2 .x3"));
    QCOMPARE(g->txtLineNr->text(), QStringLiteral("12.3"));
    QTest::keyClick(g->txtLineNr, Qt::Key_Backspace);
    QCOMPARE(g->txtLineNr->text(), QStringLiteral("12."));
    // The clipboard keys are refused too.
    QApplication::clipboard()->setText(QStringLiteral("7"));
    QTest::keyClick(g->txtLineNr, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(g->txtLineNr->text(), QStringLiteral("12."));
    g->txtLineNr->selectAll();
    // The whole text is selected, so an accepted Ctrl+X would empty the box. The text staying as
    // it was shows that the key was swallowed.
    QTest::keyClick(g->txtLineNr, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(g->txtLineNr->text(), QStringLiteral("12."));
}

void tst_Dialogs::goToBlockHistory()
{
    // The lines before "spawn_a" take 14, 3 and 3 characters with their CR LF, so that name starts
    // at 20 and is 7 long. The last block has a capital S for the case-sensitive search below.
    place(QStringLiteral("game_manager\r\n{\r\n}\r\nspawn_a\r\n{\r\n}\r\nspawn_b\r\n{\r\n}\r\nSpawn_c"), 0, 0);
    // The focus event comes first, because it switches OK from lines to names and also writes the
    // remembered name into the box. A name set before it would be overwritten. A dialog left open
    // by a failed search is used again.
    auto goName = [&](const QString &name) {
        frmGoTo *g = w().GoToDialog();
        if (!g)
            g = openGoTo();
        focusIn(g->cmbName, Qt::TabFocusReason);
        g->cmbName->setEditText(name);
        QTest::mouseClick(g->btnOK, Qt::LeftButton);
    };
    // Asks for the dialog anew at each call, since every successful jump closes the one before. It
    // must be called only while a dialog is open.
    auto listed = [&]() {
        QStringList items;
        for (int i = 0; i < w().GoToDialog()->cmbName->count(); ++i)
            items << w().GoToDialog()->cmbName->itemText(i);
        return items;
    };

    frmGoTo *g = openGoTo();
    QCOMPARE(listed(), QStringList{"game_manager"});
    QCOMPARE(g->cmbName->currentText(), QString());
    g->close();

    goName(QStringLiteral("spawn_a"));
    QVERIFY(!w().GoToDialog());
    QCOMPARE(selection(), QStringLiteral("20:7"));
    QCOMPARE(editor()->HideSelection(), false);
    // The same name twice in a row is stored once. Only the latest entry counts for this: after
    // "spawn_b" the name "spawn_a" is added a second time.
    goName(QStringLiteral("spawn_a"));
    QCOMPARE(M().BlockHistory, (QStringList{"game_manager", "spawn_a"}));
    goName(QStringLiteral("spawn_b"));
    goName(QStringLiteral("spawn_a"));
    QCOMPARE(M().BlockHistory, (QStringList{"game_manager", "spawn_a", "spawn_b", "spawn_a"}));

    // Case-sensitive: not found, and kept in the history.
    m_dialogs->answer(mb::OK);
    goName(QStringLiteral("spawn_c"));
    QCOMPARE(lastPrompt(), QStringLiteral("Scriptblock 'spawn_c' not found."));
    QCOMPARE(m_dialogs->messages.last().title, QStringLiteral("Not found!"));
    QVERIFY(w().GoToDialog());
    // The list shows the history with the newest entry on top, so it is the reverse of
    // BlockHistory. The name that was not found is in it too.
    QCOMPARE(listed(), (QStringList{"spawn_c", "spawn_a", "spawn_b", "spawn_a", "game_manager"}));
    QCOMPARE(w().GoToDialog()->cmbName->currentText(), QStringLiteral("spawn_c"));

    // An empty name only beeps.
    const qsizetype shown = m_dialogs->messages.size();
    goName(QString());
    QCOMPARE(m_dialogs->messages.size(), shown);
    QCOMPARE(M().BlockHistory.size(), 5);
}

void tst_Dialogs::goToFocusRules()
{
    frmGoTo *g = openGoTo();
    // The colour of a box shows whether it is the active one: the first colour for the box in use,
    // the second for the other. The label beside each box is enabled and disabled along with it.
    const QColor window = systemColor(5), face = systemColor(15);
    QCOMPARE(g->Mode(), qint16(0));
    QCOMPARE(g->txtLineNr->palette().color(QPalette::Base), window);
    QCOMPARE(g->cmbName->palette().color(QPalette::Base), face);
    QVERIFY(g->lblLine->isEnabled());
    QVERIFY(!g->lblName->isEnabled());

    g->txtLineNr->setText(QStringLiteral("12.7"));
    focusIn(g->cmbName, Qt::TabFocusReason);
    QCOMPARE(g->Mode(), qint16(1));
    // The remembered line is cut and not rounded: 12.7 gives 12. The OK button, in contrast,
    // rounds what it reads.
    QCOMPARE(g->RememberedLine(), qint16(12));
    QCOMPARE(g->txtLineNr->text(), QString());
    QCOMPARE(g->txtLineNr->palette().color(QPalette::Base), face);
    QCOMPARE(g->cmbName->palette().color(QPalette::Base), window);
    QVERIFY(!g->lblLine->isEnabled());
    QVERIFY(g->lblName->isEnabled());

    // The focus that comes back with the window's activation or a closed popup enters nothing:
    // the typed name stays.
    g->cmbName->setEditText(QStringLiteral("spawn"));
    focusIn(g->cmbName, Qt::ActiveWindowFocusReason);
    focusIn(g->cmbName, Qt::PopupFocusReason);
    focusIn(g->txtLineNr, Qt::ActiveWindowFocusReason);
    focusIn(g->txtLineNr, Qt::PopupFocusReason);
    QCOMPARE(g->Mode(), qint16(1));
    QCOMPARE(g->cmbName->currentText(), QStringLiteral("spawn"));

    // Entering the line box shows the remembered line and empties the name box.
    focusIn(g->txtLineNr, Qt::MouseFocusReason);
    QCOMPARE(g->Mode(), qint16(0));
    QCOMPARE(g->txtLineNr->text(), QStringLiteral("12"));
    QCOMPARE(g->cmbName->currentText(), QString());
    QCOMPARE(g->RememberedName(), QStringLiteral("spawn"));
    // The box now says 3 while the remembered line is still 12. If the return of the window's
    // activation counted as entering, it would write 12 over what was typed.
    g->txtLineNr->setText(QStringLiteral("3"));
    focusIn(g->txtLineNr, Qt::ActiveWindowFocusReason);
    QCOMPARE(g->txtLineNr->text(), QStringLiteral("3"));
    // Leaving for the name box stores the 3 as the remembered line and brings the remembered name
    // back.
    focusIn(g->cmbName, Qt::BacktabFocusReason);
    QCOMPARE(g->cmbName->currentText(), QStringLiteral("spawn"));

    // No number, or one beyond the remembered line's range, keeps the line remembered before.
    for (const QString &t : {QString(), QStringLiteral("."), QStringLiteral("70000")}) {
        // Every round enters the line box, replaces its text with an unusable one and leaves
        // again. The remembered line has 16 bits and ends at 32767, so 70000 does not fit and the
        // 3 must survive all three rounds.
        focusIn(g->txtLineNr, Qt::TabFocusReason);
        g->txtLineNr->setText(t);
        focusIn(g->cmbName, Qt::TabFocusReason);
        QCOMPARE(g->RememberedLine(), qint16(3));
    }
    // Enter in the name box runs nothing.
    g->cmbName->setEditText(QStringLiteral("game_manager"));
    enterIn(g->cmbName);
    QCOMPARE(w().GoToDialog(), g);

    // A new opening starts again in line mode with "1".
    g->close();
    g = openGoTo();
    QCOMPARE(g->txtLineNr->text(), QStringLiteral("1"));
    QCOMPARE(g->Mode(), qint16(0));
}

// ---------------------------------------------------------------------------------------------
// Accum count

void tst_Dialogs::accumReport()
{
    place(QStringLiteral("trigger abc\r\n{\r\n\tglobalaccum 3 inc 1\r\n\tglobalaccum 1 set 0\r\n\tglobalaccum 3 abort_if_equal 2\r\n}"),
          8, 3);
    w().funAccum_Click();
    frmAccum *a = w().AccumDialog();
    QVERIFY(a);
    QCOMPARE(a->windowTitle(), QStringLiteral("Accum Count"));
    QCOMPARE(a->parentWidget(), nullptr);
    // The text names accum 3 twice and before accum 1. The report lists each number once and in
    // rising order.
    QCOMPARE(a->lblGlobalAccumCount->text(),
             QStringLiteral("Globalaccums in use:\n\n\tglobalaccum 1\n\tglobalaccum 3\n\t"));
    // The caret is back at the start of the former selection, nothing selected.
    QCOMPARE(selection(), QStringLiteral("8:0"));
    // The selected word, at 8 with length 3, is taken as the name and shown selected in the box.
    QCOMPARE(M().AccumName, QStringLiteral("abc"));
    QCOMPARE(a->txtName->text(), QStringLiteral("abc"));
    QCOMPARE(a->txtName->selectedText(), QStringLiteral("abc"));
    for (QWidget *c : std::initializer_list<QWidget *>{a->Label3, a->Label4, a->txtName, a->btnCount})
        QVERIFY(!c->isEnabled());
    QCOMPARE(a->lblAccumCount->text(), QStringLiteral("Sorry. Local accum count does not function yet."));

    // While it is open a second command only activates it: the report is that of its loading.
    editor()->setText(QStringLiteral("nothing"));
    w().funAccum_Click();
    QCOMPARE(w().AccumDialog(), a);
    QCOMPARE(w().FormCount(QStringLiteral("frmAccum")), 1);
    QVERIFY(a->lblGlobalAccumCount->text().startsWith(QStringLiteral("Globalaccums in use:")));

    QTest::mouseClick(a->btnClose, Qt::LeftButton);
    QVERIFY(!w().AccumDialog());
    // Closing and opening again does count anew, and the replaced text now gives the report for
    // none.
    w().funAccum_Click();
    QCOMPARE(w().AccumDialog()->lblGlobalAccumCount->text(), QStringLiteral("No globalaccums in use."));
}

void tst_Dialogs::accumNameKeptAcrossOpenings()
{
    place(QStringLiteral("bridge x"), 0, 0);
    w().funAccum_Click();
    QCOMPARE(w().AccumDialog()->txtName->text(), QString());
    w().AccumDialog()->close();
    // Six characters from 0 are exactly "bridge". The name must outlive the dialog, because the
    // third opening relies on it.
    place(QStringLiteral("bridge x"), 0, 6);
    w().funAccum_Click();
    w().AccumDialog()->close();
    // A selection with a blank is not taken; the name of the earlier opening stays.
    place(QStringLiteral("bridge x"), 0, 8);
    w().funAccum_Click();
    QCOMPARE(M().AccumName, QStringLiteral("bridge"));
    QCOMPARE(w().AccumDialog()->txtName->text(), QStringLiteral("bridge"));
}

// ---------------------------------------------------------------------------------------------
// About

void tst_Dialogs::aboutKeysAndLinks()
{
    // The two link targets must really exist in the program folder; the clicks below only show
    // which paths are asked for.
    QVERIFY(QFile::exists(QStringLiteral(TORVALE_PROGRAM_DIR "/EditScriptRef_Readme.txt")));
    QVERIFY(QFile::exists(QStringLiteral(TORVALE_PROGRAM_DIR "/readme.txt")));

    bool ran = false;
    // The hook stands in for the modal loop, which would otherwise hold the test until someone
    // closed the window. A failed check inside leaves only the lambda, and the flag shows that the
    // hook was called at all.
    w().RunModal = [&](QWidget *window) {
        ran = true;
        auto *about = qobject_cast<frmAbout *>(window);
        QVERIFY(about);
        QCOMPARE(about->windowTitle(), QStringLiteral("About"));
        QCOMPARE(about->windowModality(), Qt::ApplicationModal);
        QCOMPARE(about->Label1->text(), QStringLiteral("Torvale"));
        QCOMPARE(about->Label5->text(), QStringLiteral("Version: 0.6   (beta)"));
        QCOMPARE(about->Label4->text(), QStringLiteral("Source"));
        for (QLabel *link : {about->Label4, about->Label7}) {
            QVERIFY(link->font().underline());
            QCOMPARE(link->palette().color(QPalette::WindowText), systemColor(13));
        }
        // Neither key may close the window. Return, at the end of the hook, is the one that does.
        QTest::keyClick(about, Qt::Key_Escape);
        QTest::keyClick(about, Qt::Key_A);
        QVERIFY(about->IsLoaded());
        QTest::mouseClick(about->Label4, Qt::LeftButton);
        QTest::mouseClick(about->Label7, Qt::LeftButton);
        // The opener records the addresses instead of starting a viewer. Their order follows the
        // clicks, and neither click closes the window.
        QCOMPARE(m_opener->opened, (QList<QUrl>{QUrl::fromLocalFile(apppath::file(QStringLiteral("readme.txt"))),
                                                QUrl::fromLocalFile(apppath::file(QStringLiteral("EditScriptRef_Readme.txt")))}));
        QVERIFY(about->IsLoaded());
        QTest::keyClick(about, Qt::Key_Return);
        QVERIFY(!about->IsLoaded());
    };
    w().funAbout_Click();
    QVERIFY(ran);
}

// ---------------------------------------------------------------------------------------------
// Frames

void tst_Dialogs::escapeClosesNoDialog()
{
    place(QStringLiteral("abc\r\ndef"), 0, 0);
    w().funSearch_Click();
    w().funReplace_Click();
    w().funGoTo_Click();
    w().funAccum_Click();
    // The expected place is compared only if its x is not negative, so a dialog placed by the
    // system is checked for its size alone.
    struct Expect {
        DialogWindow *d;
        QSize client;     // pixels at 15 twips a pixel
        QPoint at;        // outer top-left, or (-1, -1): placed by the system
    };
    const QList<Expect> dialogs{
        {w().FindDialog(), QSize(355, 113), QPoint(476, 403)},
        {w().ReplaceDialog(), QSize(346, 152), QPoint(495, 383)},
        {w().GoToDialog(), QSize(261, 114), QPoint(476, 383)},
        {w().AccumDialog(), QSize(302, 364), QPoint(-1, -1)},
    };
    for (const Expect &e : dialogs) {
        QVERIFY(e.d);
        QCOMPARE(e.d->size(), e.client);
        if (e.at.x() >= 0)
            QCOMPARE(e.d->pos(), e.at);
        // Escape is sent to the focused control and then to the dialog itself, since either could
        // act on it. A dialog without a focused control gets both keys directly.
        QWidget *target = e.d->focusWidget() ? e.d->focusWidget() : e.d;
        QTest::keyClick(target, Qt::Key_Escape);
        QTest::keyClick(e.d, Qt::Key_Escape);
        QVERIFY2(e.d->IsLoaded() && e.d->isVisible(), qPrintable(e.d->objectName()));
    }
    QCOMPARE(w().FindDialog()->parentWidget(), &w());
    QCOMPARE(w().ReplaceDialog()->parentWidget(), &w());
}

void tst_Dialogs::mainWindowClosesWithDialogsOpen()
{
    // The program's own ending: every window hidden, the program left.
    bool ended = false;
    // Replaces the real ending, which would leave the test process. Hiding the windows imitates
    // what the rest of the run then meets: it has to finish with nothing visible.
    w().EndProgram = [&]() {
        for (QWidget *x : QApplication::topLevelWidgets())
            x->hide();
        ended = true;
    };
    place(QStringLiteral("a a a"), 0, 0);
    w().funSearch_Click();
    w().funGoTo_Click();
    w().funAccum_Click();
    // The text has no brackets, so the numbers match, one box appears and the count does not open
    // a find dialog of its own.
    m_dialogs->answer(mb::OK); // the count
    w().funCount_Click();
    w().funReplace_Click();
    // Weak pointers, read only after the main window is gone, to tell which dialogs were destroyed
    // with it.
    const QList<QPointer<QWidget>> dialogs{w().FindDialog(), w().ReplaceDialog(), w().GoToDialog(), w().AccumDialog()};
    frmReplace *r = w().ReplaceDialog();
    r->txtFind->setText(QStringLiteral("a"));
    r->txtReplace->setText(QStringLiteral("bb"));
    // The main window is closed in the middle of Replace All (the save question answered No).
    m_dialogs->answer(mb::No);
    // The close request is handled while Replace All processes pending events, so the window is
    // asked to end with the run still under way.
    QTimer::singleShot(0, &w(), [&]() { w().close(); });
    QTest::mouseClick(r->btnReplaceAll, Qt::LeftButton);
    QVERIFY(ended);
    QCOMPARE(m_dialogs->messages.last().prompt, QStringLiteral("Do you want to save changes to Untitled?"));
    // The run is completed even though the program was ended in its middle, and the wait cursor is
    // taken back.
    QCOMPARE(editor()->Text(), QStringLiteral("bb bb bb"));
    QVERIFY(!QApplication::overrideCursor());
    // The dialogs go with the main window.
    m_frm.reset();
    // Deletions that were only scheduled are carried out now. Without this, a dialog waiting for
    // its deletion would still be seen as alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<QWidget> &d : dialogs)
        QVERIFY(!d);
}

void tst_Dialogs::captionsFitTheirPlaces()
{
    // Whatever font stands in for Tahoma: each one-line caption shows whole, within what holds it.
    auto check = [](QWidget *dialog) {
        for (QWidget *c : dialog->findChildren<QWidget *>()) {
            auto *l = qobject_cast<QLabel *>(c);
            // Labels that wrap are left out, because the width they ask for says nothing about a
            // single line.
            const bool caption = (l && !l->wordWrap()) || qobject_cast<QCheckBox *>(c) || qobject_cast<QRadioButton *>(c);
            // Widgets without an object name are skipped; the name is also what a failure message
            // needs to point at the control.
            if (!caption || c->objectName().isEmpty())
                continue;
            const QString where = dialog->objectName() + QLatin1Char('.') + c->objectName();
            QVERIFY2(c->width() >= c->sizeHint().width(), qPrintable(where));
            // Climbs from the caption to the dialog, so a caption cut off by a frame around it is
            // caught as well. right() is the last pixel inside: at x 10 with width 20 it is 29,
            // which still fits a parent 30 wide.
            for (QWidget *in = c; in != dialog; in = in->parentWidget())
                QVERIFY2(in->geometry().right() < in->parentWidget()->width(), qPrintable(where));
        }
    };
    place(QStringLiteral("abc"), 0, 0);
    w().funSearch_Click();
    w().funReplace_Click();
    w().funGoTo_Click();
    w().funAccum_Click();
    for (QWidget *d : std::initializer_list<QWidget *>{w().FindDialog(), w().ReplaceDialog(), w().GoToDialog(), w().AccumDialog()}) {
        check(d);
        // A failed check returns from the lambda only, so the loop has to ask for the failure and
        // stop by itself.
        if (QTest::currentTestFailed())
            return;
    }
    // The about window is modal, so its captions are checked from inside the hook, which then
    // closes it.
    w().RunModal = [&](QWidget *about) {
        check(about);
        about->close();
    };
    w().funAbout_Click();
}

void tst_Dialogs::tabOrder_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("order"); // the controls that Tab visits, from the first

    QTest::newRow("Find") << "frmFind"
                          << QStringList{"txtFind", "btnFind", "btnCancel", "MatchCase", "WholeWord", "optDown", "optUp"};
    // The order starts at the whole-word box and not at the find box, so that box also gets the
    // focus when the dialog opens.
    QTest::newRow("Replace") << "frmReplace"
                             << QStringList{"WholeWord", "txtFind", "txtReplace", "btnFind", "btnReplace",
                                            "btnReplaceAll", "btnCancel", "MatchCase"};
    QTest::newRow("Go To") << "frmGoTo" << QStringList{"txtLineNr", "btnOK", "btnCancel", "cmbName"};
    // The first two controls are disabled at the opening. They still belong to the chain, but the
    // first focus goes to the close button.
    QTest::newRow("Accum") << "frmAccum" << QStringList{"txtName", "btnCount", "btnClose"};
}

void tst_Dialogs::tabOrder()
{
    QFETCH(QString, dialog);
    QFETCH(QStringList, order);

    place(QStringLiteral("abc"), 0, 0);
    w().funSearch_Click();
    w().funReplace_Click();
    w().funGoTo_Click();
    w().funAccum_Click();
    QWidget *d = w().LoadedForm(dialog);
    QVERIFY(d);
    QStringList chain;
    // The focus chain is a ring that comes back to the dialog. Only named controls that accept Tab
    // and belong to this very window are kept, disabled ones included. The limit of 40 names ends
    // the walk if repeated names keep piling up without the dialog being reached again.
    for (QWidget *x = d->nextInFocusChain(); x != d && chain.size() < 40; x = x->nextInFocusChain())
        if ((x->focusPolicy() & Qt::TabFocus) && !x->objectName().isEmpty() && x->window() == d)
            chain << x->objectName();
    QCOMPARE(chain, order);
    // At the opening the focus goes to the first of them that is enabled.
    QString first;
    for (const QString &name : order)
        if (d->findChild<QWidget *>(name)->isEnabled()) {
            first = name;
            break;
        }
    // Four dialogs were opened one after another, so the one under test need not be the active
    // window. It is brought forward before its focus is read.
    DialogWindow::Activate(d);
    QVERIFY(QTest::qWaitForWindowActive(d));
    // The focus may arrive only after further events, so this waits for it instead of checking
    // once.
    QTRY_VERIFY(d->focusWidget());
    QCOMPARE(d->focusWidget()->objectName(), first);
}

void tst_Dialogs::countOpensFindWithoutOwner_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("box");

    QTest::newRow("balanced") << "{ { } }" << "The number of opening and closing brackets match!" << int(mb::Information)
                              << QString();
    QTest::newRow("empty") << "" << "The number of opening and closing brackets match!" << int(mb::Information) << QString();
    // Two opening brackets against none gives the difference 2, and the bracket that is in excess
    // goes into the find box.
    QTest::newRow("two more {") << "{\r\n{"
                                << "There are 2 too many opening brackets ( '{' ) ,\r\nOr there are 2 closing brackets ( '}' ) missing!"
                                << int(mb::Exclamation) << "{";
    // One opening bracket against two closing ones leaves one too many. Only the difference is
    // reported, not the two counts.
    QTest::newRow("one more }") << "{ } }"
                                << "There are 1 too many closing brackets ( '}' ) !\r\nOr there are 1 opening brackets ( '{' ) missing!"
                                << int(mb::Exclamation) << "}";
}

void tst_Dialogs::countOpensFindWithoutOwner()
{
    QFETCH(QString, text);
    QFETCH(QString, prompt);
    QFETCH(int, icon);
    QFETCH(QString, box);

    place(text, 0, 0);
    m_dialogs->answer(mb::OK);
    w().funCount_Click();
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(lastPrompt(), prompt);
    QCOMPARE(m_dialogs->messages.last().title, QStringLiteral("Count"));
    QCOMPARE(m_dialogs->messages.last().buttons, icon);
    frmFind *f = w().FindDialog();
    // Matching brackets end with the message alone: there is nothing to look for, so no find
    // dialog may open.
    if (box.isEmpty()) {
        QVERIFY(!f);
        return;
    }
    QVERIFY(f);
    // The find command gives its dialog the main window as parent; opened by the count it has
    // none. The box still holds the bracket, fully selected.
    QCOMPARE(f->parentWidget(), nullptr);
    QCOMPARE(f->txtFind->text(), box);
    QCOMPARE(f->txtFind->selectedText(), box);
}

// Supplies main() with the application object that widgets need. The generated meta-object code is
// included below it because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(tst_Dialogs)
#include "tst_dialogs.moc"
