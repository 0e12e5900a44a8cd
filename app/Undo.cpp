#include "app/Undo.h"

#include "controls/syntax_editor/VEXA_RTBSyntax.h"

#include <QScopeGuard>

namespace {

const QString LineBreak = QStringLiteral("\r\n");

// One replacement in the editor's text: `removed` characters at `start` give way to `inserted`.
struct TextEdit {
    qsizetype start = 0;
    qsizetype removed = 0;
    QString inserted;
};

// A text with one edit applied, read character by character without building it.
class Patched
{
public:
    Patched(const QString &text, const TextEdit &edit) : m_text(text), m_edit(edit) {}
    qsizetype size() const { return m_text.size() - m_edit.removed + m_edit.inserted.size(); }
    QChar at(qsizetype k) const
    {
        if (k < m_edit.start)
            return m_text.at(k);
        if (k < m_edit.start + m_edit.inserted.size())
            return m_edit.inserted.at(k - m_edit.start);
        return m_text.at(k - m_edit.inserted.size() + m_edit.removed);
    }
    QString mid(qsizetype from, qsizetype n) const
    {
        from = qBound<qsizetype>(0, from, size());
        n = qBound<qsizetype>(0, n, size() - from);
        QString out;
        out.reserve(n);
        for (qsizetype k = from; k < from + n; ++k)
            out.append(at(k));
        return out;
    }
    // Whether position k falls between the CR and the LF of a line break.
    bool splitsLineBreak(qsizetype k) const
    {
        return k > 0 && k < size() && at(k - 1) == QLatin1Char('\r') && at(k) == QLatin1Char('\n');
    }

private:
    const QString &m_text;
    const TextEdit &m_edit;
};

TextEdit clampedEdit(const QString &current, qint64 start, qint64 removed, const QString &inserted)
{
    TextEdit e;
    e.start = qsizetype(qBound<qint64>(0, start, current.size()));
    e.removed = qsizetype(qBound<qint64>(0, removed, current.size() - e.start));
    e.inserted = inserted;
    return e;
}

// Whether the edit gives the same text as the exact one, without cutting a line break apart (the
// box keeps CR LF together, so such an edit would not give the same text there). Only the part
// of the text that the two edits touch is compared.
bool reproduces(const QString &current, const TextEdit &e, const TextEdit &exact)
{
    const Patched target(current, exact);
    const Patched result(current, e);
    if (result.size() != target.size())
        return false;
    const TextEdit none;
    const Patched unchanged(current, none);
    if (unchanged.splitsLineBreak(e.start) || unchanged.splitsLineBreak(e.start + e.removed)
        || target.splitsLineBreak(e.start) || target.splitsLineBreak(e.start + e.inserted.size()))
        return false;
    const qsizetype from = qMin(e.start, exact.start);
    const qsizetype to = qMax(e.start + e.removed, exact.start + exact.removed) + (target.size() - current.size());
    for (qsizetype k = from; k < to; ++k)
        if (result.at(k) != target.at(k))
            return false;
    return true;
}

// Carries out the edit through the editor's selection; the restored text is then selected when
// it is longer than one character and not a line break, otherwise the caret stands after it.
void applyEdit(VEXA_RTBSyntax *editor, const TextEdit &e)
{
    editor->setSelStart(int(e.start));
    editor->setSelLength(int(e.removed));
    editor->setSelText(e.inserted);
    // The caret stands after the inserted text now.
    const int length = int(e.inserted.size());
    if (length > 1 && e.inserted != LineBreak) {
        editor->setSelStart(int(e.start));
        editor->setSelLength(length);
    }
}

// Whether the text holds `piece` at `start`.
bool holds(const QString &text, qint64 start, const QString &piece)
{
    return start >= 0 && start + piece.size() <= text.size() && QStringView(text).mid(start, piece.size()) == piece;
}

// The editor's state after its last change, with the span the editor reports for that change.
UndoElement stateRecord(VEXA_RTBSyntax *editor)
{
    const EditSpan span = editor->LastEdit();
    UndoElement r;
    r.SelStart = editor->SelStart();
    r.TextLen = qint32(editor->TextLength());
    r.Start = span.start;
    r.Removed = span.removed;
    r.Inserted = span.inserted;
    return r;
}

// The history no longer describes the text shown (a change went unrecorded): it starts again
// from the text as it stands, and nothing is restored.
void startAgain(VEXA_RTBSyntax *editor)
{
    const UndoElement base = stateRecord(editor);
    M().History.reset(&base);
}

} // namespace

QString GetChangedText(const QString &a, const QString &b, qint32 pos)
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

// What Undo and Redo do when they end, however they end: UndoRecording is set and the focus
// goes to the editor.
static auto finishStep(VEXA_RTBSyntax *editor)
{
    return qScopeGuard([editor]() {
        M().UndoRecording = true;
        if (editor)
            editor->setFocus();
    });
}

void Undo(VEXA_RTBSyntax *editor)
{
    Module1 &m = M();
    const auto finish = finishStep(editor);
    UndoHistory &h = m.History;
    if (!editor || h.UndoList().size() < 2 || !m.UndoRecording)
        return;
    m.UndoRecording = false;

    // Copies (the texts are shared, not copied): the editing below raises the editor's events.
    const UndoElement last = h.UndoList().last();
    TextEdit edit;
    {
        // Let go of the text before editing, or the editor's next change would copy it whole.
        const QString current = editor->Text();
        if (current.size() != last.TextLen || !holds(current, last.Start, last.Inserted)) {
            startAgain(editor);
            return;
        }
        const TextEdit exact{last.Start, last.Inserted.size(), last.Removed};
        const Patched before(current, exact);
        TextEdit byLength;
        if (before.size() < current.size()) {
            // The change added characters: delete as many, ending at the recorded caret.
            const qint64 d = current.size() - before.size();
            byLength = clampedEdit(current, qint64(last.SelStart) - d, d, QString());
        } else {
            // It removed characters (or kept the length): re-insert as many of the text before it,
            // taken at the recorded caret.
            const qsizetype e = before.size() - current.size();
            byLength = clampedEdit(current, last.SelStart, 0, before.mid(last.SelStart, e));
        }
        edit = reproduces(current, byLength, exact) ? byLength : exact;
    }
    applyEdit(editor, edit);
    h.moveNewestToRedo();
}

void Redo(VEXA_RTBSyntax *editor)
{
    Module1 &m = M();
    const auto finish = finishStep(editor);
    UndoHistory &h = m.History;
    if (!editor || h.RedoList().isEmpty() || !m.UndoRecording)
        return;
    m.UndoRecording = false;

    const UndoElement el = h.RedoList().last();
    TextEdit edit;
    {
        const QString current = editor->Text();
        const qint64 L = current.size();
        if (L - el.Removed.size() + el.Inserted.size() != el.TextLen || !holds(current, el.Start, el.Removed)) {
            startAgain(editor);
            return;
        }
        const TextEdit exact{el.Start, el.Removed.size(), el.Inserted};
        const Patched after(current, exact);
        TextEdit byLength;
        if (after.size() < L) {
            // The change to redo removed characters: remove as many at the recorded caret.
            byLength = clampedEdit(current, el.SelStart, L - after.size(), QString());
        } else {
            // It added characters (or kept the length): insert those the text after it has more,
            // ending at the recorded caret.
            const qsizetype n = after.size() - L;
            const qint64 from = qMax<qint64>(0, qint64(el.SelStart) - n);
            const QString t = after.mid(from, qint64(el.SelStart) - from);
            byLength = clampedEdit(current, qint64(el.SelStart) - t.size(), 0, t);
        }
        edit = reproduces(current, byLength, exact) ? byLength : exact;
    }
    applyEdit(editor, edit);
    h.moveNewestToUndo();
}

void RecordUndoStep(VEXA_RTBSyntax *editor)
{
    if (editor)
        M().History.record(stateRecord(editor));
}

void RecordUnchangedStep(VEXA_RTBSyntax *editor, int start)
{
    if (!editor)
        return;
    UndoElement r;
    r.SelStart = editor->SelStart();
    r.TextLen = qint32(editor->TextLength());
    r.Start = start;
    M().History.record(r);
}

void ResetUndoHistory(VEXA_RTBSyntax *editor)
{
    if (!editor) {
        M().History.reset();
        return;
    }
    startAgain(editor);
}
