#pragma once
// Shared by the benchmarks: generated map scripts in the usual shape, the editor's colour set, and
// the reference highlighters (QSyntaxHighlighter) that apply the same word lists.

#include "app/Keywords.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <random>
#include <vector>

namespace bench {

inline QStringList words(const char *list)
{
    return QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// ---- Script generator -------------------------------------------------------------------------

// A map script in the usual shape: entity blocks holding event blocks (spawn, trigger, death ...)
// with commands, accum operations, waits, quoted texts, full-line and trailing comments.
class ScriptGenerator
{
public:
    explicit ScriptGenerator(unsigned seed) : m_rng(seed) {}

    // The script; with `probeLine`, the same fixed block stands in the middle of every script and
    // *probeLine is the line where the edits are made, so that every size is edited among the same
    // neighbours.
    QString generate(int lineCount, int *probeLine = nullptr)
    {
        m_lines.clear();
        m_lines << QStringLiteral("// Map script, generated for the colouring benchmark")
                << QStringLiteral("// Objectives, spawns and the constructibles of the map") << QString();
        int entity = 0;
        bool probed = probeLine == nullptr;
        while (m_lines.size() < lineCount - 1) {
            if (!probed && m_lines.size() >= lineCount / 2) {
                probed = true;
                m_lines << QStringLiteral("command_post") << QStringLiteral("{") << QStringLiteral("\ttrigger allied_capture")
                        << QStringLiteral("\t{") << QStringLiteral("\t\taccum 2 abort_if_equal 1 // already ours");
                *probeLine = int(m_lines.size());
                m_lines << QStringLiteral("\t\twm_announce \"Allies have built the Command Post!\" // probe")
                        << QStringLiteral("\t\tsetstate cp_allied_model default") << QStringLiteral("\t\twait 200")
                        << QStringLiteral("\t\tglobalaccum 1 bitset 4") << QStringLiteral("\t}") << QStringLiteral("}")
                        << QString();
            }
            entityBlock(entity++);
        }
        while (m_lines.size() >= lineCount)
            m_lines.removeLast();
        m_lines << QStringLiteral("}");
        return m_lines.join(QStringLiteral("\r\n"));
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    const QString &pick(const QStringList &l) { return l.at(pick(int(l.size()))); }
    QString entityName() { return pick(m_entities) + QLatin1Char('_') + QString::number(pick(40)); }

    void entityBlock(int n)
    {
        if (n % 5 == 0)
            m_lines << QStringLiteral("// ---- ") + entityName() + QStringLiteral(" ----");
        m_lines << (n == 0 ? QStringLiteral("game_manager") : entityName()) << QStringLiteral("{");
        const int events = 1 + pick(4);
        for (int i = 0; i < events; ++i) {
            QString head = QLatin1Char('\t') + pick(m_events);
            if (head.endsWith(QLatin1String("trigger")))
                head += QLatin1Char(' ') + pick(m_triggerNames);
            m_lines << head << QStringLiteral("\t{");
            const int commands = 2 + pick(8);
            for (int c = 0; c < commands; ++c)
                command(QStringLiteral("\t\t"));
            if (pick(4) == 0) { // a nested block
                m_lines << QStringLiteral("\t\ttrigger ") + entityName() + QStringLiteral(" check") << QStringLiteral("\t\t{");
                for (int c = 0; c < 3; ++c)
                    command(QStringLiteral("\t\t\t"));
                m_lines << QStringLiteral("\t\t}");
            }
            m_lines << QStringLiteral("\t}");
        }
        m_lines << QStringLiteral("}") << QString();
    }

    void command(const QString &indent)
    {
        QString line = indent;
        switch (pick(12)) {
        case 0: line += QStringLiteral("wait ") + QString::number(50 * (1 + pick(40))); break;
        case 1: line += QStringLiteral("wait random ") + QString::number(100 * (1 + pick(20))); break;
        case 2:
        case 3:
            line += (pick(2) ? QStringLiteral("accum ") : QStringLiteral("globalaccum ")) + QString::number(pick(8))
                    + QLatin1Char(' ') + pick(m_accum) + QLatin1Char(' ') + QString::number(pick(16));
            break;
        case 4: line += QStringLiteral("trigger ") + entityName() + QLatin1Char(' ') + pick(m_triggerNames); break;
        case 5: line += QStringLiteral("setstate ") + entityName() + QLatin1Char(' ') + pick(m_states); break;
        case 6:
            line += pick(2) ? QStringLiteral("wm_announce \"") : QStringLiteral("wm_teamvoiceannounce 0 \"");
            line += pick(m_phrases) + QLatin1Char('"');
            break;
        case 7: line += QStringLiteral("// ") + pick(m_phrases); break;
        case 8: line += QStringLiteral("playsound sound/world/") + pick(m_triggerNames) + QStringLiteral(".wav volume 96"); break;
        case 9: line += QStringLiteral("alertentity ") + entityName(); break;
        default:
            line += pick(m_commands);
            for (int a = pick(4); a > 0; --a)
                line += QLatin1Char(' ') + (pick(2) ? QString::number(pick(2000)) : entityName());
            break;
        }
        if (pick(6) == 0)
            line += QStringLiteral("\t// ") + pick(m_phrases);
        m_lines << line;
    }

    std::mt19937 m_rng;
    QStringList m_lines;
    const QStringList m_events = {QStringLiteral("spawn"), QStringLiteral("trigger"), QStringLiteral("death"),
                                  QStringLiteral("built final"), QStringLiteral("destroyed"), QStringLiteral("activate"),
                                  QStringLiteral("pain"), QStringLiteral("buildstart final"), QStringLiteral("dynamited")};
    const QStringList m_commands = words(Keywords::CommandKeywords);
    const QStringList m_accum = words(Keywords::AccumKeywords);
    const QStringList m_states = words(Keywords::StateKeywords);
    const QStringList m_entities = {QStringLiteral("door"), QStringLiteral("gate"), QStringLiteral("bridge"),
                                    QStringLiteral("tank"), QStringLiteral("radar"), QStringLiteral("flag"),
                                    QStringLiteral("cp_spawn"), QStringLiteral("axis_mg"), QStringLiteral("allied_wall")};
    const QStringList m_triggerNames = {QStringLiteral("open"), QStringLiteral("close"), QStringLiteral("stolen"),
                                        QStringLiteral("returned"), QStringLiteral("axis_capture"),
                                        QStringLiteral("allied_capture"), QStringLiteral("timer"), QStringLiteral("reset")};
    const QStringList m_phrases = {QStringLiteral("The Allies have breached the Main Gate!"),
                                   QStringLiteral("Axis team has stolen the documents // again"),
                                   QStringLiteral("Defend the bridge"), QStringLiteral("wait here until the tank moves"),
                                   QStringLiteral("Construction kit placed at the east wall"),
                                   QStringLiteral("TODO: check the spawn times")};
};

// ---- The editor and the reference ------------------------------------------------------------

inline void configure(VEXA_RTBSyntax &e, bool alternate)
{
    // The host's lists; the colours of the stored instance (or a second set, to force a full
    // recolouring).
    e.setSyntax_CommentChar(QStringLiteral("//"));
    e.setSyntax_StringChar(QStringLiteral("\""));
    e.setSyntax_Delimiter(QStringLiteral(" "));
    e.setSyntax_Operators(QString::fromLatin1(Keywords::AccumKeywords));
    e.setSyntax_LogicalOperators(QString::fromLatin1(Keywords::WaitRandomKeywords));
    e.setSyntax_ReservedWords(QString::fromLatin1(Keywords::EventKeywords));
    e.setSyntax_ProceduresORFunctions(QString::fromLatin1(Keywords::CommandKeywords));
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

// A script of about `chars` characters: the line count is estimated from a sample of the same
// generator. *lines (when given) receives the line count.
inline QString scriptOfSize(qsizetype chars, unsigned seed, int *probeLine = nullptr, int *lines = nullptr)
{
    const int sampleLines = 4000;
    const double perLine = double(ScriptGenerator(seed).generate(sampleLines).size() + 2) / sampleLines;
    const int n = qMax(20, int(double(chars) / perLine));
    if (lines)
        *lines = n;
    return ScriptGenerator(seed).generate(n, probeLine);
}

} // namespace bench
