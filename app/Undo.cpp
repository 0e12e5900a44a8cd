#include "app/Undo.h"

#include "controls/syntax_editor/VEXA_RTBSyntax.h"

#include <QStringView>

#include <limits>

namespace {

const QString LineBreak = QStringLiteral("\r\n");

// The size of the history, kept as a running total. The lists belong to the program-wide state,
// which tests may replace; when the lists are not the ones last counted here (another state
// object, or other record counts) the total is counted once again.
struct HistorySize {
    const Module1 *owner = nullptr;
    qsizetype undoCount = 0;
    qsizetype redoCount = 0;
    qint64 bytes = 0;
    qint64 limit = DefaultUndoHistoryLimit;
};

HistorySize &history()
{
    static HistorySize h;
    return h;
}

qint64 recordBytes(const UndoElement &e)
{
    return qint64(e.Text.size()) * 2;
}

// The running total, brought in line with the lists when they were changed elsewhere.
HistorySize &counted(Module1 &m)
{
    HistorySize &h = history();
    if (h.owner != &m || h.undoCount != m.UndoList.size() || h.redoCount != m.RedoList.size()) {
        h.owner = &m;
        h.bytes = 0;
        for (const UndoElement &e : m.UndoList)
            h.bytes += recordBytes(e);
        for (const UndoElement &e : m.RedoList)
            h.bytes += recordBytes(e);
    }
    h.undoCount = m.UndoList.size();
    h.redoCount = m.RedoList.size();
    return h;
}

void noteCounts(Module1 &m, HistorySize &h)
{
    h.owner = &m;
    h.undoCount = m.UndoList.size();
    h.redoCount = m.RedoList.size();
}

// Drops the oldest records until the history fits its bound: first the oldest of UndoList (its
// newest, the current state, always stays), then those furthest ahead in RedoList.
void trim(Module1 &m, HistorySize &h)
{
    while (h.bytes > h.limit && m.UndoList.size() > 1) {
        h.bytes -= recordBytes(m.UndoList.first());
        m.UndoList.removeFirst();
    }
    while (h.bytes > h.limit && !m.RedoList.isEmpty()) {
        h.bytes -= recordBytes(m.RedoList.first());
        m.RedoList.removeFirst();
    }
    noteCounts(m, h);
}

// One replacement in the editor's text: `removed` characters at `start` give way to `inserted`.
struct TextEdit {
    int start = 0;
    int removed = 0;
    QString inserted;
};

// Whether position k of a text falls between the CR and the LF of a line break.
bool splitsLineBreak(const QString &text, qsizetype k)
{
    return k > 0 && k < text.size() && text.at(k - 1) == QLatin1Char('\r') && text.at(k) == QLatin1Char('\n');
}

TextEdit clampedEdit(const QString &current, qint64 start, qint64 removed, const QString &inserted)
{
    TextEdit e;
    e.start = int(qBound<qint64>(0, start, current.size()));
    e.removed = int(qBound<qint64>(0, removed, current.size() - e.start));
    e.inserted = inserted;
    return e;
}

// Whether the edit turns `current` into `target` exactly, without cutting a line break apart
// (the box keeps CR LF together, so such an edit would not give the same text there).
bool reproduces(const QString &current, const TextEdit &e, const QString &target)
{
    const qsizetype tail = current.size() - e.start - e.removed;
    if (target.size() != e.start + e.inserted.size() + tail)
        return false;
    if (splitsLineBreak(current, e.start) || splitsLineBreak(current, e.start + e.removed)
        || splitsLineBreak(target, e.start) || splitsLineBreak(target, e.start + e.inserted.size()))
        return false;
    const QStringView cur(current);
    const QStringView tgt(target);
    return tgt.left(e.start) == cur.left(e.start)
        && tgt.mid(e.start, e.inserted.size()) == QStringView(e.inserted)
        && tgt.mid(e.start + e.inserted.size()) == cur.mid(e.start + e.removed);
}

// The edit that replaces the span between the common beginning and the common end of the two
// texts; a line break is never cut apart.
TextEdit differenceEdit(const QString &current, const QString &target)
{
    const qsizetype shorter = qMin(current.size(), target.size());
    qsizetype prefix = 0;
    while (prefix < shorter && current.at(prefix) == target.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix
           && current.at(current.size() - 1 - suffix) == target.at(target.size() - 1 - suffix))
        ++suffix;
    if (prefix > 0 && current.at(prefix - 1) == QLatin1Char('\r'))
        --prefix;
    if (suffix > 0 && current.at(current.size() - suffix) == QLatin1Char('\n'))
        --suffix;
    TextEdit e;
    e.start = int(prefix);
    e.removed = int(current.size() - prefix - suffix);
    e.inserted = target.mid(prefix, target.size() - prefix - suffix);
    return e;
}

// Carries out the edit through the editor's selection; the restored text is then selected when
// it is longer than one character and not a line break, otherwise the caret stands after it.
void applyEdit(VEXA_RTBSyntax *editor, const TextEdit &e, const QString &target)
{
    editor->setSelStart(e.start);
    editor->setSelLength(e.removed);
    editor->setSelText(e.inserted);
    if (editor->Text() != target) {
        // Not expected with texts the editor gave; the record's text is what counts.
        editor->setText(target);
    }
    const int length = int(e.inserted.size());
    editor->setSelStart(e.start);
    if (length > 1 && e.inserted != LineBreak)
        editor->setSelLength(length);
    else
        editor->setSelStart(e.start + length);
}

// Goes from the editor's text to the target text: by the length rule when that gives the
// target exactly, otherwise by the difference of the two texts.
void restore(VEXA_RTBSyntax *editor, const QString &current, const TextEdit &byLength, const QString &target)
{
    if (reproduces(current, byLength, target))
        applyEdit(editor, byLength, target);
    else
        applyEdit(editor, differenceEdit(current, target), target);
}

qint32 toPos(qint64 p)
{
    return qint32(qBound(qint64(std::numeric_limits<qint32>::min()), p, qint64(std::numeric_limits<qint32>::max())));
}

// Sets UndoRecording and moves the focus to the editor when a procedure ends, however it ends.
struct Finish {
    VEXA_RTBSyntax *editor;
    ~Finish()
    {
        M().UndoRecording = true;
        if (editor)
            editor->setFocus();
    }
};

} // namespace

QString GetChangedText(const QString &a, const QString &b, const qint32 &pos)
{
    const bool aShorter = a.size() <= b.size();
    const QString &l = aShorter ? b : a;
    const QString &s = aShorter ? a : b;
    const qint64 d = qint64(l.size()) - s.size();
    if (d == 0)
        return QString();
    // 1-based positions pos - d to pos - 1, that is 0-based pos - 1 - d up to pos - 1.
    const qint64 end = qBound<qint64>(0, qint64(pos) - 1, l.size());
    const qint64 start = qBound<qint64>(0, end - d, end);
    return l.mid(start, end - start);
}

void Undo(VEXA_RTBSyntax *editor)
{
    Module1 &m = M();
    Finish finish{editor};
    if (!editor || m.UndoList.size() < 2 || !m.UndoRecording)
        return;
    m.UndoRecording = false;
    HistorySize &h = counted(m);

    // Copies (the texts are shared, not copied): the editing below raises the editor's events.
    const UndoElement last = m.UndoList.at(m.UndoList.size() - 1);
    const UndoElement prev = m.UndoList.at(m.UndoList.size() - 2);
    const QString current = editor->Text();
    TextEdit byLength;
    if (prev.TextLen < last.TextLen) {
        // The change added characters: delete as many, ending at the recorded caret.
        const qint64 d = qint64(last.TextLen) - prev.TextLen;
        byLength = clampedEdit(current, qint64(last.SelStart) - d, d, QString());
    } else {
        // It removed characters (or kept the length): re-insert as many of the older text at the
        // recorded caret.
        const qint64 e = qMax<qint64>(0, qint64(prev.Text.size()) - last.Text.size());
        const qint32 pos = toPos(e + last.SelStart + 1);
        byLength = clampedEdit(current, last.SelStart, 0, GetChangedText(prev.Text, last.Text, pos));
    }
    restore(editor, current, byLength, prev.Text);

    m.RedoList.append(m.UndoList.takeLast());
    noteCounts(m, h);
}

void Redo(VEXA_RTBSyntax *editor)
{
    Module1 &m = M();
    Finish finish{editor};
    if (!editor || m.RedoList.isEmpty() || !m.UndoRecording)
        return;
    m.UndoRecording = false;
    HistorySize &h = counted(m);

    const UndoElement el = m.RedoList.last();
    const QString current = editor->Text();
    const qint64 L = current.size();
    TextEdit byLength;
    if (el.TextLen < L) {
        // The change to redo removed characters: remove as many at the recorded caret.
        byLength = clampedEdit(current, el.SelStart, L - el.TextLen, QString());
    } else {
        // It added characters (or kept the length): insert those the record has more, ending at
        // the recorded caret.
        const qint32 pos = toPos(qint64(el.SelStart) + 1);
        const QString t = GetChangedText(current, el.Text, pos);
        byLength = clampedEdit(current, qint64(el.SelStart) - t.size(), 0, t);
    }
    restore(editor, current, byLength, el.Text);

    m.UndoList.append(m.RedoList.takeLast());
    noteCounts(m, h);
}

void RecordUndoStep(VEXA_RTBSyntax *editor)
{
    if (!editor)
        return;
    Module1 &m = M();
    HistorySize &h = counted(m);
    for (const UndoElement &e : m.RedoList)
        h.bytes -= recordBytes(e);
    m.RedoList.clear();
    UndoElement record;
    record.SelStart = editor->SelStart();
    record.Text = editor->Text();
    record.TextLen = qint32(record.Text.size());
    h.bytes += recordBytes(record);
    m.UndoList.append(std::move(record));
    trim(m, h);
}

void ResetUndoHistory(VEXA_RTBSyntax *editor)
{
    Module1 &m = M();
    HistorySize &h = history();
    m.UndoList.clear();
    m.RedoList.clear();
    h.bytes = 0;
    if (editor) {
        UndoElement record;
        record.SelStart = editor->SelStart();
        record.Text = editor->Text();
        record.TextLen = qint32(record.Text.size());
        h.bytes = recordBytes(record);
        m.UndoList.append(std::move(record));
    }
    noteCounts(m, h);
}

void setUndoHistoryLimit(qint64 bytes)
{
    Module1 &m = M();
    HistorySize &h = counted(m);
    h.limit = qMax<qint64>(0, bytes);
    trim(m, h);
}

qint64 undoHistoryLimit()
{
    return history().limit;
}

qint64 undoHistoryBytes()
{
    return counted(M()).bytes;
}
