/*
 * Answers the host's property reads, writes and method calls by working on one inner box, rtb, and
 * on a few fields beside it. Host values that arrive as QVariant are converted and checked first,
 * so a bad one raises ControlError before the box is changed. The Sel properties and TextRTF go
 * through requireRunMode and are refused at design time, while the designer properties work in
 * both modes. Designer setters store or forward the value and then report it through
 * PropertyChanged. initPassThrough gives the handle, colour and font fields their first values and
 * makes the font connection that setFont later replaces.
 */
#include "controls/syntax_editor/VEXA_RTBSyntax.h"

#include "controls/syntax_editor/ControlError.h"
#include "platform/Cp1252.h"
#include "platform/FileWrite.h"
#include "platform/SystemColors.h"

#include <QFile>
#include <QPrinter>
#include <QScopedValueRollback>

#include <memory>

// The members that hand the inner box's properties and methods to the host.

namespace {

// Decides between the RTF and the plain text path in setSelRTF and setTextRTF. The test is exact:
// the mark must be the very first characters and in lower case, so a text with a blank before it
// counts as plain text.
bool startsAsRtf(const QString &value)
{
    return value.startsWith(QLatin1String("{\\rtf"));
}

// Whole-word test of Find: the characters around a match are not part of a word.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}


// One counter serves all controls of the process, so two controls get different numbers: the first
// call returns 0x10004, the second 0x10008.
int nextHandle()
{
    static int handle = 0x10000;
    handle += 4;
    return handle;
}

// Strict conversion of a host value: null, or anything that does not read as a number, raises
// error 380 instead of becoming 0.
int toInt(const QVariant &v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (v.isNull() || !ok)
        throw ControlError(ControlError::InvalidPropertyValue, "Invalid property value");
    // Goes through double so that fractions are rounded, not cut off. In the default rounding mode
    // a half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    return int(std::nearbyint(d));
}

// A real bool is taken as it is; everything else must be a number, where any non-zero whole value
// means true. So -1 is true, 0.4 rounds to 0 and is false, and the text "true" raises error 380.
bool toBool(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        throw ControlError(ControlError::InvalidPropertyValue, "Invalid property value");
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    return toInt(v) != 0;
}

} // namespace

void VEXA_RTBSyntax::initPassThrough()
{
    // Drawn once for this control; hWnd() hands out this number.
    m_boxHandle = nextHandle();
    m_BackColor = 0x80000005u; // the window colour
    // The font object starts from the font the box already has, so applyFont has no work yet. The
    // connection is kept because setFont must be able to cut it; a change made inside the font
    // object reaches the box only through it.
    m_Font = std::make_shared<StdFont>(rtb->textFont());
    m_fontConnection = connect(m_Font.get(), &StdFont::changed, this, [this]() { applyFont(); });
    applySelectionVisibility();
}

// Guard for members that work only in the running program. The number passed in is what the host
// receives: GetNotPermitted selects the reading message, any other number the writing one. Callers
// put it first, so at design time this error wins over a bad value.
void VEXA_RTBSyntax::requireRunMode(int error) const
{
    if (!m_userMode) {
        if (error == ControlError::GetNotPermitted)
            throw ControlError(error, "Property is not available at design time (cannot be read)");
        throw ControlError(error, "Property cannot be set at design time");
    }
}

// ---- Text and selection ---------------------------------------------------------------------

EditSpan VEXA_RTBSyntax::LastEdit() const
{
    return rtb->lastEdit();
}

QString VEXA_RTBSyntax::Text() const
{
    return rtb->text();
}

int VEXA_RTBSyntax::TextLength() const
{
    return rtb->textLength();
}

QString VEXA_RTBSyntax::TextMid(int start, int length) const
{
    return rtb->textMid(start, length);
}

// Replaces the whole text and is allowed at design time too, unlike setSelText.
void VEXA_RTBSyntax::setText(const QString &New_Text)
{
    {
        // The flag is up only while the box takes the new text. The rollback restores its earlier
        // value when the block ends, also if the write throws, so ReColorize below runs with the
        // flag back as it was.
        const QScopedValueRollback<bool> colouring(IsColorizing, true);
        rtb->setText(New_Text);
    }
    ReColorize();
    PropertyChanged(QStringLiteral("Text"));
}

int VEXA_RTBSyntax::SelStart() const
{
    requireRunMode(ControlError::GetNotPermitted);
    return rtb->selStart();
}

void VEXA_RTBSyntax::setSelStart(int New_SelStart)
{
    requireRunMode(ControlError::SetNotPermitted);
    rtb->setSelStart(New_SelStart);
}

int VEXA_RTBSyntax::SelLength() const
{
    requireRunMode(ControlError::GetNotPermitted);
    return rtb->selLength();
}

void VEXA_RTBSyntax::setSelLength(int New_SelLength)
{
    requireRunMode(ControlError::SetNotPermitted);
    rtb->setSelLength(New_SelLength);
}

QString VEXA_RTBSyntax::SelText() const
{
    requireRunMode(ControlError::GetNotPermitted);
    return rtb->selText();
}

void VEXA_RTBSyntax::setSelText(const QString &New_SelText)
{
    requireRunMode(ControlError::SetNotPermitted);
    rtb->setSelText(New_SelText);
}

// ---- Designer properties --------------------------------------------------------------------

bool VEXA_RTBSyntax::AutoVerbMenu() const
{
    return m_AutoVerbMenu;
}

// The notice comes last, so that whoever reads the property on being told already finds the new
// value in both the field and the box.
void VEXA_RTBSyntax::setAutoVerbMenu(bool New_AutoVerbMenu)
{
    m_AutoVerbMenu = New_AutoVerbMenu;
    rtb->setVerbMenu(New_AutoVerbMenu);
    PropertyChanged(QStringLiteral("AutoVerbMenu"));
}

quint32 VEXA_RTBSyntax::BackColor() const
{
    return m_BackColor;
}

void VEXA_RTBSyntax::setBackColor(quint32 New_BackColor)
{
    // Resolved before anything is stored: a value that gives no valid colour raises the error and
    // leaves the old colour in place.
    const QColor c = colorFromValue(New_BackColor);
    if (!c.isValid())
        throw ControlError(ControlError::InvalidPropertyValue, "Invalid property value");
    // The host's own number is kept, not the resolved colour, so BackColor() gives back exactly
    // what was set, a system colour number included.
    m_BackColor = New_BackColor;
    QPalette p = rtb->palette();
    p.setColor(QPalette::Base, c);
    rtb->setPalette(p);
    // Needed after each change of the base colour: a hidden selection is painted in that colour,
    // and would show up in the old one if the palette entries were not copied again.
    applySelectionVisibility();
    PropertyChanged(QStringLiteral("BackColor"));
}

quint32 VEXA_RTBSyntax::ForeColor() const
{
    return m_ForeColor;
}

void VEXA_RTBSyntax::setForeColor(quint32 New_ForeColor)
{
    m_ForeColor = New_ForeColor;
    PropertyChanged(QStringLiteral("ForeColor"));
}

qint32 VEXA_RTBSyntax::BorderStyle() const
{
    return m_BorderStyle;
}

void VEXA_RTBSyntax::setBorderStyle(qint32 New_BorderStyle)
{
    // Only 0 (no border) and 1 (border) are accepted; the box itself knows just on and off.
    if (New_BorderStyle != 0 && New_BorderStyle != 1)
        throw ControlError(ControlError::InvalidPropertyValue, "Invalid property value");
    m_BorderStyle = New_BorderStyle;
    rtb->setBorder(New_BorderStyle != 0);
    PropertyChanged(QStringLiteral("BorderStyle"));
}

float VEXA_RTBSyntax::BulletIndent() const
{
    return m_BulletIndent;
}

// Only remembered here. setSelBullet reads it when it turns bullets on, so this call alone does
// not alter paragraphs that already have one.
void VEXA_RTBSyntax::setBulletIndent(float New_BulletIndent)
{
    m_BulletIndent = New_BulletIndent;
    PropertyChanged(QStringLiteral("BulletIndent"));
}

bool VEXA_RTBSyntax::Enabled() const
{
    // The box's own state: a disabled window around the control does not change it.
    return rtb->isEnabledTo(this);
}

void VEXA_RTBSyntax::setEnabled(bool New_Enabled)
{
    rtb->setEnabled(New_Enabled);
    PropertyChanged(QStringLiteral("Enabled"));
}

QString VEXA_RTBSyntax::filename() const
{
    return m_FileName;
}

// Sets the name without opening the file; LoadFile puts the name of the file it has read into the
// same field.
void VEXA_RTBSyntax::setFilename(const QString &New_FileName)
{
    m_FileName = New_FileName;
    PropertyChanged(QStringLiteral("FileName"));
}

std::shared_ptr<StdFont> VEXA_RTBSyntax::Font() const
{
    return m_Font;
}

// The control shares the font object with the caller and makes no copy: a later change to that
// object reaches the box through its changed signal. A null font is refused, which keeps the old
// one in use.
void VEXA_RTBSyntax::setFont(const std::shared_ptr<StdFont> &New_Font)
{
    if (!New_Font)
        throw ControlError(ControlError::InvalidPropertyValue, "Invalid property value");
    // Cut before the new connection is made. Otherwise the replaced font could still restyle the
    // box, and setting the same object twice would run applyFont twice for each change.
    QObject::disconnect(m_fontConnection);
    m_Font = New_Font;
    m_fontConnection = connect(m_Font.get(), &StdFont::changed, this, [this]() { applyFont(); });
    applyFont();
    PropertyChanged(QStringLiteral("Font"));
}

void VEXA_RTBSyntax::applyFont()
{
    if (!m_Font)
        return;
    rtb->setTextFont(m_Font->font());
}

bool VEXA_RTBSyntax::HideSelection() const
{
    return m_HideSelection;
}

void VEXA_RTBSyntax::setHideSelection(bool New_HideSelection)
{
    m_HideSelection = New_HideSelection;
    applySelectionVisibility();
    PropertyChanged(QStringLiteral("HideSelection"));
}

// Makes the inactive selection vanish or stay visible by palette colours alone; the selection
// itself is not touched. It derives its colours from the palette as it stands, so it has to run
// again when the base colour or HideSelection changes.
void VEXA_RTBSyntax::applySelectionVisibility()
{
    QPalette p = rtb->palette();
    if (m_HideSelection) {
        // Background and text of the selection take the ordinary inactive colours, which makes
        // selected text look like the text around it.
        p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Inactive, QPalette::Base));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Inactive, QPalette::Text));
    } else {
        // The active selection colours are copied over, so the selection looks the same whether or
        // not the box is active.
        p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    }
    rtb->setPalette(p);
}

qint32 VEXA_RTBSyntax::hWnd() const
{
    return m_boxHandle;
}

void VEXA_RTBSyntax::setHWnd(qint32 New_hWnd)
{
    m_hWnd = New_hWnd;
    PropertyChanged(QStringLiteral("hWnd"));
}

bool VEXA_RTBSyntax::Locked() const
{
    return rtb->locked();
}

void VEXA_RTBSyntax::setLocked(bool New_Locked)
{
    rtb->setLocked(New_Locked);
    PropertyChanged(QStringLiteral("Locked"));
}

qint32 VEXA_RTBSyntax::MaxLength() const
{
    return rtb->maxLength();
}

// Negative limits are refused before the box sees them; the limit itself is kept by the box, not
// in a field here.
void VEXA_RTBSyntax::setMaxLength(qint32 New_MaxLength)
{
    if (New_MaxLength < 0)
        throw ControlError(ControlError::InvalidPropertyValue, "Invalid property value");
    rtb->setMaxLength(New_MaxLength);
    PropertyChanged(QStringLiteral("MaxLength"));
}

std::shared_ptr<QPixmap> VEXA_RTBSyntax::MouseIcon() const
{
    return m_MouseIcon;
}

// The icon is always remembered but shown only while the pointer is 99. This way the host may set
// icon and pointer in either order. A null or empty icon leaves the present cursor as it is.
void VEXA_RTBSyntax::setMouseIcon(const std::shared_ptr<QPixmap> &New_MouseIcon)
{
    m_MouseIcon = New_MouseIcon;
    if (m_MousePointer == 99 && m_MouseIcon && !m_MouseIcon->isNull())
        rtb->setViewCursor(QCursor(*m_MouseIcon));
    PropertyChanged(QStringLiteral("MouseIcon"));
}

qint32 VEXA_RTBSyntax::MousePointer() const
{
    return m_MousePointer;
}

void VEXA_RTBSyntax::setMousePointer(qint32 New_MousePointer)
{
    // Indexed directly by the property value, so its 16 entries must match the accepted range 0 to
    // 15. Extending the range without adding entries would read past the end.
    static const Qt::CursorShape shapes[] = {
        Qt::IBeamCursor,      // 0 default of a text box
        Qt::ArrowCursor,      // 1
        Qt::CrossCursor,      // 2
        Qt::IBeamCursor,      // 3
        Qt::ArrowCursor,      // 4 icon
        Qt::SizeAllCursor,    // 5
        Qt::SizeBDiagCursor,  // 6 NE-SW
        Qt::SizeVerCursor,    // 7
        Qt::SizeFDiagCursor,  // 8 NW-SE
        Qt::SizeHorCursor,    // 9
        Qt::UpArrowCursor,    // 10
        Qt::WaitCursor,       // 11
        Qt::ForbiddenCursor,  // 12
        Qt::BusyCursor,       // 13
        Qt::WhatsThisCursor,  // 14
        Qt::SizeAllCursor,    // 15
    };
    // Has to come before the table is read. 99 lies outside the table and is let through for the
    // custom icon.
    if ((New_MousePointer < 0 || New_MousePointer > 15) && New_MousePointer != 99)
        throw ControlError(ControlError::InvalidPropertyValue, "Invalid property value");
    m_MousePointer = New_MousePointer;
    if (New_MousePointer == 99) {
        // Without a usable icon the former cursor stays until setMouseIcon supplies one.
        if (m_MouseIcon && !m_MouseIcon->isNull())
            rtb->setViewCursor(QCursor(*m_MouseIcon));
    } else {
        rtb->setViewCursor(shapes[New_MousePointer]);
    }
    PropertyChanged(QStringLiteral("MousePointer"));
}

float VEXA_RTBSyntax::RightMargin() const
{
    return m_RightMargin;
}

// A negative margin is refused and the earlier one kept; zero is accepted.
void VEXA_RTBSyntax::setRightMargin(float New_RightMargin)
{
    if (New_RightMargin < 0)
        throw ControlError(ControlError::InvalidPropertyValue, "Invalid property value");
    m_RightMargin = New_RightMargin;
    PropertyChanged(QStringLiteral("RightMargin"));
}

// ---- Methods --------------------------------------------------------------------------------

qint32 VEXA_RTBSyntax::Find(const QString &bstrString, const QVariant &vStart, const QVariant &vEnd, const QVariant &vOptions)
{
    const int options = vOptions.isValid() && !vOptions.isNull() ? toInt(vOptions) : 0;
    if (bstrString.isEmpty())
        return -1;
    const QString text = rtb->text();
    const int len = int(text.size());
    int start = 0;
    int end = len;
    const bool hasStart = vStart.isValid() && !vStart.isNull();
    const bool hasEnd = vEnd.isValid() && !vEnd.isNull();
    if (hasStart) {
        // A given start is limited to the text; without one the search begins at the selection's
        // start.
        start = qBound(0, toInt(vStart), len);
    } else {
        start = rtb->selStart();
        if (!hasEnd && rtb->selLength() > 0)
            end = start + rtb->selLength(); // neither given: within the selection
    }
    if (hasEnd) {
        const int e = toInt(vEnd);
        // A negative end means the end of the text; a larger one than the text's length is cut to
        // it.
        end = e < 0 ? len : qBound(0, e, len);
    }
    // Reversed bounds name the same range, still searched forwards: start 20 and end 5 search from
    // 5 to 20.
    if (end < start)
        std::swap(start, end);
    const Qt::CaseSensitivity cs = (options & 4) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const bool wholeWord = options & 2;
    int from = start;
    // A match must fit completely before end. A search text longer than the range never enters the
    // loop and gives -1.
    while (from <= end - bstrString.size()) {
        const int pos = int(text.indexOf(bstrString, from, cs));
        if (pos < 0 || pos + bstrString.size() > end)
            return -1;
        const int after = pos + int(bstrString.size());
        // The neighbours are taken from the whole text, not from the range, so a word cut by the
        // range's edge does not pass as whole. The start and end of the text count as word limits.
        const bool ok = !wholeWord
            || ((pos == 0 || !isWordChar(text.at(pos - 1))) && (after >= len || !isWordChar(text.at(after))));
        if (ok) {
            if (!(options & 8)) {
                rtb->setSelStart(pos);
                rtb->setSelLength(int(bstrString.size()));
            }
            return pos;
        }
        // One character on, not a whole match, so overlapping candidates are not missed. Whole
        // word "cat" in "concat cat": the match at 3 fails because of the "n" before it, the
        // search goes on from 4 and returns 7.
        from = pos + 1;
    }
    return -1;
}

qint32 VEXA_RTBSyntax::GetLineFromChar(qint32 lChar) const
{
    return rtb->lineFromChar(lChar);
}

// Type 0, also used when none is given, reads RTF; type 1 reads plain text in code page 1252. The
// type is checked before the file is looked at.
void VEXA_RTBSyntax::LoadFile(const QString &bstrFilename, const QVariant &vFileType)
{
    const int type = vFileType.isValid() && !vFileType.isNull() ? toInt(vFileType) : 0;
    if (type != 0 && type != 1)
        throw ControlError(ControlError::InvalidPropertyValue, "Invalid property value");
    QFile f(bstrFilename);
    // Tested apart from opening, so that the host can tell a missing file (53) from one that
    // cannot be opened (75).
    if (!f.exists())
        throw ControlError(ControlError::FileNotFound, "File not found");
    if (!f.open(QIODevice::ReadOnly))
        throw ControlError(ControlError::PathFileAccessError, "Path/File access error");
    const QByteArray bytes = f.readAll();
    f.close();
    if (type == 0) {
        rtb->setRtf(bytes);
    } else {
        rtb->loadPlainText(cp1252::decode(bytes));
    }
    // Set only after the content was handed to the box; an error raised above leaves the earlier
    // name.
    m_FileName = bstrFilename;
}

void VEXA_RTBSyntax::Refresh()
{
    rtb->refresh();
}

// Uses the same types as LoadFile, with RTF as the default. The complete bytes are built before
// the file is written, and a failed write raises error 75. The remembered file name stays
// unchanged.
void VEXA_RTBSyntax::SaveFile(const QString &bstrFilename, const QVariant &vFlags)
{
    const int type = vFlags.isValid() && !vFlags.isNull() ? toInt(vFlags) : 0;
    if (type != 0 && type != 1)
        throw ControlError(ControlError::InvalidPropertyValue, "Invalid property value");
    const QByteArray bytes = type == 0 ? rtb->rtf() : cp1252::encode(rtb->text());
    if (!writeFileWhole(bstrFilename, bytes))
        throw ControlError(ControlError::PathFileAccessError, "Path/File access error");
}

void VEXA_RTBSyntax::SelPrint(QPrinter *lHDC, const QVariant &vStartDoc)
{
    Q_UNUSED(vStartDoc)
    if (!lHDC)
        throw ControlError(ControlError::InvalidPropertyValue, "Invalid property value");
    rtb->print(lHDC);
}

namespace {

// The comparison with negate flips the answer when it is true. Case matters, and with an empty set
// nothing belongs, or everything does when negated.
bool inSet(const QString &set, QChar c, bool negate)
{
    return set.contains(c) != negate;
}

} // namespace

// Stretches the selection over the characters that belong to the set and stops at the first that
// does not. The end opposite to the direction stays fixed, so text already selected remains
// selected. With set " " and the caret at 0 in "  abc", the result covers 0 to 2.
void VEXA_RTBSyntax::Span(const QString &bstrCharacterSet, const QVariant &vForward, const QVariant &vNegate)
{
    const bool forward = vForward.isValid() && !vForward.isNull() ? toBool(vForward) : true;
    const bool negate = vNegate.isValid() && !vNegate.isNull() ? toBool(vNegate) : false;
    const QString text = rtb->text();
    const int start = rtb->selStart();
    const int end = start + rtb->selLength();
    if (forward) {
        int p = end;
        while (p < text.size() && inSet(bstrCharacterSet, text.at(p), negate))
            ++p;
        rtb->setSelection({start, p});
    } else {
        int p = start;
        while (p > 0 && inSet(bstrCharacterSet, text.at(p - 1), negate))
            --p;
        // The fixed end comes first and the moved one second, as in the forward case.
        rtb->setSelection({end, p});
    }
}

// Moves the caret instead of selecting, and runs while characters do not belong to the set, the
// reverse of Span's test. If none is found it ends at the text's end, or at 0 going backwards.
void VEXA_RTBSyntax::UpTo(const QString &bstrCharacterSet, const QVariant &vForward, const QVariant &vNegate)
{
    const bool forward = vForward.isValid() && !vForward.isNull() ? toBool(vForward) : true;
    const bool negate = vNegate.isValid() && !vNegate.isNull() ? toBool(vNegate) : false;
    const QString text = rtb->text();
    if (forward) {
        // Forwards it starts behind the selection and stops before the character found: in
        // "foo(bar" with set "(", from 0 to 3.
        int p = rtb->selStart() + rtb->selLength();
        while (p < text.size() && !inSet(bstrCharacterSet, text.at(p), negate))
            ++p;
        rtb->setSelStart(p);
    } else {
        // Backwards it starts at the selection's start and stops behind the character found: in
        // the same text from 7 to 4.
        int p = rtb->selStart();
        while (p > 0 && !inSet(bstrCharacterSet, text.at(p - 1), negate))
            --p;
        rtb->setSelStart(p);
    }
}

// ---- Properties of the running program ------------------------------------------------------

namespace {

using SelFormat = RichTextBox::SelFormat;

} // namespace

// Expands to two statements, so it must form the whole body of a getter. The mode is checked
// before the expression is evaluated; at design time the box is not asked.
#define RUN_TIME_READ(expr) \
    requireRunMode(ControlError::GetNotPermitted); \
    return (expr)

QVariant VEXA_RTBSyntax::SelAlignment() const { RUN_TIME_READ(rtb->selFormat(SelFormat::Alignment)); }
// Two ways lead to error 380: the value is no number, or the box refuses the number.
void VEXA_RTBSyntax::setSelAlignment(const QVariant &v)
{
    requireRunMode(ControlError::SetNotPermitted);
    const int a = toInt(v);
    bool ok = true;
    ok = rtb->setSelFormat(SelFormat::Alignment, a);
    if (!ok)
        throw ControlError(ControlError::InvalidPropertyValue, "Invalid property value");
}

QVariant VEXA_RTBSyntax::SelBold() const { RUN_TIME_READ(rtb->selFormat(SelFormat::Bold)); }
void VEXA_RTBSyntax::setSelBold(const QVariant &v)
{
    requireRunMode(ControlError::SetNotPermitted);
    const bool on = toBool(v);
    rtb->setSelFormat(SelFormat::Bold, on);
}

QVariant VEXA_RTBSyntax::SelItalic() const { RUN_TIME_READ(rtb->selFormat(SelFormat::Italic)); }
void VEXA_RTBSyntax::setSelItalic(const QVariant &v)
{
    requireRunMode(ControlError::SetNotPermitted);
    const bool on = toBool(v);
    rtb->setSelFormat(SelFormat::Italic, on);
}

QVariant VEXA_RTBSyntax::SelStrikethru() const { RUN_TIME_READ(rtb->selFormat(SelFormat::Strikethru)); }
void VEXA_RTBSyntax::setSelStrikethru(const QVariant &v)
{
    requireRunMode(ControlError::SetNotPermitted);
    const bool on = toBool(v);
    rtb->setSelFormat(SelFormat::Strikethru, on);
}

QVariant VEXA_RTBSyntax::SelUnderline() const { RUN_TIME_READ(rtb->selFormat(SelFormat::Underline)); }
void VEXA_RTBSyntax::setSelUnderline(const QVariant &v)
{
    requireRunMode(ControlError::SetNotPermitted);
    const bool on = toBool(v);
    rtb->setSelFormat(SelFormat::Underline, on);
}

QVariant VEXA_RTBSyntax::SelBullet() const { RUN_TIME_READ(rtb->selFormat(SelFormat::Bullet)); }
void VEXA_RTBSyntax::setSelBullet(const QVariant &v)
{
    requireRunMode(ControlError::SetNotPermitted);
    const bool on = toBool(v);
    // The box takes a whole number, so the stored float is rounded here, 360.4 to 360. It is sent
    // only when bullets go on; turning them off leaves the indent alone.
    const int indent = int(std::nearbyint(m_BulletIndent));
    rtb->setSelFormat(SelFormat::Bullet, on);
    if (on)
        rtb->setSelFormat(SelFormat::BulletIndent, indent);
}

QVariant VEXA_RTBSyntax::SelCharOffset() const { RUN_TIME_READ(rtb->selFormat(SelFormat::CharOffset)); }
void VEXA_RTBSyntax::setSelCharOffset(const QVariant &v)
{
    requireRunMode(ControlError::SetNotPermitted);
    const int twips = toInt(v);
    rtb->setSelFormat(SelFormat::CharOffset, twips);
}

QString VEXA_RTBSyntax::SelRTF() const
{
    requireRunMode(ControlError::GetNotPermitted);
    // Latin-1 maps each byte to exactly one character, so the RTF bytes pass into the string one
    // by one.
    return QString::fromLatin1(rtb->selRtf());
}

// Text that does not begin as RTF is not an error; it replaces the selection as plain text.
void VEXA_RTBSyntax::setSelRTF(const QString &New_SelRTF)
{
    requireRunMode(ControlError::SetNotPermitted);
    if (startsAsRtf(New_SelRTF)) {
        const QByteArray bytes = cp1252::encode(New_SelRTF);
        rtb->setSelRtf(bytes);
    } else {
        rtb->setSelText(New_SelRTF);
    }
}

QVariant VEXA_RTBSyntax::SelTabCount() const { RUN_TIME_READ(rtb->selFormat(SelFormat::TabCount)); }
void VEXA_RTBSyntax::setSelTabCount(const QVariant &v)
{
    requireRunMode(ControlError::SetNotPermitted);
    const int n = toInt(v);
    bool ok = true;
    ok = rtb->setSelFormat(SelFormat::TabCount, n);
    if (!ok)
        throw ControlError(ControlError::InvalidPropertyValue, "Invalid property value");
}

QVariant VEXA_RTBSyntax::SelTabs(qint16 Index) const
{
    requireRunMode(ControlError::GetNotPermitted);
    const QVariant count = rtb->selFormat(SelFormat::TabCount);
    // Valid indexes run from 0 to count - 1: with three tabs, 2 is accepted and 3 raises error
    // 381. When the box reports a null count there is no limit to test, and the index goes to the
    // box as it is.
    if (!count.isNull() && (Index < 0 || Index >= count.toInt()))
        throw ControlError(ControlError::InvalidPropertyArrayIndex, "Invalid property array index");
    return rtb->selTab(Index);
}

void VEXA_RTBSyntax::setSelTabs(qint16 Index, const QVariant &v)
{
    requireRunMode(ControlError::SetNotPermitted);
    const int twips = toInt(v);
    bool ok = true;
    ok = rtb->setSelTab(Index, twips);
    // The value has already passed toInt, so a refusal by the box is reported as a bad index
    // (381), not as a bad value.
    if (!ok)
        throw ControlError(ControlError::InvalidPropertyArrayIndex, "Invalid property array index");
}

QVariant VEXA_RTBSyntax::SelColor() const { RUN_TIME_READ(rtb->selFormat(SelFormat::Color)); }
void VEXA_RTBSyntax::setSelColor(const QVariant &v)
{
    requireRunMode(ControlError::SetNotPermitted);
    bool okNumber = false;
    // Read as 64 bits because colour numbers use all 32 bits without a sign: 0x80000005 is
    // 2147483653, too large for an int. Negative numbers and those above 0xFFFFFFFF are refused
    // before the cast could wrap them.
    const qlonglong n = v.toLongLong(&okNumber);
    if (v.isNull() || !okNumber || n < 0 || n > 0xFFFFFFFFLL)
        throw ControlError(ControlError::InvalidPropertyValue, "Invalid property value");
    bool ok = true;
    ok = rtb->setSelFormat(SelFormat::Color, quint32(n));
    if (!ok)
        throw ControlError(ControlError::InvalidPropertyValue, "Invalid property value");
}

QVariant VEXA_RTBSyntax::SelHangingIndent() const { RUN_TIME_READ(rtb->selFormat(SelFormat::HangingIndent)); }
void VEXA_RTBSyntax::setSelHangingIndent(const QVariant &v)
{
    requireRunMode(ControlError::SetNotPermitted);
    const int twips = toInt(v);
    rtb->setSelFormat(SelFormat::HangingIndent, twips);
}

QVariant VEXA_RTBSyntax::SelIndent() const { RUN_TIME_READ(rtb->selFormat(SelFormat::Indent)); }
void VEXA_RTBSyntax::setSelIndent(const QVariant &v)
{
    requireRunMode(ControlError::SetNotPermitted);
    const int twips = toInt(v);
    rtb->setSelFormat(SelFormat::Indent, twips);
}

QVariant VEXA_RTBSyntax::SelRightIndent() const { RUN_TIME_READ(rtb->selFormat(SelFormat::RightIndent)); }
void VEXA_RTBSyntax::setSelRightIndent(const QVariant &v)
{
    requireRunMode(ControlError::SetNotPermitted);
    const int twips = toInt(v);
    rtb->setSelFormat(SelFormat::RightIndent, twips);
}

QVariant VEXA_RTBSyntax::SelProtected() const
{
    requireRunMode(ControlError::GetNotPermitted);
    return rtb->selFormat(SelFormat::Protected);
}

void VEXA_RTBSyntax::setSelProtected(const QVariant &v)
{
    requireRunMode(ControlError::SetNotPermitted);
    const bool on = toBool(v);
    rtb->setSelFormat(SelFormat::Protected, on);
}

QString VEXA_RTBSyntax::TextRTF() const
{
    requireRunMode(ControlError::GetNotPermitted);
    return QString::fromLatin1(rtb->rtf());
}

// Replaces the whole content like setText, but only in the running program, and accepts RTF or
// plain text by the same test as setSelRTF.
void VEXA_RTBSyntax::setTextRTF(const QString &New_TextRTF)
{
    requireRunMode(ControlError::SetNotPermitted);
    {
        // As in setText, the inner block ends before ReColorize is called, so that the flag has
        // its earlier value again by then.
        const QScopedValueRollback<bool> colouring(IsColorizing, true);
        if (startsAsRtf(New_TextRTF)) {
            const QByteArray bytes = cp1252::encode(New_TextRTF);
            rtb->setRtf(bytes);
        } else {
            rtb->setText(New_TextRTF);
        }
    }
    ReColorize();
}
