/*
 * Moves the editor's settings between its fields, the text box `rtb` and a property bag. The three
 * methods work on the same fields: one fills the colouring fields with defaults, one loads a
 * stored state, one saves the current state. Loading and saving pair up by key, and both pass the
 * same default for a key, so a new setting needs matching entries in both. Loading depends on
 * order: box settings and text first, then a recolouring, and only then the colouring fields,
 * which are assigned without touching the text.
 */
#include "controls/syntax_editor/VEXA_RTBSyntax.h"

#include "platform/PropertyBag.h"

#include <QApplication>
#include <QSignalBlocker>

// The editor's design-time settings in the host's property bag: defaults for a new instance, the
// read of a stored instance and the write of the current values.

namespace {

const quint32 WindowBackground = 0x80000005u;   // system colour 5
// Default separator for the word lists; initialising, reading and writing use this one constant so
// that they agree on it.
const QString CrLf = QStringLiteral("\r\n");

// Default colours of the colouring properties.
const quint32 DefComments = 49152;                 // green 192
// Colours are packed with red in the lowest byte, then green, then blue, so blue 192 is 192 *
// 65536 = 12582912.
const quint32 DefReservedWords = 12582912;         // blue 192
const quint32 DefProceduresORFunctions = 16744576; // red 128, green 128, blue 255
const quint32 DefLogicalOperators = 192;           // red 192
const quint32 DefOperators = 192;
const quint32 DefObjects = 12632064;               // green 192, blue 192
// 255 for red plus 128 * 256 for green gives 33023.
const quint32 DefConstants = 33023;                // red 255, green 128
const quint32 DefStrings = 16711935;               // red 255, blue 255
const quint32 DefNormal = 0;

// The editor keeps its mouse icon as a pixmap; the bag holds picture objects.
std::shared_ptr<QPixmap> pixmapOf(const StdPicturePtr &p)
{
    // Three states are kept apart: no picture gives a null pointer, an empty picture gives a null
    // pixmap behind a valid pointer, and anything else is converted through its image. pictureOf
    // makes the same distinction, so "not set" and "set but empty" survive a save and a load.
    if (!p)
        return nullptr;
    if (p->isEmpty())
        return std::make_shared<QPixmap>();
    return std::make_shared<QPixmap>(QPixmap::fromImage(p->image()));
}

// The way back for saving. A picture with content is written as an icon, whatever kind it had when
// it was read.
StdPicturePtr pictureOf(const std::shared_ptr<QPixmap> &p)
{
    if (!p)
        return nullptr;
    if (p->isNull())
        return std::make_shared<StdPicture>();
    return std::make_shared<StdPicture>(p->toImage(), StdPicture::Icon);
}

// Three of the syntax fields are variants while the bag takes text, so an invalid or null variant
// is saved as the empty text.
QString variantText(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

} // namespace

// The parent's font, or the application's font when the control has no parent. It is looked up
// anew at each call, so the default font used for reading and writing follows the parent at that
// moment.
QFont VEXA_RTBSyntax::AmbientFont() const
{
    return parentWidget() ? parentWidget()->font() : QApplication::font();
}

// Sets fields only: the box's own settings and text stay as they are and nothing is recoloured
// here. The values match the fallbacks in UserControl_ReadProperties, so a new instance and one
// read from an empty bag start with the same colouring fields.
void VEXA_RTBSyntax::UserControl_InitProperties()
{
    m_ForeColor = 0;
    m_hWnd = 0;
    m_Syntax_ReservedWords.clear();
    m_Syntax_ProceduresORFunctions.clear();
    m_Syntax_Constants.clear();
    m_Syntax_LogicalOperators = QString();
    m_Syntax_Operators = QString();
    m_Syntax_Objects = QString();
    m_Syntax_Delimiter = CrLf;
    m_ColorOf_Comments = DefComments;
    m_ColorOf_ReservedWords = DefReservedWords;
    m_ColorOf_ProceduresORFunctions = DefProceduresORFunctions;
    m_ColorOf_LogicalOperators = DefLogicalOperators;
    m_ColorOf_Operators = DefOperators;
    m_ColorOf_Objects = DefObjects;
    m_ColorOf_Constants = DefConstants;
    m_ColorOf_Strings = DefStrings;
    m_ColorOf_Normal = DefNormal;
    m_Syntax_StringChar = QStringLiteral("\"");
    m_Syntax_CommentChar = QStringLiteral("'");
    // Comes after the word lists are replaced, as it does when reading. Code that assigns these
    // fields directly has to make this call itself.
    invalidateWordLookup();
}

void VEXA_RTBSyntax::UserControl_ReadProperties(const PropertyBag &PropBag)
{
    // The values go to the box as the host's reading sets them: no property change is reported.
    const QSignalBlocker quiet(this);

    // 1. The box's settings, then its text (a change of the box, coloured with the colouring
    //    properties as they are now).
    setAutoVerbMenu(PropBag.ReadBool(QStringLiteral("AutoVerbMenu"), false));
    // The setters are used here rather than the fields, so the box takes on the values too. The
    // second argument is the value used when the bag has no entry.
    setBackColor(PropBag.ReadColor(QStringLiteral("BackColor"), WindowBackground));
    setBorderStyle(PropBag.ReadLong(QStringLiteral("BorderStyle"), 1));
    setBulletIndent(PropBag.ReadSingle(QStringLiteral("BulletIndent"), 0));
    setEnabled(PropBag.ReadBool(QStringLiteral("Enabled"), true));
    setFilename(PropBag.ReadText(QStringLiteral("FileName"), QString()));
    setHideSelection(PropBag.ReadBool(QStringLiteral("HideSelection"), true));
    setLocked(PropBag.ReadBool(QStringLiteral("Locked"), false));
    setMaxLength(PropBag.ReadLong(QStringLiteral("MaxLength"), 0));
    setMousePointer(PropBag.ReadLong(QStringLiteral("MousePointer"), 0));
    setRightMargin(PropBag.ReadSingle(QStringLiteral("RightMargin"), 0));
    // Set after the other box settings, including the file name, so the box ends up with the
    // stored text, or with no text if the bag has none. The signal blocker covers this control
    // only; signals of `rtb`, a separate object, are still delivered.
    rtb->setText(PropBag.ReadText(QStringLiteral("Text"), QString()));

    // 2. Mouse icon and font.
    setMouseIcon(pixmapOf(PropBag.ReadPicture(QStringLiteral("MouseIcon"), nullptr)));
    {
        // The fallback is built from the ambient font, the same default that
        // UserControl_WriteProperties passes for this key.
        const std::shared_ptr<StdFont> ambient = std::make_shared<StdFont>(AmbientFont());
        setFont(PropBag.ReadFont(QStringLiteral("Font"), ambient));
    }

    // 3. The two stored fields.
    m_hWnd = PropBag.ReadLong(QStringLiteral("hWnd"), 0);
    // Assigned straight to the field, unlike BackColor above, which goes through its setter.
    m_ForeColor = PropBag.ReadColor(QStringLiteral("ForeColor"), 0);

    // 4. The text in the colours read so far; the host sets its own lists and colours and
    //    recolours afterwards.
    ReColorize();

    // 5. The colouring properties, straight into their fields.
    m_Syntax_ReservedWords = PropBag.ReadText(QStringLiteral("Syntax_ReservedWords"), QString());
    // From here on the fields change after the recolouring, so the text on screen keeps its
    // earlier colours until something recolours it again.
    m_Syntax_ProceduresORFunctions = PropBag.ReadText(QStringLiteral("Syntax_ProceduresORFunctions"), QString());
    m_Syntax_Delimiter = PropBag.ReadText(QStringLiteral("Syntax_Delimiter"), CrLf);
    m_Syntax_LogicalOperators = PropBag.ReadText(QStringLiteral("Syntax_LogicalOperators"), QString());
    m_Syntax_Operators = PropBag.ReadText(QStringLiteral("Syntax_Operators"), QString());
    m_Syntax_Objects = PropBag.ReadText(QStringLiteral("Syntax_Objects"), QString());
    m_Syntax_Constants = PropBag.ReadText(QStringLiteral("Syntax_Constants"), QString());
    // The word lists are complete at this point, so a lookup made from the previous ones must not
    // be used any longer.
    invalidateWordLookup();
    m_ColorOf_Comments = PropBag.ReadColor(QStringLiteral("ColorOf_Comments"), DefComments);
    m_ColorOf_ReservedWords = PropBag.ReadColor(QStringLiteral("ColorOf_ReservedWords"), DefReservedWords);
    m_ColorOf_ProceduresORFunctions = PropBag.ReadColor(QStringLiteral("ColorOf_ProceduresORFunctions"), DefProceduresORFunctions);
    m_ColorOf_LogicalOperators = PropBag.ReadColor(QStringLiteral("ColorOf_LogicalOperators"), DefLogicalOperators);
    m_ColorOf_Operators = PropBag.ReadColor(QStringLiteral("ColorOf_Operators"), DefOperators);
    m_ColorOf_Objects = PropBag.ReadColor(QStringLiteral("ColorOf_Objects"), DefObjects);
    m_ColorOf_Constants = PropBag.ReadColor(QStringLiteral("ColorOf_Constants"), DefConstants);
    m_ColorOf_Strings = PropBag.ReadColor(QStringLiteral("ColorOf_Strings"), DefStrings);
    m_ColorOf_Normal = PropBag.ReadColor(QStringLiteral("ColorOf_Normal"), DefNormal);
    m_Syntax_StringChar = PropBag.ReadText(QStringLiteral("Syntax_StringChar"), QStringLiteral("\""));
    m_Syntax_CommentChar = PropBag.ReadText(QStringLiteral("Syntax_CommentChar"), QStringLiteral("'"));
    invalidateWordLookup();
}

// Changes nothing in the control. Most values come from fields, but some are asked of the live
// box, so edits made there by the user are saved as well.
void VEXA_RTBSyntax::UserControl_WriteProperties(PropertyBag &PropBag) const
{
    PropBag.WriteBool(QStringLiteral("AutoVerbMenu"), m_AutoVerbMenu, false);
    PropBag.WriteColor(QStringLiteral("BackColor"), m_BackColor, WindowBackground);
    PropBag.WriteColor(QStringLiteral("ForeColor"), m_ForeColor, 0);
    PropBag.WriteLong(QStringLiteral("BorderStyle"), m_BorderStyle, 1);
    PropBag.WriteSingle(QStringLiteral("BulletIndent"), m_BulletIndent, 0);
    PropBag.WriteBool(QStringLiteral("Enabled"), Enabled(), true);
    PropBag.WriteText(QStringLiteral("FileName"), m_FileName, QString());
    // The default is a font object made for this call from the ambient font, so the default to
    // compare with is the parent's font now, not the one at loading time.
    PropBag.WriteFont(QStringLiteral("Font"), m_Font, std::make_shared<StdFont>(AmbientFont()));
    PropBag.WriteBool(QStringLiteral("HideSelection"), m_HideSelection, true);
    PropBag.WriteLong(QStringLiteral("hWnd"), m_hWnd, 0);
    // Locked, MaxLength and Text are taken from the box itself, which holds their current state.
    PropBag.WriteBool(QStringLiteral("Locked"), rtb->locked(), false);
    PropBag.WriteLong(QStringLiteral("MaxLength"), rtb->maxLength(), 0);
    PropBag.WritePicture(QStringLiteral("MouseIcon"), pictureOf(m_MouseIcon), nullptr);
    PropBag.WriteLong(QStringLiteral("MousePointer"), m_MousePointer, 0);
    PropBag.WriteSingle(QStringLiteral("RightMargin"), m_RightMargin, 0);
    PropBag.WriteText(QStringLiteral("Text"), rtb->text(), QString());
    PropBag.WriteText(QStringLiteral("Syntax_ReservedWords"), m_Syntax_ReservedWords, QString());
    PropBag.WriteText(QStringLiteral("Syntax_ProceduresORFunctions"), m_Syntax_ProceduresORFunctions, QString());
    PropBag.WriteText(QStringLiteral("Syntax_Delimiter"), m_Syntax_Delimiter, CrLf);
    // These three fields are variants and go through variantText; the other lists are plain text
    // already.
    PropBag.WriteText(QStringLiteral("Syntax_LogicalOperators"), variantText(m_Syntax_LogicalOperators), QString());
    PropBag.WriteText(QStringLiteral("Syntax_Operators"), variantText(m_Syntax_Operators), QString());
    PropBag.WriteText(QStringLiteral("Syntax_Objects"), variantText(m_Syntax_Objects), QString());
    PropBag.WriteText(QStringLiteral("Syntax_Constants"), m_Syntax_Constants, QString());
    PropBag.WriteColor(QStringLiteral("ColorOf_Comments"), m_ColorOf_Comments, DefComments);
    PropBag.WriteColor(QStringLiteral("ColorOf_ReservedWords"), m_ColorOf_ReservedWords, DefReservedWords);
    PropBag.WriteColor(QStringLiteral("ColorOf_ProceduresORFunctions"), m_ColorOf_ProceduresORFunctions, DefProceduresORFunctions);
    PropBag.WriteColor(QStringLiteral("ColorOf_LogicalOperators"), m_ColorOf_LogicalOperators, DefLogicalOperators);
    PropBag.WriteColor(QStringLiteral("ColorOf_Operators"), m_ColorOf_Operators, DefOperators);
    PropBag.WriteColor(QStringLiteral("ColorOf_Objects"), m_ColorOf_Objects, DefObjects);
    PropBag.WriteColor(QStringLiteral("ColorOf_Constants"), m_ColorOf_Constants, DefConstants);
    PropBag.WriteColor(QStringLiteral("ColorOf_Strings"), m_ColorOf_Strings, DefStrings);
    PropBag.WriteColor(QStringLiteral("ColorOf_Normal"), m_ColorOf_Normal, DefNormal);
    PropBag.WriteText(QStringLiteral("Syntax_StringChar"), m_Syntax_StringChar, QStringLiteral("\""));
    PropBag.WriteText(QStringLiteral("Syntax_CommentChar"), m_Syntax_CommentChar, QStringLiteral("'"));
}
