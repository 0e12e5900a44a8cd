/*
 * Supplies the colouring benchmarks with repeatable input and a common way to drive and time an
 * edit. ScriptGenerator builds a script as a list of lines: generate calls entityBlock until the
 * list is long enough, entityBlock calls command, and each choice is drawn from the one random
 * engine, so the order of the draws decides the text. The same words() splits the keyword lists
 * here and for the reference highlighters. A timed edit reads Clock, sends its input, calls settle
 * and reads Clock again.
 */
#pragma once
// What the benchmarks share: generated map scripts, keys sent as the user types them, and the
// clock.

#include "app/Keywords.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <chrono>
#include <random>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double seconds(Clock::time_point a, Clock::time_point b)
{
    // A duration of double counts in seconds and keeps the fraction, so 2.5 ms gives 0.0025; the
    // benchmarks multiply by 1e6 or 1e3 for their counters.
    return std::chrono::duration<double>(b - a).count();
}

// Runs the pending events (the repaint after an edit among them).
inline void settle()
{
    // The benchmarks run no event loop of their own, so posted repaints wait until this call. It
    // is also needed after the untimed undo, or that repaint would be charged to the next
    // iteration.
    QCoreApplication::processEvents();
}

// One key pressed and released, as the user types it.
inline void sendKey(QWidget *w, int key, const QString &text)
{
    // sendEvent delivers at once and takes no ownership, so the events can live on the stack, and
    // the widget has handled the key by the time this function returns.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &release);
}

inline QStringList words(const char *list)
{
    // Skipping empty parts keeps doubled or outer blanks from yielding empty words, which would
    // become empty alternatives in PlainHighlighter's pattern.
    return QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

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
        // Only the lines are reset, not m_rng: a second call on the same generator continues the
        // random sequence and gives a different script. Use a fresh generator with the same seed
        // to repeat one. lineCount must be at least 1.
        m_lines.clear();
        m_lines << QStringLiteral("// Map script, generated for the colouring benchmark")
                << QStringLiteral("// Objectives, spawns and the constructibles of the map") << QString();
        int entity = 0;
        // Without probeLine this starts as true, so the fixed block is left out and the null
        // pointer is not written through.
        bool probed = probeLine == nullptr;
        while (m_lines.size() < lineCount - 1) {
            // Tested only between entity blocks, so the fixed block does not land inside another
            // one. For 1000 lines it goes in on the first pass that finds 500 or more. It draws
            // nothing from m_rng, so the entity blocks come out as they would without it.
            if (!probed && m_lines.size() >= lineCount / 2) {
                probed = true;
                m_lines << QStringLiteral("command_post") << QStringLiteral("{") << QStringLiteral("\ttrigger allied_capture")
                        << QStringLiteral("\t{") << QStringLiteral("\t\taccum 2 abort_if_equal 1 // already ours");
                *probeLine = int(m_lines.size());
                // The index stored above is zero-based and belongs to the announce line added
                // here: if 503 lines stood before the block, its first five make 508, and this
                // line has index 508.
                m_lines << QStringLiteral("\t\twm_announce \"Allies have built the Command Post!\" // probe")
                        << QStringLiteral("\t\tsetstate cp_allied_model default") << QStringLiteral("\t\twait 200")
                        << QStringLiteral("\t\tglobalaccum 1 bitset 4") << QStringLiteral("\t}") << QStringLiteral("}")
                        << QString();
            }
            entityBlock(entity++);
        }
        // The last entity block usually overshoots. For 1000 lines the list is cut to 999 and the
        // brace below makes it exactly 1000. The cut may fall inside a block, so braces need not
        // balance, but the text ends in "}", the character BM_BackspaceAtEnd deletes and retypes.
        while (m_lines.size() >= lineCount)
            m_lines.removeLast();
        m_lines << QStringLiteral("}");
        return m_lines.join(QStringLiteral("\r\n"));
    }

private:
    // The bounds are inclusive, so pick(4) gives 0 to 3. n must be at least 1, and therefore a
    // list passed to the overload below must not be empty.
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
            // Of the event heads only "trigger" gets a name appended; "built final" and
            // "buildstart final" already carry their argument.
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
        // Twelve equally likely draws: 2 and 3 share the accum form, and 10 and 11 fall to the
        // default. Adding or reordering draws changes every later line for a given seed.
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
            // The argument count is drawn once, when the loop starts, giving none to three
            // arguments, each a number from 0 to 1999 or an entity name.
            line += pick(m_commands);
            for (int a = pick(4); a > 0; --a)
                line += QLatin1Char(' ') + (pick(2) ? QString::number(pick(2000)) : entityName());
            break;
        }
        // About one line in six gets a trailing comment, including lines that are already whole
        // comments from case 7.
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
    // These serve both as quoted text and as comments. The phrase containing "//" puts a comment
    // mark inside a string, which ScannerHighlighter leaves in the string colour because it
    // consumes the whole quotation first.
    const QStringList m_phrases = {QStringLiteral("The Allies have breached the Main Gate!"),
                                   QStringLiteral("Axis team has stolen the documents // again"),
                                   QStringLiteral("Defend the bridge"), QStringLiteral("wait here until the tank moves"),
                                   QStringLiteral("Construction kit placed at the east wall"),
                                   QStringLiteral("TODO: check the spawn times")};
};

// A script of about `chars` characters: the line count is estimated from a sample of the same
// generator. *lines (when given) receives the line count.
inline QString scriptOfSize(qsizetype chars, unsigned seed, int *probeLine = nullptr, int *lines = nullptr)
{
    const int sampleLines = 4000;
    // The last line has no "\r\n", so 2 is added to count every line with its ending: a sample of
    // 99998 characters gives 100000 / 4000 = 25 per line, and a request for 500000 characters then
    // becomes 20000 lines.
    const double perLine = double(ScriptGenerator(seed).generate(sampleLines).size() + 2) / sampleLines;
    // The floor of 20 lines means a very small request returns more text than asked for.
    const int n = qMax(20, int(double(chars) / perLine));
    if (lines)
        *lines = n;
    // A new generator with the same seed restarts the sequence, so the result draws on the same
    // random blocks as the sample the estimate came from.
    return ScriptGenerator(seed).generate(n, probeLine);
}

} // namespace bench
