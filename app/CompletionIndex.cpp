#include "app/CompletionIndex.h"

#include <algorithm>

namespace {

// Character by character, by the characters' codes: every run of entries that begin with the
// same text then lies together.
bool lessThan(QStringView a, QStringView b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](QChar x, QChar y) { return x.unicode() < y.unicode(); });
}

} // namespace

void CompletionIndex::use(const QStringList &words)
{
    if (m_words.isSharedWith(words) && m_sorted.size() == size_t(words.size()))
        return;
    m_words = words;
    m_sorted.resize(size_t(words.size()));
    for (int i = 0; i < int(words.size()); ++i)
        m_sorted[size_t(i)] = i;
    std::stable_sort(m_sorted.begin(), m_sorted.end(),
                     [this](int a, int b) { return lessThan(m_words.at(a), m_words.at(b)); });
}

QList<int> CompletionIndex::matching(QStringView prefix) const
{
    // The first entry not below the prefix starts the run of those that begin with it.
    auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), prefix,
                               [this](int pos, QStringView p) { return lessThan(m_words.at(pos), p); });
    QList<int> out;
    for (; it != m_sorted.end() && QStringView(m_words.at(*it)).startsWith(prefix, Qt::CaseSensitive); ++it)
        out << *it;
    std::sort(out.begin(), out.end());
    return out;
}

QStringList CompletionIndex::entries(const QList<int> &positions) const
{
    QStringList out;
    out.reserve(positions.size());
    for (const int p : positions)
        out << m_words.at(p);
    return out;
}
