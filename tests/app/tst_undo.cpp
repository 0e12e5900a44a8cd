// The application's undo history, driven through a real editor control: a small host records a
// step at every change report (as the main window's Change handler does) and routes the
// control's own undo key to the undo procedure.

#include "app/Module1.h"
#include "controls/syntax_editor/EditorBox.h"
#include "app/Undo.h"
#include "app/frmMain.h"
#include "controls/syntax_editor/EditorHost.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"
#include "platform/AppPath.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// Plays both partners of the editor: as EditorHost it receives the editor's commands, as
// EditorEvents its change reports. The editor gets a plain pointer to this object, so it has to
// live longer than the editor.
class TestHost : public EditorHost, public EditorEvents
{
public:
    VEXA_RTBSyntax *editor = nullptr;
    int undoCalls = 0;
    SimpleSortedList list;

    // EditorHost
    void Undo() override
    {
        // Counted before the work, so a call with nothing to undo counts too. The leading :: is
        // needed, since the member of the same name hides the global procedure.
        ++undoCalls;
        ::Undo(editor);
    }
    void funCut_Click() override {}
    void funCopy_Click() override {}
    void funPaste_Click() override {}
    SortedTextList &List3() override { return list; }

    // EditorEvents
    void Change() override
    {
        // Edits made while the flag is off leave no record. load() relies on this to put in a text
        // without a step.
        if (M().UndoRecording)
            RecordUndoStep(editor);
    }
};

UndoHistory &history()
{
    return M().History;
}

// The history's size counted afresh from its records.
qint64 countedBytes()
{
    // Serves as a check on the running total in bytes(). Both lists go in, because undo and redo
    // records share one limit.
    qint64 n = 0;
    for (const UndoElement &e : history().UndoList())
        n += UndoHistory::bytesOf(e);
    for (const UndoElement &e : history().RedoList())
        n += UndoHistory::bytesOf(e);
    return n;
}

// Whether the newest record describes the change that gave the editor's text.
bool newestMatches(VEXA_RTBSyntax *editor)
{
    // The undo list must not be empty here, as last() needs an element.
    const UndoElement &e = history().UndoList().last();
    const QString text = editor->Text();
    // TextLen and SelStart hold the state after the change, and Inserted must stand at Start. For
    // "words" with the caret at 5, a record with TextLen 5, SelStart 5, Start 4 and Inserted "s"
    // matches. For a pure deletion Inserted is empty, so length and caret carry the check.
    return e.TextLen == text.size() && e.SelStart == editor->SelStart()
        && QStringView(text).mid(e.Start, e.Inserted.size()) == e.Inserted;
}

} // namespace

// Qt Test runs init() and cleanup() around each test function, and around each data row, so every
// case gets its own window and editor. The history lives in the state behind M(), which is why
// init() resets that as well.
class TestUndo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void getChangedText_data();
    void getChangedText();

    void undoRedoOneChange_data();
    void undoRedoOneChange();
    void twoRecordsWithoutLoad();
    void newChangeEmptiesRedo();
    void withoutRecordingNothingHappens();
    void focusGoesToEditor();
    void loadResetsHistory();
    void unrecordedChangeStartsAgain_data();
    void unrecordedChangeStartsAgain();
    void tenThousandEditsOnOneMegabyte();
    void randomWalk();
    void historyBound();
    void boundKeepsNewestRecord();
    void ctrlZReachesUndoOnce();
    void mainWindowMenuCommands();

private:
    // A whole text put into the editor, as the documents do it.
    void load(const QString &text)
    {
        // With recording off, the change report from setText adds no step. The reset comes after
        // the text is in, because it makes one starting record from the editor's current text.
        // After load() the undo list therefore has size 1, and n recorded edits bring it to n + 1.
        M().UndoRecording = false;
        editor->setText(text);
        M().UndoRecording = true;
        ResetUndoHistory(editor);
    }
    void select(int start, int length)
    {
        // Positions count a line break as two characters: in "ab\r\ncd" the "c" is at 4.
        editor->setSelStart(start);
        editor->setSelLength(length);
    }
    void perform(const QString &action)
    {
        // Key events go to the inner text box, which is also the widget that takes the focus. The
        // "paste:" action replaces the selection through setSelText and leaves the clipboard
        // alone.
        RichTextBox *box = boxOf(editor);
        // The offsets below are the prefix lengths: "type:" has 5 characters, "paste:" has 6.
        // Typing n characters sends n separate keys and so gives n records.
        if (action.startsWith(QLatin1String("type:")))
            QTest::keyClicks(box, action.mid(5));
        else if (action.startsWith(QLatin1String("paste:")))
            editor->setSelText(action.mid(6));
        else if (action == QLatin1String("delete"))
            QTest::keyClick(box, Qt::Key_Delete);
        else if (action == QLatin1String("backspace"))
            QTest::keyClick(box, Qt::Key_Backspace);
        else if (action == QLatin1String("return"))
            QTest::keyClick(box, Qt::Key_Return);
        else
            QFAIL(qPrintable(QStringLiteral("unknown action ") + action));
    }

    // Owns the two widgets below through Qt parenthood. The raw pointers are valid from init()
    // until the window is reset.
    std::unique_ptr<QWidget> window;
    VEXA_RTBSyntax *editor = nullptr;
    QLineEdit *other = nullptr;
    TestHost host;
};

void TestUndo::init()
{
    // The shared state outlives a single test, so it is rebuilt before the widgets exist. The
    // limit is set again because some tests lower it.
    resetModule1();
    InitProgramState();
    history().setLimit(UndoHistory::DefaultLimit);
    window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    other = new QLineEdit(window.get());
    editor = new VEXA_RTBSyntax(window.get());
    editor->setMinimumSize(300, 200);
    layout->addWidget(other);
    layout->addWidget(editor);
    // Assigning a fresh object clears the counter and the list, while the address handed to the
    // editor below stays that of the member.
    host = TestHost();
    host.editor = editor;
    editor->setHost(&host);
    editor->setEvents(&host);
    M().UndoRecording = true;
    window->show();
    QApplication::setActiveWindow(window.get());
    // A widget reports focus only in an active window, so the focus and key tests need this wait.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    editor->setFocus();
}

void TestUndo::cleanup()
{
    // Deletes the editor while the host it points to still exists. The pointers are cleared next,
    // since their widgets went with the window.
    window.reset();
    editor = nullptr;
    other = nullptr;
    history().setLimit(UndoHistory::DefaultLimit);
}

// The rows fit this reading: the result comes from the longer text, is as long as the difference
// in lengths, and ends just before pos, counted from 1.
void TestUndo::getChangedText_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QString>("result");

    // The lengths differ by 2 and pos is 6, so the span is characters 4 and 5: "XY".
    QTest::newRow("b longer, span before pos") << "abc" << "abcXY" << 6 << "XY";
    QTest::newRow("a longer") << "abcXY" << "abc" << 6 << "XY";
    QTest::newRow("inner span") << "ac" << "aXYc" << 4 << "XY";
    // With no difference in length the span is empty, even though each character differs.
    QTest::newRow("equal lengths") << "abc" << "xyz" << 3 << "";
    // The span would cover characters 0 and 1. Character 0 does not exist, so one character is
    // left, not two.
    QTest::newRow("span clamped at start") << "ab" << "abcd" << 2 << "a";
    // A position far behind the text is pulled back to its end, so the last two characters come
    // out in full.
    QTest::newRow("span clamped at end") << "a" << "abc" << 100 << "bc";
    QTest::newRow("position before the text") << "a" << "abc" << -5 << "";
}

void TestUndo::getChangedText()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, pos);
    QFETCH(QString, result);
    QCOMPARE(GetChangedText(a, b, pos), result);
}

// Each row gives the text and selection before the action, the text after it, and then the
// selection expected after Undo and after Redo.
void TestUndo::undoRedoOneChange_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<int>("undoStart");
    QTest::addColumn<int>("undoLength");
    QTest::addColumn<int>("redoStart");
    QTest::addColumn<int>("redoLength");

    // Caret after a restored single character or line break; a longer restored text selected.
    QTest::newRow("type one at end") << "word" << 4 << 0 << "type:s" << "words" << 4 << 0 << 5 << 0;
    // Undo puts no text back, so it leaves a caret at 4. Redo puts back three characters and
    // selects them: start 4, length 3.
    QTest::newRow("paste three at end") << "word" << 4 << 0 << "paste:abc" << "wordabc" << 4 << 0 << 4 << 3;
    QTest::newRow("delete three selected") << "abcdef" << 1 << 3 << "delete" << "aef" << 1 << 3 << 1 << 0;
    // Delete at 2 removes both characters of the break. Undo restores two characters, yet sets a
    // caret behind them at 4, because a line break is treated like a single character.
    QTest::newRow("delete a line break") << "ab\r\ncd" << 2 << 0 << "delete" << "abcd" << 4 << 0 << 2 << 0;
    QTest::newRow("backspace one") << "abc" << 2 << 0 << "backspace" << "ac" << 2 << 0 << 1 << 0;
    QTest::newRow("enter") << "abcd" << 2 << 0 << "return" << "ab\r\ncd" << 2 << 0 << 4 << 0;
    // Replacements: the former text comes back exactly.
    QTest::newRow("type over one (same length)") << "abc" << 1 << 1 << "type:x" << "axc" << 2 << 0 << 2 << 0;
    // Undo brings back "bcd" and selects it (1, 3). Redo brings back only "x", so the caret goes
    // behind it, to 2.
    QTest::newRow("type over three") << "abcdef" << 1 << 3 << "type:x" << "axef" << 1 << 3 << 2 << 0;
    QTest::newRow("paste longer over two") << "abcd" << 1 << 2 << "paste:WXYZ" << "aWXYZd" << 1 << 2 << 1 << 4;
    QTest::newRow("paste shorter over three") << "abcdef" << 1 << 3 << "paste:XY" << "aXYef" << 1 << 3 << 1 << 2;
    QTest::newRow("paste same length over two") << "abcd" << 1 << 2 << "paste:XY" << "aXYd" << 1 << 2 << 1 << 2;
    // The text does not change, but a record is still made. With nothing to remove or restore,
    // both directions leave the caret at 3, the end of the pasted range.
    QTest::newRow("paste same text over itself") << "abcd" << 1 << 2 << "paste:bc" << "abcd" << 3 << 0 << 3 << 0;
    QTest::newRow("line break over two") << "abcd" << 1 << 2 << "paste:\r\n" << "a\r\nd" << 1 << 2 << 3 << 0;
    // "b\r\ncd" counts 5 characters and "X\r\nY\r\nZ" counts 7, which gives the two selection
    // lengths.
    QTest::newRow("lines over lines") << "ab\r\ncd\r\nef" << 1 << 5 << "paste:X\r\nY\r\nZ"
                                      << "aX\r\nY\r\nZ\r\nef" << 1 << 5 << 1 << 7;
    QTest::newRow("same text in one line break over another")
        << "a\r\nb" << 1 << 2 << "paste:\r\n" << "a\r\nb" << 3 << 0 << 3 << 0;
    // Where the lengths alone explain the change, the recorded caret decides where.
    QTest::newRow("type a repeated character in front") << "ab" << 0 << 0 << "type:a" << "aab" << 0 << 0 << 1 << 0;
    // Any of the three letters could be the missing one. The caret recorded at 1 settles it: Undo
    // inserts there and the caret ends at 2.
    QTest::newRow("delete in a run") << "aaa" << 1 << 0 << "delete" << "aa" << 2 << 0 << 1 << 0;
}

void TestUndo::undoRedoOneChange()
{
    QFETCH(QString, initial);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, action);
    QFETCH(QString, edited);
    QFETCH(int, undoStart);
    QFETCH(int, undoLength);
    QFETCH(int, redoStart);
    QFETCH(int, redoLength);

    load(initial);
    select(selStart, selLength);
    perform(action);
    QCOMPARE(editor->Text(), edited);
    // The starting record from load() plus one step. An action that made two reports would show up
    // here.
    QCOMPARE(history().UndoList().size(), 2);

    Undo(editor);
    QCOMPARE(editor->Text(), initial);
    QCOMPARE(editor->SelStart(), undoStart);
    QCOMPARE(editor->SelLength(), undoLength);
    QCOMPARE(history().UndoList().size(), 1);
    QCOMPARE(history().RedoList().size(), 1);
    // Undo must leave recording on, or the user's next edit would go unrecorded.
    QVERIFY(M().UndoRecording);

    Redo(editor);
    QCOMPARE(editor->Text(), edited);
    QCOMPARE(editor->SelStart(), redoStart);
    QCOMPARE(editor->SelLength(), redoLength);
    QCOMPARE(history().UndoList().size(), 2);
    QCOMPARE(history().RedoList().size(), 0);
    QVERIFY(M().UndoRecording);

    // And back once more: the same record gives the same text again.
    Undo(editor);
    QCOMPARE(editor->Text(), initial);
}

void TestUndo::twoRecordsWithoutLoad()
{
    // No load: the first recorded change is the oldest record and cannot be undone.
    QVERIFY(history().UndoList().isEmpty());
    // One record per key: the first holds "a", the second "ab". The first then plays the part that
    // the starting record has after load().
    QTest::keyClicks(boxOf(editor), QStringLiteral("ab"));
    QCOMPARE(history().UndoList().size(), 2);

    Undo(editor);
    QCOMPARE(editor->Text(), QStringLiteral("a"));
    QCOMPARE(editor->SelStart(), 1);
    QCOMPARE(editor->SelLength(), 0);

    // With one record left this call does nothing, and it must not add to or drop from the redo
    // list either.
    Undo(editor);
    QCOMPARE(editor->Text(), QStringLiteral("a"));
    QCOMPARE(history().UndoList().size(), 1);
    QCOMPARE(history().RedoList().size(), 1);

    Redo(editor);
    QCOMPARE(editor->Text(), QStringLiteral("ab"));
    QCOMPARE(editor->SelStart(), 2);
    QCOMPARE(editor->SelLength(), 0);
    QVERIFY(history().RedoList().isEmpty());

    Redo(editor);
    QCOMPARE(editor->Text(), QStringLiteral("ab"));
    QCOMPARE(history().UndoList().size(), 2);
}

void TestUndo::newChangeEmptiesRedo()
{
    load(QStringLiteral("x"));
    select(1, 0);
    QTest::keyClicks(boxOf(editor), QStringLiteral("ab"));
    Undo(editor);
    Undo(editor);
    QCOMPARE(history().RedoList().size(), 2);
    QCOMPARE(editor->Text(), QStringLiteral("x"));

    // Typing after an undo starts a new branch. The redo records for "a" and "b" describe a text
    // that can no longer be reached, so they go, and their bytes must leave the total too.
    QTest::keyClicks(boxOf(editor), QStringLiteral("c"));
    QVERIFY(history().RedoList().isEmpty());
    QCOMPARE(history().bytes(), countedBytes());
    Redo(editor);
    QCOMPARE(editor->Text(), QStringLiteral("xc"));
    Undo(editor);
    QCOMPARE(editor->Text(), QStringLiteral("x"));
}

void TestUndo::withoutRecordingNothingHappens()
{
    load(QStringLiteral("x"));
    select(1, 0);
    QTest::keyClicks(boxOf(editor), QStringLiteral("ab"));
    // A call made while recording is off changes neither text nor lists, but it switches recording
    // on again. The same call therefore works the second time, and Redo follows the same rule
    // below.
    M().UndoRecording = false;
    Undo(editor);
    QCOMPARE(editor->Text(), QStringLiteral("xab"));
    QCOMPARE(history().UndoList().size(), 3);
    QVERIFY(M().UndoRecording);

    Undo(editor);
    QCOMPARE(editor->Text(), QStringLiteral("xa"));
    M().UndoRecording = false;
    Redo(editor);
    QCOMPARE(editor->Text(), QStringLiteral("xa"));
    QCOMPARE(history().RedoList().size(), 1);
    QVERIFY(M().UndoRecording);

    // The procedures' own edits are not recorded.
    Redo(editor);
    QCOMPARE(editor->Text(), QStringLiteral("xab"));
    // Still the starting record, "a" and "b". Had Redo's own edit been recorded as a new change,
    // the count would be higher.
    QCOMPARE(history().UndoList().size(), 3);
    QVERIFY(history().RedoList().isEmpty());
}

void TestUndo::focusGoesToEditor()
{
    load(QStringLiteral("x"));
    select(1, 0);
    QTest::keyClicks(boxOf(editor), QStringLiteral("a"));

    other->setFocus();
    // The focus change may need the event loop, so these checks retry instead of looking once.
    QTRY_VERIFY(other->hasFocus());
    Undo(editor);
    QTRY_VERIFY(boxOf(editor)->hasFocus());

    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    Undo(editor); // nothing left to undo: the focus still moves
    QTRY_VERIFY(boxOf(editor)->hasFocus());

    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    // The third case: even a call refused because recording is off moves the focus to the editor.
    M().UndoRecording = false;
    Redo(editor);
    QTRY_VERIFY(boxOf(editor)->hasFocus());
    QVERIFY(M().UndoRecording);
}

void TestUndo::loadResetsHistory()
{
    load(QStringLiteral("first document"));
    select(5, 0);
    QTest::keyClicks(boxOf(editor), QStringLiteral("XYZ"));
    // Leaves one redo record behind, so that the load has both lists to clear.
    Undo(editor);
    QCOMPARE(history().RedoList().size(), 1);

    const QString second = QStringLiteral("other\r\ntext");
    load(second);
    QCOMPARE(history().UndoList().size(), 1);
    QVERIFY(history().RedoList().isEmpty());
    // The starting record carries the length of the new text, which later lets a record be
    // compared with what the editor shows.
    QCOMPARE(history().UndoList().first().TextLen, second.size());
    QCOMPARE(history().bytes(), countedBytes());

    // Nothing of the first document is applied to this one.
    Undo(editor);
    Redo(editor);
    QCOMPARE(editor->Text(), second);

    // The first change after the load can be undone.
    select(0, 0);
    QTest::keyClicks(boxOf(editor), QStringLiteral("q"));
    QCOMPARE(editor->Text(), QStringLiteral("q") + second);
    Undo(editor);
    QCOMPARE(editor->Text(), second);
}

// A change that went unrecorded (made while recording was off, outside Undo and Redo): the
// history no longer describes the text, so Undo and Redo change nothing and it starts again.
void TestUndo::unrecordedChangeStartsAgain_data()
{
    QTest::addColumn<bool>("redo");
    QTest::newRow("undo") << false;
    QTest::newRow("redo") << true;
}

void TestUndo::unrecordedChangeStartsAgain()
{
    QFETCH(bool, redo);
    load(QStringLiteral("abc\r\ndef"));
    select(3, 0);
    QTest::keyClicks(boxOf(editor), QStringLiteral("xy"));
    if (redo)
        Undo(editor);
    // Recording is off only around this edit. Undo or Redo then runs with recording on, so it is
    // the mismatch with the text that stops it, not the flag.
    M().UndoRecording = false;
    select(0, 4);
    // In the undo case "abcxy\r\ndef" becomes "Qy\r\ndef", 7 characters where the newest record
    // says 10. In the redo case "abcx\r\ndef" becomes "Q\r\ndef", 6 instead of 9.
    editor->setSelText(QStringLiteral("Q"));
    M().UndoRecording = true;
    const QString shown = editor->Text();

    if (redo)
        Redo(editor);
    else
        Undo(editor);
    QCOMPARE(editor->Text(), shown);
    // The one record is a new starting point for the text as shown.
    QCOMPARE(history().UndoList().size(), 1);
    QVERIFY(history().RedoList().isEmpty());
    QCOMPARE(history().bytes(), countedBytes());
    // From here on the history works on the text as it stands.
    select(shown.size(), 0);
    QTest::keyClicks(boxOf(editor), QStringLiteral("z"));
    Undo(editor);
    QCOMPARE(editor->Text(), shown);
    Redo(editor);
    QCOMPARE(editor->Text(), shown + QStringLiteral("z"));
}

void TestUndo::randomWalk()
{
    // A fixed seed makes each run take the same steps, so a failure can be repeated.
    QRandomGenerator rng(20240611);
    const QStringList pieces = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("x"),
                                QStringLiteral(" "), QStringLiteral("{"), QStringLiteral("}"),
                                QStringLiteral("\t"), QStringLiteral("\r\n")};
    auto randomText = [&]() {
        QString t;
        const int n = 1 + int(rng.bounded(4));
        for (int i = 0; i < n; ++i)
            t += pieces.at(int(rng.bounded(pieces.size())));
        return t;
    };
    auto randomPos = [&](const QString &text) {
        // The upper bound is exclusive, so the + 1 lets the position fall behind the last
        // character.
        int p = int(rng.bounded(text.size() + 1));
        // A position between \r and \n would split a line break, so it moves in front of the pair:
        // in "a\r\nb", 2 becomes 1.
        if (p > 0 && text.at(p - 1) == QLatin1Char('\r'))
            --p;
        return p;
    };
    auto selectRandomRange = [&](const QString &text) {
        const int a = randomPos(text);
        const int b = randomPos(text);
        select(qMin(a, b), qAbs(a - b));
    };
    // After Undo or Redo there is either a caret or a selection of at least two characters that is
    // not just a line break, the same rule as in the table of single changes.
    auto checkSelection = [&]() {
        const int len = boxOf(editor)->textLength();
        QVERIFY(editor->SelStart() >= 0 && editor->SelStart() + editor->SelLength() <= len);
        if (editor->SelLength() > 0) {
            QVERIFY(editor->SelLength() > 1);
            QVERIFY(editor->SelText() != QStringLiteral("\r\n"));
        }
    };

    load(QStringLiteral("if {\r\n\tx\r\n}\r\n"));
    // texts runs parallel to the undo list: entry i is the whole text that record i led to, with
    // the loaded text at 0.
    QStringList texts = {editor->Text()};
    for (int step = 0; step < 400; ++step) {
        const QString before = editor->Text();
        const int records = int(history().UndoList().size());
        switch (rng.bounded(6)) {
        case 0: // insertion
            select(randomPos(before), 0);
            editor->setSelText(randomText());
            break;
        case 1: // deletion
            selectRandomRange(before);
            editor->setSelText(QString());
            break;
        case 2: // replacement
            selectRandomRange(before);
            editor->setSelText(randomText());
            break;
        case 3: // typing over whatever is selected
            selectRandomRange(before);
            QTest::keyClick(boxOf(editor), char("ab {"[rng.bounded(4)]));
            break;
        case 4: // a line break typed
            select(randomPos(before), 0);
            QTest::keyClick(boxOf(editor), Qt::Key_Return);
            break;
        default: // Backspace or Delete
            select(randomPos(before), 0);
            QTest::keyClick(boxOf(editor), rng.bounded(2) ? Qt::Key_Backspace : Qt::Key_Delete);
            break;
        }
        // Some steps do nothing, such as Backspace at the start of the text. Without a new record
        // the text must be unchanged; with one, there must be exactly one.
        if (history().UndoList().size() > records) {
            QCOMPARE(history().UndoList().size(), records + 1);
            QVERIFY(newestMatches(editor));
            texts.append(editor->Text());
        } else {
            QCOMPARE(editor->Text(), before);
        }
    }
    // Guards against a walk that passes because hardly any step made a change.
    QVERIFY(texts.size() > 300);
    QCOMPARE(history().UndoList().size(), texts.size());

    // The last entry is the text now shown, so the first Undo must lead to the one before it.
    for (int i = int(texts.size()) - 2; i >= 0; --i) {
        Undo(editor);
        QCOMPARE(editor->Text(), texts.at(i));
        checkSelection();
    }
    // One call more than there are steps: the loaded text stays, and the redo list does not grow.
    Undo(editor);
    QCOMPARE(editor->Text(), texts.first());
    QCOMPARE(history().RedoList().size(), texts.size() - 1);

    for (int i = 1; i < texts.size(); ++i) {
        Redo(editor);
        QCOMPARE(editor->Text(), texts.at(i));
        checkSelection();
    }
    QVERIFY(history().RedoList().isEmpty());

    // Back and forth in the middle.
    for (int round = 0; round < 20; ++round) {
        // At most 30 steps back, while more than 300 texts exist, so the index below stays in
        // range.
        const int back = 1 + int(rng.bounded(30));
        for (int k = 0; k < back; ++k)
            Undo(editor);
        QCOMPARE(editor->Text(), texts.at(texts.size() - 1 - back));
        for (int k = 0; k < back; ++k)
            Redo(editor);
        QCOMPARE(editor->Text(), texts.last());
    }
    QCOMPARE(history().bytes(), countedBytes());
}

void TestUndo::historyBound()
{
    QCOMPARE(history().limit(), qint64(64) * 1024 * 1024);
    // About ten one-character steps (the bound counts the spans and a fixed cost per record).
    const qint64 limit = 700;
    history().setLimit(limit);
    load(QString(100, QLatin1Char('=')));
    select(50, 0);
    QStringList texts = {editor->Text()};
    // Far more steps than the limit can hold. The total is checked after each one, so the trimming
    // has to happen while recording, not later.
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(boxOf(editor), 'a');
        texts.append(editor->Text());
        QCOMPARE(history().bytes(), countedBytes());
        QVERIFY(history().bytes() <= limit);
    }
    const int kept = int(history().UndoList().size());
    // A range, not an exact number, so the test does not depend on the exact fixed cost of a
    // record.
    QVERIFY(kept >= 5);
    QVERIFY(kept < 12);
    // The oldest records went; the kept ones are the newest, in order.
    for (int i = 0; i < kept; ++i)
        QCOMPARE(history().UndoList().at(i).TextLen, texts.at(texts.size() - kept + i).size());

    // Only kept - 1 of these calls can undo something, as the oldest kept record is the new
    // starting point. With 61 texts and 10 records kept, the text stops at entry 51.
    for (int i = 0; i < kept + 3; ++i)
        Undo(editor);
    QCOMPARE(editor->Text(), texts.at(texts.size() - kept));
    QCOMPARE(history().bytes(), countedBytes());

    // Redo records count too: a lower bound drops the oldest undo records first, then the redo
    // records furthest ahead.
    for (int i = 0; i < 2; ++i)
        Redo(editor);
    // Two steps ahead of the oldest kept text: three records are now in the undo list and kept - 3
    // in the redo list.
    const int current = int(texts.size()) - kept + 2;
    QCOMPARE(editor->Text(), texts.at(current));
    history().setLimit(limit / 2);
    QVERIFY(history().bytes() <= limit / 2);
    QCOMPARE(history().bytes(), countedBytes());
    QVERIFY(newestMatches(editor));
    // Fewer than the kept - 3 from before, so the lower limit did reach the redo records.
    QVERIFY(history().RedoList().size() < kept - 3);
    // The surviving redo records must be the nearest ones without a gap, or a Redo here would give
    // the wrong text.
    for (int j = 1; !history().RedoList().isEmpty(); ++j) {
        Redo(editor);
        QCOMPARE(editor->Text(), texts.at(current + j));
    }
}

// Spans, not texts: 10 000 edits on a 1 MB script all stay within the bound, and undoing them
// all gives back the loaded text exactly.
void TestUndo::tenThousandEditsOnOneMegabyte()
{
    QString script;
    script.reserve(1 << 20);
    // Both %1 marks in the line take the same number. The loop stops at the first line that
    // reaches 1048576 characters.
    for (int i = 0; script.size() < (1 << 20); ++i)
        script += QStringLiteral("\ttrigger game_manager spawn_%1 // line %1\r\n").arg(i);
    load(script);
    window->hide(); // what is measured here is the history, not the drawing
    QRandomGenerator rng(977);
    const QStringList pieces = {QStringLiteral("a"), QStringLiteral(" "), QStringLiteral("wait 50"),
                                QStringLiteral("\r\n"), QString()};
    const int edits = 10000;
    for (int i = 0; i < edits; ++i) {
        const int length = boxOf(editor)->textLength();
        int at = int(rng.bounded(length));
        // Keeps the start of the range out of the middle of a line break.
        if (at > 0 && editor->Text().at(at - 1) == QLatin1Char('\r'))
            --at;
        int removed = int(rng.bounded(3));
        if (at + removed > length)
            removed = length - at;
        // A range ending on \r is widened by one to take the \n as well, so no half of a line
        // break stays behind.
        if (removed > 0 && editor->Text().at(at + removed - 1) == QLatin1Char('\r'))
            ++removed;
        select(at, removed);
        QString piece = pieces.at(int(rng.bounded(pieces.size())));
        // Removing nothing and inserting nothing would be no edit, and the count of edits + 1
        // records below would not come out.
        if (removed == 0 && piece.isEmpty())
            piece = QStringLiteral("{");
        editor->setSelText(piece);
    }
    QCOMPARE(history().UndoList().size(), edits + 1);
    QVERIFY(history().bytes() <= UndoHistory::DefaultLimit);
    // For 10001 records this allows about 419 bytes each on average. Whole texts of a megabyte
    // would break it after a few edits.
    QVERIFY2(history().bytes() < 4 * 1024 * 1024, qPrintable(QString::number(history().bytes())));
    QCOMPARE(history().bytes(), countedBytes());
    for (int i = 0; i < edits; ++i)
        Undo(editor);
    QCOMPARE(history().UndoList().size(), 1);
    QCOMPARE(history().RedoList().size(), edits);
    QVERIFY(editor->Text() == script);
}

void TestUndo::boundKeepsNewestRecord()
{
    // Too small for even one record. The newest is kept all the same, because later changes are
    // compared with it.
    history().setLimit(10);
    load(QStringLiteral("longer than the bound"));
    QCOMPARE(history().UndoList().size(), 1);
    select(0, 0);
    QTest::keyClicks(boxOf(editor), QStringLiteral("ab"));
    // Each key pushes out the record before it. What remains describes the current text, so the
    // Undo below has no older state to go to.
    QCOMPARE(history().UndoList().size(), 1);
    QCOMPARE(history().UndoList().last().TextLen, editor->Text().size());
    Undo(editor);
    QCOMPARE(editor->Text(), QStringLiteral("ablonger than the bound"));
    QCOMPARE(history().bytes(), countedBytes());
}

void TestUndo::ctrlZReachesUndoOnce()
{
    load(QStringLiteral("x"));
    select(1, 0);
    QTest::keyClicks(boxOf(editor), QStringLiteral("ab"));
    host.undoCalls = 0;
    QTest::keyClick(boxOf(editor), Qt::Key_Z, Qt::ControlModifier);
    // Exactly one call, and below exactly one step back from "xab" to "xa": the key must not also
    // set off an undo of the text box's own.
    QCOMPARE(host.undoCalls, 1);
    QCOMPARE(editor->Text(), QStringLiteral("xa"));
    QCOMPARE(history().RedoList().size(), 1);
}

void TestUndo::mainWindowMenuCommands()
{
    // The main window's Undo and Redo menu items and its host member reach the procedures.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Settings and path point into the temporary directory before the window is built. The
    // directory is declared first and so is removed after the window is gone.
    settings::useStoreFile(dir.filePath(QStringLiteral("settings.ini")));
    apppath::setPath(dir.path());
    frmMain w;
    VEXA_RTBSyntax *e = w.VEXA_RTBSyntax1;
    w.Loaded = true;
    // The same order as in load(), which cannot be used here because it works on the fixture's
    // editor. The history is shared, so the reset hands it over to this window's editor.
    M().UndoRecording = false;
    e->setText(QStringLiteral("ab"));
    M().UndoRecording = true;
    ResetUndoHistory(e);
    e->setSelStart(2);
    e->setSelText(QStringLiteral("cd"));
    // The window's own Change handler recorded the step.
    QCOMPARE(history().UndoList().size(), 2);

    // Five routes follow in turn: two menu actions, the host interface and two direct handler
    // calls. The text must alternate between "ab" and "abcd", so a route that does nothing or acts
    // twice is noticed.
    w.funUndo->trigger();
    QCOMPARE(e->Text(), QStringLiteral("ab"));
    w.funRedo->trigger();
    QCOMPARE(e->Text(), QStringLiteral("abcd"));
    // Called through the base class, the way an editor reaches its host.
    static_cast<EditorHost &>(w).Undo();
    QCOMPARE(e->Text(), QStringLiteral("ab"));
    w.funRedo_Click();
    QCOMPARE(e->Text(), QStringLiteral("abcd"));
    w.funUndo_Click();
    QCOMPARE(e->Text(), QStringLiteral("ab"));
}

// Supplies main() with an application object, which the widgets need. The moc include after it is
// required because a Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
