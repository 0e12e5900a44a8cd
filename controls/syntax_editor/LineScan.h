#pragma once
// The line scan of the colouring engine, free of any widget: a line's text in, its coloured runs
// out.
//
// A line is scanned on its own (nothing carries over from one line to the next) into runs: a
// comment from the comment characters to the end of the line, a string from its opening to its
// closing delimiter (or the end of the line), every TAB and blank, and every word, classified
// through the word lists. A later run covers an earlier one (the blanks inside a string are
// scanned as blanks, then covered by the string).

#include <QHash>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <vector>

namespace syntax {

// The syntax classes.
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
// A character that no run covers.
constexpr qint8 Uncoloured = -1;

// The texts the scan works with: the word lists in the order of classification, the delimiter that
// surrounds every word of a list, and the string and comment characters.
struct WordLists {
    QString commentChar;
    QString reservedWords;
    QString proceduresOrFunctions;
    QString logicalOperators;
    QString operators;
    QString objects;
    QString constants;
    QString delimiter;
    QString stringChar;
};

// The word lists prepared for classifying words. A word belongs to a list when the delimiter, the
// word and the delimiter stand in the list, compared without regard to case; the first list in
// the order comment characters, reserved words, procedures, logical operators, operators, objects,
// constants that holds it gives its class, none gives Normal.
class WordRules
{
public:
    WordRules() { prepare(); }
    explicit WordRules(const WordLists &lists) : m_lists(lists) { prepare(); }
    const WordLists &lists() const { return m_lists; }

    // The class of a word (a piece of a line between separators), through the prepared lookup.
    int classify(QStringView word) const;
    // The same rule by searching the lists themselves, as written above.
    static int classifyBySearch(const WordLists &lists, QStringView word);
    // True when the prepared lookup is a word set rather than the search.
    bool usesWordSet() const { return m_useSet; }

private:
    void prepare();

    WordLists m_lists;
    QString m_sources[7]; // the lists in the order of classification
    // Set rule: the delimiter is one character that can never be part of a word, so a word is in a
    // list exactly when it is one of the list's pieces that have a delimiter on both sides.
    bool m_useSet = false;
    QHash<QString, qint8> m_wordClass; // case-folded word -> class of the first list holding it
    mutable QString m_key;             // scratch
};

// One coloured run of a line: from `start` (index in the line), `length` characters, its class.
struct Run {
    int start;
    int length;
    qint8 syntaxType;
};

// Scans one line into runs, in the order they are coloured (a later run covers an earlier one).
void scanLine(QStringView line, const WordRules &rules, std::vector<Run> &runs);

// The class each character of a line of n characters shows once the runs are laid over each
// other in order; Uncoloured where no run covers it. Runs are limited to the line.
void classesOf(const std::vector<Run> &runs, int n, std::vector<qint8> &classes);

} // namespace syntax
