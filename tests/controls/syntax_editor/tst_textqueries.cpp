// The text queries and the script analysis of the syntax editor.

#include "controls/syntax_editor/VEXA_RTBSyntax.h"
#include "platform/RichTextBoxProbe.h"
#include "controls/syntax_editor/EditorBox.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

#include <algorithm>
#include <random>

namespace {

// A host whose sorted list the globalaccum count uses; the commands do nothing.
class ListHost : public EditorHost
{
public:
    void Undo() override {}
    void funCut_Click() override {}
    void funCopy_Click() override {}
    void funPaste_Click() override {}
    // Returns a reference to the one member list, so the entries that GlobalAccumCount puts in
    // through the host can be read back from list after the call.
    SortedTextList &List3() override { return list; }
    SimpleSortedList list;
};

// A map script as they are written: a comment naming blocks before them, nested braces, braces in
// a comment and in a string.
const QString Script = QStringLiteral(
    "// spawn_a is the first spawn, see also game_manager below\r\n"
    "game_manager\r\n"
    "{\r\n"
    "\tspawn\r\n"
    "\t{\r\n"
    "\t\twait 50\r\n"
    "\t\tglobalaccum 3 set 0 // reset {\r\n"
    "\t\tsetautospawn \"Allied }{ Spawn\" 1\r\n"
    "\t}\r\n"
    "}\r\n"
    "\r\n"
    "spawn_a\r\n"
    "{\r\n"
    "\ttrigger\r\n"
    "\t{\r\n"
    "\t\tglobalaccum 1 inc 1\r\n"
    "\t\tGlobalAccum 7 inc 1\r\n"
    "\t\tglobalaccum 3 abort_if_equal 1\r\n"
    "\t}\r\n"
    "}\r\n"
    "spawn_a_extra\r\n"
    "{\r\n"
    "}");

// The 1-based position of the line that begins with name (found by its line).
int lineBeginning(const QString &text, const QString &name)
{
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Counts from 0 and adds 1 on a match, because GoToScriptBlock answers with 1-based positions.
    // The comment line of Script is 58 characters long, so with its line break game_manager begins
    // at index 60 and the result is 61.
    int pos = 0;
    for (const QString &line : lines) {
        // The first match wins and a longer line matches too: spawn_a gives its own line because
        // that stands before spawn_a_extra in Script. Event lines begin with a tab, so a bare
        // event name does not match them.
        if (line.startsWith(name))
            return pos + 1;
        // The split drops CR LF, so its two characters are added back to keep pos an index into
        // the whole text.
        pos += int(line.size()) + 2;
    }
    return -1;
}

} // namespace

// Qt Test runs each slot named without _data once per row of its _data partner, or once if it has
// none. The editor tests build their own widget inside the function, so text, caret and host do
// not leak from one row to the next.
class TestTextQueries : public QObject
{
    Q_OBJECT
private slots:
    void words_data();
    void words();
    void posFromCharAndScrolling();
    void charNr_data();
    void charNr();
    void caretLine_data();
    void caretLine();
    void goToScriptBlock_data();
    void goToScriptBlock();
    void countBlocks_data();
    void countBlocks();
    void globalAccumCount_data();
    void globalAccumCount();
    void globalAccumCountLeavesList3Filled();
    void accumCount();
    void filterDuplicates();
    void quickSortLong_data();
    void quickSortLong();
    void quickSortLongLargeArrays();
};

void TestTextQueries::words_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<int>("lo");
    QTest::addColumn<int>("hi");
    // Both halves are signed 16-bit numbers: 0xFFFF reads as -1 and leaves the high half at 5.
    QTest::newRow("5 and all ones") << quint32(0x0005FFFF) << -1 << 5;
    QTest::newRow("high all ones") << quint32(0xFFFF0001) << 1 << -1;
    QTest::newRow("extremes") << quint32(0x7FFF8000) << -32768 << 32767;
    QTest::newRow("zero") << quint32(0) << 0 << 0;
}

void TestTextQueries::words()
{
    QFETCH(quint32, value);
    QFETCH(int, lo);
    QFETCH(int, hi);
    // The table holds unsigned values so that 0xFFFF0001 can be written as it is; the cast to
    // qint32 keeps the bits.
    QCOMPARE(int(VEXA_RTBSyntax::LoWord(qint32(value))), lo);
    QCOMPARE(int(VEXA_RTBSyntax::HiWord(qint32(value))), hi);
}

// The packed position follows the caret rectangle in the viewport; scrolling moves it up, and a
// line above the view gets a negative y.
void TestTextQueries::posFromCharAndScrolling()
{
    VEXA_RTBSyntax editor;
    // The window must be much lower than its 200 lines, or there would be nothing to scroll.
    editor.resize(400, 200);
    editor.show();
    // Positions are read from the laid-out view, so the test waits until the window is really on
    // screen before it measures.
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("line %1").arg(i);
    editor.setText(lines.join(QStringLiteral("\r\n")));
    RichTextBox *box = boxOf(&editor);

    // Unpacks x from the low word and y from the high word. As the words are signed, a line
    // scrolled above the view keeps its negative y.
    auto xy = [&](int pos) {
        const qint32 packed = editor.GetPosFromChar(pos).value<qint32>();
        return QPoint(VEXA_RTBSyntax::LoWord(packed), VEXA_RTBSyntax::HiWord(packed));
    };
    const QPoint origin = xy(0);
    // The point found there is that character's place: the box's own hit test (a way apart from
    // the caret rectangle) finds the same position just inside it.
    const int target = box->lineStart(3) + 2;
    const QPoint third = xy(target);
    QCOMPARE(RichTextBoxProbe::positionAt(*box, third + QPoint(1, 2)), target);
    QVERIFY(third.x() > origin.x());
    QVERIFY(third.y() > origin.y());
    // A position past the end is that of the end.
    QCOMPARE(xy(1 << 30), xy(box->textLength()));

    // The scroll position counts lines, not pixels: 10 down gives 10, 4 back gives 6, and 100 back
    // stops at 0 instead of going below it.
    editor.LineScroll(10);
    QCOMPARE(box->scrollPosition().y(), 10);
    QVERIFY(xy(0).y() < 0);
    // Line 10 is now the top line of the view.
    QVERIFY(xy(box->lineStart(10)).y() >= 0);
    QVERIFY(xy(box->lineStart(10)).y() <= origin.y());
    QVERIFY(xy(box->lineStart(9)).y() < 0);
    editor.LineScroll(-4);
    QCOMPARE(box->scrollPosition().y(), 6);
    editor.LineScroll(-100);
    QCOMPARE(box->scrollPosition().y(), 0);
}

void TestTextQueries::charNr_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("expected");
    // "a" CR LF "bc" CR LF CR LF "d": lines start at 0, 3, 7, 9.
    QTest::newRow("line 0") << 0 << 0 << -1;
    QTest::newRow("line 1") << 1 << 0 << 2;
    QTest::newRow("empty line") << 2 << 0 << 6;
    QTest::newRow("last line") << 3 << 0 << 8;
    QTest::newRow("after the last") << 4 << 0 << -2;
    QTest::newRow("far past") << 1000000 << 0 << -2;
    // Line -1 asks for the line that holds the caret: position 4 lies in "bc", which starts at 3,
    // so the result is 2. Other negative numbers have no such meaning and give -2.
    QTest::newRow("caret's line") << -1 << 4 << 2;
    QTest::newRow("other negative") << -2 << 4 << -2;
}

void TestTextQueries::charNr()
{
    QFETCH(int, line);
    QFETCH(int, caret);
    QFETCH(int, expected);
    VEXA_RTBSyntax editor;
    editor.setText(QStringLiteral("a\r\nbc\r\n\r\nd"));
    editor.setSelStart(caret);
    QCOMPARE(editor.GetCharNr(line), expected);
    QCOMPARE(editor.GetLineCount(), 4);
}

void TestTextQueries::caretLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("lineText");
    const QString t = QStringLiteral("a\r\n\tbc\r\n\r\nd e");
    QTest::newRow("start") << t << 0 << 1 << 0 << "a";
    QTest::newRow("before CR") << t << 1 << 1 << 1 << "a";
    QTest::newRow("line start") << t << 3 << 2 << 0 << "\tbc";
    // The tab counts as one column, not as its width on screen: 6 - 3 = 3.
    QTest::newRow("line end") << t << 6 << 2 << 3 << "\tbc";
    QTest::newRow("empty line") << t << 8 << 3 << 0 << "";
    QTest::newRow("last line") << t << 11 << 4 << 1 << "d e";
    QTest::newRow("end of text") << t << 13 << 4 << 3 << "d e";
    QTest::newRow("empty text") << QString() << 0 << 1 << 0 << "";
    // A closing line break opens one more, empty line, and the caret after it belongs there.
    QTest::newRow("text ending in a line break") << QStringLiteral("x\r\n") << 3 << 2 << 0 << "";
    // The column stops at 32767, the largest signed 16-bit number, though the caret is at 40000;
    // the line text still comes back whole.
    QTest::newRow("long line") << QString(40000, QLatin1Char('x')) << 40000 << 1 << 32767 << QString(40000, QLatin1Char('x'));
}

void TestTextQueries::caretLine()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, lineText);
    VEXA_RTBSyntax editor;
    editor.setText(text);
    editor.setSelStart(caret);
    QCOMPARE(editor.SelStart(), caret);
    QCOMPARE(editor.GetCurrentLine(), line);
    // The box numbers lines from 0 and GetCurrentLine from 1, hence the difference of one.
    QCOMPARE(boxOf(&editor)->lineFromChar(caret), line - 1);
    QCOMPARE(int(editor.GetColumn()), column);
    QCOMPARE(editor.GetLineText(), lineText);
}

void TestTextQueries::goToScriptBlock_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("expected");
    // The expected position is worked out from Script, so editing the script does not put these
    // rows out of step.
    QTest::newRow("named in a comment first") << Script << "game_manager" << lineBeginning(Script, "game_manager");
    QTest::newRow("block after a comment naming it") << Script << "spawn_a" << lineBeginning(Script, "spawn_a");
    // The name need only be the beginning of a line, so a part of a block's name finds that block.
    QTest::newRow("start of a longer name") << Script << "spawn_a_ex" << lineBeginning(Script, "spawn_a_extra");
    QTest::newRow("event inside a block does not begin a line") << Script << "trigger" << -1;
    QTest::newRow("case-sensitive") << Script << "Game_manager" << -1;
    QTest::newRow("missing") << Script << "spawn_b" << -1;
    QTest::newRow("empty name") << Script << "" << -1;
    // No line break comes before the first line, so a search for a break followed by the name
    // would miss this block.
    QTest::newRow("at the start of the text") << QStringLiteral("game_manager\r\n{\r\n}") << "game_manager" << 1;
    QTest::newRow("empty text") << QString() << "game_manager" << -1;
}

void TestTextQueries::goToScriptBlock()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(int, expected);
    VEXA_RTBSyntax editor;
    editor.setText(text);
    const int found = editor.GoToScriptBlock(name);
    QCOMPARE(found, expected);
    // Positions are 1-based and mid() counts from 0. The check is skipped for -1, where there is
    // no text to compare.
    if (found > 0)
        QCOMPARE(editor.Text().mid(found - 1, name.size()), name);
}

void TestTextQueries::countBlocks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    // Five "{" in the code and one in a comment; five "}" in the code and one in a string, plus
    // one "{" in the string.
    QTest::newRow("script") << Script << 7 - 6;
    // The result is opening braces less closing ones, 2 - 1 = 1, so surplus closing braces make it
    // negative. Braces in comments and strings count like the rest.
    QTest::newRow("two open, one close") << QStringLiteral("{\r\n{\r\n}") << 1;
    QTest::newRow("single close") << QStringLiteral("}") << -1;
    QTest::newRow("in a comment") << QStringLiteral("// {") << 1;
    QTest::newRow("empty") << QString() << 0;
}

void TestTextQueries::countBlocks()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    VEXA_RTBSyntax editor;
    editor.setText(text);
    QCOMPARE(editor.CountBlocks(), expected);
}

void TestTextQueries::globalAccumCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("report");
    // Each entry ends with a line break and the tab that indents the next one, so a report with
    // entries ends in a tab that the expected texts must include.
    const QString head = QStringLiteral("Globalaccums in use:\r\n\r\n\t");
    // Numbers are reported in ascending order and once each, whatever their order and repeats in
    // the text.
    QTest::newRow("3, 0, 3") << QStringLiteral("globalaccum 3 set 1\r\nglobalaccum 0 inc 1\r\nglobalaccum 3 inc 1")
                             << head + "globalaccum 0\r\n\tglobalaccum 3\r\n\t";
    QTest::newRow("script") << Script << head + "globalaccum 1\r\n\tglobalaccum 3\r\n\t";
    QTest::newRow("capitals are not counted") << QStringLiteral("GlobalAccum 5 set 1") << "No globalaccums in use.";
    QTest::newRow("a letter reads 0") << QStringLiteral("globalaccum x set 1\r\nglobalaccum 2") << head + "globalaccum 0\r\n\tglobalaccum 2\r\n\t";
    // A single character is read as the number, so 12 is reported as 1. Where it is not a digit,
    // or the text ends first, the number is 0.
    QTest::newRow("one digit only") << QStringLiteral("globalaccum 12 set 1") << head + "globalaccum 1\r\n\t";
    QTest::newRow("word at the end") << QStringLiteral("wait 5\r\nglobalaccum") << head + "globalaccum 0\r\n\t";
    QTest::newRow("empty") << QString() << "No globalaccums in use.";
}

void TestTextQueries::globalAccumCount()
{
    QFETCH(QString, text);
    QFETCH(QString, report);
    VEXA_RTBSyntax editor;
    ListHost host;
    editor.setHost(&host);
    editor.setText(text);
    QCOMPARE(editor.GlobalAccumCount(), report);

    // Without a host the report is the same.
    VEXA_RTBSyntax alone;
    alone.setText(text);
    QCOMPARE(alone.GlobalAccumCount(), report);
}

void TestTextQueries::globalAccumCountLeavesList3Filled()
{
    VEXA_RTBSyntax editor;
    ListHost host;
    // An entry from before the call shows that the list is emptied first; otherwise the count
    // below would be 4.
    host.list.AddItem(QStringLiteral("left over"));
    editor.setHost(&host);
    editor.setText(Script);
    editor.GlobalAccumCount();
    // The list keeps repeats, which the report drops. Script uses 3, 1 and 3 in lower case, so the
    // sorted list is 1, 3, 3, and the capitalised GlobalAccum 7 is absent.
    QCOMPARE(host.list.ListCount(), 3);
    QCOMPARE(host.list.List(0), QStringLiteral("1"));
    QCOMPARE(host.list.List(1), QStringLiteral("3"));
    QCOMPARE(host.list.List(2), QStringLiteral("3"));
}

void TestTextQueries::accumCount()
{
    VEXA_RTBSyntax editor;
    editor.setText(QStringLiteral("\taccum 1 set 0"));
    // The answer is the bare heading, with no numbers after it. It depends on whether the text
    // holds "accum" in lower case; the argument passed makes no difference in these cases.
    QCOMPARE(editor.AccumCount(QStringLiteral("anything")), QStringLiteral("Accums in use in current scriptblock:\r\n\r\n"));
    editor.setText(Script); // "globalaccum" holds it too
    QCOMPARE(editor.AccumCount(QString()), QStringLiteral("Accums in use in current scriptblock:\r\n\r\n"));
    editor.setText(QStringLiteral("Accum 1"));
    QCOMPARE(editor.AccumCount(QStringLiteral("spawn")), QStringLiteral("No accums in use in current scriptblock."));
    editor.setText(QString());
    QCOMPARE(editor.AccumCount(QString()), QStringLiteral("No accums in use in current scriptblock."));
}

void TestTextQueries::filterDuplicates()
{
    QVariantList letters{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("c")};
    // Returns how many entries were dropped. Texts compare without regard to case and the first
    // one stays, so "A" goes; the survivors close up and empty values fill the end, leaving the
    // length at 4.
    QCOMPARE(VEXA_RTBSyntax::FilterDuplicates(letters), 1);
    QCOMPARE(letters, (QVariantList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QVariant()}));

    // Numbers and their texts are the same text; a list has no text form.
    QVariantList mixed{1, QStringLiteral("x"), QStringLiteral("1"), QVariant(QVariantList{1, 2}), 2, QStringLiteral("X")};
    // The three dropped are "1", which equals the number 1, the inner list, and "X", which equals
    // "x".
    QCOMPARE(VEXA_RTBSyntax::FilterDuplicates(mixed), 3);
    QCOMPARE(mixed, (QVariantList{1, QStringLiteral("x"), 2, QVariant(), QVariant(), QVariant()}));

    // A list inside a QVariant is filtered in place too, while a QVariant holding something else
    // gives 0.
    QVariant wrapped = QVariantList{QStringLiteral("k"), QStringLiteral("K"), QStringLiteral("k")};
    QCOMPARE(VEXA_RTBSyntax::FilterDuplicates(wrapped), 2);
    QCOMPARE(wrapped.toList(), (QVariantList{QStringLiteral("k"), QVariant(), QVariant()}));

    QVariant notAList = 5;
    QCOMPARE(VEXA_RTBSyntax::FilterDuplicates(notAList), 0);
    QVariantList none;
    QCOMPARE(VEXA_RTBSyntax::FilterDuplicates(none), 0);
}

void TestTextQueries::quickSortLong_data()
{
    QTest::addColumn<QList<qint32>>("values");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<QList<qint32>>("sorted");
    const QList<qint32> v{9, 7, 5, 3, 1, 0, -4};
    QTest::newRow("whole") << v << 0 << 0 << QList<qint32>{-4, 0, 1, 3, 5, 7, 9};
    // A right bound of 0 means the whole array, so the left bound of 3 has no effect.
    QTest::newRow("right 0 ignores left") << v << 3 << 0 << QList<qint32>{-4, 0, 1, 3, 5, 7, 9};
    // Bounds are 0-based and inclusive: only 5, 3, 1 at indexes 2 to 4 are put in order.
    QTest::newRow("2 to 4") << v << 2 << 4 << QList<qint32>{9, 7, 1, 3, 5, 0, -4};
    // Bounds outside the array are cut back to its ends, while a range that is empty or reversed
    // leaves the values as they are.
    QTest::newRow("bounds past the array") << v << -5 << 100 << QList<qint32>{-4, 0, 1, 3, 5, 7, 9};
    QTest::newRow("right past the array") << v << 4 << 100 << QList<qint32>{9, 7, 5, 3, -4, 0, 1};
    QTest::newRow("left after right") << v << 5 << 2 << v;
    QTest::newRow("negative right") << v << 0 << -3 << v;
    QTest::newRow("left past the array") << v << 50 << 60 << v;
    QTest::newRow("empty") << QList<qint32>{} << 0 << 0 << QList<qint32>{};
    QTest::newRow("empty with bounds") << QList<qint32>{} << 1 << 3 << QList<qint32>{};
    QTest::newRow("one element") << QList<qint32>{4} << 0 << 0 << QList<qint32>{4};
    // Values at both ends of the range would expose a comparison made by subtraction, which
    // overflows here.
    QTest::newRow("extremes") << QList<qint32>{INT32_MAX, INT32_MIN, 0, INT32_MAX} << 0 << 0
                              << QList<qint32>{INT32_MIN, 0, INT32_MAX, INT32_MAX};
}

void TestTextQueries::quickSortLong()
{
    QFETCH(QList<qint32>, values);
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(QList<qint32>, sorted);
    VEXA_RTBSyntax::QuickSortLong(values, left, right);
    QCOMPARE(values, sorted);
}

void TestTextQueries::quickSortLongLargeArrays()
{
    // A fixed seed gives the same arrays in each run, so a failure can be repeated.
    std::mt19937 random(7);
    const int n = 200000;
    // Reversed, equal and few-valued arrays are the classic bad cases for quicksort: a lopsided
    // split at each step would take about n * n / 2, or 20 billion, comparisons and recurse very
    // deeply.
    QList<qint32> shuffled(n), descending(n), equal(n, 3), fewValues(n);
    for (int i = 0; i < n; ++i) {
        shuffled[i] = qint32(random());
        descending[i] = n - i;
        fewValues[i] = qint32(random() % 3);
    }
    for (QList<qint32> *a : {&shuffled, &descending, &equal, &fewValues}) {
        // Copied before the call, since QuickSortLong sorts in place; sorting the copy leaves *a
        // untouched.
        QList<qint32> expected = *a;
        std::sort(expected.begin(), expected.end());
        VEXA_RTBSyntax::QuickSortLong(*a);
        QVERIFY(*a == expected);
    }
}

// The editor is a widget and needs the application object that this macro creates.
QTEST_MAIN(TestTextQueries)
#include "tst_textqueries.moc"
