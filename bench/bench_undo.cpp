// Cost of the undo history: a keystroke with undo recording on generated map scripts of 1k, 10k
// and 40k lines and of 10 MB (argument 0), and the history's size after 10 000 edits on a 1 MB script.
//
// The editor is driven as the main window drives it: a host records an undo step at every change
// report (the Change handler's RecordUndoStep). A keystroke is timed as in bench_colorizer, with
// the repaint that follows; "record_us" is the part spent recording the step. The same key in the
// same editor without recording is the reference ("BM_TypeCharNoUndo").
//
// Run:  QT_QPA_PLATFORM=offscreen build/bench/bench_undo

#include "BenchScripts.h"
#include "app/Keywords.h"
#include "app/Module1.h"
#include "app/Undo.h"
#include "controls/syntax_editor/EditorHost.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>

#include <chrono>
#include <map>
#include <memory>
#include <random>

namespace {

using bench::Clock;
using bench::seconds;
using bench::sendKey;
using bench::settle;



// The rich-text box inside the editor, which the keys are sent to as a user's keys are.
RichTextBox *boxOf(const std::unique_ptr<VEXA_RTBSyntax> &editor)
{
    return editor->findChild<RichTextBox *>();
}

// Records an undo step at every change while `recording` is on, as the main window does.
class RecordingHost : public EditorHost, public EditorEvents
{
public:
    VEXA_RTBSyntax *editor = nullptr;
    bool recording = true;
    double recordSeconds = 0;
    SimpleSortedList list;

    void Undo() override { ::Undo(editor); }
    void funCut_Click() override {}
    void funCopy_Click() override {}
    void funPaste_Click() override {}
    SortedTextList &List3() override { return list; }
    void Change() override
    {
        if (!recording || !M().UndoRecording)
            return;
        const auto t0 = Clock::now();
        RecordUndoStep(editor);
        recordSeconds += seconds(t0, Clock::now());
    }
};

struct Fixture {
    std::unique_ptr<VEXA_RTBSyntax> editor;
    RecordingHost host;
    int midLine = 0;
};

// Fixture keys besides line counts: scripts of a given size.
constexpr int TenMegabytes = 0;
constexpr int OneMegabyte = -2;

// A script of at least `chars` characters.
QString scriptOfSize(qsizetype chars, unsigned seed, int *midLine)
{
    int n = int(chars / 25);
    QString s;
    while ((s = bench::ScriptGenerator(seed).generate(n, midLine)).size() < chars)
        n += n / 8;
    return s;
}

QString script(int key, int *midLine)
{
    if (key == TenMegabytes)
        return scriptOfSize(10 * 1024 * 1024, 20240610u, midLine);
    if (key == OneMegabyte)
        return scriptOfSize(1024 * 1024, 20240611u, midLine);
    return bench::ScriptGenerator(20240601u + unsigned(key)).generate(key, midLine);
}

Fixture &fixture(int lines)
{
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    if (lines == -1) { // release before the application ends
        fixtures.clear();
        static Fixture none;
        return none;
    }
    auto &slot = fixtures[lines];
    if (!slot) {
        slot = std::make_unique<Fixture>();
        Fixture &f = *slot;
        f.editor = std::make_unique<VEXA_RTBSyntax>();
        f.host.editor = f.editor.get();
        f.editor->setHost(&f.host);
        f.editor->setEvents(&f.host);
        f.editor->resize(800, 600);
        f.editor->show();
        applyScriptLanguage(*f.editor);
        M().UndoRecording = false;
        f.editor->setText(script(lines, &f.midLine));
        M().UndoRecording = true;
        settle();
    }
    ResetUndoHistory(slot->editor.get());
    return *slot;
}


// One character typed mid-line and taken back with Backspace (not timed); both are recorded.
void typeMidLine(benchmark::State &state, bool recording)
{
    Fixture &f = fixture(int(state.range(0)));
    f.host.recording = recording;
    f.host.recordSeconds = 0;
    RichTextBox *box = boxOf(f.editor);
    box->setSelStart(box->lineStart(f.midLine) + box->lineLength(f.midLine) / 2);
    settle();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        sendKey(box, Qt::Key_X, QStringLiteral("x"));
        settle();
        state.SetIterationTime(seconds(t0, Clock::now()));
        sendKey(box, Qt::Key_Backspace, QString(QChar(8)));
        settle();
    }
    // Two records per iteration (the key and its Backspace): the recording's share of one key.
    state.counters["record_us"] = benchmark::Counter(f.host.recordSeconds * 1e6 / double(2 * state.iterations()));
    state.counters["records"] = benchmark::Counter(double(M().History.UndoList().size()));
    state.counters["history_KiB"] = benchmark::Counter(double(M().History.bytes()) / 1024.0);
    f.host.recording = true;
}

void BM_TypeCharWithUndo(benchmark::State &state)
{
    typeMidLine(state, true);
}

void BM_TypeCharNoUndo(benchmark::State &state)
{
    typeMidLine(state, false);
}

// 10 000 edits (insertions, deletions and replacements of a few characters, at random places) on
// a 1 MB script: how much the history holds afterwards, and that every step is kept.
void BM_TenThousandEditsOn1MB(benchmark::State &state)
{
    const int edits = 10000;
    for (auto _ : state) {
        state.PauseTiming();
        Fixture &f = fixture(OneMegabyte);
        std::mt19937 rng(977u);
        const QStringList pieces = {QStringLiteral("a"), QStringLiteral(" "), QStringLiteral("wait 50"),
                                    QStringLiteral("\r\n"), QStringLiteral("{")};
        state.ResumeTiming();
        VEXA_RTBSyntax *e = f.editor.get();
        for (int i = 0; i < edits; ++i) {
            const QString text = e->Text();
            int at = int(rng() % unsigned(text.size()));
            if (at > 0 && text.at(at - 1) == QLatin1Char('\r'))
                --at;
            int removed = qMin(int(rng() % 3u), int(text.size()) - at);
            if (removed > 0 && text.at(at + removed - 1) == QLatin1Char('\r'))
                ++removed;
            e->setSelStart(at);
            e->setSelLength(removed);
            e->setSelText(pieces.at(int(rng() % unsigned(pieces.size()))));
        }
        state.PauseTiming();
        state.counters["script_chars"] = benchmark::Counter(double(e->Text().size()));
        state.counters["records"] = benchmark::Counter(double(M().History.UndoList().size() - 1));
        state.counters["history_KiB"] = benchmark::Counter(double(M().History.bytes()) / 1024.0);
        state.counters["bound_KiB"] = benchmark::Counter(double(M().History.limit()) / 1024.0);
        state.ResumeTiming();
    }
}

void sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(1000)->Arg(10000)->Arg(40000)->Arg(TenMegabytes)->UseManualTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_TypeCharWithUndo)->Apply(sizes);
BENCHMARK(BM_TypeCharNoUndo)->Apply(sizes);
BENCHMARK(BM_TenThousandEditsOn1MB)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitProgramState();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fixture(-1);
    return 0;
}
