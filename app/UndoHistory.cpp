#include "app/UndoHistory.h"

void UndoHistory::makeBase(UndoElement &e)
{
    m_bytes -= bytesOf(e);
    e.Start = 0;
    e.Removed.clear();
    e.Inserted.clear();
    m_bytes += bytesOf(e);
}

void UndoHistory::record(UndoElement e)
{
    for (const UndoElement &r : m_redo)
        m_bytes -= bytesOf(r);
    m_redo.clear();
    m_bytes += bytesOf(e);
    m_undo.append(std::move(e));
    trim();
}

void UndoHistory::reset(const UndoElement *base)
{
    m_undo.clear();
    m_redo.clear();
    m_bytes = 0;
    if (base) {
        m_undo.append(*base);
        m_bytes = bytesOf(*base);
        makeBase(m_undo.first());
    }
}

void UndoHistory::moveNewestToRedo()
{
    if (!m_undo.isEmpty())
        m_redo.append(m_undo.takeLast());
}

void UndoHistory::moveNewestToUndo()
{
    if (!m_redo.isEmpty())
        m_undo.append(m_redo.takeLast());
}

void UndoHistory::setLimit(qint64 bytes)
{
    m_limit = qMax<qint64>(0, bytes);
    trim();
}

// Drops the oldest records until the history fits its bound: first the oldest of UndoList (its
// newest, the current state, always stays), then those furthest ahead in RedoList.
void UndoHistory::trim()
{
    while (m_bytes > m_limit && m_undo.size() > 1) {
        m_bytes -= bytesOf(m_undo.first());
        m_undo.removeFirst();
        makeBase(m_undo.first());
    }
    while (m_bytes > m_limit && !m_redo.isEmpty()) {
        m_bytes -= bytesOf(m_redo.first());
        m_redo.removeFirst();
    }
}
