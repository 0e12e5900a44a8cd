#include "controls/syntax_editor/VEXA_RTBSyntax.h"

#include "platform/SystemColors.h"

#include <QBrush>
#include <QHash>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

// The colouring engine.
//
// Every character takes the colour of its syntax class. A line is scanned on its own (nothing
// carries over from one line to the next) into runs: a comment from the comment characters to the
// end of the line, a string from its opening to its closing delimiter (or the end of the line),
// every TAB and blank, and every word, classified through the word lists. A later run covers an
// earlier one (the blanks inside a string are scanned as blanks, then covered by the string).
//
// After a change only the lines the change can have touched are scanned: from the line holding the
// character before the earlier of the two last caret positions to the end of the caret's line,
// joined with the lines of the change itself. The runs reach the box in one batch through a private
// cursor, neighbouring runs of one colour merged and runs that already show their colour left out;
// only the foreground changes, and the box's own caret and selection never move.

namespace {

enum SyntaxType : qint8 {
    Comment = 0,
    String = 1,
    ReservedWord = 2,
    ProcedureOrFunction = 3,
    Normal = 4,
    Operator = 5,
    LogicalOperator = 6,
    Constant = 7,
    Object = 8,
};
constexpr int SyntaxTypeCount = 9;
constexpr qint8 Uncoloured = -1;

// The text of a variant word list: a text, or a value that converts to one; nothing else matches.
QString variantText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    return v.toString();
}

// A comment or string delimiter as the line scan tests it.
struct Delimiter {
    explicit Delimiter(const QString &s)
        : text(s), size(int(s.size())), first(s.isEmpty() ? QChar() : s.at(0)) {}
    QStringView text;
    int size;
    QChar first;
};

// True when the delimiter's characters stand at index i of the line. An empty delimiter stands
// everywhere.
inline bool standsAt(QStringView line, int i, const Delimiter &d)
{
    if (d.size == 0)
        return true;
    if (line[i] != d.first || i + d.size > line.size())
        return false;
    return d.size == 1 || line.mid(i, d.size) == d.text;
}

// Ends the cursor's edit block also when the work inside fails.
class EditBlock
{
public:
    explicit EditBlock(QTextCursor &c) : m_c(c) { m_c.beginEditBlock(); }
    ~EditBlock() { m_c.endEditBlock(); }
    EditBlock(const EditBlock &) = delete;
    EditBlock &operator=(const EditBlock &) = delete;
private:
    QTextCursor &m_c;
};

} // namespace

struct VEXA_RTBSyntax::ColorizerState
{
    // ---- Prepared word lookup ----
    bool lookupValid = false;
    // The texts it was prepared from (the fields may also be written directly, as the property
    // bag does, so the sources are compared before each colouring).
    QString sources[7];
    QString delimiter;
    QString stringChar;
    QString commentChar;
    // Set rule: the delimiter is one character that cannot occur inside a word, so a word is in a
    // list exactly when it is one of the list's pieces between delimiters. Case-folded word ->
    // the class of the first list that holds it.
    bool useSet = false;
    QHash<QString, qint8> wordClass;
    // Substring rule: delimiter + word + delimiter searched in each list, in the order of `kOrder`.
    QString key;

    // ---- Line scan ----
    std::vector<qint8> classes; // per character of the line being scanned
    int lineStart = 0;          // box position of that line
    int lastRunStart = 0;       // box position of the last run coloured
    bool anyRun = false;

    // ---- Batch of runs to apply (document positions) ----
    struct Run {
        int from;
        int to;
        QRgb colour;
    };
    std::vector<Run> runs;
    // For a large range: the runs of every colour other than the normal one, whatever the
    // characters show now (see ColorizeLines).
    std::vector<Run> marks;
    // The colour each character format of the document shows, by format index, for the one
    // colouring pass that fills it: -2 not looked up yet, -1 no colour of its own.
    std::vector<qint64> shownByFormat;

    // ---- Spans of the change reports being handled, innermost last (box positions) ----
    struct Span {
        int start;
        int end;
    };
    std::vector<Span> pending;

    // Drops the prepared lookup when the word lists, the delimiter or the string or comment
    // characters differ from those it was prepared from (the fields may be written directly, not
    // only through the setters).
    void checkLookup(const VEXA_RTBSyntax &e);
    void prepareLookup(const VEXA_RTBSyntax &e);
    static void currentSources(const VEXA_RTBSyntax &e, QString (&out)[7]);
};

namespace {

// The lists in the order of classification, with their classes.
constexpr qint8 kOrder[7] = {Comment, ReservedWord, ProcedureOrFunction, LogicalOperator, Operator, Object, Constant};

// A character that can never be part of a word: a word ends at every TAB and blank, and at the
// string and comment characters when they are one character long. Only characters without case
// variants, so that the list's pieces split at it exactly where the case-blind search would.
bool neverInWord(QChar d, const QString &stringChar, const QString &commentChar)
{
    if (d.toCaseFolded() != d || d.toUpper() != d || d.toLower() != d)
        return false;
    if (d == QLatin1Char(' ') || d == QLatin1Char('\t'))
        return true;
    return (stringChar.size() == 1 && stringChar.at(0) == d) || (commentChar.size() == 1 && commentChar.at(0) == d);
}

} // namespace

void VEXA_RTBSyntax::ColorizerState::currentSources(const VEXA_RTBSyntax &e, QString (&out)[7])
{
    out[0] = e.m_Syntax_CommentChar;
    out[1] = e.m_Syntax_ReservedWords;
    out[2] = e.m_Syntax_ProceduresORFunctions;
    out[3] = variantText(e.m_Syntax_LogicalOperators);
    out[4] = variantText(e.m_Syntax_Operators);
    out[5] = variantText(e.m_Syntax_Objects);
    out[6] = e.m_Syntax_Constants;
}

void VEXA_RTBSyntax::ColorizerState::checkLookup(const VEXA_RTBSyntax &e)
{
    if (!lookupValid)
        return;
    QString now[7];
    currentSources(e, now);
    for (int i = 0; i < 7 && lookupValid; ++i)
        lookupValid = now[i] == sources[i];
    lookupValid = lookupValid && delimiter == e.m_Syntax_Delimiter && stringChar == e.m_Syntax_StringChar
                  && commentChar == e.m_Syntax_CommentChar;
}

void VEXA_RTBSyntax::ColorizerState::prepareLookup(const VEXA_RTBSyntax &e)
{
    currentSources(e, sources);
    delimiter = e.m_Syntax_Delimiter;
    stringChar = e.m_Syntax_StringChar;
    commentChar = e.m_Syntax_CommentChar;
    useSet = delimiter.size() == 1 && neverInWord(delimiter.at(0), stringChar, commentChar);
    wordClass.clear();
    if (useSet) {
        for (int i = 0; i < 7; ++i) {
            const QStringList pieces = sources[i].split(delimiter.at(0), Qt::SkipEmptyParts);
            for (const QString &piece : pieces) {
                const QString folded = piece.toCaseFolded();
                if (!wordClass.contains(folded))
                    wordClass.insert(folded, kOrder[i]);
            }
        }
    }
    lookupValid = true;
}

VEXA_RTBSyntax::ColorizerState &VEXA_RTBSyntax::colorizer()
{
    if (!m_colorizer)
        m_colorizer = std::make_shared<ColorizerState>();
    return *m_colorizer;
}

void VEXA_RTBSyntax::invalidateWordLookup()
{
    if (m_colorizer)
        m_colorizer->lookupValid = false;
}

// ---- Change reports ---------------------------------------------------------------------------

void VEXA_RTBSyntax::beginChangeReport()
{
    ColorizerState &st = colorizer();
    const RichTextBox::ChangeSpan c = rtb->lastChange();
    const int delta = c.added - c.removed;
    // An edit made while an outer change is still being reported moves or widens that change.
    for (ColorizerState::Span &outer : st.pending) {
        if (c.start >= outer.end)
            continue;
        if (c.start + c.removed <= outer.start) {
            outer.start += delta;
            outer.end += delta;
        } else {
            outer.start = qMin(outer.start, c.start);
            outer.end = qMax(outer.end + delta, c.start + c.added);
        }
    }
    st.pending.push_back({c.start, c.start + c.added});
}

void VEXA_RTBSyntax::endChangeReport()
{
    ColorizerState &st = colorizer();
    if (!st.pending.empty())
        st.pending.pop_back();
}

// Sets IsColorizing for as long as it lives, also when the work inside fails.
class VEXA_RTBSyntax::ColorizingScope
{
public:
    explicit ColorizingScope(VEXA_RTBSyntax *editor)
        : m_editor(editor), m_was(editor->IsColorizing)
    {
        m_editor->IsColorizing = true;
    }
    ~ColorizingScope() { m_editor->IsColorizing = m_was; }
    ColorizingScope(const ColorizingScope &) = delete;
    ColorizingScope &operator=(const ColorizingScope &) = delete;
private:
    VEXA_RTBSyntax *m_editor;
    bool m_was;
};

// ---- Change processing ------------------------------------------------------------------------

void VEXA_RTBSyntax::ChangeProcessing()
{
    const ColorizingScope busy(this);
    const RichTextBox::RedrawOff redrawOff(rtb);

    const RichTextBox::Selection sel = rtb->selection();
    const int selStart = qMin(sel.anchor, sel.position);
    const int selLength = qAbs(sel.anchor - sel.position);
    const int textLength = rtb->textLength();

    // The range: from the line holding the character before the earlier caret position (a line's
    // CR LF belongs to it, so a caret at a line start takes in the line above) to the end of the
    // caret's line; to the end of the text when the later position lies beyond it. The caret's
    // line comes from the box's own cursor; only a remembered position is mapped by search.
    const QTextDocument *doc = rtb->document();
    const int caretDoc = rtb->textCursor().selectionStart();
    const QTextBlock caretBlock = doc->findBlock(caretDoc);
    const int caretLine = caretBlock.blockNumber();
    const int lo = qMin(PrevSelStart, selStart);
    const int hi = qMax(PrevSelStart, selStart);
    int firstLine = 0;
    if (lo > 1) {
        if (lo == selStart)
            firstLine = caretDoc == caretBlock.position() ? qMax(0, caretLine - 1) : caretLine;
        else
            firstLine = rtb->lineFromChar(lo - 1);
    }
    int lastLine = hi <= textLength ? caretLine : rtb->lineCount() - 1;

    // With the lines of the change itself: an edit the host made inside its Change handler has
    // moved the remembered caret positions away from the start of this change.
    const ColorizerState &st = colorizer();
    if (!st.pending.empty()) {
        const ColorizerState::Span span = st.pending.back();
        const int rangeStart = rtb->lineStart(firstLine);
        const int rangeEnd = rtb->lineStart(lastLine) + rtb->lineLength(lastLine);
        if (span.start < rangeStart)
            firstLine = rtb->lineFromChar(qBound(0, span.start, textLength));
        if (span.end > rangeEnd)
            lastLine = rtb->lineFromChar(qBound(0, span.end, textLength));
    }

    const bool anyRun = ColorizeLines(firstLine, lastLine);

    // Caret and selection as the colouring through the selection would leave them: the selection
    // is put back from its start, and the remembered caret positions follow the last moves.
    if (selLength > 0 && sel.anchor > sel.position)
        rtb->setSelection({selStart, selStart + selLength});
    if (selLength > 0) {
        PrevSelStart = selStart;
        CurSelStart = selStart;
    } else if (anyRun) {
        PrevSelStart = colorizer().lastRunStart;
        CurSelStart = selStart;
    }
}

void VEXA_RTBSyntax::ReColorize()
{
    const RichTextBox::RedrawOff redrawOff(rtb);
    const RichTextBox::Selection sel = rtb->selection();
    const int hScroll = rtb->horizontalScrollBar()->value();
    const int vScroll = rtb->verticalScrollBar()->value();

    raise("Change", [](EditorEvents &e) { e.Change(); });

    const ColorizingScope busy(this);
    ColorizeLines(0, rtb->lineCount() - 1);
    const RichTextBox::Selection now = rtb->selection();
    if (now.anchor != sel.anchor || now.position != sel.position)
        rtb->setSelection(sel);
    rtb->horizontalScrollBar()->setValue(hScroll);
    rtb->verticalScrollBar()->setValue(vScroll);
}

// ---- Lines ------------------------------------------------------------------------------------

bool VEXA_RTBSyntax::ColorizeLines(int firstLine, int lastLine)
{
    ColorizerState &st = colorizer();
    st.anyRun = false;
    st.runs.clear();
    st.checkLookup(*this);

    // The colours of the classes; a system colour the table does not know shows as plain text.
    const quint32 values[SyntaxTypeCount] = {
        m_ColorOf_Comments, m_ColorOf_Strings, m_ColorOf_ReservedWords, m_ColorOf_ProceduresORFunctions,
        m_ColorOf_Normal, m_ColorOf_Operators, m_ColorOf_LogicalOperators, m_ColorOf_Constants, m_ColorOf_Objects,
    };
    const QPalette palette = rtb->palette();
    QRgb colours[SyntaxTypeCount];
    for (int i = 0; i < SyntaxTypeCount; ++i) {
        const QColor c = colorFromValue(values[i], palette);
        colours[i] = (c.isValid() ? c : palette.color(QPalette::Text)).rgba();
    }

    QTextDocument *doc = rtb->document();
    const int lines = doc->blockCount();
    firstLine = qMax(0, firstLine);
    lastLine = qMin(lastLine, lines - 1);
    if (firstLine > lastLine)
        return false;
    // A large share of the text is read in one piece, a few lines block by block.
    const bool whole = (lastLine - firstLine + 1) * 4 >= lines;
    const QString all = whole ? doc->toRawText() : QString();
    std::vector<qint64> &shownBy = st.shownByFormat;
    shownBy.clear();
    st.marks.clear();
    int fragments = 0;
    bool anyUncoloured = false;
    const QRgb normal = colours[Normal];
    const int rangeFrom = doc->findBlockByNumber(firstLine).position();

    QTextBlock block = doc->findBlockByNumber(firstLine);
    int docStart = block.position();
    int separator = -2; // document position of the previous line's CR LF
    for (int line = firstLine; line <= lastLine && block.isValid(); ++line) {
        const int n = block.length() - 1;
        QString own;
        QStringView text;
        if (whole) {
            text = QStringView(all).mid(docStart, n);
        } else {
            own = block.text();
            text = own;
        }
        st.lineStart = docStart + line;
        ColorizeLine(text, st.lineStart);

        // The characters whose colour differs from the one they show.
        const qint8 *cls = st.classes.data();
        int offset = 0;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd() && offset < n; ++it) {
            const QTextFragment f = it.fragment();
            const int from = offset;
            offset += f.length();
            const int to = qMin(n, offset);
            ++fragments;
            const int index = f.charFormatIndex();
            if (index >= int(shownBy.size()))
                shownBy.resize(size_t(index) + 1, -2);
            qint64 &shown = shownBy[size_t(index)];
            if (shown == -2) {
                const QTextCharFormat fmt = f.charFormat();
                const QBrush brush = fmt.foreground();
                shown = fmt.hasProperty(QTextFormat::ForegroundBrush) && brush.style() == Qt::SolidPattern
                            ? qint64(brush.color().rgba())
                            : -1;
            }
            for (int k = from; k < to; ++k) {
                if (cls[k] == Uncoloured) {
                    anyUncoloured = true;
                    continue;
                }
                const QRgb want = colours[cls[k]];
                const int pos = docStart + k;
                if (whole && want != normal) {
                    if (!st.marks.empty() && st.marks.back().colour == want && st.marks.back().to == pos)
                        st.marks.back().to = pos + 1;
                    else
                        st.marks.push_back({pos, pos + 1, want});
                }
                if (shown == qint64(want))
                    continue;
                if (!st.runs.empty() && st.runs.back().colour == want
                    && (st.runs.back().to == pos || (st.runs.back().to == separator && pos == separator + 1))) {
                    st.runs.back().to = pos + 1;
                } else {
                    st.runs.push_back({pos, pos + 1, want});
                }
            }
        }
        separator = docStart + n;
        docStart += n + 1;
        block = block.next();
    }

    // Text that shows no colours yet (a new text: about one fragment a line) takes the normal
    // colour in one step and then only the runs of the other colours, which costs the document
    // far fewer format changes than colouring every run.
    const int rangeTo = docStart - 1;
    const bool baseFirst = whole && !anyUncoloured && !st.runs.empty() && fragments <= 2 * (lastLine - firstLine + 1)
                           && st.marks.size() * 10 < st.runs.size() * 7;
    if (baseFirst) {
        st.runs.clear();
        st.runs.push_back({rangeFrom, rangeTo, normal});
        st.runs.insert(st.runs.end(), st.marks.begin(), st.marks.end());
    }
    st.marks.clear();

    if (!st.runs.empty()) {
        const RichTextBox::QuietScope quiet(rtb);
        QTextCursor c(doc);
        const EditBlock edit(c);
        QTextCharFormat fmt;
        for (const ColorizerState::Run &r : st.runs) {
            if (r.to <= r.from)
                continue;
            c.setPosition(r.from);
            c.setPosition(r.to, QTextCursor::KeepAnchor);
            fmt.setForeground(QBrush(QColor::fromRgba(r.colour)));
            c.mergeCharFormat(fmt);
        }
        st.runs.clear();
    }
    return st.anyRun;
}

void VEXA_RTBSyntax::ColorizeLine(QStringView line, int lineStart)
{
    ColorizerState &st = colorizer();
    CommentCharLen = qint16(m_Syntax_CommentChar.size());
    StringCharLen = qint16(m_Syntax_StringChar.size());
    const int n = int(line.size());
    st.lineStart = lineStart;
    st.classes.assign(size_t(n), Uncoloured);

    const Delimiter comment(m_Syntax_CommentChar);
    const Delimiter quote(m_Syntax_StringChar);
    bool inString = false;
    bool inWord = false;
    int begin = 0; // where the open word or string began
    auto colourWord = [&](int end) {
        SetSyntaxColor(GetSyntaxType(line.mid(begin, end - begin)), lineStart + begin, end - begin);
        inWord = false;
    };
    for (int i = 0; i < n; ++i) {
        if (!inString && standsAt(line, i, comment)) {
            if (inWord)
                colourWord(i);
            SetSyntaxColor(Comment, lineStart + i, n - i);
            return;
        }
        if (standsAt(line, i, quote)) {
            if (inString) {
                SetSyntaxColor(String, lineStart + begin, i + StringCharLen - begin);
                inString = false;
            } else {
                if (inWord)
                    colourWord(i);
                inString = true;
                begin = i;
            }
            continue;
        }
        const QChar c = line.at(i);
        if (c == QLatin1Char('\t') || c == QLatin1Char(' ')) {
            if (inWord)
                colourWord(i);
            SetSyntaxColor(Normal, lineStart + i, 1);
            continue;
        }
        if (!inWord && !inString) {
            inWord = true;
            begin = i;
        }
    }
    // A string left open ends with its line.
    if (inString)
        SetSyntaxColor(String, lineStart + begin, n - begin);
    else if (inWord)
        colourWord(n);
}

int VEXA_RTBSyntax::GetSyntaxType(QStringView word)
{
    ColorizerState &st = colorizer();
    if (!st.lookupValid)
        st.prepareLookup(*this);
    if (st.useSet) {
        // Case-folded copy of the word in the scratch key (ASCII folded in place).
        QString &key = st.key;
        key.resize(word.size());
        QChar *out = key.data();
        bool ascii = true;
        for (qsizetype i = 0; i < word.size(); ++i) {
            const char16_t u = word.at(i).unicode();
            if (u >= 0x80) {
                ascii = false;
                break;
            }
            out[i] = QChar(u >= 'A' && u <= 'Z' ? char16_t(u + 32) : u);
        }
        if (!ascii)
            key = word.toString().toCaseFolded();
        return st.wordClass.value(key, Normal);
    }

    QString &key = st.key;
    key.clear();
    key += st.delimiter;
    key += word;
    key += st.delimiter;
    for (int i = 0; i < 7; ++i) {
        if (st.sources[i].contains(key, Qt::CaseInsensitive))
            return kOrder[i];
    }
    return Normal;
}

void VEXA_RTBSyntax::SetSyntaxColor(int syntaxType, int start, int length)
{
    ColorizerState &st = colorizer();
    st.anyRun = true;
    st.lastRunStart = start;
    const int n = int(st.classes.size());
    const int from = qBound(0, start - st.lineStart, n);
    const int to = qBound(from, start - st.lineStart + length, n);
    const qint8 cls = syntaxType >= 0 && syntaxType < SyntaxTypeCount ? qint8(syntaxType) : qint8(Normal);
    for (int k = from; k < to; ++k)
        st.classes[size_t(k)] = cls;
}
