/*
 * Drives the selection functions of richformat on small QTextDocuments, without any widget. The
 * usual path is to set up a document, select by position, write through one cursor and read back
 * through a fresh one, or through styleOf() for what a paragraph really stores. Reads return a
 * QVariant, which is null when the selection mixes values. Several tests go on from the state
 * their earlier steps left, so the order of those steps matters.
 */
#include "platform/RichFormat.h"
#include "platform/SystemColors.h"

#include <QGuiApplication>

#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using namespace richformat;

namespace {

enum CharProp { Bold, Italic, Underline, Strike, Color, Offset, FontName, FontSize };

// Applies a non-default value of prop to the cursor's selection.
void applyValue(QTextCursor &c, int prop)
{
    // The values must match the "set" column of charValues_data(). A QVERIFY that fails in here
    // leaves only this helper, not the test that called it.
    switch (prop) {
    case Bold: setSelBold(c, true); break;
    case Italic: setSelItalic(c, true); break;
    case Underline: setSelUnderline(c, true); break;
    case Strike: setSelStrikethru(c, true); break;
    case Color: QVERIFY(setSelColor(c, 0x0000FF)); break;
    case Offset: setSelCharOffset(c, 60); break;
    case FontName: QVERIFY(setSelFontName(c, "Arial")); break;
    case FontSize: QVERIFY(setSelFontSize(c, 15.5)); break;
    }
}

QVariant readValue(const QTextCursor &c, int prop)
{
    switch (prop) {
    case Bold: return selBold(c);
    case Italic: return selItalic(c);
    case Underline: return selUnderline(c);
    case Strike: return selStrikethru(c);
    case Color: return selColor(c);
    case Offset: return selCharOffset(c);
    case FontName: return selFontName(c);
    case FontSize: return selFontSize(c);
    }
    // Reached only for a number outside CharProp; the null it gives looks like a mixed selection.
    return {};
}

QTextCursor select(QTextDocument &doc, int from, int to)
{
    QTextCursor c(&doc);
    // The anchor goes to from and the caret to to, so from may be the larger one, and equal values
    // give a bare caret.
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    return c;
}

void setupDoc(QTextDocument &doc, const QString &text)
{
    // This font is what unformatted text reads as, so the "plain" column of charValues_data()
    // depends on it.
    QFont f("Courier New");
    f.setPointSizeF(10);
    doc.setDefaultFont(f);
    doc.setPlainText(text);
}

ParagraphStyle styleOf(QTextDocument &doc, int block)
{
    return paragraphStyle(doc.findBlockByNumber(block).blockFormat());
}

} // namespace

class TestRichFormat : public QObject
{
    Q_OBJECT

private slots:
    void charValues_data();
    void charValues();
    void charWriteWithoutSelectionGoesToNextInsertion();
    void unformattedTextReadsDocumentDefaults();
    void automaticColourEqualsItsValue();
    void oleColours();
    void systemColoursComeFromThePaletteTable();
    void indentAndHangingIndent();
    void paragraphWritesTouchSelectedParagraphs_data();
    void paragraphWritesTouchSelectedParagraphs();
    void paragraphMixedReadsNull();
    void tabs();
    void invalidValuesAreRefused();
};

// Each property: a uniform selection reads its value, a mixed one reads null,
// and the write changes exactly the selected characters.
void TestRichFormat::charValues_data()
{
    QTest::addColumn<int>("prop");
    QTest::addColumn<QVariant>("plain");
    QTest::addColumn<QVariant>("set");
    QTest::newRow("bold") << int(Bold) << QVariant(false) << QVariant(true);
    QTest::newRow("italic") << int(Italic) << QVariant(false) << QVariant(true);
    QTest::newRow("underline") << int(Underline) << QVariant(false) << QVariant(true);
    QTest::newRow("strike") << int(Strike) << QVariant(false) << QVariant(true);
    QTest::newRow("colour") << int(Color) << QVariant(uint(0)) << QVariant(uint(0x0000FF));
    QTest::newRow("offset") << int(Offset) << QVariant(0) << QVariant(60);
    QTest::newRow("font") << int(FontName) << QVariant(QString("Courier New")) << QVariant(QString("Arial"));
    QTest::newRow("size") << int(FontSize) << QVariant(10.0) << QVariant(15.5);
}

void TestRichFormat::charValues()
{
    QFETCH(int, prop);
    QFETCH(QVariant, plain);
    QFETCH(QVariant, set);
    QTextDocument doc;
    setupDoc(doc, "abcdef\nghi");
    // Positions 2 to 4 are "cd". The paragraph end takes position 6, so "ghi" starts at 7 and the
    // text ends at 10.
    QTextCursor c = select(doc, 2, 4);
    applyValue(c, prop);

    QCOMPARE(readValue(select(doc, 2, 4), prop), set);
    QCOMPARE(readValue(select(doc, 0, 2), prop), plain);
    QCOMPARE(readValue(select(doc, 4, 10), prop), plain); // across the paragraph end
    // 1 to 3 is "bc", plain then set; 3 to 5 is "de", set then plain. Both edges of the change
    // must read as mixed.
    QVERIFY(readValue(select(doc, 1, 3), prop).isNull());
    QVERIFY(readValue(select(doc, 3, 5), prop).isNull());
    // No selection: the character before the caret.
    QCOMPARE(readValue(select(doc, 3, 3), prop), set);
    // The caret at 3 stands after the changed "c", the one at 5 after the plain "e".
    QCOMPARE(readValue(select(doc, 5, 5), prop), plain);
}

void TestRichFormat::charWriteWithoutSelectionGoesToNextInsertion()
{
    QTextDocument doc;
    setupDoc(doc, "abc");
    QTextCursor c = select(doc, 3, 3);
    setSelBold(c, true);
    // Without a selection the write changes the format held by the cursor, not the document, so
    // the insertion has to go through the same cursor.
    QCOMPARE(selBold(select(doc, 0, 3)), QVariant(false));
    c.insertText("X");
    QCOMPARE(selBold(select(doc, 3, 4)), QVariant(true));
    QCOMPARE(selBold(select(doc, 0, 3)), QVariant(false));
}

void TestRichFormat::unformattedTextReadsDocumentDefaults()
{
    QTextDocument doc;
    QFont f("Arial");
    f.setPointSizeF(13);
    f.setBold(true);
    doc.setDefaultFont(f);
    doc.setPlainText("abc");
    const QTextCursor c = select(doc, 0, 3);
    QCOMPARE(selFontName(c), QVariant(QString("Arial")));
    QCOMPARE(selFontSize(c), QVariant(13.0));
    QCOMPARE(selBold(c), QVariant(true));
    // An explicit value equal to the default is not a difference.
    QTextCursor w = select(doc, 0, 1);
    setSelBold(w, true);
    // "a" is bold by its own format and "bc" through the default font. Formats are resolved
    // against the default before they are compared, or this would read null.
    QCOMPARE(selBold(c), QVariant(true));
}

void TestRichFormat::automaticColourEqualsItsValue()
{
    QTextDocument doc;
    setupDoc(doc, "abcd");
    QTextCursor c = select(doc, 0, 2);
    QVERIFY(setSelColor(c, 0));
    QCOMPARE(selColor(select(doc, 0, 4)), QVariant(uint(0)));
    // Explicit black on "ab", automatic on "cd": both read 0, so not mixed.
    QVERIFY(charStyle(doc.begin().begin().fragment().charFormat(), doc.defaultFont()).hasColor);
    // Only "b" changes, so "a" stays explicit black and "cd" automatic, and the whole text is now
    // truly mixed.
    c = select(doc, 1, 2);
    QVERIFY(setSelColor(c, 0x00332211));
    QCOMPARE(selColor(select(doc, 1, 2)), QVariant(uint(0x00332211)));
    QVERIFY(selColor(select(doc, 0, 4)).isNull());
}

void TestRichFormat::oleColours()
{
    // Red is the lowest byte and blue the third: 0x11, 0x22, 0x33 become 0x00332211.
    QCOMPARE(oleFromColor(QColor(0x11, 0x22, 0x33)), quint32(0x00332211));
    QCOMPARE(colorFromOle(0x00332211), QColor(0x11, 0x22, 0x33));
    // A top byte of 0x01 marks neither a plain colour nor a system colour, so the value is not
    // decoded.
    QVERIFY(!colorFromOle(0x01000000).isValid());
}

void TestRichFormat::systemColoursComeFromThePaletteTable()
{
    // The palette belongs to the whole application, so it is kept here and put back before the
    // last check.
    const QPalette saved = QGuiApplication::palette();
    QPalette p = saved;
    p.setColor(QPalette::Active, QPalette::Text, QColor(1, 2, 3));
    QGuiApplication::setPalette(p);
    QTextDocument doc;
    setupDoc(doc, "abc");
    QTextCursor c = select(doc, 0, 3);
    // The one decoding of colour values: system colour 8 is the window text of the palette.
    QCOMPARE(colorFromOle(0x80000008), QColor(1, 2, 3));
    QCOMPARE(colorFromOle(0x80000008), colorFromValue(0x80000008));
    // Bits set between the top flag and the index make the value invalid, and so does an index
    // with no colour, such as 0xFF.
    QVERIFY(!colorFromOle(0x80010008).isValid());
    QVERIFY(!colorFromOle(0x800000FF).isValid());
    QVERIFY(!setSelColor(c, 0x800000FF));
    // Automatic text reads as the window text colour.
    QCOMPARE(selColor(c), QVariant(uint(0x030201)));
    QVERIFY(setSelColor(c, 0x80000008));
    QGuiApplication::setPalette(saved);
    // The old palette is back, yet the colour still reads as 1, 2, 3: the write stored the colour
    // itself, not a link to the palette.
    QCOMPARE(selColor(c), QVariant(uint(0x030201))); // stored resolved
}

void TestRichFormat::indentAndHangingIndent()
{
    QTextDocument doc;
    setupDoc(doc, "one\ntwo");
    QTextCursor c = select(doc, 0, 0);
    setSelHangingIndent(c, 360); // first line stays at 0, the others move right
    // The stored left indent is the sum of indent and hanging indent, 0 + 360, and the first line
    // is set back by the hanging part, -360.
    QCOMPARE(styleOf(doc, 0).leftIndent, 360);
    QCOMPARE(styleOf(doc, 0).firstIndent, -360);
    QCOMPARE(selIndent(c), QVariant(0));
    QCOMPARE(selHangingIndent(c), QVariant(360));

    setSelIndent(c, 720); // the whole paragraph moves, hanging indent kept
    // 720 + 360 = 1080, while the first line offset stays as it was.
    QCOMPARE(styleOf(doc, 0).leftIndent, 1080);
    QCOMPARE(styleOf(doc, 0).firstIndent, -360);
    QCOMPARE(selHangingIndent(c), QVariant(360));

    setSelHangingIndent(c, -200); // first line indented beyond the others
    QCOMPARE(selIndent(c), QVariant(720));
    QCOMPARE(styleOf(doc, 0).leftIndent, 520);
    QCOMPARE(styleOf(doc, 0).firstIndent, 200);

    setSelRightIndent(c, 99);
    QCOMPARE(selRightIndent(c), QVariant(99));
    // The caret stood in the first paragraph throughout, so the second keeps a default style.
    QCOMPARE(styleOf(doc, 1), ParagraphStyle());
}

void TestRichFormat::paragraphWritesTouchSelectedParagraphs_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<bool>>("changed");
    // "aaa\nbbb\nccc": blocks at 0, 4, 8
    QTest::newRow("caret") << 5 << 5 << QList<bool>{false, true, false};
    QTest::newRow("inside one") << 1 << 2 << QList<bool>{true, false, false};
    QTest::newRow("across two") << 2 << 5 << QList<bool>{true, true, false};
    // Position 4 is the start of "bbb", but the selection holds none of its characters, so that
    // paragraph is left alone. A bare caret at a start, as in the last row, does count.
    QTest::newRow("ends at next start") << 0 << 4 << QList<bool>{true, false, false};
    // Going back to position 3 takes in the paragraph end after "aaa", which is enough to include
    // the first paragraph.
    QTest::newRow("backwards") << 9 << 3 << QList<bool>{true, true, true};
    QTest::newRow("empty selection at start") << 8 << 8 << QList<bool>{false, false, true};
}

void TestRichFormat::paragraphWritesTouchSelectedParagraphs()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<bool>, changed);
    QTextDocument doc;
    setupDoc(doc, "aaa\nbbb\nccc");
    QTextCursor c = select(doc, from, to);
    QVERIFY(setSelAlignment(c, AlignCenter));
    setSelBullet(c, true);
    for (int b = 0; b < 3; ++b) {
        QCOMPARE(styleOf(doc, b).alignment == AlignCenter, changed.at(b));
        QCOMPARE(styleOf(doc, b).bullet, changed.at(b));
    }
    // Reading must pick the same paragraphs as writing did; one too many would give null.
    QCOMPARE(selAlignment(select(doc, from, to)), QVariant(int(AlignCenter)));
    // Bullets are paragraph formatting and add no characters to the text.
    QCOMPARE(doc.toPlainText(), QString("aaa\nbbb\nccc"));
}

void TestRichFormat::paragraphMixedReadsNull()
{
    QTextDocument doc;
    setupDoc(doc, "aaa\nbbb");
    QTextCursor c = select(doc, 0, 0);
    setSelIndent(c, 300);
    setSelBulletIndent(c, 200);
    // 0 to 5 includes one character of the second paragraph, so 300 meets 0. The selection 0 to 4
    // below stops before it and reads a uniform 300.
    QVERIFY(selIndent(select(doc, 0, 5)).isNull());
    QVERIFY(selBulletIndent(select(doc, 2, 5)).isNull());
    QCOMPARE(selIndent(select(doc, 0, 4)), QVariant(300));
    QCOMPARE(selBulletIndent(select(doc, 1, 2)), QVariant(200));
    QCOMPARE(selIndent(select(doc, 5, 6)), QVariant(0));
}

void TestRichFormat::tabs()
{
    QTextDocument doc;
    setupDoc(doc, "aaa\nbbb");
    QTextCursor first = select(doc, 0, 0);
    QCOMPARE(selTabCount(first), QVariant(0));
    QVERIFY(setSelTabCount(first, 3));
    // Stops added by a larger count follow at steps of 720.
    QCOMPARE(styleOf(doc, 0).tabs, (QList<int>{720, 1440, 2160}));
    QVERIFY(setSelTabs(first, 1, 1000));
    QCOMPARE(selTabs(first, 1), QVariant(1000));
    // Indexes start at 0, so with three stops index 3 is past the end and reads null instead of
    // failing.
    QVERIFY(selTabs(first, 3).isNull());
    QVERIFY(setSelTabCount(first, 2));
    // A smaller count cuts from the end and keeps the stops before it, here the changed 1000.
    QCOMPARE(styleOf(doc, 0).tabs, (QList<int>{720, 1000}));

    QTextCursor both = select(doc, 0, 7);
    QVERIFY(selTabCount(both).isNull());
    // The first paragraph has 720 at index 0 and the second has no stop there, which also counts
    // as mixed.
    QVERIFY(selTabs(both, 0).isNull());
    QVERIFY(setSelTabs(both, 0, 500)); // the empty list grows to hold index 0
    QCOMPARE(styleOf(doc, 1).tabs, (QList<int>{500}));
    QCOMPARE(selTabs(both, 0), QVariant(500));
}

void TestRichFormat::invalidValuesAreRefused()
{
    QTextDocument doc;
    setupDoc(doc, "abc");
    QTextCursor c = select(doc, 0, 3);
    QVERIFY(!setSelAlignment(c, 4));
    QVERIFY(!setSelAlignment(c, -1));
    QVERIFY(!setSelTabCount(c, MaxTabStops + 1));
    // As an index, MaxTabStops is already one too far; as a count, the check above goes one beyond
    // it.
    QVERIFY(!setSelTabs(c, MaxTabStops, 100));
    QVERIFY(!setSelFontSize(c, 0));
    QVERIFY(!setSelFontSize(c, 5000));
    QVERIFY(!setSelFontName(c, QString()));
    // A refused write must leave no trace in the document, so everything still reads as it did
    // after setup.
    QCOMPARE(styleOf(doc, 0), ParagraphStyle());
    QCOMPARE(selFontSize(c), QVariant(10.0));
    QCOMPARE(selFontName(c), QVariant(QString("Courier New")));
    setSelCharOffset(c, 1000000);
    // The character offset is not refused but cut to the limit, so 1000000 reads back as MaxTwips.
    QCOMPARE(selCharOffset(c), QVariant(MaxTwips));
}

QTEST_MAIN(TestRichFormat)
#include "tst_richformat.moc"
