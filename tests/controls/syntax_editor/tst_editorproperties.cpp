// The editor control's stored properties: defaults of a new instance, reading a stored instance
// (order, lower-case keys, the application's own instance, damaged values) and writing.

#include "controls/syntax_editor/ControlError.h"
#include "controls/syntax_editor/EditorBox.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"
#include "platform/PropertyBag.h"
#include "platform/StoredInstances.h"

#include <QPalette>
#include <QTest>

namespace {

// Counts Change reports, which are separate from the propertyChanged signal used in the last test.
class CountingEvents : public EditorEvents
{
public:
    int changes = 0;
    void Change() override { ++changes; }
};

// The colour of the whole text (a null variant when it is not one colour).
QVariant textColor(VEXA_RTBSyntax &e)
{
    // SelColor() describes the current selection, so the whole text is selected first. The
    // caller's selection is lost.
    e.setSelStart(0);
    e.setSelLength(e.Text().size());
    return e.SelColor();
}

// The colour of one character.
quint32 colorAt(VEXA_RTBSyntax &e, int pos)
{
    // Also moves the selection. Positions count CR and LF separately.
    e.setSelStart(pos);
    e.setSelLength(1);
    return quint32(e.SelColor().toLongLong());
}

} // namespace

class tst_EditorProperties : public QObject
{
    Q_OBJECT
private slots:
    void initPropertiesGivesColouringDefaults();
    void emptyBagGivesTableDefaults();
    void lowerCaseKeyIsRead();
    void textIsColouredBeforeTheColoursAreRead();
    void applicationInstance();
    void writeThenReadRoundTrip();
    void newInstanceStoresOnlyWhatDiffers();
    void damagedValueFailsTheRead_data();
    void damagedValueFailsTheRead();
    void readReportsNoPropertyChange();
};

void tst_EditorProperties::initPropertiesGivesColouringDefaults()
{
    VEXA_RTBSyntax e;
    // Stands for a newly placed control: it sets the colouring properties, while the checks at the
    // end show that font and right margin keep the box's own values.
    e.UserControl_InitProperties();
    QCOMPARE(e.Syntax_Delimiter(), QStringLiteral("\r\n"));
    QCOMPARE(e.Syntax_StringChar(), QStringLiteral("\""));
    QCOMPARE(e.Syntax_CommentChar(), QStringLiteral("'"));
    QCOMPARE(e.Syntax_LogicalOperators().toString(), QString());
    // The colours are written in decimal here and partly in hex further down: 49152 is 0xC000 and
    // 12582912 is 0xC00000.
    QCOMPARE(e.ColorOf_Comments(), 49152u);
    QCOMPARE(e.ColorOf_ReservedWords(), 12582912u);
    QCOMPARE(e.ColorOf_ProceduresORFunctions(), 16744576u);
    QCOMPARE(e.ColorOf_LogicalOperators(), 192u);
    QCOMPARE(e.ColorOf_Operators(), 192u);
    QCOMPARE(e.ColorOf_Objects(), 12632064u);
    QCOMPARE(e.ColorOf_Constants(), 33023u);
    QCOMPARE(e.ColorOf_Strings(), 16711935u);
    QCOMPARE(e.ColorOf_Normal(), 0u);
    QCOMPARE(e.ForeColor(), 0u);
    // The box keeps its own design settings.
    QCOMPARE(e.Font()->Name(), QStringLiteral("Courier New"));
    QCOMPARE(e.Font()->Size(), 9.75);
    // Differs from the 0 that reading an empty bag gives. This is why a new instance later stores
    // a right margin.
    QCOMPARE(e.RightMargin(), 100000.0f);
}

void tst_EditorProperties::emptyBagGivesTableDefaults()
{
    QWidget host;
    QFont ambient(QStringLiteral("Arial"));
    ambient.setPointSizeF(11);
    // The font has no fixed default: without a stored one the editor takes that of its parent, so
    // the host gets a font that differs from the box's Courier New 9.75.
    host.setFont(ambient);
    VEXA_RTBSyntax e(&host);
    // These four values differ from the defaults on purpose, so the checks below pass only if the
    // read writes a default for a missing key instead of leaving the property alone.
    e.setBorderStyle(0);
    e.setHideSelection(false);
    e.setBackColor(0xFF);
    e.setColorOf_Comments(0x123456);
    e.UserControl_ReadProperties(PropertyBag());
    QCOMPARE(e.BorderStyle(), 1);
    // Checked on the box as well, since the property's value alone would not show that the widget
    // was updated.
    QVERIFY(boxOf(&e)->hasBorder());
    QVERIFY(e.HideSelection());
    // A selection hidden while the box has no focus: the inactive highlight is the base colour.
    const QPalette p = boxOf(&e)->palette();
    QCOMPARE(p.color(QPalette::Inactive, QPalette::Highlight), p.color(QPalette::Inactive, QPalette::Base));
    QCOMPARE(e.BackColor(), 0x80000005u);
    QCOMPARE(e.BulletIndent(), 0.0f);
    QCOMPARE(e.RightMargin(), 0.0f);
    QVERIFY(e.Enabled());
    QVERIFY(!e.Locked());
    QVERIFY(!e.AutoVerbMenu());
    QCOMPARE(e.MaxLength(), 0);
    QCOMPARE(e.MousePointer(), 0);
    // No stored picture gives a null pointer, unlike a stored empty picture, which gives an object
    // whose isNull() is true.
    QVERIFY(!e.MouseIcon());
    QCOMPARE(e.Font()->Name(), QStringLiteral("Arial"));
    QCOMPARE(e.Font()->Size(), 11.0);
    QCOMPARE(e.ColorOf_Comments(), 49152u);
    QCOMPARE(e.Syntax_Delimiter(), QStringLiteral("\r\n"));
    QCOMPARE(e.Syntax_CommentChar(), QStringLiteral("'"));
}

void tst_EditorProperties::lowerCaseKeyIsRead()
{
    PropertyBag bag;
    // One key in lower case and one in upper case: lookup must ignore case both ways.
    QVERIFY(bag.fromText(QStringLiteral("colorof_comments=32768\nBORDERSTYLE=0\n")));
    VEXA_RTBSyntax e;
    e.UserControl_ReadProperties(bag);
    QCOMPARE(e.ColorOf_Comments(), 32768u);
    QCOMPARE(e.BorderStyle(), 0);
}

void tst_EditorProperties::textIsColouredBeforeTheColoursAreRead()
{
    PropertyBag bag;
    // The text is 19 characters long: the comment mark stands at 8 and 9, CR LF at 15 and 16, and
    // "if" starts at 17. The positions checked below depend on this.
    bag.WriteText(QStringLiteral("Text"), QStringLiteral("x = \"a\" // note\r\nif"));
    // Every word of a list stands between two delimiters.
    bag.WriteText(QStringLiteral("Syntax_ReservedWords"), QStringLiteral(" if "));
    bag.WriteText(QStringLiteral("Syntax_Delimiter"), QStringLiteral(" "));
    bag.WriteText(QStringLiteral("Syntax_CommentChar"), QStringLiteral("//"));
    bag.WriteColor(QStringLiteral("ColorOf_Comments"), 0x8000, 0);
    bag.WriteColor(QStringLiteral("ColorOf_ReservedWords"), 0xC00000, 0);
    bag.WriteColor(QStringLiteral("ColorOf_Strings"), 0xFF00FF, 0);
    VEXA_RTBSyntax e;
    CountingEvents events;
    e.setEvents(&events);
    e.UserControl_ReadProperties(bag);
    QVERIFY(events.changes >= 1);   // setting the box's text is a change of the box
    QCOMPARE(e.Text(), QStringLiteral("x = \"a\" // note\r\nif"));
    // The text holds a string, a comment and a reserved word, so colouring with the stored lists
    // and colours would give a mix and a null variant. A single colour of 0 shows that they had
    // not been read when the text was coloured.
    const QVariant whole = textColor(e);
    QVERIFY(whole.isValid() && !whole.isNull());
    QCOMPARE(whole.toLongLong(), 0);
    // The lists and colours were read, but only the host's ReColorize applies them.
    QCOMPARE(e.ColorOf_Comments(), 0x8000u);
    e.ReColorize();
    // Position 10 is the blank behind "//", so the comment's colour covers blanks as well.
    QCOMPARE(colorAt(e, 10), 0x8000u);     // in the comment
    QCOMPARE(colorAt(e, 17), 0xC00000u);   // "if"
}

void tst_EditorProperties::applicationInstance()
{
    PropertyBag bag;
    QString error;
    QVERIFY2(storedinstances::read(QStringLiteral("frmMain"), QStringLiteral("VEXA_RTBSyntax1"), &bag, &error),
             qPrintable(error));
    VEXA_RTBSyntax e;
    // Set to the opposite of the stored value, so that the 0 below must come from the bag.
    e.setBorderStyle(1);
    e.UserControl_ReadProperties(bag);
    QCOMPARE(e.BorderStyle(), 0);
    QVERIFY(!boxOf(&e)->hasBorder());
    QCOMPARE(e.BulletIndent(), 1.0f);
    QVERIFY(!e.HideSelection());
    const QPalette p = boxOf(&e)->palette();
    // The counterpart of the hidden selection: with HideSelection off, the highlight looks the
    // same with and without focus.
    QCOMPARE(p.color(QPalette::Inactive, QPalette::Highlight), p.color(QPalette::Active, QPalette::Highlight));
    QCOMPARE(e.RightMargin(), 100000.0f);
    QCOMPARE(e.Font()->Name(), QStringLiteral("Courier New"));
    QCOMPARE(e.Font()->Size(), 9.75);
    QVERIFY(!e.Font()->Bold());
    // The font must reach the box's widget, not just the Font object.
    QCOMPARE(boxOf(&e)->font().pointSizeF(), 9.75);
    QVERIFY(e.MouseIcon());
    // The instance stores a picture without content, so the object exists but is empty.
    QVERIFY(e.MouseIcon()->isNull());
    // 32768 differs from the default 49152 and so proves that the stored colour was read. The
    // string and background colours below equal their defaults and would pass either way.
    QCOMPARE(e.ColorOf_Comments(), 32768u);
    QCOMPARE(e.ColorOf_ProceduresORFunctions(), 8388608u);
    QCOMPARE(e.ColorOf_Constants(), 8388608u);
    QCOMPARE(e.ColorOf_Strings(), 16711935u);
    QCOMPARE(e.BackColor(), 0x80000005u);
    // The bag keeps entries that have no property of the editor checked here, and finds them in
    // either case.
    QVERIFY(bag.contains(QStringLiteral("_ExtentX")));
    QCOMPARE(bag.ReadLong(QStringLiteral("_extentx"), 0), 18706);
    QCOMPARE(bag.ReadLong(QStringLiteral("_extenty"), 0), 16642);
}

void tst_EditorProperties::writeThenReadRoundTrip()
{
    QWidget host;
    VEXA_RTBSyntax a(&host);
    a.UserControl_InitProperties();
    a.setAutoVerbMenu(true);
    a.setBackColor(0x00EEDDCC);
    a.setForeColor(0x102030);
    a.setBorderStyle(0);
    a.setBulletIndent(2.5f);
    // The backslashes here, and the line break, TAB, quotes and final backslash in the text below,
    // must survive the bag's text form, which is written line by line as key=value.
    a.setFilename(QStringLiteral("C:\\maps\\oasis.rtf"));
    a.setHideSelection(false);
    a.setLocked(true);
    a.setMaxLength(5000);
    a.setMousePointer(2);
    a.setRightMargin(1234.5f);
    a.setText(QStringLiteral("line one\r\n\tline = \"two\"\\"));
    // Changes the Font object in place. The write must pick this up although no new font is
    // assigned to the editor.
    a.Font()->setName(QStringLiteral("DejaVu Sans Mono"));
    a.Font()->setSize(12);
    a.Font()->setItalic(true);
    a.setSyntax_ReservedWords(QStringLiteral("if else "));
    a.setSyntax_LogicalOperators(QStringLiteral("== != "));
    a.setSyntax_Delimiter(QStringLiteral(" "));
    a.setColorOf_Strings(0x00FFFF);
    a.setColorOf_Normal(0x111111);
    a.setSyntax_CommentChar(QStringLiteral("//"));

    PropertyBag first;
    a.UserControl_WriteProperties(first);
    // Through the file's text and back.
    PropertyBag stored;
    QVERIFY(stored.fromText(first.toText()));
    // Uses the same host as the first editor, so both have the same inherited font as their
    // default.
    VEXA_RTBSyntax b(&host);
    b.UserControl_ReadProperties(stored);
    QCOMPARE(b.AutoVerbMenu(), true);
    QCOMPARE(b.BackColor(), 0x00EEDDCCu);
    QCOMPARE(b.ForeColor(), 0x102030u);
    QCOMPARE(b.BorderStyle(), 0);
    QCOMPARE(b.BulletIndent(), 2.5f);
    QCOMPARE(b.filename(), QStringLiteral("C:\\maps\\oasis.rtf"));
    QVERIFY(!b.HideSelection());
    QVERIFY(b.Locked());
    QCOMPARE(b.MaxLength(), 5000);
    QCOMPARE(b.MousePointer(), 2);
    QCOMPARE(b.RightMargin(), 1234.5f);
    QCOMPARE(b.Text(), a.Text());
    QCOMPARE(b.Font()->Name(), QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(b.Font()->Size(), 12.0);
    QVERIFY(b.Font()->Italic());
    QCOMPARE(b.Syntax_ReservedWords(), QStringLiteral("if else "));
    QCOMPARE(b.Syntax_LogicalOperators().toString(), QStringLiteral("== != "));
    QCOMPARE(b.Syntax_Delimiter(), QStringLiteral(" "));
    QCOMPARE(b.ColorOf_Strings(), 0x00FFFFu);
    QCOMPARE(b.ColorOf_Normal(), 0x111111u);
    QCOMPARE(b.Syntax_CommentChar(), QStringLiteral("//"));
    // Never changed on the first editor, so this value comes from the default and not from a
    // stored key.
    QCOMPARE(b.ColorOf_Comments(), 49152u);

    PropertyBag second;
    b.UserControl_WriteProperties(second);
    // Catches what the single checks miss: a property lost, added or altered by the read would
    // change the second text.
    QCOMPARE(second.toText(), first.toText());
    // Written in the order of writing.
    const QStringList keys = first.keys();
    // Keys are listed in lower case, whatever case they were written in.
    QCOMPARE(keys.first(), QStringLiteral("autoverbmenu"));
    QVERIFY(keys.indexOf(QStringLiteral("forecolor")) < keys.indexOf(QStringLiteral("borderstyle")));
    QVERIFY(keys.indexOf(QStringLiteral("font")) < keys.indexOf(QStringLiteral("hideselection")));
    // The text precedes the word lists here too, the same order that leaves the text uncoloured
    // during a read.
    QVERIFY(keys.indexOf(QStringLiteral("text")) < keys.indexOf(QStringLiteral("syntax_reservedwords")));
}

void tst_EditorProperties::newInstanceStoresOnlyWhatDiffers()
{
    QWidget host;
    QFont ambient = host.font();
    // Courier New at 9.75 is the font a new box has. With the same font on the host it counts as
    // the default and is not stored.
    ambient.setFamily(QStringLiteral("Courier New"));
    ambient.setPointSizeF(9.75);
    host.setFont(ambient);
    VEXA_RTBSyntax e(&host);
    e.UserControl_InitProperties();
    PropertyBag bag;
    e.UserControl_WriteProperties(bag);
    // Only the box's own design right margin differs from the table; everything else is a default.
    QCOMPARE(bag.keys(), QStringList{QStringLiteral("rightmargin")});

    // A value set back to its default removes the stored key.
    e.setBorderStyle(0);
    e.UserControl_WriteProperties(bag);
    QVERIFY(bag.contains(QStringLiteral("BorderStyle")));
    e.setBorderStyle(1);
    // Must write into the same bag. A fresh one would lack the key anyway and prove nothing about
    // its removal.
    e.UserControl_WriteProperties(bag);
    QVERIFY(!bag.contains(QStringLiteral("BorderStyle")));
}

// Each row is a single stored line and the error number its read must raise. The first seven are
// refused while the value is converted, the last one by the box.
void tst_EditorProperties::damagedValueFailsTheRead_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("number");
    QTest::newRow("Boolean") << QStringLiteral("hideselection=maybe") << int(PropertyBagError::TypeMismatch);
    QTest::newRow("integer") << QStringLiteral("borderstyle=thin") << int(PropertyBagError::TypeMismatch);
    // All digits, but beyond the 32-bit limit of 2147483647, so it is an overflow and not a type
    // mismatch.
    QTest::newRow("integer out of range") << QStringLiteral("maxlength=99999999999") << int(PropertyBagError::Overflow);
    QTest::newRow("colour") << QStringLiteral("colorof_comments=green") << int(PropertyBagError::TypeMismatch);
    // A decimal comma is refused, so stored numbers don't depend on the regional settings.
    QTest::newRow("single") << QStringLiteral("bulletindent=1,5") << int(PropertyBagError::TypeMismatch);
    QTest::newRow("font") << QStringLiteral("font=Courier New|big|400|0|0|0") << int(PropertyBagError::TypeMismatch);
    QTest::newRow("picture") << QStringLiteral("mouseicon=icon:@@@") << int(PropertyBagError::InvalidPicture);
    // A value the box refuses.
    QTest::newRow("refused by the box") << QStringLiteral("borderstyle=7") << 380;
}

void tst_EditorProperties::damagedValueFailsTheRead()
{
    QFETCH(QString, line);
    QFETCH(int, number);
    PropertyBag bag;
    QVERIFY(bag.fromText(line));
    VEXA_RTBSyntax e;
    // Stays 0 when nothing is thrown, so a read that accepts the damaged value fails the
    // comparison at the end.
    int got = 0;
    try {
        e.UserControl_ReadProperties(bag);
    } catch (const PropertyBagError &ex) {
        got = ex.Number;
        // The error must name the damaged key, which is the part of the line before "=", such as
        // "hideselection".
        QCOMPARE(ex.Key, line.left(line.indexOf(QLatin1Char('='))));
    } catch (const ControlError &ex) {
        got = ex.Number;
    }
    QCOMPARE(got, number);
}

void tst_EditorProperties::readReportsNoPropertyChange()
{
    PropertyBag bag;
    QVERIFY(bag.fromText(QStringLiteral("borderstyle=0\nsyntax_reservedwords=if \nfont=Courier New|10|400|0|0|0\n")));
    VEXA_RTBSyntax e;
    int reports = 0;
    // The lambda counts into a local variable, which is fine because the editor is destroyed when
    // this function ends.
    connect(&e, &VEXA_RTBSyntax::propertyChanged, this, [&](const QString &) { ++reports; });
    e.UserControl_ReadProperties(bag);
    // Three properties were read and none may be reported, so a host does not mistake loading for
    // editing.
    QCOMPARE(reports, 0);
    // Going from 0 to 1 through the setter must report once. Without this step, a signal that is
    // never sent would pass the test.
    e.setBorderStyle(1);
    QCOMPARE(reports, 1);
}

QTEST_MAIN(tst_EditorProperties)
#include "tst_editorproperties.moc"
