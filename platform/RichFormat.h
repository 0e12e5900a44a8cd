#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QVariant>

#include <functional>

// How character and paragraph formats live in a QTextDocument, shared by the
// RTF reader/writer and the editor's selection-format properties.
//
// Character formats use Qt's own properties: ForegroundBrush (no brush = the
// automatic text colour), FontWeight, FontItalic, TextUnderlineStyle,
// FontStrikeOut, FontFamilies and FontPointSize. A property that is not set
// falls back to the document's default font. The vertical offset is the user
// property CharOffsetProperty (twips, positive = raised).
//
// Paragraph formats are user properties of QTextBlockFormat holding exact
// twips, so values survive a round trip; Qt's native margins and alignment are
// not touched (a view that wants to show them mirrors these values).
//
//   left indent  li  LeftIndentProperty   left edge of the lines after the first
//   first indent fi  FirstIndentProperty  first line relative to li
//   right indent ri  RightIndentProperty
//   alignment        AlignmentProperty    Alignment below
//   tab stops    tx  TabStopsProperty     QVariantList of int twips, at most MaxTabStops
//   bullet           BulletProperty       bool
//   bullet indent    BulletIndentProperty twips
//
// The selection properties work like the Windows rich-text box:
//   SelIndent        = li + fi  (where the first line starts)
//   SelHangingIndent = -fi      (how far the following lines sit right of the first)
//   SelRightIndent   = ri
// Writing SelIndent moves the whole paragraph and keeps the hanging indent;
// writing SelHangingIndent keeps the first line where it is and moves the
// following lines.
//
// Reads: with a selection, the value shared by every selected character (for
// paragraph values: by every paragraph the selection touches), or a null
// QVariant when they differ (VB's Null). Without a selection, the value at the
// caret. Writes: character values go to the selected characters (without a
// selection, into the cursor's format for the next insertion); paragraph
// values go to every touched paragraph. A selection that ends at the very
// start of a paragraph does not touch that paragraph.
namespace richformat {

enum PropertyId : int {
    CharOffsetProperty = QTextFormat::UserProperty + 0x5200,
    LeftIndentProperty,
    FirstIndentProperty,
    RightIndentProperty,
    AlignmentProperty,
    TabStopsProperty,
    BulletProperty,
    BulletIndentProperty,
};

enum Alignment : int { AlignLeft = 0, AlignRight = 1, AlignCenter = 2, AlignJustify = 3 };

constexpr int MaxTabStops = 32;
// Indents, tab positions and offsets are kept within +-MaxTwips.
constexpr int MaxTwips = 32767;
// A twips value brought within +-MaxTwips.
constexpr int clampTwips(qint64 v)
{
    return int(v < -MaxTwips ? -MaxTwips : (v > MaxTwips ? MaxTwips : v));
}
constexpr double MaxPointSize = 1638.0;
constexpr int DefaultTabWidth = 720;

struct CharStyle {
    bool hasColor = false; // false: automatic colour
    quint32 color = 0;     // 0x00BBGGRR when hasColor
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QString family;        // empty: not set
    double pointSize = 0;  // <= 0: not set
    int offsetTwips = 0;
    bool operator==(const CharStyle &o) const;
    bool operator!=(const CharStyle &o) const { return !(*this == o); }
};

// The effective style of a character: unset properties from defaultFont.
CharStyle charStyle(const QTextCharFormat &format, const QFont &defaultFont);
// Sets every property of style on format (family and size only when set;
// no colour clears the foreground brush).
void applyCharStyle(QTextCharFormat &format, const CharStyle &style);

struct ParagraphStyle {
    int leftIndent = 0;
    int firstIndent = 0;
    int rightIndent = 0;
    int alignment = AlignLeft;
    QList<int> tabs;
    bool bullet = false;
    int bulletIndent = 0;
    bool operator==(const ParagraphStyle &o) const;
    bool operator!=(const ParagraphStyle &o) const { return !(*this == o); }
};

ParagraphStyle paragraphStyle(const QTextBlockFormat &format);
void applyParagraphStyle(QTextBlockFormat &format, const ParagraphStyle &style);

// Colour values are 0x00BBGGRR; 0x800000nn names a system colour. Decoded by colorFromValue
// (SystemColors.h) from the application's palette; any other value is an invalid QColor.
QColor colorFromOle(quint32 value);
quint32 oleFromColor(const QColor &color);
// What text in the automatic colour reads as: the window text colour
// (system colour 8).
quint32 autoTextColor();

// Character values.
QVariant selBold(const QTextCursor &cursor);
void setSelBold(QTextCursor &cursor, bool on);
QVariant selItalic(const QTextCursor &cursor);
void setSelItalic(QTextCursor &cursor, bool on);
QVariant selUnderline(const QTextCursor &cursor);
void setSelUnderline(QTextCursor &cursor, bool on);
QVariant selStrikethru(const QTextCursor &cursor);
void setSelStrikethru(QTextCursor &cursor, bool on);
QVariant selColor(const QTextCursor &cursor);                // uint 0x00BBGGRR
bool setSelColor(QTextCursor &cursor, quint32 color);        // false: colour not valid
QVariant selCharOffset(const QTextCursor &cursor);           // int twips
void setSelCharOffset(QTextCursor &cursor, int twips);       // clamped to +-MaxTwips
QVariant selFontName(const QTextCursor &cursor);             // QString
bool setSelFontName(QTextCursor &cursor, const QString &family); // false: empty
QVariant selFontSize(const QTextCursor &cursor);             // double points
bool setSelFontSize(QTextCursor &cursor, double points);     // false: not in (0, MaxPointSize]

// Paragraph values (twips).
QVariant selIndent(const QTextCursor &cursor);
void setSelIndent(QTextCursor &cursor, int twips);
QVariant selHangingIndent(const QTextCursor &cursor);
void setSelHangingIndent(QTextCursor &cursor, int twips);
QVariant selRightIndent(const QTextCursor &cursor);
void setSelRightIndent(QTextCursor &cursor, int twips);
QVariant selAlignment(const QTextCursor &cursor);
bool setSelAlignment(QTextCursor &cursor, int alignment);   // false: not an Alignment
QVariant selTabCount(const QTextCursor &cursor);
// Shortens the list, or extends it by stops DefaultTabWidth apart after the
// last one. False: count outside 0..MaxTabStops.
bool setSelTabCount(QTextCursor &cursor, int count);
// Null also when index is outside the list.
QVariant selTabs(const QTextCursor &cursor, int index);
// Extends a shorter list as setSelTabCount does. False: index outside
// 0..MaxTabStops-1.
bool setSelTabs(QTextCursor &cursor, int index, int twips);
QVariant selBullet(const QTextCursor &cursor);
void setSelBullet(QTextCursor &cursor, bool on);
QVariant selBulletIndent(const QTextCursor &cursor);
void setSelBulletIndent(QTextCursor &cursor, int twips);

} // namespace richformat
