#pragma once
// The application's undo history: the program-wide UndoList and RedoList with their size and
// bound, in one object so that the size is right by construction.
//
// A record describes one recorded change as the span it replaced: at Start, the text Removed gave
// way to the text Inserted; SelStart and TextLen are the caret and the text's length right after
// it. So the text before and after every change is known exactly from the text shown, without a
// copy of the whole text per step. The oldest record of UndoList is the state the history starts
// from (a loaded text, or the first recorded change); its span is never applied.

#include <QList>
#include <QString>
#include <QtGlobal>

struct UndoElement {
    qint32 SelStart = 0;   // the caret right after the change
    qint32 TextLen = 0;    // the length of the whole text right after the change
    qint32 Start = 0;      // where the change begins
    QString Removed;       // the text the change removed there
    QString Inserted;      // the text it inserted there
};

class UndoHistory
{
public:
    // The bound, in bytes: 2 per character of the spans and a fixed cost per record.
    static constexpr qint64 DefaultLimit = qint64(64) * 1024 * 1024;
    static constexpr qint64 RecordCost = 64;
    static qint64 bytesOf(const UndoElement &e)
    {
        return RecordCost + 2 * (qint64(e.Removed.size()) + e.Inserted.size());
    }

    const QList<UndoElement> &UndoList() const { return m_undo; }
    const QList<UndoElement> &RedoList() const { return m_redo; }

    // A recorded change: RedoList is emptied, the record appended to UndoList, and the oldest
    // records dropped while the history is over its bound (the newest always stays).
    void record(UndoElement e);
    // Starts again from one record (a loaded text); none empties both lists.
    void reset(const UndoElement *base = nullptr);
    // Undo and Redo move one record between the lists.
    void moveNewestToRedo();
    void moveNewestToUndo();

    qint64 bytes() const { return m_bytes; }
    qint64 limit() const { return m_limit; }
    // A new bound trims the history at once.
    void setLimit(qint64 bytes);

private:
    void trim();
    // The oldest record only stands for a state: its span is let go.
    void makeBase(UndoElement &e);

    QList<UndoElement> m_undo;
    QList<UndoElement> m_redo;
    qint64 m_bytes = 0;
    qint64 m_limit = DefaultLimit;
};
