// The line-wise editing commands of the syntax editor: text and selection before and after, and
// the number of changes the host is told about (every write is a change of its own).

#include "support/RecordingEvents.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"
#include "controls/syntax_editor/EditorBox.h"

#include <QtTest>

namespace {

// Counts the change reports that reach the host.
using ChangeCounter = RecordingEvents;

// A text with its selection marked: "|" is the caret, "[" and "]" enclose a selection (the caret at
// its end). Line breaks are written "\n" and become CR LF.
struct Marked {
    // Holds the text without its marks and with CR LF line breaks, so both offsets below count a
    // line break as two characters.
    QString text;
    int selStart = 0;
    int selLength = 0;
};

// Walks the marked string once and copies everything but the marks. An offset is the length of the
// text copied so far, so earlier marks don't shift it. A string without marks gives a caret at 0.
Marked parse(const QString &marked)
{
    Marked m;
    QString s = marked;
    // Done before the walk, because the offsets must count the CR and the LF. In "a\n|b" the caret
    // is at 3, not 2.
    s.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    int open = -1;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('|')) {
            m.selStart = int(m.text.size());
        } else if (c == QLatin1Char('[')) {
            open = int(m.text.size());
        } else if (c == QLatin1Char(']')) {
            // Relies on an earlier "[": without one, open is still -1 and would become the
            // selection start.
            m.selStart = open;
            m.selLength = int(m.text.size()) - open;
        } else {
            m.text += c;
        }
    }
    return m;
}

// The inverse of parse(): turns the editor's state back into the notation of the tables, so that
// one string comparison covers text and selection together.
QString mark(const QString &text, int selStart, int selLength)
{
    QString s = text;
    if (selLength == 0) {
        s.insert(selStart, QLatin1Char('|'));
    } else {
        // The end mark goes in first. Inserting "[" first would move the end offset by one.
        s.insert(selStart + selLength, QLatin1Char(']'));
        s.insert(selStart, QLatin1Char('['));
    }
    // Folded last, since the offsets refer to the CR LF text. A mark between CR and LF splits the
    // pair, so that CR stays visible, as in the row that expects "[\tabc\r]\nd".
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return s;
}

} // namespace

class TestEditCommands : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs this slot with commands() by the _data suffix and runs commands() once for
    // each row.
    void commands_data();
    void commands();
    void commandsLeaveUnrelatedLinesAlone();
};

void TestEditCommands::commands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // The exact number of Change reports expected from the command alone. 0 means that nothing may
    // be written, even if the caret moves.
    QTest::addColumn<int>("changes");

    // AutoIndent: the new line keeps the indentation of the line before the caret.
    QTest::newRow("auto indent, two TABs") << "AutoIndent" << 13 << "\t\tabc|def" << "\t\tabc\n\t\t|def" << 1;
    QTest::newRow("auto indent, unindented") << "AutoIndent" << 13 << "abc|def" << "abc\n|def" << 1;
    // The break and the copied TAB go in at the caret, behind the existing break, which leaves an
    // empty line between the two lines.
    QTest::newRow("auto indent, caret at a line start takes the line above")
        << "AutoIndent" << 13 << "\tabc\n|def" << "\tabc\n\n\t|def" << 1;
    QTest::newRow("auto indent, blank line above") << "AutoIndent" << 13 << "\t \n|x" << "\t \n\n\t |x" << 1;
    // The copied run is two TABs, one before the caret and one at it. The one at the caret also
    // stays in place, so the new line starts with three.
    QTest::newRow("auto indent, the character at the caret joins the run")
        << "AutoIndent" << 13 << "\t|\tabc" << "\t\n\t\t|\tabc" << 1;
    // Removing "cd" and inserting the break with its TAB is a single write, hence one change.
    QTest::newRow("auto indent replaces the selection") << "AutoIndent" << 13 << "\tab[cd]ef" << "\tab\n\t|ef" << 1;
    QTest::newRow("auto indent at 0") << "AutoIndent" << 13 << "|\tabc" << "|\tabc" << 0;
    QTest::newRow("auto indent, other key") << "AutoIndent" << 9 << "\tab|c" << "\tab|c" << 0;

    // BlockIndent: "{", a middle line one TAB deeper, "}" at the old depth; caret after the middle
    // line's indentation. One change for "{" and its line break, one per TAB, one for the second
    // line break, one for "}".
    QTest::newRow("block after a word") << "BlockIndent" << 123 << "if|" << "if{\n\t|\n}" << 4;
    // 1 for "{" and its break, 3 TABs in the middle line, 1 for the second break, 2 TABs before
    // "}" and 1 for "}" make 8.
    QTest::newRow("block after two TABs") << "BlockIndent" << 123 << "x\n\t\t|" << "x\n\t\t{\n\t\t\t|\n\t\t}" << 8;
    QTest::newRow("block, TABs from the start of the text") << "BlockIndent" << 123 << "\t|" << "\t{\n\t\t|\n\t}" << 6;
    QTest::newRow("block after a blank") << "BlockIndent" << 123 << "trigger |" << "trigger {\n\t|\n}" << 4;
    QTest::newRow("block after three blanks stays in the block")
        << "BlockIndent" << 123 << "x   |" << "x   {\n\t|\n}" << 4;
    // Blanks are not carried over as indentation: "}" stands at the line start and the middle line
    // gets just one TAB.
    QTest::newRow("block, blanks at the start of the text")
        << "BlockIndent" << 123 << "  |" << "  {\n\t|\n}" << 4;
    // The selected text is kept, not replaced. It ends up behind "}" and is no longer selected.
    QTest::newRow("block before the selected text") << "BlockIndent" << 123 << "ab[cd]" << "ab{\n\t|\n}cd" << 4;
    QTest::newRow("block at 0") << "BlockIndent" << 123 << "|abc" << "|abc" << 0;
    QTest::newRow("block, other key") << "BlockIndent" << 91 << "ab|c" << "ab|c" << 0;

    // MultiTab.
    QTest::newRow("multi tab inside one line") << "MultiTab" << 0 << "ab[cd]ef" << "ab\t|ef" << 1;
    QTest::newRow("multi tab, caret") << "MultiTab" << 0 << "ab|c" << "ab\t|c" << 1;
    // The selection grows to whole lines and takes in the line break after l4, but l5 gets no TAB.
    QTest::newRow("multi tab over lines 2 to 4")
        << "MultiTab" << 0 << "l1\n[l2\nl3\nl4]\nl5" << "l1\n[\tl2\n\tl3\n\tl4\n]l5" << 3;
    QTest::newRow("multi tab, from mid-line") << "MultiTab" << 0 << "a[b\nc]d\ne" << "[\tab\n\tcd\n]e" << 2;
    // The last line has no break to take in, so the selection stops at the end of the text.
    QTest::newRow("multi tab to the end of the text") << "MultiTab" << 0 << "[a\nb]" << "[\ta\n\tb]" << 2;
    QTest::newRow("multi tab over one whole line with its line break")
        << "MultiTab" << 0 << "[a\n]b" << "[\ta\n]b" << 1;
    // The selected line break makes this an indentation of the line, whereas a selection within
    // one line is replaced by a TAB.
    QTest::newRow("multi tab over the end of a line and its line break")
        << "MultiTab" << 0 << "x\na[b\n]c" << "x\n[\tab\n]c" << 1;

    // BackTab.
    QTest::newRow("back tab, block ending on the last line")
        << "BackTab" << 0 << "x\n[\ta\n b]" << "x\n[a\nb]" << 2;
    // The selection reaches into line c, which has nothing to remove, so there are two writes.
    // Afterwards the selection is gone and the caret stands at the start of c.
    QTest::newRow("back tab, last line keeps its start")
        << "BackTab" << 0 << "[\ta\n b\nc]" << "a\nb\n|c" << 2;
    QTest::newRow("back tab, block in the middle")
        << "BackTab" << 0 << "[\t\ta\n\tb\n]c" << "[\ta\nb\n]c" << 2;
    // Nothing is removed and nothing reported, yet the caret still moves to the line start.
    QTest::newRow("back tab, line without indentation") << "BackTab" << 0 << "ab|c\nd" << "|abc\nd" << 0;
    // The line's text and the CR of its line break, not the LF.
    QTest::newRow("back tab, one line selects the line") << "BackTab" << 0 << "\t\tab|c\nd" << "[\tabc\r]\nd" << 1;
    QTest::newRow("back tab, last line") << "BackTab" << 0 << "x\n\tab|c" << "x\n|abc" << 1;
    QTest::newRow("back tab, caret at 0") << "BackTab" << 0 << "|\tabc" << "|abc" << 1;
    QTest::newRow("back tab, empty last line") << "BackTab" << 0 << "a\n|" << "a\n|" << 0;

    // CommentBlock: the selection ends where it ended.
    QTest::newRow("comment lines 3 to 6")
        << "CommentBlock" << 0 << "l1\nl2\n[l3\nl4\nl5\n]l6\nl7" << "l1\nl2\n[//l3\n//l4\n//l5\n//]l6\nl7" << 4;
    // The caret stays between the same two characters, so its offset grows by the two characters
    // of the mark.
    QTest::newRow("comment the caret's line") << "CommentBlock" << 0 << "a\nb|c\nd" << "a\n//b|c\nd" << 1;
    QTest::newRow("comment, caret at the line start") << "CommentBlock" << 0 << "a\n|bc" << "a\n//|bc" << 1;
    // An empty line gets its mark too, so the number of changes equals the number of lines.
    QTest::newRow("comment with an empty line") << "CommentBlock" << 0 << "[a\n\nb]" << "[//a\n//\n//b]" << 3;
    QTest::newRow("comment an empty text") << "CommentBlock" << 0 << "|" << "//|" << 1;

    // UnCommentBlock.
    QTest::newRow("uncomment after TABs") << "UnCommentBlock" << 0 << "\t\t// wait 50|" << "\t\t wait 50|" << 1;
    QTest::newRow("uncomment removes one mark") << "UnCommentBlock" << 0 << "|////x" << "|//x" << 1;
    // Line b has no mark and costs no write, and //d lies outside the selection. The selection
    // collapses to its start.
    QTest::newRow("uncomment several lines")
        << "UnCommentBlock" << 0 << "[//a\nb\n  //c]\n//d" << "|a\nb\n  c\n//d" << 2;
    // A mark counts only when nothing but indentation stands before it.
    QTest::newRow("uncomment, mark after text") << "UnCommentBlock" << 0 << "a // b|" << "a // b|" << 0;
    // The caret was at 5, but the new text is 3 long, so it is expected at 3.
    QTest::newRow("uncomment, caret beyond the new end") << "UnCommentBlock" << 0 << "//abc|" << "abc|" << 1;
}

void TestEditCommands::commands()
{
    QFETCH(QString, command);
    QFETCH(int, key);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, changes);

    VEXA_RTBSyntax editor;
    ChangeCounter counter;
    editor.setEvents(&counter);
    const Marked start = parse(before);
    editor.setText(start.text);
    editor.setSelStart(start.selStart);
    editor.setSelLength(start.selLength);
    // The counter was attached before the text was set, so changes reported during the setup are
    // dropped here.
    counter.changes = 0;

    if (command == QLatin1String("AutoIndent"))
        editor.AutoIndent(key);
    else if (command == QLatin1String("BlockIndent"))
        editor.BlockIndent(key);
    else if (command == QLatin1String("MultiTab"))
        editor.MultiTab();
    else if (command == QLatin1String("BackTab"))
        editor.BackTab();
    else if (command == QLatin1String("CommentBlock"))
        editor.CommentBlock();
    else if (command == QLatin1String("UnCommentBlock"))
        editor.UnCommentBlock();
    else
        QFAIL("unknown command");

    QCOMPARE(mark(editor.Text(), editor.SelStart(), editor.SelLength()), after);
    QCOMPARE(counter.changes, changes);
}

// A host that records the text at every change sees each step, and the lines outside the
// command's range never change.
void TestEditCommands::commandsLeaveUnrelatedLinesAlone()
{
    VEXA_RTBSyntax editor;
    struct : RecordingEvents {
        QStringList texts;
    } recorder;
    // Runs inside each change report and reads the text at that moment, which exposes the states
    // between the command's writes.
    recorder.onChange = [&]() { recorder.texts << editor.Text(); };
    const QString script = QStringLiteral("game_manager\r\n{\r\n\tspawn\r\n\t{\r\n\t\twait 50\r\n\t}\r\n}\r\n");
    editor.setText(script);
    // Attached after setText(), so the list starts with the first write of MultiTab().
    editor.setEvents(&recorder);
    // Lines 2 to 5 (0-based), from inside line 2 to inside line 5.
    editor.setSelStart(boxOf(&editor)->lineStart(2) + 2);
    editor.setSelLength(boxOf(&editor)->lineStart(5) + 1 - editor.SelStart());
    editor.MultiTab();
    QCOMPARE(recorder.texts.size(), 4);
    QCOMPARE(recorder.texts.at(0), QStringLiteral("game_manager\r\n{\r\n\t\tspawn\r\n\t{\r\n\t\twait 50\r\n\t}\r\n}\r\n"));
    QCOMPARE(editor.Text(), QStringLiteral("game_manager\r\n{\r\n\t\tspawn\r\n\t\t{\r\n\t\t\twait 50\r\n\t\t}\r\n}\r\n"));
    QCOMPARE(editor.SelStart(), boxOf(&editor)->lineStart(2));
    QCOMPARE(editor.SelLength(), boxOf(&editor)->lineStart(6) - boxOf(&editor)->lineStart(2));

    recorder.texts.clear();
    // Works on the selection that MultiTab() left, so this also checks that the two commands undo
    // each other without selecting again.
    editor.BackTab();
    QCOMPARE(recorder.texts.size(), 4);
    QCOMPARE(editor.Text(), script);
    QCOMPARE(editor.SelStart(), boxOf(&editor)->lineStart(2));
    QCOMPARE(editor.SelLength(), boxOf(&editor)->lineStart(6) - boxOf(&editor)->lineStart(2));
}

// Supplies main(). The .moc file has to be included below because the Q_OBJECT class is defined in
// this .cpp file.
QTEST_MAIN(TestEditCommands)
#include "tst_editcommands.moc"
