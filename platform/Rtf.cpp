/*
 * Converts a range of a QTextDocument to RTF bytes, and converts RTF or plain Windows-1252 text
 * back into document content. Writing gathers the range's paragraphs and runs first, builds the
 * font and colour tables from them, and then emits only the character properties that change
 * between runs. Reading parses the bytes in one pass into a Model, which read() or insert() then
 * applies through a QTextCursor. Runs keep raw font and colour numbers until that second step,
 * when the tables are complete. Damaged input still yields whatever was parsed, with false as the
 * result.
 */
#include "platform/Rtf.h"

#include "platform/Cp1252.h"
#include "platform/LineEnds.h"
#include "platform/RichFormat.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace rtf {

using richformat::CharStyle;
using richformat::ParagraphStyle;

namespace {

constexpr int kDefaultHalfPoints = 24;
// In half-points, so sizes stop at 1638 points in both directions.
constexpr int kMaxHalfPoints = 3276;

using richformat::clampTwips;

// ===========================================================================
// Writer
// ===========================================================================

struct Piece {
    QString text;
    CharStyle style;
};

struct WriterPara {
    ParagraphStyle style;
    QVector<Piece> pieces;
    // True when the paragraph's end mark belongs to the output. write() emits \par only then, so a
    // range that stops inside a paragraph leaves that paragraph open.
    bool terminated = false;
};

// The character state as written so far; starts as RTF's defaults.
struct WrittenChar {
    // These defaults must agree with those of RawChar on the reading side: a property still at its
    // default is never written, so 12-point text in font 0 without colour or emphasis gets no
    // control word at all.
    int font = 0;
    int halfPoints = kDefaultHalfPoints;
    int color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int upHalfPoints = 0;
};

class Writer
{
public:
    QByteArray out;

    // A control word; the next literal text needs a delimiting blank.
    void word(const char *w)
    {
        out += '\\';
        out += w;
        delimit = true;
    }
    // The number attaches directly to the word, and the delimiter stays pending, since a digit in
    // the text that follows would otherwise extend the parameter.
    void word(const char *w, int n)
    {
        word(w);
        out += QByteArray::number(n);
    }
    // Braces, control symbols and line ends end a control word by themselves.
    void raw(const char *s)
    {
        out += s;
        delimit = false;
    }
    // The blank belongs to the control word and is swallowed by the reader. After \b the text "1"
    // becomes "\b 1", because "\b1" would be read as a parameter, and the text " x" becomes "\b
    // x", so that its own space survives.
    void literal(char c)
    {
        if (delimit) {
            out += ' ';
            delimit = false;
        }
        out += c;
    }
    void hexByte(int b)
    {
        static const char digits[] = "0123456789abcdef";
        out += "\\'";
        out += digits[(b >> 4) & 0xF];
        out += digits[b & 0xF];
        delimit = false;
    }

    // inFontTable: ';' ends a font name there, so it is written as \'3b.
    void text(const QString &t, bool inFontTable)
    {
        for (const QChar c : t) {
            const char16_t u = c.unicode();
            if (u == '\\' || u == '{' || u == '}') {
                out += '\\';
                out += char(u);
                delimit = false;
            } else if (u == '\t' && !inFontTable) {
                word("tab");
            } else if (u == 0x2028 && !inFontTable) {
                word("line");
            } else if (u == ';' && inFontTable) {
                hexByte(';');
            } else if (u >= 0x20 && u < 0x7F) {
                literal(char(u));
            } else if (u == 0) {
                // Readers drop \'00; the Unicode form keeps the character.
                out += "\\u0?";
                delimit = false;
            } else if (const int b = cp1252::toByte(c); b >= 0) {
                hexByte(b);
            } else {
                out += "\\u";
                out += QByteArray::number(int(qint16(u)));
                out += '?';
                delimit = false;
            }
        }
    }

private:
    // Set while the last thing written is a control word that plain text would run into. raw()
    // clears it whatever its string ends with, so a raw string ending in a control word must not
    // be followed by literal().
    bool delimit = false;
};

// Starts from \pard, which resets the paragraph properties, so only values that differ from the
// defaults have to follow. The bullet group must come after \pard, or the reset would wipe it out
// again on reading.
void writeParagraphStyle(Writer &w, const ParagraphStyle &p)
{
    w.word("pard");
    if (p.bullet) {
        w.raw("{\\*\\pn\\pnlvlblt");
        w.word("pnindent", p.bulletIndent);
        w.raw("{\\pntxtb\\'95}}");
    } else if (p.bulletIndent) {
        // A bullet indent kept without a bullet, so that it survives the next round trip.
        w.word("pnindent", p.bulletIndent);
    }
    if (p.leftIndent)
        w.word("li", p.leftIndent);
    if (p.firstIndent)
        w.word("fi", p.firstIndent);
    if (p.rightIndent)
        w.word("ri", p.rightIndent);
    switch (p.alignment) {
    case richformat::AlignRight: w.word("qr"); break;
    case richformat::AlignCenter: w.word("qc"); break;
    case richformat::AlignJustify: w.word("qj"); break;
    default: break;
    }
    for (int t : p.tabs)
        w.word("tx", t);
}

// Brings the written state from cur to want and records it in cur. The caller must pass the same
// cur for the whole document, as a skipped or separate one would make later differences wrong.
void writeCharDiff(Writer &w, const WrittenChar &want, WrittenChar &cur)
{
    if (want.font != cur.font)
        w.word("f", want.font);
    if (want.halfPoints != cur.halfPoints)
        w.word("fs", want.halfPoints);
    if (want.color != cur.color)
        w.word("cf", want.color);
    if (want.bold != cur.bold)
        want.bold ? w.word("b") : w.word("b", 0);
    if (want.italic != cur.italic)
        want.italic ? w.word("i") : w.word("i", 0);
    if (want.underline != cur.underline)
        want.underline ? w.word("ul") : w.word("ulnone");
    if (want.strike != cur.strike)
        want.strike ? w.word("strike") : w.word("strike", 0);
    if (want.upHalfPoints != cur.upHalfPoints) {
        if (want.upHalfPoints > 0)
            w.word("up", want.upHalfPoints);
        else if (want.upHalfPoints < 0)
            w.word("dn", -want.upHalfPoints);
        else
            w.word("up", 0);
    }
    cur = want;
}

} // namespace

// Positions are document character positions. A negative or too large 'to' means the end of the
// document, 'from' is clamped, and reversed bounds are swapped, so a selection's anchor and
// position can be passed in either order.
QByteArray write(const QTextDocument &doc, int from, int to)
{
    // characterCount() includes the separator of the last block, which is no position to select
    // past. An empty document therefore has an end of 0 and counts as whole.
    const int end = std::max(0, doc.characterCount() - 1);
    if (to < 0 || to > end)
        to = end;
    from = std::clamp(from, 0, end);
    if (from > to)
        std::swap(from, to);
    const bool whole = from == 0 && to == end;
    const QFont defaultFont = doc.defaultFont();

    // Collect the paragraphs and runs of the range.
    QVector<WriterPara> paras;
    const QTextBlock first = doc.findBlock(from);
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        // A range that ends right after a separator doesn't start the next paragraph. With "ab" at
        // position 0 and "cd" at 3, the range 0 to 3 gives one terminated paragraph, while 0 to 4
        // adds an open paragraph holding "c".
        if (!whole && b != first && b.position() >= to)
            break;
        WriterPara p;
        p.style = richformat::paragraphStyle(b.blockFormat());
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Fragments are cut to the range, so the first and last runs may be only part of a
            // fragment.
            const int fs = std::max(f.position(), from);
            const int fe = std::min(f.position() + f.length(), to);
            if (fs >= fe)
                continue;
            p.pieces.append({f.text().mid(fs - f.position(), fe - fs),
                             richformat::charStyle(f.charFormat(), defaultFont)});
        }
        // The separator is the last character of the block. The block that holds 'to' fails this
        // test, which also ends the loop for a partial range.
        const int separator = b.position() + b.length() - 1;
        p.terminated = separator >= from && separator < to;
        paras.append(p);
        if (!p.terminated && !whole)
            break;
    }
    // The last separator sits at 'end' and so can't pass the test above. It is marked by hand so
    // that a complete document ends with \par, which the parser takes as the last paragraph's mark
    // and not as an extra empty paragraph.
    if (whole && !paras.isEmpty())
        paras.last().terminated = true;

    // Font and colour tables; font 0 is the document's default font.
    QStringList fonts{defaultFont.family()};
    QHash<QString, int> fontIndex{{defaultFont.family(), 0}};
    QVector<quint32> colors;
    QHash<quint32, int> colorIndex;
    for (const WriterPara &p : paras) {
        for (const Piece &piece : p.pieces) {
            if (!fontIndex.contains(piece.style.family)) {
                fontIndex.insert(piece.style.family, int(fonts.size()));
                fonts.append(piece.style.family);
            }
            // The index is taken after the append, so the first colour gets 1 and slot 0 stays
            // free for the automatic colour.
            if (piece.style.hasColor && !colorIndex.contains(piece.style.color)) {
                colors.append(piece.style.color);
                colorIndex.insert(piece.style.color, int(colors.size())); // 0 is "auto"
            }
        }
    }

    Writer w;
    w.raw("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    for (int i = 0; i < fonts.size(); ++i) {
        w.raw("{");
        w.word("f", i);
        w.word("fnil");
        w.word("fcharset", 0);
        w.text(fonts.at(i), true);
        w.literal(';');
        w.raw("}");
    }
    // The lone ';' is the empty entry 0 that \cf0 refers to.
    w.raw("}{\\colortbl ;");
    for (quint32 c : colors) {
        // Colours are packed with red in the lowest byte: 0x0000FF gives \red255\green0\blue0.
        w.word("red", int(c & 0xFF));
        w.word("green", int((c >> 8) & 0xFF));
        w.word("blue", int((c >> 16) & 0xFF));
        w.raw(";");
    }
    w.raw("}\r\n");
    w.word("uc", 1);

    // Kept across paragraphs, because \pard resets paragraph properties only and leaves the
    // character state as it was.
    WrittenChar cur;
    for (int i = 0; i < paras.size(); ++i) {
        const WriterPara &p = paras.at(i);
        if (i == 0 || p.style != paras.at(i - 1).style)
            writeParagraphStyle(w, p.style);
        // Ready-made bullet text for readers that don't know \pn. Parser skips this group, so the
        // bullet doesn't turn into document text on the way back.
        if (p.style.bullet)
            w.raw("{\\pntext\\'95\\tab}");
        for (const Piece &piece : p.pieces) {
            const CharStyle &s = piece.style;
            WrittenChar want;
            want.font = fontIndex.value(s.family);
            // Sizes are rounded to the nearest half-point: 10.5 points gives \fs21. A size of zero
            // or less counts as unset and becomes 12 points.
            want.halfPoints = s.pointSize > 0
                ? int(std::clamp<long>(std::lround(s.pointSize * 2), 1, kMaxHalfPoints))
                : kDefaultHalfPoints;
            want.color = s.hasColor ? colorIndex.value(s.color) : 0;
            want.bold = s.bold;
            want.italic = s.italic;
            want.underline = s.underline;
            want.strike = s.strikeOut;
            want.upHalfPoints = int(std::lround(s.offsetTwips / 10.0));
            writeCharDiff(w, want, cur);
            w.text(piece.text, false);
        }
        if (p.terminated) {
            w.word("par");
            w.raw("\r\n");
        }
    }
    w.raw("}");
    return w.out;
}

// ===========================================================================
// Reader
// ===========================================================================

namespace {

constexpr int kMaxDepth = 256;
constexpr int kMaxColors = 4096;
// Every font is a character format of its own inside the document, and thousands of them make
// reading slow: fonts past this many take the default font.
constexpr int kMaxFonts = 512;
constexpr int kMaxFontName = 256;
constexpr int kMaxUc = 64;
constexpr qint64 kParamCap = 0x7FFFFFFF;

// Where the content of the current group goes. Nested groups start with a copy of the parent's
// value, so everything inside a skipped group is skipped too.
enum class Dest { Normal, Skip, FontTable, ColorTable, Pn };

// Character properties as RTF numbers; resolved against the tables at the end.
struct RawChar {
    int font = 0;
    int halfPoints = kDefaultHalfPoints;
    int color = 0;
    int offsetTwips = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    // Decides whether a character joins the current run. A new property must be compared here as
    // well, or text that differs only in it is merged into the run before.
    bool operator==(const RawChar &o) const
    {
        return font == o.font && halfPoints == o.halfPoints && color == o.color
            && offsetTwips == o.offsetTwips && bold == o.bold && italic == o.italic
            && underline == o.underline && strike == o.strike;
    }
};

// One entry per open group. Opening a group copies the entry on top and closing drops it, which is
// how RTF restores formatting at a closing brace.
struct State {
    Dest dest = Dest::Normal;
    RawChar ch;
    ParagraphStyle para;
    int uc = 1;
    int pnOwner = 0; // stack index whose paragraph a \pn group describes
};

struct Run {
    RawChar style;
    QString text;
};

struct Para {
    QVector<Run> runs;
    ParagraphStyle style;
    // Set at a paragraph break and left false for a last paragraph without one. insert() uses it
    // to tell whether to split the block at the cursor.
    bool terminated = false;
};

// The parser's result. For plain input the styles are left at their defaults and are not applied.
// The position of an entry in 'colors' is its \cf number, so entries must be appended in table
// order, empty ones included.
struct Model {
    bool plain = false;
    bool wellFormed = true;
    QVector<Para> paras;
    QHash<int, QString> fonts;
    QVector<std::optional<QColor>> colors; // nullopt: automatic colour
};

enum class Kw {
    Unknown, Bin, U, Uc, Par, Tab, Char, Plain, Pard, B, I, Ul, UlNone, Strike,
    Cf, F, Fs, Up, Dn, Li, Fi, Ri, Ql, Qr, Qc, Qj, Tx, Deff,
    FontTable, ColorTable, Red, Green, Blue, Pn, PnLvlBlt, PnIndent, SkipDest,
};

struct KwInfo {
    Kw kw = Kw::Unknown;
    char16_t ch = 0; // for Kw::Char
};

// Maps a control word, without its backslash and number, to its meaning. The table is built on
// first use and shared afterwards. Names are case-sensitive, and a name not found gives
// Kw::Unknown, which has no effect unless \* precedes it.
const QHash<QByteArray, KwInfo> &keywords()
{
    static const QHash<QByteArray, KwInfo> table = [] {
        QHash<QByteArray, KwInfo> t;
        // Several words collapse into one meaning. \line, \page and \sect all end the paragraph,
        // and a table row comes out as a line of cells followed by tabs, since \cell is a tab and
        // \row a break.
        const std::pair<const char *, Kw> words[] = {
            {"bin", Kw::Bin}, {"u", Kw::U}, {"uc", Kw::Uc},
            {"par", Kw::Par}, {"line", Kw::Par}, {"sect", Kw::Par}, {"page", Kw::Par},
            {"row", Kw::Par}, {"tab", Kw::Tab}, {"cell", Kw::Tab},
            {"plain", Kw::Plain}, {"pard", Kw::Pard},
            {"b", Kw::B}, {"i", Kw::I}, {"strike", Kw::Strike}, {"striked", Kw::Strike},
            {"ul", Kw::Ul}, {"uld", Kw::Ul}, {"uldash", Kw::Ul}, {"uldashd", Kw::Ul},
            {"uldashdd", Kw::Ul}, {"uldb", Kw::Ul}, {"ulhwave", Kw::Ul}, {"ulldash", Kw::Ul},
            {"ulth", Kw::Ul}, {"ulthd", Kw::Ul}, {"ulthdash", Kw::Ul}, {"ulthdashd", Kw::Ul},
            {"ulthdashdd", Kw::Ul}, {"ulthldash", Kw::Ul}, {"ululdbwave", Kw::Ul},
            {"ulw", Kw::Ul}, {"ulwave", Kw::Ul}, {"ulnone", Kw::UlNone},
            {"cf", Kw::Cf}, {"f", Kw::F}, {"fs", Kw::Fs}, {"up", Kw::Up}, {"dn", Kw::Dn},
            {"li", Kw::Li}, {"fi", Kw::Fi}, {"ri", Kw::Ri},
            {"ql", Kw::Ql}, {"qr", Kw::Qr}, {"qc", Kw::Qc}, {"qj", Kw::Qj}, {"qd", Kw::Qj},
            {"tx", Kw::Tx}, {"tb", Kw::Tx}, {"deff", Kw::Deff},
            {"fonttbl", Kw::FontTable}, {"colortbl", Kw::ColorTable},
            {"red", Kw::Red}, {"green", Kw::Green}, {"blue", Kw::Blue},
            {"pn", Kw::Pn}, {"pnlvlblt", Kw::PnLvlBlt}, {"pnindent", Kw::PnIndent},
        };
        for (const auto &[name, kw] : words)
            t.insert(QByteArray(name), {kw, 0});
        const std::pair<const char *, char16_t> chars[] = {
            {"emdash", 0x2014}, {"endash", 0x2013}, {"emspace", 0x2003}, {"enspace", 0x2002},
            {"qmspace", 0x2005}, {"bullet", 0x2022}, {"lquote", 0x2018}, {"rquote", 0x2019},
            {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"zwj", 0x200D}, {"zwnj", 0x200C},
            {"ltrmark", 0x200E}, {"rtlmark", 0x200F},
        };
        for (const auto &[name, ch] : chars)
            t.insert(QByteArray(name), {Kw::Char, ch});
        // Destinations whose contents are not document text.
        const char *skipped[] = {
            "author", "buptim", "comment", "creatim", "doccomm", "footer", "footerf", "footerl",
            "footerr", "footnote", "ftncn", "ftnsep", "ftnsepc", "header", "headerf", "headerl",
            "headerr", "info", "keywords", "object", "operator", "pict", "printim", "private",
            "revtim", "rxe", "stylesheet", "subject", "tc", "title", "txe", "xe", "fldinst",
            "pntext", "pntxta", "pntxtb", "listtext", "nonshppict", "objdata", "themedata",
            "colorschememapping", "latentstyles", "datastore", "listtable", "listoverridetable",
            "rsidtbl", "generator", "xmlnstbl", "filetbl", "revtbl", "company", "template",
            "userprops", "docvar", "shp", "shpinst", "shprslt", "bkmkstart", "bkmkend",
            "background", "pgdsctbl", "mmathPr", "falt", "panose",
        };
        // Needed for destinations that may appear without \*. An unknown word is merely ignored
        // and the text of its group is kept, so a name left out of this list would put that
        // group's content into the document.
        for (const char *name : skipped)
            t.insert(QByteArray(name), {Kw::SkipDest, 0});
        return t;
    }();
    return table;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A single pass over the input: no recursion, every step consumes input, so
// the time is linear in its length whatever it holds.
class Parser
{
public:
    Parser(const QByteArray &in, Model &model) : s(in.constData()), n(in.size()), m(model) {}

    // m.paras always holds at least one paragraph, and its last one is the paragraph being filled;
    // addChar() and paragraphBreak() rely on this. Parsing stops when the outermost group closes,
    // so bytes after it are ignored.
    void run()
    {
        m.paras.append(Para());
        ParagraphStyle finalPara;
        while (i < n && !done) {
            const char c = s[i];
            if (c == '{') {
                ++i;
                openGroup();
            } else if (c == '}') {
                ++i;
                closeGroup(finalPara);
            } else if (c == '\\') {
                control();
            } else {
                ++i;
                // Raw line ends only wrap the RTF source and are not text.
                if (c != '\r' && c != '\n' && c != '\0')
                    textByte(static_cast<unsigned char>(c));
            }
        }
        if (!done) { // input ended inside the document
            m.wellFormed = false;
            finalPara = stack.empty() ? ParagraphStyle() : stack.back().para;
        }
        // The last paragraph has no break to give it a style, so it takes the one in force when
        // the document group closed. For "a\par b\par" the paragraphs are a, b and an empty one,
        // which is then dropped; for "a\par b" the b stays, unterminated.
        Para &last = m.paras.last();
        last.style = finalPara;
        // A final \par with nothing after it is the last paragraph's mark.
        if (m.paras.size() > 1 && last.runs.isEmpty())
            m.paras.removeLast();
    }

private:
    const char *s;
    qsizetype n;
    qsizetype i = 0;
    Model &m;
    std::vector<State> stack;
    int overflow = 0;    // groups opened beyond kMaxDepth, skipped
    int pendingSkip = 0; // fallback characters still to skip after \uN
    bool star = false;   // \* seen: the next control word is an optional destination
    bool done = false;
    int deff = 0;
    int fontNum = 0;
    QString fontName;
    // The colour being read. 'any' tells an entry with components from an empty one, which stands
    // for the automatic colour.
    struct {
        bool any = false;
        int r = 0, g = 0, b = 0;
    } colorEntry;

    State &st() { return stack.back(); }
    bool ignoring() const { return overflow > 0 || stack.empty() || stack.back().dest == Dest::Skip; }

    void openGroup()
    {
        pendingSkip = 0;
        star = false;
        if (stack.empty()) {
            stack.push_back(State());
            return;
        }
        if (overflow > 0 || stack.size() >= size_t(kMaxDepth)) {
            ++overflow;
            m.wellFormed = false;
            return;
        }
        stack.push_back(stack.back());
    }

    // Commits a table entry that the group ends without a ';', then drops the state. It must read
    // the paragraph style of the outermost group before the pop, as run() needs it for the last
    // paragraph.
    void closeGroup(ParagraphStyle &finalPara)
    {
        pendingSkip = 0;
        star = false;
        if (overflow > 0) {
            --overflow;
            return;
        }
        if (stack.empty()) {
            m.wellFormed = false;
            return;
        }
        // commitFont() ignores an empty name, so calling it after a ';' does no harm. A colour has
        // to be checked first: an empty entry is valid there, and each closing brace would add
        // one.
        if (st().dest == Dest::FontTable)
            commitFont();
        else if (st().dest == Dest::ColorTable && colorEntry.any)
            commitColor();
        if (stack.size() == 1) {
            finalPara = st().para;
            done = true;
        }
        stack.pop_back();
    }

    // Reads one control word, hex character or control symbol, starting at the backslash, and
    // leaves i behind it.
    void control()
    {
        ++i; // the backslash
        if (i >= n) {
            m.wellFormed = false;
            return;
        }
        const char c = s[i];
        if (isLetter(c)) {
            const qsizetype start = i;
            while (i < n && isLetter(s[i]))
                ++i;
            const qsizetype len = i - start;
            bool neg = false;
            // The minus counts as a sign only with a digit after it; otherwise it remains in the
            // input as text.
            if (i + 1 < n && s[i] == '-' && isDigit(s[i + 1])) {
                neg = true;
                ++i;
            }
            bool hasParam = false;
            qint64 param = 0;
            while (i < n && isDigit(s[i])) {
                hasParam = true;
                // Growth stops once the cap is passed, so the value can't overflow 64 bits however
                // many digits follow. All digits are still consumed. Capping before the sign is
                // applied keeps the result within int: the lowest value is -2147483647.
                if (param <= kParamCap)
                    param = param * 10 + (s[i] - '0');
                ++i;
            }
            param = std::min(param, kParamCap);
            if (neg)
                param = -param;
            // Exactly one blank belongs to the control word; a second one is text.
            if (i < n && s[i] == ' ')
                ++i;
            // Real control words have at most 32 letters.
            const KwInfo info = len <= 32
                ? keywords().value(QByteArray::fromRawData(s + start, len))
                : KwInfo();
            word(info, hasParam, int(param));
            return;
        }
        if (c == '\'') {
            ++i;
            int v = 0;
            int digits = 0;
            // Accepts one digit as well as two. Without a valid digit the \' is dropped and the
            // next character is read normally.
            while (digits < 2 && i < n && hexValue(s[i]) >= 0) {
                v = v * 16 + hexValue(s[i]);
                ++i;
                ++digits;
            }
            if (digits > 0)
                hexChar(v);
            return;
        }
        ++i;
        symbol(c);
    }

    // The order of the checks matters: binary data first, then skipped groups, then \*, then
    // fallback skipping, then words that work in more than one destination, and finally those of
    // the current destination.
    void word(const KwInfo &info, bool hasParam, int param)
    {
        // This must come before the ignoring() test, because binary data inside a skipped group
        // may contain braces or backslashes that would be taken for RTF. The length is limited to
        // the bytes left, and the whole block counts as one fallback character.
        if (info.kw == Kw::Bin) { // binary data: skip it, wherever it is
            const qint64 len = hasParam ? std::max(0, param) : 0;
            i += qsizetype(std::min<qint64>(len, n - i));
            if (pendingSkip > 0)
                --pendingSkip;
            return;
        }
        if (ignoring())
            return;
        State &state = st();
        // Of the destinations marked with \*, only \pn in normal text is read. The others are
        // skipped up to the end of their group, including ones listed in keywords().
        if (star) {
            star = false;
            if (info.kw == Kw::Pn && state.dest == Dest::Normal)
                enterPn();
            else
                state.dest = Dest::Skip;
            return;
        }
        if (pendingSkip > 0) {
            --pendingSkip;
            return;
        }
        // A toggle without a number switches on: \b and \b1 are on, \b0 is off.
        const bool on = !hasParam || param != 0;
        switch (info.kw) {
        case Kw::U:
            unicode(param);
            return;
        case Kw::Uc:
            state.uc = hasParam ? std::clamp(param, 0, kMaxUc) : 1;
            return;
        case Kw::SkipDest:
            state.dest = Dest::Skip;
            return;
        default:
            break;
        }

        switch (state.dest) {
        case Dest::FontTable:
            if (info.kw == Kw::F) {
                commitFont();
                fontNum = hasParam ? param : 0;
            }
            return;
        case Dest::ColorTable:
            if (info.kw == Kw::Red || info.kw == Kw::Green || info.kw == Kw::Blue) {
                const int v = hasParam ? std::clamp(param, 0, 255) : 0;
                colorEntry.any = true;
                (info.kw == Kw::Red ? colorEntry.r : info.kw == Kw::Green ? colorEntry.g : colorEntry.b) = v;
            }
            return;
        case Dest::Pn:
            if (info.kw == Kw::PnLvlBlt) {
                // The settings go to the owner's state too, because the \pn group's own state is
                // dropped at its closing brace and the paragraph around it would never see them.
                stack[size_t(state.pnOwner)].para.bullet = true;
                state.para.bullet = true;
            } else if (info.kw == Kw::PnIndent) {
                const int v = clampTwips(hasParam ? param : 0);
                stack[size_t(state.pnOwner)].para.bulletIndent = v;
                state.para.bulletIndent = v;
            }
            return;
        case Dest::Skip:
            return;
        case Dest::Normal:
            break;
        }

        RawChar &ch = state.ch;
        ParagraphStyle &para = state.para;
        switch (info.kw) {
        case Kw::Par: paragraphBreak(); break;
        case Kw::Tab: addChar(QChar(u'\t')); break;
        case Kw::Char: addChar(QChar(info.ch)); break;
        case Kw::Plain:
            ch = RawChar();
            ch.font = deff;
            break;
        case Kw::Pard: para = ParagraphStyle(); break;
        case Kw::B: ch.bold = on; break;
        case Kw::I: ch.italic = on; break;
        case Kw::Ul: ch.underline = on; break;
        case Kw::UlNone: ch.underline = false; break;
        case Kw::Strike: ch.strike = on; break;
        case Kw::Cf: ch.color = hasParam ? std::max(0, param) : 0; break;
        case Kw::F: ch.font = hasParam ? param : 0; break;
        case Kw::Fs:
            ch.halfPoints = hasParam && param > 0 ? std::min(param, kMaxHalfPoints) : kDefaultHalfPoints;
            break;
        // The default is 6 half-points, or 60 twips. The product is formed in 64 bits, as a
        // parameter near the int limit would overflow before clampTwips() sees it.
        case Kw::Up: ch.offsetTwips = clampTwips(qint64(hasParam ? param : 6) * 10); break;
        case Kw::Dn: ch.offsetTwips = clampTwips(-qint64(hasParam ? param : 6) * 10); break;
        case Kw::Li: para.leftIndent = clampTwips(hasParam ? param : 0); break;
        case Kw::Fi: para.firstIndent = clampTwips(hasParam ? param : 0); break;
        case Kw::Ri: para.rightIndent = clampTwips(hasParam ? param : 0); break;
        case Kw::Ql: para.alignment = richformat::AlignLeft; break;
        case Kw::Qr: para.alignment = richformat::AlignRight; break;
        case Kw::Qc: para.alignment = richformat::AlignCenter; break;
        case Kw::Qj: para.alignment = richformat::AlignJustify; break;
        case Kw::Tx:
            // Tab stops beyond the limit are dropped; negative positions become 0.
            if (para.tabs.size() < richformat::MaxTabStops)
                para.tabs.append(std::clamp(hasParam ? param : 0, 0, richformat::MaxTwips));
            break;
        // Also switches the current font, so text before any \f uses the default font. Other open
        // groups keep theirs.
        case Kw::Deff:
            deff = hasParam ? param : 0;
            ch.font = deff;
            break;
        case Kw::FontTable:
            state.dest = Dest::FontTable;
            fontNum = 0;
            fontName.clear();
            break;
        case Kw::ColorTable:
            state.dest = Dest::ColorTable;
            colorEntry = {};
            break;
        case Kw::Pn: enterPn(); break;
        case Kw::PnLvlBlt: para.bullet = true; break;
        case Kw::PnIndent: para.bulletIndent = clampTwips(hasParam ? param : 0); break;
        default: break;
        }
    }

    // The owner is the group just outside, at stack index size - 2. With the document at 0 and
    // {\*\pn at 1, the owner is 0. Groups nested inside inherit the index, which stays valid
    // because the owner can't close before them. \pn directly in the outermost group owns itself.
    void enterPn()
    {
        State &state = st();
        state.dest = Dest::Pn;
        state.pnOwner = stack.size() >= 2 ? int(stack.size()) - 2 : 0;
    }

    void symbol(char c)
    {
        if (ignoring())
            return;
        // \* doesn't count as a fallback character, so this comes before the pendingSkip test.
        if (c == '*') {
            star = true;
            return;
        }
        star = false;
        if (pendingSkip > 0) {
            --pendingSkip;
            return;
        }
        switch (c) {
        case '\\':
        case '{':
        case '}': charOut(QChar(char16_t(c))); break;
        case '~': charOut(QChar(char16_t(0x00A0))); break;
        case '-': charOut(QChar(char16_t(0x00AD))); break;
        case '_': charOut(QChar(char16_t(0x2011))); break;
        // A backslash before a line end means \par. For CR LF only the CR is taken here; run()
        // drops the LF, so there is one break and not two.
        case '\r':
        case '\n':
            if (st().dest == Dest::Normal)
                paragraphBreak();
            break;
        default: break;
        }
    }

    void textByte(unsigned char b)
    {
        if (ignoring())
            return;
        star = false;
        if (pendingSkip > 0) {
            --pendingSkip;
            return;
        }
        switch (st().dest) {
        case Dest::Normal:
            if (b == '\t')
                addChar(QChar(u'\t'));
            else if (b >= 0x20)
                addChar(cp1252::toChar(b));
            break;
        case Dest::FontTable:
            if (b == ';')
                commitFont();
            else if (b >= 0x20)
                appendFontChar(cp1252::toChar(b));
            break;
        case Dest::ColorTable:
            if (b == ';')
                commitColor();
            break;
        default:
            break;
        }
    }

    void hexChar(int v)
    {
        if (ignoring())
            return;
        star = false;
        if (pendingSkip > 0) {
            --pendingSkip;
            return;
        }
        charOut(cp1252::toChar(static_cast<unsigned char>(v)));
    }

    void unicode(int param)
    {
        qint64 v = param;
        if (v < 0)
            v += 65536;
        charOut(v >= 0 && v <= 0xFFFF ? QChar(char16_t(v)) : QChar(QChar::ReplacementCharacter));
        pendingSkip = st().uc;
    }

    // For characters that may occur in text or in a font name; in other destinations they are
    // dropped.
    void charOut(QChar c)
    {
        if (st().dest == Dest::Normal)
            addChar(c);
        else if (st().dest == Dest::FontTable)
            appendFontChar(c);
    }

    void addChar(QChar c)
    {
        const char16_t u = c.unicode();
        if (u == '\r' || u == '\n' || u == QChar::LineSeparator || u == QChar::ParagraphSeparator) {
            paragraphBreak();
            return;
        }
        if (u == 0xFDD0 || u == 0xFDD1) // QTextDocument's frame markers
            c = QChar(QChar::ReplacementCharacter);
        Para &p = m.paras.last();
        // Starts a new run only when the style differs. This also keeps the two surrogates of a
        // pair in one run, where sanitized() can recognise them.
        if (p.runs.isEmpty() || !(p.runs.last().style == st().ch))
            p.runs.append(Run{st().ch, QString()});
        p.runs.last().text.append(c);
    }

    void paragraphBreak()
    {
        Para &p = m.paras.last();
        // A paragraph takes the style in force at its end, not at its start, so \qc in the middle
        // of a paragraph centres all of it.
        p.style = st().para;
        p.terminated = true;
        m.paras.append(Para());
    }

    void appendFontChar(QChar c)
    {
        if (fontName.size() < kMaxFontName)
            fontName.append(c);
    }

    // Called at ';', at the next \f and at the end of a group; the cleared name keeps the later
    // calls from storing anything. Once the table is full, a number already in it can still be
    // given another name.
    void commitFont()
    {
        const QString name = fontName.trimmed();
        if (!name.isEmpty() && (m.fonts.size() < kMaxFonts || m.fonts.contains(fontNum)))
            m.fonts.insert(fontNum, name);
        fontName.clear();
    }

    // Colours past the limit are dropped without shifting the earlier ones, and their numbers then
    // lie outside the table, so charFormat() leaves such text without a colour.
    void commitColor()
    {
        if (m.colors.size() < kMaxColors) {
            if (colorEntry.any)
                m.colors.append(QColor(colorEntry.r, colorEntry.g, colorEntry.b));
            else
                m.colors.append(std::nullopt);
        }
        colorEntry = {};
    }
};

// Input that doesn't begin with exactly "{\rtf" is taken as plain Windows-1252 text, one paragraph
// per line, and counts as well formed.
Model parse(const QByteArray &in)
{
    Model m;
    if (in.startsWith("{\\rtf")) {
        Parser(in, m).run();
        return m;
    }
    m.plain = true;
    const QStringList lines = lineends::split(cp1252::decode(in));
    for (qsizetype k = 0; k < lines.size(); ++k) {
        Para para;
        if (!lines.at(k).isEmpty())
            para.runs.append(Run{RawChar(), lines.at(k)});
        // Line ends lie between lines, so the last line stays open: "a", "b" gives a terminated a
        // and an open b.
        para.terminated = k + 1 < lines.size();
        m.paras.append(para);
    }
    return m;
}

// Unpaired surrogates (from broken \u pairs) become U+FFFD.
QString sanitized(QString t)
{
    for (qsizetype k = 0; k < t.size(); ++k) {
        const QChar c = t.at(k);
        // A valid pair is stepped over as a whole; a lone half is replaced in place, so the length
        // doesn't change.
        if (c.isHighSurrogate() && k + 1 < t.size() && t.at(k + 1).isLowSurrogate())
            ++k;
        else if (c.isSurrogate())
            t[k] = QChar(QChar::ReplacementCharacter);
    }
    return t;
}

QTextCharFormat charFormat(const RawChar &r, const Model &m)
{
    CharStyle s;
    // Text has no explicit colour when its number is outside the table or names an automatic
    // entry. \cf accepts large numbers, so the range check is required before at().
    if (r.color >= 0 && r.color < m.colors.size() && m.colors.at(r.color)) {
        s.hasColor = true;
        s.color = richformat::oleFromColor(*m.colors.at(r.color));
    }
    s.bold = r.bold;
    s.italic = r.italic;
    s.underline = r.underline;
    s.strikeOut = r.strike;
    s.family = m.fonts.value(r.font);
    // Half-points to points, keeping halves: 21 becomes 10.5.
    s.pointSize = r.halfPoints / 2.0;
    s.offsetTwips = r.offsetTwips;
    QTextCharFormat f;
    richformat::applyCharStyle(f, s);
    return f;
}

} // namespace

// Replaces the whole content of 'out' as a single undo step. False means that 'out' was null or
// the RTF was damaged; in the second case the document has still been replaced with what could be
// read.
bool read(const QByteArray &rtfText, QTextDocument *out)
{
    if (!out)
        return false;
    const Model m = parse(rtfText);
    QTextCursor c(out);
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    // Removing the text leaves one block that still carries its old formats, and these would
    // otherwise spread to the new content.
    c.setBlockFormat(QTextBlockFormat());
    c.setBlockCharFormat(QTextCharFormat());
    c.setCharFormat(QTextCharFormat());
    for (int p = 0; p < m.paras.size(); ++p) {
        const Para &para = m.paras.at(p);
        QTextBlockFormat bf;
        if (!m.plain)
            richformat::applyParagraphStyle(bf, para.style);
        // The emptied document already has its first block, so only later paragraphs insert one.
        // Here the style is set before the text, as no surrounding paragraph has to be preserved.
        if (p == 0)
            c.setBlockFormat(bf);
        else if (m.plain)
            c.insertBlock(bf, QTextCharFormat());
        else
            c.insertBlock(bf);
        for (const Run &run : para.runs)
            c.insertText(sanitized(run.text), m.plain ? QTextCharFormat() : charFormat(run.style, m));
    }
    c.endEditBlock();
    return m.wellFormed;
}

// Inserts at the cursor in place of any selection, as one edit block. As with read(), false can
// come with content already inserted; only a null cursor leaves things untouched.
bool insert(const QByteArray &rtfText, QTextCursor &cursor)
{
    if (cursor.isNull())
        return false;
    const Model m = parse(rtfText);
    cursor.beginEditBlock();
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    for (const Para &para : m.paras) {
        for (const Run &run : para.runs) {
            if (m.plain)
                cursor.insertText(run.text);
            else
                cursor.insertText(sanitized(run.text), charFormat(run.style, m));
        }
        // An open last paragraph merges into the paragraph at the cursor, whose format stays; the
        // style parsed for it isn't used.
        if (!para.terminated)
            continue;
        if (m.plain) {
            cursor.insertBlock();
            continue;
        }
        // Saved before the split so that the text after the cursor keeps its paragraph format.
        // Inserting "a\par b" between X and Y gives "Xa" with the style read for a, then "bY" with
        // the original format.
        const QTextBlockFormat tail = cursor.blockFormat();
        QTextBlockFormat ended = tail;
        richformat::applyParagraphStyle(ended, para.style);
        cursor.setBlockFormat(ended);
        cursor.insertBlock(tail);
    }
    cursor.endEditBlock();
    return m.wellFormed;
}

} // namespace rtf
