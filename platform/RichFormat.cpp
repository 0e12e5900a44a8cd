/*
 * Reads and writes the formats of a text cursor's selection, storing them as properties of the
 * QTextDocument itself. A getter turns each fragment or paragraph into a plain CharStyle or
 * ParagraphStyle, picks one value from it and compares that across the selection. Character
 * setters merge a format holding only the changed property; paragraph setters read each
 * paragraph's whole style, alter it and write it back. No state is kept here between calls, so the
 * document and the caller's cursor hold everything.
 */
#include "platform/RichFormat.h"

#include "platform/SystemColors.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>
#include <utility>

namespace richformat {
namespace {

// ---- selection walking ---------------------------------------------------

template <typename Extract>
QVariant uniformChar(const QTextCursor &cursor, Extract extract)
{
    // Compares effective styles, so text that inherits bold from the default font matches text
    // that has it set explicitly. The walk stops at the first difference.
    const QTextDocument *doc = cursor.document();
    if (!doc)
        return {};
    const QFont def = doc->defaultFont();
    if (!cursor.hasSelection())
        return extract(charStyle(cursor.charFormat(), def));

    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    QVariant value;
    bool any = false;
    for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Fragments may overlap the selection only partly. With a selection starting at 3, a
            // fragment covering 0 to 2 ends at 0 + 3 <= 3 and is skipped.
            if (f.position() + f.length() <= start)
                continue;
            if (f.position() >= end)
                break;
            const QVariant v = extract(charStyle(f.charFormat(), def));
            if (!any) {
                value = v;
                any = true;
            } else if (v != value) {
                return QVariant();
            }
        }
    }
    // Paragraph separators belong to no fragment, so a selection made only of them, or of empty
    // paragraphs, collects nothing. The format at its start answers instead.
    if (!any) { // only paragraph ends selected
        QTextCursor at(cursor.document());
        at.setPosition(start);
        return extract(charStyle(at.charFormat(), def));
    }
    return value;
}

// Gives the first and last paragraph, both inclusive; the cursor must have a document. With "ab"
// at 0 and "cd" at 3, a selection from 0 to 3 yields only the first paragraph, while 0 to 4 yields
// both.
std::pair<QTextBlock, QTextBlock> touchedBlocks(const QTextCursor &cursor)
{
    const QTextDocument *doc = cursor.document();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    const QTextBlock first = doc->findBlock(start);
    QTextBlock last = doc->findBlock(end);
    if (cursor.hasSelection() && last.position() == end && last != first)
        last = last.previous();
    return {first, last};
}

template <typename Extract>
QVariant uniformPara(const QTextCursor &cursor, Extract extract)
{
    if (!cursor.document())
        return {};
    const auto [first, last] = touchedBlocks(cursor);
    QVariant value;
    // A separate flag is needed because the first value may itself be a null QVariant, as selTabs
    // gives for a missing stop; testing the value would take that for "nothing read yet".
    bool any = false;
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        const QVariant v = extract(paragraphStyle(b.blockFormat()));
        if (!any) {
            value = v;
            any = true;
        } else if (v != value) {
            return QVariant();
        }
        if (b == last)
            break;
    }
    return value;
}

// Runs modify on each touched paragraph's own style, so settings that differ between paragraphs
// survive a change to another one. The caller's cursor is not moved.
template <typename Modify>
void modifyParagraphs(QTextCursor &cursor, Modify modify)
{
    if (!cursor.document())
        return;
    const auto [first, last] = touchedBlocks(cursor);
    QTextCursor edit(cursor.document());
    // Groups the paragraphs into one edit, so the document handles them as a single change.
    edit.beginEditBlock();
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        ParagraphStyle s = paragraphStyle(b.blockFormat());
        modify(s);
        QTextBlockFormat f;
        applyParagraphStyle(f, s);
        edit.setPosition(b.position());
        // Merging leaves block properties outside ParagraphStyle, such as Qt's own margins, as
        // they were.
        edit.mergeBlockFormat(f);
        if (b == last)
            break;
    }
    edit.endEditBlock();
}

// Without a selection the merge changes only this cursor object's insertion format, so a caller
// working on a copy from an editor must set the cursor back for it to take effect.
void mergeChar(QTextCursor &cursor, const QTextCharFormat &modifier)
{
    if (cursor.document())
        cursor.mergeCharFormat(modifier);
}

// Growing [1000] to three stops gives 1000, 1720, 2440; an empty list starts at 720. Near the
// limit the added stops stay at MaxTwips, so several can share that position.
void resizeTabs(QList<int> &tabs, int count)
{
    while (tabs.size() > count)
        tabs.removeLast();
    while (tabs.size() < count)
        tabs.append(std::min(MaxTwips, (tabs.isEmpty() ? 0 : tabs.last()) + DefaultTabWidth));
}

} // namespace

// ---- styles --------------------------------------------------------------

bool CharStyle::operator==(const CharStyle &o) const
{
    // The colour value counts only when both have one; two automatic styles are equal whatever
    // their color fields hold.
    return hasColor == o.hasColor && (!hasColor || color == o.color) && bold == o.bold
        && italic == o.italic && underline == o.underline && strikeOut == o.strikeOut
        && family == o.family && pointSize == o.pointSize && offsetTwips == o.offsetTwips;
}

CharStyle charStyle(const QTextCharFormat &f, const QFont &def)
{
    CharStyle s;
    if (f.hasProperty(QTextFormat::ForegroundBrush)) {
        const QBrush b = f.foreground();
        // A foreground that is set but has no brush style still means the automatic colour.
        if (b.style() != Qt::NoBrush) {
            s.hasColor = true;
            s.color = oleFromColor(b.color());
        }
    }
    // Any weight above Medium reads as bold, so DemiBold does too, though writing the style back
    // stores plain Bold.
    s.bold = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() > QFont::Medium : def.bold();
    s.italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : def.italic();
    if (f.hasProperty(QTextFormat::TextUnderlineStyle) || f.hasProperty(QTextFormat::FontUnderline))
        s.underline = f.fontUnderline();
    else
        s.underline = def.underline();
    s.strikeOut = f.hasProperty(QTextFormat::FontStrikeOut) ? f.fontStrikeOut() : def.strikeOut();

    // Only the first family of the list is kept; the older single-name property is consulted when
    // the list gives no name.
    const QStringList families = f.property(QTextFormat::FontFamilies).toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        s.family = families.first();
    else if (f.hasProperty(QTextFormat::FontFamily))
        s.family = f.stringProperty(QTextFormat::FontFamily);
    if (s.family.isEmpty())
        s.family = def.family();

    // A font sized in pixels has no point size, so it is converted at 96 pixels to the inch: 16 px
    // gives 12 points. If nothing is known, the size stays 0.
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
        s.pointSize = f.fontPointSize();
    else if (def.pointSizeF() > 0)
        s.pointSize = def.pointSizeF();
    else if (def.pixelSize() > 0)
        s.pointSize = def.pixelSize() * 0.75;

    s.offsetTwips = f.intProperty(CharOffsetProperty);
    return s;
}

void applyCharStyle(QTextCharFormat &f, const CharStyle &s)
{
    // The mask drops the top byte, so the stored value is decoded as a plain colour and not as a
    // system colour number.
    if (s.hasColor)
        f.setForeground(QBrush(colorFromOle(s.color & 0xFFFFFF)));
    else
        f.clearForeground();
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    f.setFontStrikeOut(s.strikeOut);
    if (!s.family.isEmpty())
        f.setFontFamilies({s.family});
    if (s.pointSize > 0)
        f.setFontPointSize(s.pointSize);
    f.setProperty(CharOffsetProperty, s.offsetTwips);
}

bool ParagraphStyle::operator==(const ParagraphStyle &o) const
{
    // Tab stops must match in order as well as in value, and the bullet indent counts even when
    // the bullet is off.
    return leftIndent == o.leftIndent && firstIndent == o.firstIndent
        && rightIndent == o.rightIndent && alignment == o.alignment && tabs == o.tabs
        && bullet == o.bullet && bulletIndent == o.bulletIndent;
}

ParagraphStyle paragraphStyle(const QTextBlockFormat &f)
{
    ParagraphStyle s;
    // A property that is not set reads as 0 or false, which matches the defaults of
    // ParagraphStyle.
    s.leftIndent = f.intProperty(LeftIndentProperty);
    s.firstIndent = f.intProperty(FirstIndentProperty);
    s.rightIndent = f.intProperty(RightIndentProperty);
    s.alignment = f.intProperty(AlignmentProperty);
    // A stored value outside the enum falls back to left, so later code can rely on a valid
    // alignment.
    if (s.alignment < AlignLeft || s.alignment > AlignJustify)
        s.alignment = AlignLeft;
    const QVariantList tabs = f.property(TabStopsProperty).toList();
    for (const QVariant &t : tabs) {
        if (s.tabs.size() < MaxTabStops)
            s.tabs.append(t.toInt());
    }
    s.bullet = f.boolProperty(BulletProperty);
    s.bulletIndent = f.intProperty(BulletIndentProperty);
    return s;
}

void applyParagraphStyle(QTextBlockFormat &f, const ParagraphStyle &s)
{
    // Zeros and an empty tab list are written too. They are valid values, so a later merge
    // replaces older settings instead of leaving them standing.
    f.setProperty(LeftIndentProperty, s.leftIndent);
    f.setProperty(FirstIndentProperty, s.firstIndent);
    f.setProperty(RightIndentProperty, s.rightIndent);
    f.setProperty(AlignmentProperty, s.alignment);
    QVariantList tabs;
    for (int t : s.tabs)
        tabs.append(t);
    f.setProperty(TabStopsProperty, tabs);
    f.setProperty(BulletProperty, s.bullet);
    f.setProperty(BulletIndentProperty, s.bulletIndent);
}

// ---- colours -------------------------------------------------------------

QColor colorFromOle(quint32 v)
{
    return colorFromValue(v);
}

quint32 oleFromColor(const QColor &c)
{
    // An invalid colour becomes 0, which is black.
    if (!c.isValid())
        return 0;
    // Converts first because the colour may be held in another model such as HSV. Red goes in the
    // lowest byte: red 255, green 128, blue 0 gives 0x000080FF. Alpha is dropped.
    const QColor rgb = c.toRgb();
    return quint32(rgb.red()) | (quint32(rgb.green()) << 8) | (quint32(rgb.blue()) << 16);
}

quint32 autoTextColor()
{
    const QColor c = colorFromOle(0x80000008u);
    return c.isValid() ? oleFromColor(c) : 0;
}

// ---- character values ----------------------------------------------------

QVariant selBold(const QTextCursor &c)
{
    return uniformChar(c, [](const CharStyle &s) { return QVariant(s.bold); });
}

void setSelBold(QTextCursor &c, bool on)
{
    QTextCharFormat m;
    m.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeChar(c, m);
}

QVariant selItalic(const QTextCursor &c)
{
    return uniformChar(c, [](const CharStyle &s) { return QVariant(s.italic); });
}

void setSelItalic(QTextCursor &c, bool on)
{
    QTextCharFormat m;
    m.setFontItalic(on);
    mergeChar(c, m);
}

QVariant selUnderline(const QTextCursor &c)
{
    return uniformChar(c, [](const CharStyle &s) { return QVariant(s.underline); });
}

void setSelUnderline(QTextCursor &c, bool on)
{
    QTextCharFormat m;
    m.setFontUnderline(on);
    mergeChar(c, m);
}

QVariant selStrikethru(const QTextCursor &c)
{
    return uniformChar(c, [](const CharStyle &s) { return QVariant(s.strikeOut); });
}

void setSelStrikethru(QTextCursor &c, bool on)
{
    QTextCharFormat m;
    m.setFontStrikeOut(on);
    mergeChar(c, m);
}

QVariant selColor(const QTextCursor &c)
{
    // Looked up once before the walk. Automatic text and text explicitly given the same colour
    // therefore count as uniform.
    const quint32 automatic = autoTextColor();
    return uniformChar(c, [automatic](const CharStyle &s) {
        return QVariant(uint(s.hasColor ? s.color : automatic));
    });
}

bool setSelColor(QTextCursor &c, quint32 color)
{
    // A system colour is resolved now and stored as a fixed colour, so the text does not follow
    // later palette changes.
    const QColor q = colorFromOle(color);
    if (!q.isValid())
        return false;
    QTextCharFormat m;
    m.setForeground(QBrush(q));
    mergeChar(c, m);
    return true;
}

QVariant selCharOffset(const QTextCursor &c)
{
    return uniformChar(c, [](const CharStyle &s) { return QVariant(s.offsetTwips); });
}

void setSelCharOffset(QTextCursor &c, int twips)
{
    QTextCharFormat m;
    m.setProperty(CharOffsetProperty, clampTwips(twips));
    mergeChar(c, m);
}

QVariant selFontName(const QTextCursor &c)
{
    return uniformChar(c, [](const CharStyle &s) { return QVariant(s.family); });
}

bool setSelFontName(QTextCursor &c, const QString &family)
{
    if (family.isEmpty())
        return false;
    QTextCharFormat m;
    m.setFontFamilies({family});
    mergeChar(c, m);
    return true;
}

QVariant selFontSize(const QTextCursor &c)
{
    return uniformChar(c, [](const CharStyle &s) { return QVariant(s.pointSize); });
}

bool setSelFontSize(QTextCursor &c, double points)
{
    // Written as a negated range test so that NaN, which fails every comparison, is refused as
    // well.
    if (!(points > 0 && points <= MaxPointSize))
        return false;
    QTextCharFormat m;
    m.setFontPointSize(points);
    mergeChar(c, m);
    return true;
}

// ---- paragraph values ----------------------------------------------------

QVariant selIndent(const QTextCursor &c)
{
    return uniformPara(c, [](const ParagraphStyle &s) { return QVariant(s.leftIndent + s.firstIndent); });
}

void setSelIndent(QTextCursor &c, int twips)
{
    const int first = clampTwips(twips);
    modifyParagraphs(c, [first](ParagraphStyle &s) {
        // With a first indent of -360, setting 1000 stores a left indent of 1360, and 1360 - 360
        // reads back as 1000. At the limit the clamp wins: 32767 stores 32767 and reads back as
        // 32407.
        s.leftIndent = clampTwips(qint64(first) - s.firstIndent);
    });
}

QVariant selHangingIndent(const QTextCursor &c)
{
    return uniformPara(c, [](const ParagraphStyle &s) { return QVariant(-s.firstIndent); });
}

void setSelHangingIndent(QTextCursor &c, int twips)
{
    const int hanging = clampTwips(twips);
    modifyParagraphs(c, [hanging](ParagraphStyle &s) {
        // The first line's position must be taken before firstIndent is overwritten. From left 720
        // and first -360 it is 360; a hanging indent of 500 then gives first -500 and left 860,
        // still 360 together.
        const qint64 first = qint64(s.leftIndent) + s.firstIndent;
        s.firstIndent = -hanging;
        s.leftIndent = clampTwips(first + hanging);
    });
}

QVariant selRightIndent(const QTextCursor &c)
{
    return uniformPara(c, [](const ParagraphStyle &s) { return QVariant(s.rightIndent); });
}

void setSelRightIndent(QTextCursor &c, int twips)
{
    const int v = clampTwips(twips);
    modifyParagraphs(c, [v](ParagraphStyle &s) { s.rightIndent = v; });
}

QVariant selAlignment(const QTextCursor &c)
{
    return uniformPara(c, [](const ParagraphStyle &s) { return QVariant(s.alignment); });
}

bool setSelAlignment(QTextCursor &c, int alignment)
{
    if (alignment < AlignLeft || alignment > AlignJustify)
        return false;
    modifyParagraphs(c, [alignment](ParagraphStyle &s) { s.alignment = alignment; });
    return true;
}

QVariant selTabCount(const QTextCursor &c)
{
    // Compares only the number of stops, so paragraphs with different positions but equal counts
    // still give a value.
    return uniformPara(c, [](const ParagraphStyle &s) { return QVariant(int(s.tabs.size())); });
}

bool setSelTabCount(QTextCursor &c, int count)
{
    if (count < 0 || count > MaxTabStops)
        return false;
    // Each paragraph grows from its own last stop, so the added positions can differ between
    // paragraphs.
    modifyParagraphs(c, [count](ParagraphStyle &s) { resizeTabs(s.tabs, count); });
    return true;
}

QVariant selTabs(const QTextCursor &c, int index)
{
    return uniformPara(c, [index](const ParagraphStyle &s) {
        return index >= 0 && index < s.tabs.size() ? QVariant(s.tabs.at(index)) : QVariant();
    });
}

bool setSelTabs(QTextCursor &c, int index, int twips)
{
    if (index < 0 || index >= MaxTabStops)
        return false;
    // Unlike the indents, a tab position has no negative range, so values below 0 become 0.
    const int v = std::clamp(twips, 0, MaxTwips);
    modifyParagraphs(c, [index, v](ParagraphStyle &s) {
        // Setting index 2 to 3000 in an empty list first fills 720, 1440, 2160 and then gives 720,
        // 1440, 3000.
        if (s.tabs.size() <= index)
            resizeTabs(s.tabs, index + 1);
        s.tabs[index] = v;
    });
    return true;
}

QVariant selBullet(const QTextCursor &c)
{
    return uniformPara(c, [](const ParagraphStyle &s) { return QVariant(s.bullet); });
}

void setSelBullet(QTextCursor &c, bool on)
{
    // Changes only the flag; the bullet indent and the paragraph's indents keep their values.
    modifyParagraphs(c, [on](ParagraphStyle &s) { s.bullet = on; });
}

QVariant selBulletIndent(const QTextCursor &c)
{
    return uniformPara(c, [](const ParagraphStyle &s) { return QVariant(s.bulletIndent); });
}

void setSelBulletIndent(QTextCursor &c, int twips)
{
    const int v = clampTwips(twips);
    modifyParagraphs(c, [v](ParagraphStyle &s) { s.bulletIndent = v; });
}

} // namespace richformat
