/*
 * Checks the RTF reader and writer behind rtf::read, rtf::insert and rtf::write against
 * QTextDocument. Formatted sources are put together with Builder, written as RTF and read into
 * another document, and compareDocuments then compares text, character styles and paragraph
 * styles. Other tests feed hand-written RTF or plain bytes to the reader and look at the resulting
 * blocks, or compare fragments of the writer's output. Damaged, oversized and random inputs check
 * that reading ends in reasonable time and leaves a document that survives another write and read.
 * Most tests pair a _data function, which fills the rows, with a slot that Qt Test runs once per
 * row.
 */
#include "platform/Rtf.h"
#include "platform/RichFormat.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include <functional>

using namespace richformat;

namespace {

using Format = std::function<void(QTextCursor &)>;

// Builds a document piece by piece: text(t, f) inserts unformatted text and
// applies f to it; para(f) applies f to the current paragraph.
struct Builder {
    QTextDocument &doc;
    // Starts at position 0 and moves along with each insertion, so it marks the end of what was
    // built. It never holds a selection, because formats are applied through separate cursors.
    QTextCursor c;
    explicit Builder(QTextDocument &d) : doc(d), c(&d) {}
    // Inserts with an empty character format first, so the run before does not pass its format on,
    // and then applies f to a selection over just the new text. A "\n" inside t starts a new
    // paragraph, as QTextCursor::insertText does.
    Builder &text(const QString &t, const Format &f = {})
    {
        const int start = c.position();
        c.insertText(t, QTextCharFormat());
        if (f) {
            QTextCursor sel(&doc);
            sel.setPosition(start);
            sel.setPosition(c.position(), QTextCursor::KeepAnchor);
            f(sel);
        }
        return *this;
    }
    // Works through a second cursor without a selection, placed where c stands. It can be called
    // before or after the text of a paragraph, as long as br() has not moved on.
    Builder &para(const Format &f)
    {
        QTextCursor at(&doc);
        at.setPosition(c.position());
        f(at);
        return *this;
    }
    Builder &br()
    {
        // Empty formats are passed because insertBlock without them would copy those of the
        // current paragraph. The "plain" paragraph after the justified one relies on this.
        c.insertBlock(QTextBlockFormat(), QTextCharFormat());
        return *this;
    }
};

// Joins several formats into one that applies them in the order given. The list is copied into the
// lambda because the array behind an initializer_list does not outlive the call.
Format all(std::initializer_list<Format> fs)
{
    QList<Format> list(fs);
    return [list](QTextCursor &c) {
        for (const Format &f : list)
            f(c);
    };
}
const Format bold = [](QTextCursor &c) { setSelBold(c, true); };
const Format italic = [](QTextCursor &c) { setSelItalic(c, true); };
const Format underline = [](QTextCursor &c) { setSelUnderline(c, true); };
const Format strike = [](QTextCursor &c) { setSelStrikethru(c, true); };
// The value has red in the lowest byte: 0x0000FF is red and 0x00FF00 green. The colour
// \red0\green176\blue80 in foreignDocument reads as 0x50B000 for the same reason (176 is 0xB0, 80
// is 0x50).
Format color(quint32 v) { return [v](QTextCursor &c) { setSelColor(c, v); }; }
Format offset(int t) { return [t](QTextCursor &c) { setSelCharOffset(c, t); }; }
// An empty name or a size of 0 leaves that property alone, so font("", 72.5) changes only the
// size.
Format font(const QString &n, double size)
{
    return [n, size](QTextCursor &c) {
        if (!n.isEmpty())
            setSelFontName(c, n);
        if (size > 0)
            setSelFontSize(c, size);
    };
}

void setDefaultFont(QTextDocument &doc, const QString &family, double size)
{
    QFont f(family);
    f.setPointSizeF(size);
    doc.setDefaultFont(f);
}

using Build = void (*)(Builder &);
// build is a plain function pointer, so the lambdas in the table cannot capture anything; helpers
// such as bullet are created inside them.
struct RoundTripCase {
    const char *name;
    Build build;
};

const RoundTripCase roundTripCases[] = {
    {"plain text", [](Builder &b) { b.text("hello world"); }},
    {"empty document", [](Builder &) {}},
    {"empty lines and last paragraph empty",
     [](Builder &b) { b.text("a").br().br().text("b").br(); }},
    {"escapes and tabs",
     [](Builder &b) { b.text("back\\slash {braces} tab\there; semi - 12 "); }},
    {"windows-1252 and unicode",
     [](Builder &b) {
         b.text(QString::fromUtf8("café €uro ‘q’ 中文 😀 ") + QChar(0x81) + QChar(0x9D) + QChar(0xA0)
                + QChar(0xAD) + QChar(0x01) + QChar(0xFFFF) + QChar(0x7F));
     }},
    {"colours",
     [](Builder &b) {
         // Text without a colour stands next to text set to black. CharStyle keeps hasColor apart
         // from color, so the two need not look alike. Red comes back after other colours, so a
         // colour used twice is covered too.
         b.text("red", color(0x0000FF)).text(" auto ").text("green", color(0x00FF00))
             .text("black", color(0)).text("red", color(0x0000FF)).br().text("x", color(0x123456));
     }},
    {"character styles",
     [](Builder &b) {
         b.text("b", bold).text("i", italic).text("u", underline).text("s", strike)
             .text("all", all({bold, italic, underline, strike})).text(" none ")
             .text("bi", all({bold, italic}));
     }},
    {"offsets",
     [](Builder &b) {
         // The text "0" follows a large offset on purpose: if a control word's number were written
         // right before it without a delimiter, the digit would be read as part of the number.
         b.text("up", offset(60)).text("down", offset(-40)).text("base")
             .text("high", offset(1200)).text("0").text("low", offset(-10));
     }},
    {"fonts and sizes",
     [](Builder &b) {
         // Sizes are whole multiples of half a point, the unit of \fs, so nothing is rounded: 7.5
         // is \fs15 and 0.5 is \fs1. The odd font name holds a semicolon, which ends a font table
         // entry, as well as braces, a backslash and a letter outside ASCII.
         b.text("arial", font("Arial", 12)).text(" default ").text("times", font("Times New Roman", 7.5))
             .text("odd", font(QString::fromUtf8("Odd; {Font}\\ é"), 20)).text("big", font("", 72.5))
             .text("tiny", font("", 0.5));
     }},
    {"paragraph formats",
     [](Builder &b) {
         // Negative indents are legal and must come back with their sign. The last paragraph has a
         // format but no text, which checks that an empty paragraph keeps its indents.
         b.para([](QTextCursor &c) { setSelIndent(c, 720); setSelHangingIndent(c, 360); setSelRightIndent(c, 100); })
             .text("hanging").br()
             .para([](QTextCursor &c) { setSelAlignment(c, AlignCenter); setSelHangingIndent(c, -250); })
             .text("centred").br()
             .para([](QTextCursor &c) { setSelAlignment(c, AlignRight); setSelTabCount(c, 3); setSelTabs(c, 2, 5000); })
             .text("right\ttabs").br()
             .para([](QTextCursor &c) { setSelAlignment(c, AlignJustify); })
             .text("justified").br()
             .text("plain").br()
             .para([](QTextCursor &c) { setSelIndent(c, -300); setSelRightIndent(c, -50); });
     }},
    {"bullets",
     [](Builder &b) {
         // Bulleted paragraphs next to each other, one without a bullet after them, a bullet with
         // no indent, and an empty bulleted paragraph at the end.
         const Format bullet = [](QTextCursor &c) { setSelBullet(c, true); setSelBulletIndent(c, 360); setSelHangingIndent(c, 360); };
         b.para(bullet).text("one").br().para(bullet).text("two").br()
             .text("not").br()
             .para([](QTextCursor &c) { setSelBullet(c, true); }).text("no indent").br()
             .para(bullet);
     }},
    {"NUL character", [](Builder &b) { b.text(QString("a") + QChar(0) + "b" + QChar(0)).br().text(QString(QChar(0))); }},
    {"bullet indent without a bullet",
     [](Builder &b) {
         b.para([](QTextCursor &c) { setSelBulletIndent(c, 360); }).text("indent kept").br()
             .para([](QTextCursor &c) { setSelBullet(c, true); setSelBulletIndent(c, 200); }).text("bullet");
     }},
    {"formats across paragraphs",
     [](Builder &b) {
         // The "\n" belongs to the bold run, so the selection that gets the format reaches across
         // a paragraph break. The result is the four paragraphs "abold", "still", an empty one and
         // "end".
         b.text("a").text("bold\n", bold).text("still", all({bold, color(0xFF)})).br().br()
             .text("end", italic);
     }},
};

// Gives one entry per UTF-16 unit instead of per fragment, so two documents match even when Qt has
// split equal runs differently. Paragraph breaks get no entry, so an index equals a document
// position only within the first paragraph.
QList<CharStyle> charStyles(const QTextDocument &doc)
{
    QList<CharStyle> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const CharStyle s = charStyle(it.fragment().charFormat(), doc.defaultFont());
            for (int k = 0; k < it.fragment().length(); ++k)
                out.append(s);
        }
    }
    return out;
}

// Gives one entry per block, empty blocks included, so formats of paragraphs without text are
// compared too.
QList<ParagraphStyle> paragraphStyles(const QTextDocument &doc)
{
    QList<ParagraphStyle> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out.append(paragraphStyle(b.blockFormat()));
    return out;
}

// An empty document still has one block, so it gives a list with one empty string and not an empty
// list.
QStringList blocks(const QTextDocument &doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out.append(b.text());
    return out;
}

QString describe(const CharStyle &s)
{
    return QString("color=%1/%2 b=%3 i=%4 u=%5 s=%6 f=%7 size=%8 off=%9")
        .arg(s.hasColor).arg(s.color, 6, 16).arg(s.bold).arg(s.italic).arg(s.underline)
        .arg(s.strikeOut).arg(s.family).arg(s.pointSize).arg(s.offsetTwips);
}

// A failing QCOMPARE or QVERIFY2 returns from this helper only; the calling test carries on with
// the failure recorded. Sizes are compared before the loops because at(k) must not run past the
// shorter list.
void compareDocuments(const QTextDocument &actual, const QTextDocument &expected)
{
    // toRawText keeps no-break spaces and separators as they are. toPlainText would turn a
    // no-break space into a blank and hide the difference.
    QCOMPARE(actual.toRawText(), expected.toRawText());
    const QList<CharStyle> a = charStyles(actual);
    const QList<CharStyle> e = charStyles(expected);
    QCOMPARE(a.size(), e.size());
    for (int k = 0; k < a.size(); ++k)
        QVERIFY2(a.at(k) == e.at(k),
                 qPrintable(QString("char %1: %2 != %3").arg(k).arg(describe(a.at(k)), describe(e.at(k)))));
    const QList<ParagraphStyle> pa = paragraphStyles(actual);
    const QList<ParagraphStyle> pe = paragraphStyles(expected);
    QCOMPARE(pa.size(), pe.size());
    for (int k = 0; k < pa.size(); ++k) {
        // Fields are compared one by one so that a failure names the field and shows both values.
        QCOMPARE(pa.at(k).leftIndent, pe.at(k).leftIndent);
        QCOMPARE(pa.at(k).firstIndent, pe.at(k).firstIndent);
        QCOMPARE(pa.at(k).rightIndent, pe.at(k).rightIndent);
        QCOMPARE(pa.at(k).alignment, pe.at(k).alignment);
        QCOMPARE(pa.at(k).tabs, pe.at(k).tabs);
        QCOMPARE(pa.at(k).bullet, pe.at(k).bullet);
        QCOMPARE(pa.at(k).bulletIndent, pe.at(k).bulletIndent);
    }
}

QString rawText(const QByteArray &rtf)
{
    // The result of read is dropped because the callers look at the text alone; malformedInput
    // checks the return value.
    QTextDocument doc;
    rtf::read(rtf, &doc);
    return doc.toRawText();
}

// The character that toRawText puts between two blocks.
const QChar sep = QChar::ParagraphSeparator;

} // namespace

class TestRtf : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void writeRangeReadsBackTheRange_data();
    void writeRangeReadsBackTheRange();
    void writerOutput_data();
    void writerOutput();
    void unicodeSkipping_data();
    void unicodeSkipping();
    void hexEscapes_data();
    void hexEscapes();
    void plainText_data();
    void plainText();
    void foreignDocument();
    void readReplacesContentsInOneUndoStep();
    void insertAtCursor();
    void malformedInput_data();
    void malformedInput();
    void randomInputTerminates();
    void fontTableIsCapped();
};

void TestRtf::roundTrip_data()
{
    QTest::addColumn<int>("index");
    // Rows carry an index into roundTripCases, and roundTrip looks the build function up again.
    for (int k = 0; k < int(std::size(roundTripCases)); ++k)
        QTest::newRow(roundTripCases[k].name) << k;
}

void TestRtf::roundTrip()
{
    QFETCH(int, index);
    QTextDocument source;
    setDefaultFont(source, "Courier New", 10);
    Builder b(source);
    roundTripCases[index].build(b);

    // The variable hides the namespace of the same name, yet rtf::write still compiles: a name
    // before :: is looked up among namespaces and types, not variables.
    const QByteArray rtf = rtf::write(source);
    QTextDocument target;
    setDefaultFont(target, "Arial", 8); // fonts and sizes must come from the RTF
    // The old contents must vanish completely, since the text comparison would show any rest of
    // them.
    target.setPlainText("old contents\nto be replaced");
    QVERIFY2(rtf::read(rtf, &target), rtf.constData());
    compareDocuments(target, source);

    // Under the same default font, writing the result again gives the same RTF.
    target.setDefaultFont(source.defaultFont());
    // Comparing bytes also catches differences in the output that compareDocuments does not look
    // at.
    QCOMPARE(rtf::write(target), rtf);
}

void TestRtf::writeRangeReadsBackTheRange_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("read");   // through read()
    QTest::addColumn<QStringList>("inserted"); // through insert() into an empty document
    // "ab<b>cd</b>" + "ef" + "gh"; blocks at 0, 5, 8
    QTest::newRow("inside a line") << 1 << 3 << QStringList{"bc"} << QStringList{"bc"};
    QTest::newRow("up to a line end") << 2 << 4 << QStringList{"cd"} << QStringList{"cd"};
    // The range 2 to 5 takes in the break at position 4. read() lets a closing \par end the last
    // paragraph, while insert() opens a new one after it, hence the extra empty string.
    QTest::newRow("with the paragraph mark") << 2 << 5 << QStringList{"cd"} << QStringList{"cd", ""};
    QTest::newRow("across lines") << 3 << 7 << QStringList{"d", "ef"} << QStringList{"d", "ef"};
    // The ends may come in either order: 7 to 3 gives the same as 3 to 7.
    QTest::newRow("reversed") << 7 << 3 << QStringList{"d", "ef"} << QStringList{"d", "ef"};
    // An end of -1 stands for the end of the document. The range starts inside the text, and no
    // paragraph mark follows "gh", so insert() adds no empty paragraph.
    QTest::newRow("to the end") << 6 << -1 << QStringList{"f", "gh"} << QStringList{"f", "gh"};
    // An end past the document is cut back to it. With the whole document the last paragraph's
    // mark is written too, so insert() leaves an empty paragraph behind it.
    QTest::newRow("whole") << 0 << 999 << QStringList{"abcd", "ef", "gh"} << QStringList{"abcd", "ef", "gh", ""};
    QTest::newRow("empty") << 4 << 4 << QStringList{""} << QStringList{""};
}

void TestRtf::writeRangeReadsBackTheRange()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, read);
    QFETCH(QStringList, inserted);
    QTextDocument source;
    setDefaultFont(source, "Courier New", 10);
    Builder(source).text("ab").text("cd", bold).br().text("ef").br().text("gh");
    const QByteArray rtf = rtf::write(source, from, to);

    QTextDocument target;
    QVERIFY(rtf::read(rtf, &target));
    QCOMPARE(blocks(target), read);
    // Rows whose range has no "d" skip this check. The index can serve as a cursor position
    // because a paragraph break takes one place in both.
    if (const int d = int(target.toRawText().indexOf('d')); d >= 0) { // the bold run survives
        QTextCursor c(&target);
        c.setPosition(d);
        c.setPosition(d + 1, QTextCursor::KeepAnchor);
        QCOMPARE(selBold(c), QVariant(true));
    }

    QTextDocument empty;
    QTextCursor c(&empty);
    QVERIFY(rtf::insert(rtf, c));
    QCOMPARE(blocks(empty), inserted);
}

void TestRtf::writerOutput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("cp1252 above 127") << QString::fromUtf8("€é") << QByteArray("\\'80\\'e9");
    QTest::newRow("BMP unicode") << QString::fromUtf8("中") << QByteArray("\\u20013?");
    QTest::newRow("above 32767 is negative") << QString(QChar(char16_t(0xFFFF))) << QByteArray("\\u-1?");
    // Each UTF-16 half is written on its own with its own "?" fallback: 0xD83D is 55357 - 65536 =
    // -10179, and 0xDE00 is 56832 - 65536 = -8704.
    QTest::newRow("surrogate pair") << QString::fromUtf8("😀") << QByteArray("\\u-10179?\\u-8704?");
    QTest::newRow("escapes") << QString("a\\b{c}") << QByteArray("a\\\\b\\{c\\}");
    QTest::newRow("tab") << QString("x\ty") << QByteArray("x\\tab y");
    // The first blank ends the control word and is swallowed by a reader; the second is the blank
    // of the text.
    QTest::newRow("blank after a word") << QString("\t z") << QByteArray("\\tab  z");
}

void TestRtf::writerOutput()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QTextDocument doc;
    doc.setPlainText(text);
    const QByteArray rtf = rtf::write(doc);
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0"));
    QVERIFY2(rtf.contains(expected), rtf.constData());
    QVERIFY(rtf.endsWith("\\par\r\n}"));
    // The cast matters: where char is signed, a byte from 0x80 up is negative and would pass the
    // comparison.
    for (char c : rtf)
        QVERIFY(uchar(c) < 0x80); // 7-bit output
}

void TestRtf::unicodeSkipping_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::newRow("default uc1") << QByteArray("{\\rtf1 a\\u8364?b}") << QString::fromUtf8("a€b");
    QTest::newRow("uc2") << QByteArray("{\\rtf1\\uc2 a\\u8364??b}") << QString::fromUtf8("a€b");
    QTest::newRow("uc0") << QByteArray("{\\rtf1\\uc0 a\\u8364 b}") << QString::fromUtf8("a€b");
    QTest::newRow("hex fallback") << QByteArray("{\\rtf1\\uc1 \\u8364\\'80x}") << QString::fromUtf8("€x");
    QTest::newRow("control word fallback") << QByteArray("{\\rtf1\\uc2 \\u20013\\'a4\\tab x}") << QString::fromUtf8("中x");
    // The count of 2 ends with its group; outside it one "?" is skipped again and the x stays.
    QTest::newRow("uc is per group") << QByteArray("{\\rtf1 {\\uc2 \\u8364??}\\u8364?x}") << QString::fromUtf8("€€x");
    // Three characters are due to be skipped, but the opening brace ends the skipping, so both x
    // and y remain.
    QTest::newRow("skip stops at group") << QByteArray("{\\rtf1\\uc3 \\u8364{x}y}") << QString::fromUtf8("€xy");
    // 65536 - 4064 = 61472, which is 0xF020.
    QTest::newRow("negative") << QByteArray("{\\rtf1 \\u-4064?}") << QString(QChar(char16_t(0xF020)));
    QTest::newRow("surrogate pair") << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}") << QString::fromUtf8("😀");
    QTest::newRow("unsigned above 32767") << QByteArray("{\\rtf1 \\u65535?}") << QString(QChar(char16_t(0xFFFF)));
    // The first blank ends the number and the second is the one fallback character, so neither
    // shows up in the text.
    QTest::newRow("blank is the delimiter") << QByteArray("{\\rtf1 \\u8364  x}") << QString::fromUtf8("€x");
}

void TestRtf::unicodeSkipping()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QCOMPARE(rawText(rtf), text);
}

void TestRtf::hexEscapes_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::newRow("latin-1 range") << QByteArray("{\\rtf1 caf\\'e9}") << QString::fromUtf8("café");
    QTest::newRow("upper case hex") << QByteArray("{\\rtf1 \\'C9}") << QString::fromUtf8("É");
    QTest::newRow("0x80-0x9f") << QByteArray("{\\rtf1 \\'80\\'93\\'94\\'9f}") << QString::fromUtf8("€“”Ÿ");
    QTest::newRow("undefined byte") << QByteArray("{\\rtf1 \\'81\\'9d}") << QString(QChar(0x81)) + QChar(0x9D);
    // Raw bytes above 127 are read as windows-1252, like the \' escapes, and not as UTF-8.
    QTest::newRow("8-bit text byte") << QByteArray("{\\rtf1 \xe9\x80}") << QString::fromUtf8("é€");
    // Without hex digits only the \' is dropped; what follows stays as text.
    QTest::newRow("not hex") << QByteArray("{\\rtf1 a\\'zzb}") << QString("azzb");
    QTest::newRow("one digit") << QByteArray("{\\rtf1 \\'4}") << QString(QChar(4));
    // Just two digits belong to \', so the b after 00 is text. The expected string is joined from
    // pieces because a literal with a NUL inside would end there.
    QTest::newRow("NUL") << QByteArray("{\\rtf1 a\\'00b\\u0?c}") << QString("a") + QChar(0) + "b" + QChar(0) + "c";
    QTest::newRow("symbols") << QByteArray("{\\rtf1 a\\~b\\_c\\\\\\{\\}}") << QString("a") + QChar(0xA0) + "b" + QChar(0x2011) + "c\\{}";
    QTest::newRow("named characters") << QByteArray("{\\rtf1 \\emdash\\lquote x\\rquote\\bullet}") << QString::fromUtf8("—‘x’•");
}

void TestRtf::hexEscapes()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QCOMPARE(rawText(rtf), text);
}

void TestRtf::plainText_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("blocks");
    QTest::newRow("line ends") << QByteArray("a\r\nb\rc\nd") << QStringList{"a", "b", "c", "d"};
    QTest::newRow("trailing line end") << QByteArray("a\r\n") << QStringList{"a", ""};
    // The first CR is followed by another CR and so ends a line by itself; the second forms one
    // line end with the LF. That leaves an empty line between a and b.
    QTest::newRow("cr cr lf") << QByteArray("a\r\r\nb") << QStringList{"a", "", "b"};
    QTest::newRow("windows-1252") << QByteArray("caf\xe9 \x80") << QStringList{QString::fromUtf8("café €")};
    QTest::newRow("almost rtf") << QByteArray("{\\rt f}") << QStringList{"{\\rt f}"};
    // The RTF prefix counts only at the very first byte, so one leading blank makes the input
    // plain text.
    QTest::newRow("rtf later") << QByteArray(" {\\rtf1 x}") << QStringList{" {\\rtf1 x}"};
    QTest::newRow("empty") << QByteArray() << QStringList{""};
}

void TestRtf::plainText()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, blocks);
    QTextDocument doc;
    setDefaultFont(doc, "Courier New", 10);
    // Bold, coloured and indented contents come first, so the checks below fail if plain text
    // picks up any of the old formats.
    Builder(doc).text("old", all({bold, color(0xFF)})).para([](QTextCursor &c) { setSelIndent(c, 500); });
    QVERIFY(rtf::read(input, &doc));
    // The :: is needed because the fetched column named blocks hides the function.
    QCOMPARE(::blocks(doc), blocks);
    QTextCursor c(&doc);
    c.select(QTextCursor::Document);
    // After empty input there is nothing to select and no fragment to look at, so only the indent
    // is checked.
    if (c.hasSelection()) {
        QCOMPARE(selBold(c), QVariant(false));
        QCOMPARE(charStyle(doc.begin().begin().fragment().charFormat(), doc.defaultFont()).hasColor, false);
    }
    QCOMPARE(selIndent(c), QVariant(0));
}

void TestRtf::foreignDocument()
{
    // RTF in the style of other programs, with groups that must not reach the text (style sheet,
    // info, generator, picture, field instruction) and paragraph words that have no counterpart in
    // ParagraphStyle.
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}"
        "{\\f1\\fswiss\\fprq2\\fcharset0 Arial{\\*\\falt Helvetica};}{\\f2\\fnil\\fcharset2 Symbol;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green176\\blue80;}\r\n"
        "{\\stylesheet{\\s0 Normal;}}{\\info{\\title secret}{\\author someone}}\r\n"
        "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
        "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang9 Hello \\cf1\\b red\\cf0\\b0  w\\up6 o\\up0 rld\\par\r\n"
        "\\pard{\\pntext\\f2\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li720\\tx720"
        "\\sa200\\sl276\\slmult1\\f1\\fs20 item{\\*\\bkmkstart x}\\par\r\n"
        "{\\pict\\wmetafile8\\picw10\\pich10 0100090000}\\qc centred \\u8364\\'80{\\field{\\*\\fldinst HYPERLINK x}"
        "{\\fldrslt link}} \\cf2 green\\par\r\n}\r\n";
    QTextDocument doc;
    setDefaultFont(doc, "Courier New", 10);
    QVERIFY(rtf::read(rtf, &doc));
    QCOMPARE(blocks(doc), (QStringList{"Hello red world", "item", QString::fromUtf8("centred €link green")}));

    // Selects the one character starting at pos. In the text read, "red" starts at 6, "world" at
    // 10 and, after the break at 15, "item" at 16.
    auto styleAt = [&doc](int pos) {
        QTextCursor c(&doc);
        c.setPosition(pos);
        c.setPosition(pos + 1, QTextCursor::KeepAnchor);
        return c;
    };
    QCOMPARE(selFontName(styleAt(0)), QVariant(QString("Calibri")));
    // \fs counts half points, so 22 is 11 points.
    QCOMPARE(selFontSize(styleAt(0)), QVariant(11.0));
    QCOMPARE(selBold(styleAt(0)), QVariant(false));
    QCOMPARE(selBold(styleAt(6)), QVariant(true));
    QCOMPARE(selColor(styleAt(6)), QVariant(uint(0x0000FF)));
    QCOMPARE(selColor(styleAt(10)), QVariant(uint(0)));
    QCOMPARE(selCharOffset(styleAt(11)), QVariant(60));
    QCOMPARE(selCharOffset(styleAt(12)), QVariant(0));
    QCOMPARE(selFontName(styleAt(16)), QVariant(QString("Arial")));
    QCOMPARE(selFontSize(styleAt(16)), QVariant(10.0));
    const int green = int(doc.toRawText().indexOf("green"));
    QCOMPARE(selColor(styleAt(green)), QVariant(uint(0x50B000)));

    const QList<ParagraphStyle> p = paragraphStyles(doc);
    QCOMPARE(p.size(), 3);
    QCOMPARE(p.at(0), ParagraphStyle());
    QVERIFY(p.at(1).bullet);
    QCOMPARE(p.at(1).leftIndent, 720);
    QCOMPARE(p.at(1).firstIndent, -360);
    QCOMPARE(p.at(1).tabs, QList<int>{720});
    QCOMPARE(p.at(2).alignment, int(AlignCenter)); // no \pard: the rest carries over
    QVERIFY(p.at(2).bullet);
}

void TestRtf::readReplacesContentsInOneUndoStep()
{
    QTextDocument doc;
    setDefaultFont(doc, "Courier New", 10);
    doc.setPlainText("one\ntwo");
    QTextCursor c(&doc);
    c.select(QTextCursor::Document);
    setSelBold(c, true);
    setSelAlignment(c, AlignCenter);

    QVERIFY(rtf::read("{\\rtf1 new\\par text}", &doc));
    QCOMPARE(blocks(doc), (QStringList{"new", "text"}));
    c.select(QTextCursor::Document);
    QCOMPARE(selBold(c), QVariant(false));
    QCOMPARE(selAlignment(c), QVariant(int(AlignLeft)));
    // Bold and centring were set as separate steps earlier. If read() needed more than one step, a
    // single undo would not bring the old text back.
    doc.undo(); // one step takes it all back
    QCOMPARE(doc.toPlainText(), QString("one\ntwo"));

    QVERIFY(!rtf::read("x", nullptr));
}

void TestRtf::insertAtCursor()
{
    QTextDocument doc;
    setDefaultFont(doc, "Courier New", 10);
    doc.setPlainText("Hello world");
    QTextCursor all(&doc);
    all.select(QTextCursor::Document);
    setSelAlignment(all, AlignCenter);

    // Replaces the selection; the first paragraph takes the inserted format,
    // the text after the last \par keeps the paragraph it lands in.
    QTextCursor c(&doc);
    c.setPosition(6);
    c.setPosition(8, QTextCursor::KeepAnchor); // "wo"
    // The cursor is passed on with "wo" selected, so "world" loses these two letters and "rld"
    // ends up behind the last inserted text.
    QVERIFY(rtf::insert("{\\rtf1\\pard\\qr {\\b big}\\par\\pard\\li100 mid\\par\\pard\\qj new}", c));
    QCOMPARE(blocks(doc), (QStringList{"Hello big", "mid", "newrld"}));
    QCOMPARE(c.position(), doc.toRawText().indexOf("rld"));
    const QList<ParagraphStyle> p = paragraphStyles(doc);
    QCOMPARE(p.at(0).alignment, int(AlignRight));
    QCOMPARE(p.at(1).leftIndent, 100);
    QCOMPARE(p.at(1).alignment, int(AlignLeft));
    // The \qj of the text after the last \par is not used; the paragraph keeps the centring it had
    // before.
    QCOMPARE(p.at(2).alignment, int(AlignCenter));
    QTextCursor big(&doc);
    big.setPosition(6);
    big.setPosition(9, QTextCursor::KeepAnchor);
    QCOMPARE(selBold(big), QVariant(true));
    big.setPosition(0);
    big.setPosition(6, QTextCursor::KeepAnchor);
    QCOMPARE(selBold(big), QVariant(false));

    // Plain text takes the cursor's format.
    QTextCursor plain(&doc);
    plain.setPosition(0);
    // There is no selection, so italic is set at the cursor alone and must reach the text that
    // insert() adds there.
    setSelItalic(plain, true);
    QVERIFY(rtf::insert("x\r\ny", plain));
    QCOMPARE(blocks(doc).mid(0, 2), (QStringList{"x", "yHello big"}));
    QTextCursor x(&doc);
    x.setPosition(0);
    x.setPosition(1, QTextCursor::KeepAnchor);
    QCOMPARE(selItalic(x), QVariant(true));
}

void TestRtf::malformedInput_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("text"); // null: not checked
    QTest::addColumn<bool>("wellFormed");

    // A null string, unlike QString(""): rows that expect an empty text use the latter, and their
    // text is compared.
    const QString any;
    // Text nested too deeply is dropped, but its braces are still matched up, so "after" is read
    // at the right level. The next row shows that 200 levels are still accepted.
    QTest::newRow("deep nesting")
        << QByteArray("{\\rtf1 ") + QByteArray(100000, '{') + "deep" + QByteArray(100000, '}') + "after}"
        << QString("after") << false;
    QTest::newRow("shallow nesting kept")
        << QByteArray("{\\rtf1 ") + QByteArray(200, '{') + "x" + QByteArray(200, '}') + "}" << QString("x") << true;
    QTest::newRow("deep nesting never closed")
        << QByteArray("{\\rtf1 a") + QByteArray(1000000, '{') << QString("a") << false;
    QTest::newRow("many closing braces")
        << QByteArray("{\\rtf1 a}") + QByteArray(100000, '}') + "b" << QString("a") << true;
    QTest::newRow("early closing brace") << QByteArray("{\\rtf1 a}b}") << QString("a") << true;
    QTest::newRow("missing closing brace") << QByteArray("{\\rtf1 {\\b a") << QString("a") << false;
    // The length runs past the end of the input, so the rest counts as binary data and the input
    // as incomplete.
    QTest::newRow("bin huge") << QByteArray("{\\rtf1 a\\bin99999999999999999 bcdef}") << QString("a") << false;
    QTest::newRow("bin negative") << QByteArray("{\\rtf1 a\\bin-5 b}") << QString("ab") << true;
    // Three of the closing braces are binary data; only the fourth closes the group, whose unknown
    // destination is ignored.
    QTest::newRow("bin holds braces") << QByteArray("{\\rtf1 {\\*\\x \\bin3 }}}}b}") << QString("b") << true;
    QTest::newRow("huge numbers")
        << QByteArray("{\\rtf1\\fs99999999999999999999\\li-99999999999999999\\fi-99999999999999999"
                      "\\cf99999999999\\f999999999999\\up99999999999999\\tx99999999999999 x"
                      "\\u99999999999999999999?y\\u-99999999999999999?z}")
        << QString("x") + QChar(0xFFFD) + "y" + QChar(0xFFFD) + "z" << true;
    QTest::newRow("uc huge") << QByteArray("{\\rtf1\\uc999999999 \\u8364 abc{}def}") << QString::fromUtf8("€def") << true;
    QTest::newRow("ends after backslash") << QByteArray("{\\rtf1 a\\") << QString("a") << false;
    QTest::newRow("ends in hex") << QByteArray("{\\rtf1 a\\'") << QString("a") << false;
    QTest::newRow("ends in word") << QByteArray("{\\rtf1 a\\b") << QString("a") << false;
    QTest::newRow("only the prefix") << QByteArray("{\\rtf") << QString("") << false;
    QTest::newRow("ends after star") << QByteArray("{\\rtf1{\\*") << QString("") << false;
    QTest::newRow("star then text") << QByteArray("{\\rtf1 {\\*x}y}") << QString("xy") << true;
    QTest::newRow("long control word")
        << QByteArray("{\\rtf1 \\") + QByteArray(1000000, 'a') + " x}" << QString("x") << true;
    QTest::newRow("long number")
        << QByteArray("{\\rtf1 \\b") + QByteArray(1000000, '9') + " x}" << QString("x") << true;
    // Two backslashes make one, so a million give 500000, and the even number leaves the closing
    // brace unescaped.
    QTest::newRow("many escapes")
        << QByteArray("{\\rtf1 ") + QByteArray(1000000, '\\') + "}" << QString(500000, '\\') << true;
    QTest::newRow("colour table flood")
        << QByteArray("{\\rtf1{\\colortbl") + QByteArray(1000000, ';') + "}\\cf5000 x}" << QString("x") << true;
    QTest::newRow("font table flood")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 ") + QByteArray(1000000, 'A') + "}}{\\f0 x}}" << QString("x") << true;
    // The length is given because QByteArray would otherwise stop at the NUL. A raw NUL byte is
    // dropped, whereas the hexEscapes row keeps one written as \'00.
    QTest::newRow("nul bytes") << QByteArray("{\\rtf1 a\0b}", 11) << QString("ab") << true;
    QTest::newRow("pn outside a group") << QByteArray("{\\rtf1\\pnlvlblt\\pnindent99999999999 x}") << QString("x") << true;
    // Halves of a surrogate pair separated by text do not form a character, so each becomes
    // U+FFFD.
    QTest::newRow("broken surrogates") << QByteArray("{\\rtf1 \\u-10179?x\\u-8704?}")
                                       << QString(QChar(0xFFFD)) + "x" + QChar(0xFFFD) << true;
    // 65536 - 560 = 64976, which is 0xFDD0, a code that QTextDocument uses itself to mark the
    // start of a frame; it must not get in as text.
    QTest::newRow("frame marker") << QByteArray("{\\rtf1 a\\u-560?b}") << QString("a") + QChar(0xFFFD) + "b" << true;
    // U+2028, U+2029, an escaped CR and \line each come out as a paragraph break.
    QTest::newRow("line separators")
        << QByteArray("{\\rtf1 a\\u8232?b\\u8233?c\\'0d\\line d}")
        << QString("a") + sep + "b" + sep + "c" + sep + sep + "d" << true;
    QTest::newRow("many paragraphs") << QByteArray("{\\rtf1 ") + QByteArray(200000, ' ').replace(" ", "\\par ") + "}"
                                     << any << true;
    QTest::newRow("many runs")
        << QByteArray("{\\rtf1 ") + QByteArray(100000, ' ').replace(" ", "\\b x\\b0 y") + "}" << any << true;
}

void TestRtf::malformedInput()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, text);
    QFETCH(bool, wellFormed);
    QTextDocument doc;
    doc.setPlainText("previous");
    QElapsedTimer timer;
    timer.start();
    // A false result does not mean that nothing was read: the text before the damage is kept, and
    // most rows check it.
    QCOMPARE(rtf::read(input, &doc), wellFormed);
    // The limit is generous; it is there to catch work that grows with the square of the input,
    // which the rows of a million bytes would bring out.
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    if (!text.isNull())
        QCOMPARE(doc.toRawText(), text);
    // What was read can be written and read again.
    QTextDocument again;
    // However damaged the input was, the writer's output must be well formed.
    QVERIFY(rtf::read(rtf::write(doc), &again));
    QCOMPARE(again.toRawText(), doc.toRawText());
}

void TestRtf::randomInputTerminates()
{
    // Braces are listed twice to be drawn more often, so groups open and close a lot. Some tokens
    // are cut short and run into the next one: "\\bin" followed by "x" reads as another word.
    const char *tokens[] = {"{", "}", "{", "}", "\\b", "\\u-3?", "\\'8", "\\'", "\\bin5 ", "\\bin",
                            "\\*", "\\fonttbl", "\\colortbl", "\\pn", "\\pnlvlblt", "x", ";", "\\par",
                            "\\uc3 ", "\\", " ", "\\red300", "\\f-7", "\\cf2", "\\li-40", "\\tx99",
                            "\\pard", "\\plain", "\\u55357", "\\u-9000", "\xe9", "\\up", "\\dn3", "\r\n"};
    // A fixed seed gives the same inputs on each run, so a failure can be repeated.
    QRandomGenerator rng(1234);
    QElapsedTimer timer;
    timer.start();
    for (int round = 0; round < 300; ++round) {
        QByteArray in("{\\rtf1 ");
        for (int k = 0; k < 2000; ++k)
            in += tokens[rng.bounded(int(std::size(tokens)))];
        QTextDocument doc;
        // The result is ignored, since random tokens may or may not form complete RTF; what counts
        // is that the text survives writing and reading.
        rtf::read(in, &doc);
        QTextDocument again;
        rtf::read(rtf::write(doc), &again);
        QCOMPARE(again.toRawText(), doc.toRawText());
        QTextCursor c(&doc);
        // characterCount includes the final paragraph separator, so one less is the last valid
        // position. The same input then goes through insert() in a document that already has
        // contents.
        c.setPosition(doc.characterCount() - 1);
        rtf::insert(in, c);
    }
    QVERIFY(timer.elapsed() < 60000);
}

// A font table of thousands of fonts reads quickly: fonts past the cap take the default font.
void TestRtf::fontTableIsCapped()
{
    QByteArray in("{\\rtf1\\ansi\\deff0{\\fonttbl");
    const int fonts = 10000;
    for (int k = 0; k < fonts; ++k)
        in += "{\\f" + QByteArray::number(k) + " Font" + QByteArray::number(k) + ";}";
    in += "}";
    // One x is written per font, so the index of a character in styles is the number of its font.
    for (int k = 0; k < fonts; ++k)
        in += "\\f" + QByteArray::number(k) + " x";
    in += "}";
    QTextDocument doc;
    setDefaultFont(doc, "Courier New", 10);
    QElapsedTimer t;
    t.start();
    QVERIFY(rtf::read(in, &doc));
    QVERIFY2(t.elapsed() < 2000, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(doc.toPlainText(), QString(fonts, QLatin1Char('x')));
    const QList<CharStyle> styles = charStyles(doc);
    QCOMPARE(styles.first().family, QStringLiteral("Font0"));
    QCOMPARE(styles.at(100).family, QStringLiteral("Font100"));
    // The last two characters ask for Font9999 and Font9998. Both lie past the cap and so end up
    // with the same family.
    QCOMPARE(styles.last().family, charStyles(doc).at(fonts - 2).family); // past the cap: one default
    QVERIFY(styles.last().family != QStringLiteral("Font9999"));
}

// The generated .moc is included below because the class with Q_OBJECT is declared in this source
// and not in a header.
QTEST_MAIN(TestRtf)
#include "tst_rtf.moc"
