#pragma once
// The auto-complete words by prefix: the entries of the word list that begin with a text, found
// in a sorted copy of the list (a binary search and the run of entries after it) instead of a
// test of every entry.

#include <QList>
#include <QStringList>
#include <QStringView>

#include <vector>

class CompletionIndex
{
public:
    // The list to look words up in; the index is built again only when the list is another one
    // than the one it was built from (a changed list is another list).
    void use(const QStringList &words);

    // The positions in the list of the entries that begin with prefix, letter case significant,
    // character by character (no character has a special meaning), in list order. An empty
    // prefix matches every entry.
    QList<int> matching(QStringView prefix) const;

    // The entries at these positions, in this order.
    QStringList entries(const QList<int> &positions) const;

private:
    QStringList m_words;          // the list indexed (shared with the caller's while unchanged)
    std::vector<int> m_sorted;    // positions, ordered by their entries' characters
};
