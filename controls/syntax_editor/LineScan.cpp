#include "controls/syntax_editor/LineScan.h"

namespace syntax {

namespace {

// The lists in the order of classification, with their classes.
constexpr qint8 kOrder[7] = {Comment, ReservedWord, ProcedureOrFunction, LogicalOperator, Operator, Object, Constant};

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

void sourcesOf(const WordLists &l, QString (&out)[7])
{
    out[0] = l.commentChar;
    out[1] = l.reservedWords;
    out[2] = l.proceduresOrFunctions;
    out[3] = l.logicalOperators;
    out[4] = l.operators;
    out[5] = l.objects;
    out[6] = l.constants;
}

} // namespace

void WordRules::prepare()
{
    sourcesOf(m_lists, m_sources);
    const QString &d = m_lists.delimiter;
    m_useSet = d.size() == 1 && neverInWord(d.at(0), m_lists.stringChar, m_lists.commentChar);
    m_wordClass.clear();
    if (!m_useSet)
        return;
    // "d word d" stands in a list exactly when the word is a piece between two delimiters: the
    // delimiter cannot stand inside a word, and nothing else folds to it. The pieces before the
    // first and after the last delimiter have a delimiter on one side only, and match nothing.
    for (int i = 0; i < 7; ++i) {
        const QList<QStringView> pieces = QStringView(m_sources[i]).split(d.at(0));
        for (qsizetype k = 1; k + 1 < pieces.size(); ++k) {
            if (pieces.at(k).isEmpty())
                continue;
            const QString folded = pieces.at(k).toString().toCaseFolded();
            if (!m_wordClass.contains(folded))
                m_wordClass.insert(folded, kOrder[i]);
        }
    }
}

int WordRules::classify(QStringView word) const
{
    if (!m_useSet) {
        m_key.clear();
        m_key += m_lists.delimiter;
        m_key += word;
        m_key += m_lists.delimiter;
        for (int i = 0; i < 7; ++i) {
            if (m_sources[i].contains(m_key, Qt::CaseInsensitive))
                return kOrder[i];
        }
        return Normal;
    }
    // Case-folded copy of the word in the scratch key (ASCII folded in place).
    m_key.resize(word.size());
    QChar *out = m_key.data();
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t u = word.at(i).unicode();
        if (u >= 0x80) {
            m_key = word.toString().toCaseFolded();
            break;
        }
        out[i] = QChar(u >= 'A' && u <= 'Z' ? char16_t(u + 32) : u);
    }
    return m_wordClass.value(m_key, Normal);
}

int WordRules::classifyBySearch(const WordLists &lists, QStringView word)
{
    QString sources[7];
    sourcesOf(lists, sources);
    const QString key = lists.delimiter + word.toString() + lists.delimiter;
    for (int i = 0; i < 7; ++i) {
        if (sources[i].contains(key, Qt::CaseInsensitive))
            return kOrder[i];
    }
    return Normal;
}

void scanLine(QStringView line, const WordRules &rules, std::vector<Run> &runs)
{
    runs.clear();
    const WordLists &l = rules.lists();
    const int n = int(line.size());
    const int stringCharLen = int(l.stringChar.size());
    const Delimiter comment(l.commentChar);
    const Delimiter quote(l.stringChar);
    bool inString = false;
    bool inWord = false;
    int begin = 0; // where the open word or string began
    auto colourWord = [&](int end) {
        runs.push_back({begin, end - begin, qint8(rules.classify(line.mid(begin, end - begin)))});
        inWord = false;
    };
    for (int i = 0; i < n; ++i) {
        if (!inString && standsAt(line, i, comment)) {
            if (inWord)
                colourWord(i);
            runs.push_back({i, n - i, Comment});
            return;
        }
        if (standsAt(line, i, quote)) {
            if (inString) {
                runs.push_back({begin, i + stringCharLen - begin, String});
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
            runs.push_back({i, 1, Normal});
            continue;
        }
        if (!inWord && !inString) {
            inWord = true;
            begin = i;
        }
    }
    // A string left open ends with its line.
    if (inString)
        runs.push_back({begin, n - begin, String});
    else if (inWord)
        colourWord(n);
}

void classesOf(const std::vector<Run> &runs, int n, std::vector<qint8> &classes)
{
    classes.assign(size_t(n), Uncoloured);
    qint8 *c = classes.data();
    for (const Run &r : runs) {
        const int from = qBound(0, r.start, n);
        const int to = qBound(from, r.start + qMax(0, r.length), n);
        const qint8 cls = r.syntaxType >= 0 && r.syntaxType < SyntaxTypeCount ? r.syntaxType : qint8(Normal);
        for (int k = from; k < to; ++k)
            c[k] = cls;
    }
}

} // namespace syntax
