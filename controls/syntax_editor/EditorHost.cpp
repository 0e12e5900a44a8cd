#include "controls/syntax_editor/EditorHost.h"

#include <algorithm>

void SimpleSortedList::AddItem(const QString &item)
{
    // Text order without regard to case, as a sorted list box keeps it; equal texts stay in the
    // order they came.
    auto less = [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; };
    m_items.insert(std::upper_bound(m_items.begin(), m_items.end(), item, less), item);
}
