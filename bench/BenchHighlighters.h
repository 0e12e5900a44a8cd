#pragma once
// The editor's colour sets for the benchmarks, and the reference highlighters: QSyntaxHighlighter
// subclasses that apply the same word lists to a QPlainTextEdit.

#include "BenchScripts.h"
#include "app/Keywords.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"

#include <QColor>
#include <QHash>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <vector>

namespace bench {

inline void configure(VEXA_RTBSyntax &e, bool alternate)
{
    // The host's lists; the colours of the stored instance (or a second set, to force a full
    // recolouring).
    applyScriptLanguage(e);
    const quint32 x = alternate ? 0x404040u : 0u;
    e.setColorOf_Comments(32768u ^ x);
    e.setColorOf_Strings(16711935u ^ x);
    e.setColorOf_ReservedWords(12582912u ^ x);
    e.setColorOf_ProceduresORFunctions(8388608u ^ x);
    e.setColorOf_LogicalOperators(192u ^ x);
    e.setColorOf_Operators(192u ^ x);
    e.setColorOf_Objects(12632064u ^ x);
    e.setColorOf_Constants(8388608u ^ x);
    e.setColorOf_Normal(0u ^ x);
}

inline QColor colourOf(quint32 v)
{
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// The colours of the stored instance by class, or the second set.
inline quint32 classColour(int cls, bool alternate)
{
    const quint32 values[9] = {32768u, 16711935u, 12582912u, 8388608u, 0u, 192u, 192u, 8388608u, 12632064u};
    return values[cls] ^ (alternate ? 0x404040u : 0u);
}

// The plain highlighter, written as Qt's own example writes one: a list of rules (a regular
// expression and a format), each matched over the block; later rules win. One rule per word list
// (its words as alternatives between word boundaries, case-blind), then strings, then comments.
class PlainHighlighter : public QSyntaxHighlighter
{
public:
    explicit PlainHighlighter(QTextDocument *doc) : QSyntaxHighlighter(doc)
    {
        // Lowest priority first.
        const char *lists[] = {Keywords::AccumKeywords, Keywords::WaitRandomKeywords, Keywords::CommandKeywords,
                               Keywords::EventKeywords};
        const int classes[] = {5, 6, 3, 2};
        for (int i = 0; i < 4; ++i) {
            QStringList alternatives;
            for (const QString &w : words(lists[i]))
                alternatives << QRegularExpression::escape(w);
            m_rules.push_back({QRegularExpression(QStringLiteral("(?<![^ \\t])(?:") + alternatives.join(QLatin1Char('|'))
                                                      + QStringLiteral(")(?![^ \\t])"),
                                                  QRegularExpression::CaseInsensitiveOption),
                               classes[i]});
        }
        m_rules.push_back({QRegularExpression(QStringLiteral("\"[^\"]*(\"|$)")), 1});
        m_rules.push_back({QRegularExpression(QStringLiteral("//.*$")), 0});
        setColours(false);
    }

    void setColours(bool alternate)
    {
        for (int i = 0; i < 9; ++i)
            m_formats[i].setForeground(colourOf(classColour(i, alternate)));
    }

protected:
    void highlightBlock(const QString &text) override
    {
        setFormat(0, int(text.size()), m_formats[4]);
        for (const Rule &rule : m_rules) {
            QRegularExpressionMatchIterator it = rule.pattern.globalMatch(text);
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                setFormat(int(m.capturedStart()), int(m.capturedLength()), m_formats[rule.cls]);
            }
        }
    }

private:
    struct Rule {
        QRegularExpression pattern;
        int cls;
    };
    std::vector<Rule> m_rules;
    QTextCharFormat m_formats[9];
};

// A hand-written highlighter with the same lists and rules: comment "//", strings in double
// quotes, words between blanks and TABs looked up in one hash. The stricter reference.
class ScannerHighlighter : public QSyntaxHighlighter
{
public:
    explicit ScannerHighlighter(QTextDocument *doc) : QSyntaxHighlighter(doc)
    {
        const char *lists[] = {Keywords::EventKeywords, Keywords::CommandKeywords, Keywords::WaitRandomKeywords,
                               Keywords::AccumKeywords};
        const int classes[] = {2, 3, 6, 5};
        for (int i = 0; i < 4; ++i)
            for (const QString &w : words(lists[i]))
                if (!m_words.contains(w))
                    m_words.insert(w, classes[i]);
        setColours(false);
    }

    void setColours(bool alternate)
    {
        for (int i = 0; i < 9; ++i)
            m_formats[i].setForeground(colourOf(classColour(i, alternate)));
    }

protected:
    void highlightBlock(const QString &text) override
    {
        const int n = int(text.size());
        int i = 0;
        while (i < n) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('/')) {
                setFormat(i, n - i, m_formats[0]);
                return;
            }
            if (c == QLatin1Char('"')) {
                int end = text.indexOf(QLatin1Char('"'), i + 1);
                end = end < 0 ? n : end + 1;
                setFormat(i, end - i, m_formats[1]);
                i = end;
                continue;
            }
            if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
                setFormat(i, 1, m_formats[4]);
                ++i;
                continue;
            }
            int end = i;
            while (end < n && text.at(end) != QLatin1Char(' ') && text.at(end) != QLatin1Char('\t')
                   && text.at(end) != QLatin1Char('"')
                   && !(text.at(end) == QLatin1Char('/') && end + 1 < n && text.at(end + 1) == QLatin1Char('/')))
                ++end;
            setFormat(i, end - i, m_formats[m_words.value(text.mid(i, end - i).toLower(), 4)]);
            i = end;
        }
    }

private:
    QHash<QString, int> m_words;
    QTextCharFormat m_formats[9];
};

} // namespace bench
