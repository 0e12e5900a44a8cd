#include "controls/syntax_editor/VEXA_RTBSyntax.h"

#include "controls/syntax_editor/LineScan.h"
#include "platform/SystemColors.h"

#include <QElapsedTimer>
#include <QScopedValueRollback>
#include <QTimer>

#include <vector>

// The colouring engine: which lines to colour after a change, and how their colours reach the box.
//
// After a change only the lines the change can have touched are coloured: from the line holding
// the character before the earlier of the two last caret positions to the end of the caret's line,
// joined with the lines of the change itself. Each line is scanned on its own (LineScan.h) into
// runs; the characters whose class colour differs from the colour they show become colour runs,
// neighbouring runs of one colour merged; the box applies them in one batch. Only the foreground
// changes, and the box's own caret and selection never move.

using syntax::SyntaxType;

namespace {

// A range of at least this share of the lines (1 / n) counts as large: its runs of colours other
// than the normal one are kept aside, in case the text shows no colours yet (see below).
constexpr int kLargeRangeShareDivisor = 4;
// A text that shows no colours yet has about one piece of one format a line; with at most this
// many pieces a line the range counts as fresh.
constexpr int kFreshPiecesPerLine = 2;
// For a fresh text, colouring the whole range normal first and then only the other colours costs
// the document fewer format changes when those runs are fewer than this share of all runs
// (numerator / denominator); the benchmark's scripts have about half.
constexpr int kBaseFirstShareNumerator = 7;
constexpr int kBaseFirstShareDenominator = 10;
// The idle-time colouring of a loaded text goes on in slices of about this many milliseconds,
// taking this many lines at a time.
constexpr int kIdleSliceMs = 4;
constexpr int kIdleLinesPerStep = 256;

// The diff of one line: the colour runs that make its characters show the colours of their classes.
struct LineDiff {
    std::vector<RichTextBox::ColourRun> &runs;  // what must change, neighbours of one colour merged
    std::vector<RichTextBox::ColourRun> &marks; // of a large range: every run not in the normal colour
    bool anyUncoloured = false;                 // a character that no run covers
    int pieces = 0;                             // pieces of one format seen
};

// Adds to the diff the characters of the line whose class colour differs from the colour they
// show; previousEnd is where the line before ends (a run may go on over the line break).
void diffLine(const RichTextBox::LineRead &l, const qint8 *cls, const QRgb *colours, bool large, int previousEnd,
              LineDiff &d)
{
    const QRgb normal = colours[syntax::Normal];
    const int n = int(l.text.size());
    int offset = 0;
    for (const RichTextBox::ShownColour &piece : l.shown) {
        ++d.pieces;
        const int from = offset;
        const int to = qMin(n, offset + piece.length);
        offset = to;
        for (int k = from; k < to; ++k) {
            if (cls[k] == syntax::Uncoloured) {
                d.anyUncoloured = true;
                continue;
            }
            const QRgb want = colours[cls[k]];
            const int pos = l.start + k;
            if (large && want != normal) {
                if (!d.marks.empty() && d.marks.back().colour == want && d.marks.back().start + d.marks.back().length == pos)
                    ++d.marks.back().length;
                else
                    d.marks.push_back({pos, 1, want});
            }
            if (piece.colour == qint64(want))
                continue;
            // Joined with the run before it, also over the line break between them.
            if (!d.runs.empty() && d.runs.back().colour == want) {
                RichTextBox::ColourRun &last = d.runs.back();
                const int lastEnd = last.start + last.length;
                if (lastEnd == pos || (lastEnd == previousEnd && pos == previousEnd + 2)) {
                    last.length = pos + 1 - last.start;
                    continue;
                }
            }
            d.runs.push_back({pos, 1, want});
        }
    }
}

} // namespace

struct VEXA_RTBSyntax::ColorizerState
{
    // The word lists as the line scan uses them, prepared again after a write of a list, the
    // delimiter or the string or comment characters.
    syntax::WordRules rules;
    bool rulesStale = true;

    // Scratch of one colouring pass.
    std::vector<syntax::Run> lineRuns;
    std::vector<qint8> classes;
    std::vector<RichTextBox::ColourRun> runs;
    std::vector<RichTextBox::ColourRun> marks;
    int lastRunStart = 0; // box position of the last run coloured

    // ---- Spans of the change reports being handled, innermost last (box positions) ----
    struct Span {
        int start;
        int end;
    };
    std::vector<Span> pending;

    // ---- Idle-time colouring of a loaded text ----
    // Where the lines still to be coloured begin (a box position; every line from the one holding
    // it to the end waits), or -1 when none wait. Edits before it move it.
    int idleFrom = -1;
    QTimer *idleTimer = nullptr;
};

VEXA_RTBSyntax::ColorizerState &VEXA_RTBSyntax::colorizer()
{
    if (!m_colorizer)
        m_colorizer = std::make_shared<ColorizerState>();
    return *m_colorizer;
}

void VEXA_RTBSyntax::invalidateWordLookup()
{
    colorizer().rulesStale = true;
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
    // The lines waiting for the idle colouring begin where they began, moved by the edit; an edit
    // over their start makes them begin at the edit.
    if (st.idleFrom >= 0 && c.start < st.idleFrom) {
        if (c.start + c.removed <= st.idleFrom)
            st.idleFrom += delta;
        else
            st.idleFrom = c.start;
    }
}

void VEXA_RTBSyntax::endChangeReport()
{
    ColorizerState &st = colorizer();
    if (!st.pending.empty())
        st.pending.pop_back();
}

// ---- Change processing ------------------------------------------------------------------------

void VEXA_RTBSyntax::ChangeProcessing()
{
    const QScopedValueRollback<bool> busy(IsColorizing, true);
    const RichTextBox::RedrawOff redrawOff(rtb);

    const RichTextBox::Selection sel = rtb->selection();
    const int selStart = qMin(sel.anchor, sel.position);
    const int selLength = qAbs(sel.anchor - sel.position);
    const int textLength = rtb->textLength();

    // The range: from the line holding the character before the earlier caret position (a line's
    // CR LF belongs to it, so a caret at a line start takes in the line above) to the end of the
    // caret's line; to the end of the text when the later position lies beyond it.
    const int caretLine = rtb->lineFromChar(selStart);
    const int lo = qMin(PrevSelStart, selStart);
    const int hi = qMax(PrevSelStart, selStart);
    int firstLine = 0;
    if (lo > 1) {
        if (lo == selStart)
            firstLine = selStart == rtb->lineStart(caretLine) ? qMax(0, caretLine - 1) : caretLine;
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
    const QPoint scroll = rtb->scrollPosition();

    raise("Change", [](EditorEvents &e) { e.Change(); });

    const QScopedValueRollback<bool> busy(IsColorizing, true);
    cancelIdleColouring(); // every line is coloured now
    ColorizeLines(0, rtb->lineCount() - 1);
    const RichTextBox::Selection now = rtb->selection();
    if (now.anchor != sel.anchor || now.position != sel.position)
        rtb->setSelection(sel);
    rtb->setScrollPosition(scroll);
}

void VEXA_RTBSyntax::setTextColouredInView(const QString &New_Text)
{
    cancelIdleColouring();
    {
        const QScopedValueRollback<bool> colouring(IsColorizing, true);
        rtb->setText(New_Text);
    }
    {
        // As ReColorize, for the lines in view.
        const RichTextBox::RedrawOff redrawOff(rtb);
        const RichTextBox::Selection sel = rtb->selection();
        const QPoint scroll = rtb->scrollPosition();

        raise("Change", [](EditorEvents &e) { e.Change(); });

        const QScopedValueRollback<bool> busy(IsColorizing, true);
        cancelIdleColouring();
        const std::pair<int, int> shown = rtb->visibleLines();
        ColorizeLines(shown.first, shown.second, true);
        const int lines = rtb->lineCount();
        if (shown.first > 0 || shown.second < lines - 1) {
            ColorizerState &st = colorizer();
            // From the top: the lines in view again are only compared, not coloured again.
            st.idleFrom = shown.first > 0 ? 0 : rtb->lineStart(shown.second + 1);
            if (!st.idleTimer) {
                st.idleTimer = new QTimer(this);
                st.idleTimer->setInterval(0);
                connect(st.idleTimer, &QTimer::timeout, this, [this]() { idleColouringSlice(); });
            }
            st.idleTimer->start();
        }
        const RichTextBox::Selection now = rtb->selection();
        if (now.anchor != sel.anchor || now.position != sel.position)
            rtb->setSelection(sel);
        rtb->setScrollPosition(scroll);
    }
    PropertyChanged(QStringLiteral("Text"));
}

bool VEXA_RTBSyntax::IdleColouringPending() const
{
    return m_colorizer && m_colorizer->idleFrom >= 0;
}

void VEXA_RTBSyntax::cancelIdleColouring()
{
    ColorizerState &st = colorizer();
    st.idleFrom = -1;
    if (st.idleTimer)
        st.idleTimer->stop();
}

void VEXA_RTBSyntax::idleColouringSlice()
{
    ColorizerState &st = colorizer();
    if (st.idleFrom < 0) {
        cancelIdleColouring();
        return;
    }
    if (IsColorizing)
        return; // a colouring in progress (a Change handler waiting in a dialog): the next slice
    const QScopedValueRollback<bool> busy(IsColorizing, true);
    QElapsedTimer clock;
    clock.start();
    const int lines = rtb->lineCount();
    int line = rtb->lineFromChar(qBound(0, st.idleFrom, rtb->textLength()));
    while (line < lines) {
        const int last = qMin(lines - 1, line + kIdleLinesPerStep - 1);
        ColorizeLines(line, last, true);
        line = last + 1;
        if (clock.elapsed() >= kIdleSliceMs)
            break;
    }
    if (line >= lines)
        cancelIdleColouring();
    else
        st.idleFrom = rtb->lineStart(line);
}

void VEXA_RTBSyntax::finishIdleColouring()
{
    ColorizerState &st = colorizer();
    if (st.idleFrom < 0)
        return;
    const int from = qBound(0, st.idleFrom, rtb->textLength());
    cancelIdleColouring();
    const QScopedValueRollback<bool> busy(IsColorizing, true);
    ColorizeLines(rtb->lineFromChar(from), rtb->lineCount() - 1, true);
}

// ---- Lines ------------------------------------------------------------------------------------

bool VEXA_RTBSyntax::ColorizeLines(int firstLine, int lastLine, bool asLarge)
{
    ColorizerState &st = colorizer();
    if (st.rulesStale) {
        syntax::WordLists lists;
        lists.commentChar = m_Syntax_CommentChar;
        lists.reservedWords = m_Syntax_ReservedWords;
        lists.proceduresOrFunctions = m_Syntax_ProceduresORFunctions;
        lists.logicalOperators = variantListText(m_Syntax_LogicalOperators);
        lists.operators = variantListText(m_Syntax_Operators);
        lists.objects = variantListText(m_Syntax_Objects);
        lists.constants = m_Syntax_Constants;
        lists.delimiter = m_Syntax_Delimiter;
        lists.stringChar = m_Syntax_StringChar;
        st.rules = syntax::WordRules(lists);
        st.rulesStale = false;
    }
    CommentCharLen = qint16(m_Syntax_CommentChar.size());
    StringCharLen = qint16(m_Syntax_StringChar.size());

    // The colours of the classes; a system colour the table does not know shows as plain text.
    const quint32 values[syntax::SyntaxTypeCount] = {
        m_ColorOf_Comments, m_ColorOf_Strings, m_ColorOf_ReservedWords, m_ColorOf_ProceduresORFunctions,
        m_ColorOf_Normal, m_ColorOf_Operators, m_ColorOf_LogicalOperators, m_ColorOf_Constants, m_ColorOf_Objects,
    };
    const QPalette palette = rtb->palette();
    QRgb colours[syntax::SyntaxTypeCount];
    for (int i = 0; i < syntax::SyntaxTypeCount; ++i) {
        const QColor c = colorFromValue(values[i], palette);
        colours[i] = (c.isValid() ? c : palette.color(QPalette::Text)).rgba();
    }
    const QRgb normal = colours[syntax::Normal];

    const int lines = rtb->lineCount();
    firstLine = qMax(0, firstLine);
    lastLine = qMin(lastLine, lines - 1);
    if (firstLine > lastLine)
        return false;
    const bool large = asLarge || (lastLine - firstLine + 1) * kLargeRangeShareDivisor >= lines;

    st.runs.clear();
    st.marks.clear();
    LineDiff diff{st.runs, st.marks};
    bool anyRun = false;
    int rangeFrom = -1;
    int rangeTo = 0;
    int previousEnd = -3; // CR LF position where the previous line ends
    rtb->readLines(firstLine, lastLine, [&](const RichTextBox::LineRead &l) {
        const int n = int(l.text.size());
        if (rangeFrom < 0)
            rangeFrom = l.start;
        rangeTo = l.start + n;
        syntax::scanLine(l.text, st.rules, st.lineRuns);
        if (!st.lineRuns.empty()) {
            anyRun = true;
            st.lastRunStart = l.start + st.lineRuns.back().start;
        }
        syntax::classesOf(st.lineRuns, n, st.classes);

        diffLine(l, st.classes.data(), colours, large, previousEnd, diff);
        previousEnd = l.start + n;
    });

    // Text that shows no colours yet takes the normal colour in one step and then only the runs of
    // the other colours.
    const bool baseFirst = large && !diff.anyUncoloured && !st.runs.empty()
                           && diff.pieces <= kFreshPiecesPerLine * (lastLine - firstLine + 1)
                           && st.marks.size() * kBaseFirstShareDenominator < st.runs.size() * kBaseFirstShareNumerator;
    if (baseFirst) {
        st.runs.clear();
        st.runs.push_back({rangeFrom, rangeTo - rangeFrom, normal});
        st.runs.insert(st.runs.end(), st.marks.begin(), st.marks.end());
    }
    st.marks.clear();
    rtb->applyForeground(st.runs);
    st.runs.clear();
    return anyRun;
}
