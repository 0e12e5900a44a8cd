// Typing and opening in the main window, against a bare Qt editor timed in the same run.
//
// Torvale is driven as a user drives it: the script is opened from the command line through Main
// (the window built, loaded and shown), and keys are typed into the editor as key events, with
// undo recording and auto-completion on; every key's time includes the repaint that follows
// (pending events are processed inside the timed region). The reference is a bare
// QPlainTextEdit of the editor's size and font with a QSyntaxHighlighter of the same word lists
// (the rule-list highlighter of bench/BenchHighlighters.h), which gets the same keys at the same
// place and, for the opening, the same file read, setPlainText and its first paint.
//
// Scripts: 1k, 10k and 40k lines, 1 MB and 10 MB, generated in the usual shape; the keys are
// typed in the middle of the script, at the start of a command line after its indentation.
// "plain" types letters that no completion word begins with; "words" types "wait 200 trigger ",
// where completion offers "wait" and "trigger" and the typed letters replace the offered rest.
//
// A plain timing program (built by the normal build, never run as a test). It prints one table:
// for every script the time from Main to the first paint of the coloured script, and the mean
// time of one key; each with the reference's time for the same work and the ratio ours /
// reference, as medians over the repetitions.
//
// Run:  QT_QPA_PLATFORM=offscreen build/bench/bench_mainwindow [--repetitions=3] [--sizes=1k_lines,1MB]

#include "app/Module1.h"
#include "app/frmMain.h"
#include "bench/BenchHighlighters.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"
#include "platform/AppPath.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace bench;

double seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

void settle()
{
    QCoreApplication::processEvents();
}

// ---- Scripts ---------------------------------------------------------------------------------

struct ScriptSize {
    const char *name;
    int lines;        // by lines, or
    qsizetype chars;  // by size
    int typingIterations;
    int openIterations;
};

const ScriptSize kSizes[] = {
    {"1k_lines", 1000, 0, 10, 5},
    {"10k_lines", 10000, 0, 10, 5},
    {"40k_lines", 40000, 0, 10, 3},
    {"1MB", 0, qsizetype(1) << 20, 5, 3},
    {"10MB", 0, qsizetype(10) << 20, 3, 2},
};
constexpr int kSizeCount = int(sizeof(kSizes) / sizeof(kSizes[0]));

QTemporaryDir &programFolder()
{
    static QTemporaryDir dir;
    return dir;
}

struct Script {
    QString path;
    int lines = 0;
    int probeLine = 0;  // where the keys are typed
    int probeStart = 0; // the position of its first character (CR LF line ends)
};

const Script &script(int index)
{
    static Script scripts[kSizeCount];
    Script &s = scripts[index];
    if (s.path.isEmpty()) {
        const ScriptSize &z = kSizes[index];
        const unsigned seed = 20240601u + unsigned(index);
        QString text;
        if (z.lines > 0) {
            text = ScriptGenerator(seed).generate(z.lines, &s.probeLine);
            s.lines = z.lines;
        } else {
            text = scriptOfSize(z.chars, seed, &s.probeLine, &s.lines);
        }
        for (int line = 0, from = 0; line <= s.probeLine; ++line) {
            s.probeStart = from;
            from = int(text.indexOf(QLatin1String("\r\n"), from)) + 2;
        }
        s.path = QDir(programFolder().path()).filePath(QStringLiteral("bench_%1.script").arg(QLatin1String(z.name)));
        QFile f(s.path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text.toLatin1()) != text.size())
            qFatal("cannot write %s", qPrintable(s.path));
    }
    return s;
}

// ---- Waiting for the first paint -----------------------------------------------------------

// Processes events until a widget that `match` accepts has been painted.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(std::function<bool(QObject *)> match) : m_match(std::move(match))
    {
        qApp->installEventFilter(this);
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    void wait()
    {
        QElapsedTimer guard;
        guard.start();
        while (!m_painted && guard.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        if (!m_painted)
            qFatal("no paint within a minute");
        settle();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted && m_match(watched))
            m_painted = true;
        return false;
    }

private:
    std::function<bool(QObject *)> m_match;
    bool m_painted = false;
};

// The editor's parts as a user meets them: the box that takes the keys, and the view area
// where the text is painted.
QWidget *keyTarget(VEXA_RTBSyntax *editor)
{
    return editor->findChild<RichTextBox *>();
}

QWidget *textView(VEXA_RTBSyntax *editor)
{
    return editor->findChild<QWidget *>(QStringLiteral("qt_scrollarea_viewport"));
}

// The text view of the main window's editor (the window is built inside Main).
bool isEditorViewport(QObject *o)
{
    const frmMain *form = M().MainForm;
    return form && form->VEXA_RTBSyntax1 && o == textView(form->VEXA_RTBSyntax1);
}

// ---- The reference editor --------------------------------------------------------------------

struct Reference {
    std::unique_ptr<QPlainTextEdit> view;
    PlainHighlighter *highlighter = nullptr;
};

// A bare editor of the given size and font with the highlighter, shown with `text`.
void buildReference(Reference &r, const QSize &size, const QFont &font, const QString &text)
{
    r.view = std::make_unique<QPlainTextEdit>();
    r.view->setFont(font);
    r.view->setLineWrapMode(QPlainTextEdit::NoWrap);
    r.view->resize(size);
    r.highlighter = new PlainHighlighter(r.view->document());
    r.view->setPlainText(text);
    r.view->show();
}

QString readScript(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return QString::fromLatin1(f.readAll());
}

// ---- The main window -------------------------------------------------------------------------

void closeMainWindow()
{
    delete M().MainForm;
    M().MainForm = nullptr;
    resetModule1();
    settle();
}

// Opens the script as the program does when started with it: Main builds, loads and shows the
// main window.
frmMain *openMainWindow(const QString &path)
{
    resetModule1();
    M().Command = path;
    Main();
    return M().MainForm;
}

struct Typing {
    int index = -1;
    frmMain *form = nullptr;
    Reference ref;
};

Typing &typing(int index)
{
    static Typing t;
    if (t.index != index) {
        t.ref = Reference();
        if (t.form)
            closeMainWindow();
        t.index = index;
        t.form = nullptr;
        if (index < 0)
            return t;
        const Script &s = script(index);
        PaintWatch watch(isEditorViewport);
        t.form = openMainWindow(s.path);
        watch.wait();
        // Keys are typed once the lines out of view are coloured too (in idle time after the
        // first paint), as a user starts typing a moment after the script shows.
        while (t.form->VEXA_RTBSyntax1->IdleColouringPending())
            QCoreApplication::processEvents();
        QWidget *view = textView(t.form->VEXA_RTBSyntax1);
        buildReference(t.ref, t.form->VEXA_RTBSyntax1->size(), view->font(), readScript(s.path));
        settle();
    }
    return t;
}

void sendKey(QWidget *w, QChar ch)
{
    int key = ch.toUpper().unicode();
    if (ch == QLatin1Char(' '))
        key = Qt::Key_Space;
    const QString text(ch);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &release);
}

// Types the keys at `pos` of the main window's editor; the mean time of one key. The typed text
// is taken out again afterwards, untimed and unrecorded.
double typeInMainWindow(frmMain *form, int pos, const QString &keys)
{
    VEXA_RTBSyntax *e = form->VEXA_RTBSyntax1;
    QWidget *box = keyTarget(e);
    const int length = e->TextLength();
    e->setSelStart(pos);
    e->setSelLength(0);
    settle();
    double total = 0;
    for (const QChar ch : keys) {
        const auto t0 = Clock::now();
        sendKey(box, ch);
        settle();
        total += seconds(t0, Clock::now());
    }
    M().UndoRecording = false;
    e->setSelStart(pos);
    e->setSelLength(e->TextLength() - length);
    e->setSelText(QString());
    M().UndoRecording = true;
    form->List4->hide();
    form->Picture2->hide();
    settle();
    return total / double(keys.size());
}

double typeInReference(QPlainTextEdit *view, int line, int column, const QString &keys)
{
    QTextCursor c(view->document()->findBlockByNumber(line));
    c.setPosition(c.position() + column);
    view->setTextCursor(c);
    settle();
    double total = 0;
    for (const QChar ch : keys) {
        const auto t0 = Clock::now();
        sendKey(view, ch);
        settle();
        total += seconds(t0, Clock::now());
    }
    c.setPosition(view->textCursor().position(), QTextCursor::KeepAnchor);
    c.removeSelectedText();
    settle();
    return total / double(keys.size());
}

// One measurement: the mean of ours and of the reference over the iterations.
struct Pair {
    double ours = 0;
    double ref = 0;
};

Pair measureTyping(int index, const QString &keys)
{
    Typing &t = typing(index);
    const Script &s = script(index);
    const int column = 2; // after the two TABs of a command line
    const int pos = s.probeStart + column;
    const int n = kSizes[index].typingIterations;
    Pair p;
    for (int i = 0; i < n; ++i) {
        p.ours += typeInMainWindow(t.form, pos, keys);
        p.ref += typeInReference(t.ref.view.get(), s.probeLine, column, keys);
    }
    p.ours /= n;
    p.ref /= n;
    return p;
}

// From Main to the first paint of the loaded, coloured script; the reference reads the same
// file, builds its editor, sets the text and paints.
Pair measureOpen(int index)
{
    typing(-1); // one big document in memory at a time
    const Script &s = script(index);
    QSize size;
    QFont font;
    double ours = 0;
    double ref = 0;
    static bool warm = false;
    if (!warm) {
        // Once, untimed: the first start writes the default settings, and fonts and styles are
        // loaded for both editors.
        warm = true;
        PaintWatch watch(isEditorViewport);
        frmMain *form = openMainWindow(script(0).path);
        watch.wait();
        Reference r;
        buildReference(r, form->VEXA_RTBSyntax1->size(), textView(form->VEXA_RTBSyntax1)->font(),
                       readScript(script(0).path));
        closeMainWindow();
        settle();
    }
    const int n = kSizes[index].openIterations;
    for (int i = 0; i < n; ++i) {
        {
            PaintWatch watch(isEditorViewport);
            const auto t0 = Clock::now();
            frmMain *form = openMainWindow(s.path);
            watch.wait();
            ours += seconds(t0, Clock::now());
            size = form->VEXA_RTBSyntax1->size();
            font = textView(form->VEXA_RTBSyntax1)->font();
            closeMainWindow();
        }
        {
            Reference r;
            QObject *viewport = nullptr;
            PaintWatch watch([&](QObject *o) { return o == viewport; });
            const auto t0 = Clock::now();
            const QString text = readScript(s.path);
            r.view = std::make_unique<QPlainTextEdit>();
            viewport = r.view->viewport();
            r.view->setFont(font);
            r.view->setLineWrapMode(QPlainTextEdit::NoWrap);
            r.view->resize(size);
            r.highlighter = new PlainHighlighter(r.view->document());
            r.view->setPlainText(text);
            r.view->show();
            watch.wait();
            ref += seconds(t0, Clock::now());
        }
        settle();
    }
    return Pair{ours / n, ref / n};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// Medians over the repetitions: ours, the reference's, and of the ratios.
struct Result {
    double ours = 0;
    double ref = 0;
    double ratio = 0;
};

Result summarise(const std::vector<Pair> &runs)
{
    std::vector<double> o, r, q;
    for (const Pair &p : runs) {
        o.push_back(p.ours);
        r.push_back(p.ref);
        q.push_back(p.ours / p.ref);
    }
    return Result{median(o), median(r), median(q)};
}

QString cell(const Result &r, double scale, int decimals)
{
    return QStringLiteral("%1 (%2, %3)")
        .arg(r.ours * scale, 0, 'f', decimals)
        .arg(r.ref * scale, 0, 'f', decimals)
        .arg(r.ratio, 0, 'f', 2);
}

// The offscreen platform's notice at every shown window is no result of the benchmark.
QtMessageHandler previousHandler = nullptr;

void dropPlatformNotices(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QtMessageHandler previous = previousHandler;
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    if (previous)
        previous(type, context, message);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    previousHandler = qInstallMessageHandler(dropPlatformNotices);
    // A program folder of its own with the built reference database; settings in a file there.
    const QString folder = programFolder().path();
    QFile::copy(QDir(QStringLiteral(TORVALE_PROGRAM_DIR)).filePath(QStringLiteral("scriptref.mdb")),
                QDir(folder).filePath(QStringLiteral("scriptref.mdb")));
    settings::useStoreFile(QDir(folder).filePath(QStringLiteral("settings.ini")));
    apppath::setPath(folder);
    // No box may wait for an answer: every one is counted and answered as cancelled.
    struct CountingDialogs : DialogService {
        QList<Message> messages;
        CountingDialogs() { DialogService::install(this); }
        ~CountingDialogs() override { DialogService::install(nullptr); }
        int message(QWidget *, const Message &m) override { messages.append(m); return mb::Cancel; }
        QString file(QWidget *, const FileRequest &) override { return QString(); }
    } dialogs;
    // Options: --repetitions=N (3), --sizes=name,name (all: 1k_lines,10k_lines,40k_lines,1MB,10MB).
    int repetitions = 3;
    QStringList only;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (const QString &a : args) {
        if (a.startsWith(QLatin1String("--repetitions=")))
            repetitions = qMax(1, a.mid(14).toInt());
        else if (a.startsWith(QLatin1String("--sizes=")))
            only = a.mid(8).split(QLatin1Char(','), Qt::SkipEmptyParts);
        else {
            fprintf(stderr, "usage: bench_mainwindow [--repetitions=N] [--sizes=1k_lines,10k_lines,40k_lines,1MB,10MB]\n");
            return 1;
        }
    }
    const QString plain = QStringLiteral("xqxqxqxq");
    const QString words = QStringLiteral("wait 200 trigger ");
    printf("Medians of %d runs. Each cell: Torvale (bare QPlainTextEdit + QSyntaxHighlighter, ratio).\n\n", repetitions);
    printf("| script | lines | open, ms | plain letters, us per key | \"%s\", us per key |\n",
           qPrintable(words));
    printf("|---|---|---|---|---|\n");
    fflush(stdout);
    for (int i = 0; i < kSizeCount; ++i) {
        if (!only.isEmpty() && !only.contains(QLatin1String(kSizes[i].name)))
            continue;
        std::vector<Pair> open, typedPlain, typedWords;
        for (int r = 0; r < repetitions; ++r) {
            open.push_back(measureOpen(i));
            typedPlain.push_back(measureTyping(i, plain));
            typedWords.push_back(measureTyping(i, words));
        }
        printf("| %s | %d | %s | %s | %s |\n", kSizes[i].name, script(i).lines,
               qPrintable(cell(summarise(open), 1e3, 1)), qPrintable(cell(summarise(typedPlain), 1e6, 0)),
               qPrintable(cell(summarise(typedWords), 1e6, 0)));
        fflush(stdout);
    }
    typing(-1);
    if (!dialogs.messages.isEmpty())
        qWarning("%d message boxes were shown", int(dialogs.messages.size()));
    return 0;
}
