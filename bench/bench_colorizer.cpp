// Cost of the syntax colouring on generated map scripts of 1k, 10k and 40k lines.
//
// Each edit goes through the editor as the user makes it (key events, or the paste command's
// SelText) and includes the repaint that follows (pending events are processed inside the timed
// region). Only the edit itself is timed; undoing it for the next iteration is not. The counter
// "handle_us" is the part before the repaint: the box's edit, its reports and the colouring.
// The whole-text ReColorize is compared with QSyntaxHighlighter passes that apply the same word
// lists to copies of the same document: "vs_plain" against a plain rule-list highlighter (regular
// expressions, as Qt's example builds one), "vs_scanner" against a hand-written scanning one.
//
// Run:  QT_QPA_PLATFORM=offscreen build/bench/bench_colorizer

#include "BenchScripts.h"
#include "app/Keywords.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <chrono>
#include <map>
#include <memory>
#include <random>

namespace {

// The rich-text box inside the editor, which the keys are sent to as a user's keys are.
RichTextBox *boxOf(const std::unique_ptr<VEXA_RTBSyntax> &editor)
{
    return editor->findChild<RichTextBox *>();
}

using bench::Clock;
using bench::seconds;
using bench::sendKey;
using bench::settle;

using bench::ScriptGenerator;
using bench::words;

// ---- The editor and the reference ------------------------------------------------------------

void configure(VEXA_RTBSyntax &e, bool alternate)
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

QColor colourOf(quint32 v)
{
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// The colours of the stored instance by class, or the second set.
quint32 classColour(int cls, bool alternate)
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

struct Fixture {
    std::unique_ptr<VEXA_RTBSyntax> editor;
    std::unique_ptr<QPlainTextEdit> plainView;
    std::unique_ptr<QPlainTextEdit> scannerView;
    PlainHighlighter *plain = nullptr;
    ScannerHighlighter *scanner = nullptr;
    QString pasteChunk;
    int midLine = 0; // the probe line: the edits are made there
};


Fixture &fixture(int lines)
{
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    if (lines < 0) { // release before the application ends
        fixtures.clear();
        static Fixture none;
        return none;
    }
    auto &slot = fixtures[lines];
    if (!slot) {
        slot = std::make_unique<Fixture>();
        Fixture &f = *slot;
        const QString script = ScriptGenerator(20240601u + unsigned(lines)).generate(lines, &f.midLine);
        f.editor = std::make_unique<VEXA_RTBSyntax>();
        f.editor->resize(800, 600);
        f.editor->show();
        configure(*f.editor, false);
        f.editor->setText(script); // coloured by ReColorize

        auto view = [&]() {
            auto v = std::make_unique<QPlainTextEdit>();
            v->setFont(boxOf(f.editor)->font());
            v->setLineWrapMode(QPlainTextEdit::NoWrap);
            v->resize(800, 600);
            v->setPlainText(QString(f.editor->Text()).replace(QLatin1String("\r\n"), QLatin1String("\n")));
            return v;
        };
        f.plainView = view();
        f.plain = new PlainHighlighter(f.plainView->document());
        f.plain->rehighlight();
        f.scannerView = view();
        f.scanner = new ScannerHighlighter(f.scannerView->document());
        f.scanner->rehighlight();

        f.pasteChunk = ScriptGenerator(7u).generate(100);
        settle();
    }
    return *slot;
}



// Places the caret in the middle of the middle line.
void caretMidLine(Fixture &f)
{
    RichTextBox *box = boxOf(f.editor);
    box->setSelStart(box->lineStart(f.midLine) + box->lineLength(f.midLine) / 2);
    settle();
}

// ---- Benchmarks -------------------------------------------------------------------------------

// Times one key typed mid-line (with the repaint that follows), then takes it back with Backspace.
void timeKeyMidLine(benchmark::State &state, Qt::Key key, const QString &text)
{
    Fixture &f = fixture(int(state.range(0)));
    RichTextBox *box = boxOf(f.editor);
    caretMidLine(f);
    double handle = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        sendKey(box, key, text);
        handle += seconds(t0, Clock::now());
        settle();
        state.SetIterationTime(seconds(t0, Clock::now()));
        sendKey(box, Qt::Key_Backspace, QString(QChar(8)));
        settle();
    }
    state.counters["handle_us"] = benchmark::Counter(handle * 1e6 / double(state.iterations()));
}

void BM_TypeCharMidLine(benchmark::State &state)
{
    timeKeyMidLine(state, Qt::Key_X, QStringLiteral("x"));
}

void BM_EnterMidLine(benchmark::State &state)
{
    timeKeyMidLine(state, Qt::Key_Return, QStringLiteral("\r"));
}

// The same Enter in a box of the same text that nothing colours: the share of the text box itself.
void BM_EnterUncolouredBox(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    RichTextBox box;
    box.resize(f.editor->size());
    box.show();
    box.setText(f.editor->Text());
    box.setSelStart(box.lineStart(f.midLine) + box.lineLength(f.midLine) / 2);
    settle();
    double handle = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        sendKey(&box, Qt::Key_Return, QStringLiteral("\r"));
        handle += seconds(t0, Clock::now());
        settle();
        state.SetIterationTime(seconds(t0, Clock::now()));
        sendKey(&box, Qt::Key_Backspace, QString(QChar(8)));
        settle();
    }
    state.counters["handle_us"] = benchmark::Counter(handle * 1e6 / double(state.iterations()));
}

void BM_BackspaceAtEnd(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    RichTextBox *box = boxOf(f.editor);
    box->setSelStart(box->textLength());
    settle();
    const int last = box->lineCount() - 1;
    const QString lastChar = box->lineText(last).right(1); // "}"
    double handle = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        sendKey(box, Qt::Key_Backspace, QString(QChar(8)));
        handle += seconds(t0, Clock::now());
        settle();
        state.SetIterationTime(seconds(t0, Clock::now()));
        sendKey(box, Qt::Key_BraceRight, lastChar);
        settle();
    }
    state.counters["handle_us"] = benchmark::Counter(handle * 1e6 / double(state.iterations()));
}

void BM_Paste100Lines(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    RichTextBox *box = boxOf(f.editor);
    const int at = box->lineStart(f.midLine);
    const QString chunk = f.pasteChunk + QStringLiteral("\r\n");
    double handle = 0;
    for (auto _ : state) {
        box->setSelStart(at);
        settle();
        const auto t0 = Clock::now();
        f.editor->setSelText(chunk); // what the host's paste command does
        handle += seconds(t0, Clock::now());
        settle();
        state.SetIterationTime(seconds(t0, Clock::now()));
        box->setSelStart(at);
        box->setSelLength(int(RichTextBox::normalizeLineEnds(chunk).size()));
        box->setSelText(QString());
        settle();
    }
    state.counters["handle_us"] = benchmark::Counter(handle * 1e6 / double(state.iterations()));
}

template <typename H> double timeRehighlight(H *h, bool alternate)
{
    h->setColours(alternate);
    const auto t0 = Clock::now();
    h->rehighlight();
    settle();
    return seconds(t0, Clock::now());
}

// Every iteration switches between two colour sets, so that every character changes colour. The
// two highlighters do the same on their copies of the document.
void BM_ReColorize(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    // The reference views are shown only while they take part.
    f.plainView->show();
    f.scannerView->show();
    settle();
    bool alternate = false;
    double ours = 0;
    double plain = 0;
    double scanner = 0;
    for (auto _ : state) {
        alternate = !alternate;
        configure(*f.editor, alternate);
        const auto t0 = Clock::now();
        f.editor->ReColorize();
        settle();
        const double t = seconds(t0, Clock::now());
        state.SetIterationTime(t);
        ours += t;
        plain += timeRehighlight(f.plain, alternate);
        scanner += timeRehighlight(f.scanner, alternate);
    }
    f.plainView->hide();
    f.scannerView->hide();
    const double n = double(state.iterations());
    state.counters["plain_ms"] = benchmark::Counter(plain * 1e3 / n);
    state.counters["vs_plain"] = benchmark::Counter(ours / plain);
    state.counters["scanner_ms"] = benchmark::Counter(scanner * 1e3 / n);
    state.counters["vs_scanner"] = benchmark::Counter(ours / scanner);
}

// Loading a script: the text set and coloured (the editor's Text does both), against the
// highlighters' views, whose highlighter colours the new text as it arrives.
void BM_LoadScript(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    const QString script = f.editor->Text();
    const QString plainText = f.plainView->toPlainText();
    f.plainView->show();
    f.scannerView->show();
    settle();
    double ours = 0;
    double plain = 0;
    double scanner = 0;
    auto load = [&](auto &&set) {
        const auto t0 = Clock::now();
        set();
        settle();
        return seconds(t0, Clock::now());
    };
    for (auto _ : state) {
        const double t = load([&] { f.editor->setText(script); });
        state.SetIterationTime(t);
        ours += t;
        plain += load([&] { f.plainView->setPlainText(plainText); });
        scanner += load([&] { f.scannerView->setPlainText(plainText); });
    }
    f.plainView->hide();
    f.scannerView->hide();
    const double n = double(state.iterations());
    state.counters["plain_ms"] = benchmark::Counter(plain * 1e3 / n);
    state.counters["vs_plain"] = benchmark::Counter(ours / plain);
    state.counters["scanner_ms"] = benchmark::Counter(scanner * 1e3 / n);
    state.counters["vs_scanner"] = benchmark::Counter(ours / scanner);
}

// ReColorize when every character already shows its colour.
void BM_ReColorizeUnchanged(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    configure(*f.editor, false);
    f.editor->ReColorize();
    settle();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        f.editor->ReColorize();
        settle();
        state.SetIterationTime(seconds(t0, Clock::now()));
    }
}

void sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(1000)->Arg(10000)->Arg(40000)->UseManualTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_TypeCharMidLine)->Apply(sizes);
BENCHMARK(BM_EnterMidLine)->Apply(sizes);
BENCHMARK(BM_EnterUncolouredBox)->Apply(sizes);
BENCHMARK(BM_BackspaceAtEnd)->Apply(sizes);
BENCHMARK(BM_Paste100Lines)->Apply(sizes);
BENCHMARK(BM_ReColorize)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReColorizeUnchanged)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadScript)->Apply(sizes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fixture(-1);
    return 0;
}
