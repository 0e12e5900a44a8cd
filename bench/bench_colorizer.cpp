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

#include "bench/BenchHighlighters.h"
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

using namespace bench;

struct Fixture {
    std::unique_ptr<VEXA_RTBSyntax> editor;
    std::unique_ptr<QPlainTextEdit> plainView;
    std::unique_ptr<QPlainTextEdit> scannerView;
    std::unique_ptr<QPlainTextEdit> bareView; // nothing colours it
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
        f.bareView = view();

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
    f.bareView->show();
    settle();
    double ours = 0;
    double plain = 0;
    double scanner = 0;
    double bare = 0;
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
        bare += load([&] { f.bareView->setPlainText(plainText); });
    }
    f.plainView->hide();
    f.scannerView->hide();
    f.bareView->hide();
    const double n = double(state.iterations());
    state.counters["plain_ms"] = benchmark::Counter(plain * 1e3 / n);
    state.counters["vs_plain"] = benchmark::Counter(ours / plain);
    state.counters["scanner_ms"] = benchmark::Counter(scanner * 1e3 / n);
    state.counters["vs_scanner"] = benchmark::Counter(ours / scanner);
    state.counters["uncoloured_ms"] = benchmark::Counter(bare * 1e3 / n);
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
