/*
 * Stands in for the program's message, file, font and colour dialogs during tests. A failing
 * service is installed at static initialisation; a script takes its place while it lives and hands
 * out queued answers, first in, first out, with a separate queue for each kind of dialog. The
 * script records a request before it looks at the queue, so unscripted dialogs are listed too, and
 * both services report trouble through failTest.
 */
#include "support/ScriptedDialogs.h"

#include <QTest>

#include <cstdio>
#include <cstdlib>

namespace {

// Fails the running test function; outside one (a script destroyed after the tests) the program
// stops with the message, so that the fault cannot pass unseen.
void failTest(const QString &message)
{
    // qFail records the failure and returns, so the callers carry on and still need a value to
    // give back. The file and line it reports are the ones here, so the message itself has to
    // identify the dialog.
    if (QTest::currentTestFunction()) {
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
        return;
    }
    std::fprintf(stderr, "FAIL outside a test function: %s\n", qPrintable(message));
    std::abort();
}

QString describe(const DialogService::Message &m)
{
    return QStringLiteral("a message box \"%1\" (title \"%2\")").arg(m.prompt, m.title);
}

QString describe(const DialogService::FileRequest &r)
{
    return QStringLiteral("a file dialog \"%1\"").arg(r.title);
}

// The tests' dialog service while no script is installed: every dialog fails the test.
class FailingDialogs : public DialogService
{
public:
    int message(QWidget *, const Message &m) override
    {
        failTest(describe(m) + QStringLiteral(" came, and the test has no dialog script"));
        // The low four bits hold the button set, so flags above them must be masked off before
        // comparing. A box with only OK cannot be cancelled and gets OK.
        return (m.buttons & 0x0F) == mb::OKOnly ? mb::OK : mb::Cancel;
    }
    QString file(QWidget *, const FileRequest &r) override
    {
        failTest(describe(r) + QStringLiteral(" came, and the test has no dialog script"));
        return QString();
    }
    FontChoice font(QWidget *, const QString &title, const FontChoice &preset) override
    {
        failTest(QStringLiteral("a font dialog \"%1\" came, and the test has no dialog script").arg(title));
        return preset;
    }
    quint32 color(QWidget *, const QString &title, quint32 preset) override
    {
        failTest(QStringLiteral("a colour dialog \"%1\" came, and the test has no dialog script").arg(title));
        return preset;
    }
};

FailingDialogs &failing()
{
    // Built on first use, so it exists when s_installed asks for it during static initialisation.
    static FailingDialogs f;
    return f;
}

// Installed before any test runs: no test can reach a real, blocking dialog.
const bool s_installed = [] {
    DialogService::install(&failing());
    return true;
}();

} // namespace

ScriptedDialogs::ScriptedDialogs()
    : m_previous(DialogService::installed())
{
    // m_previous must be read before this: afterwards the script would find itself as its own
    // predecessor.
    install(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    // Nested scripts must end in reverse order of creation, each putting back the one before it. A
    // null predecessor is replaced by the failing service.
    install(m_previous ? m_previous : &failing());
    checkAllUsed();
}

void ScriptedDialogs::checkAllUsed()
{
    QStringList left;
    if (!m_answers.isEmpty())
        left << QStringLiteral("%1 message box answer(s)").arg(m_answers.size());
    if (!m_files.isEmpty())
        left << QStringLiteral("%1 file choice(s)").arg(m_files.size());
    if (!m_fonts.isEmpty())
        left << QStringLiteral("%1 font choice(s)").arg(m_fonts.size());
    if (!m_colors.isEmpty())
        left << QStringLiteral("%1 colour choice(s)").arg(m_colors.size());
    // The counts are already taken; emptying the queues keeps the destructor from reporting the
    // same leftovers after an explicit call.
    m_answers.clear();
    m_files.clear();
    m_fonts.clear();
    m_colors.clear();
    // A test that failed already may well have stopped before its dialogs.
    if (!left.isEmpty() && !QTest::currentTestFailed())
        failTest(QStringLiteral("scripted but never asked for: ") + left.join(QStringLiteral(", ")));
}

int ScriptedDialogs::message(QWidget *, const Message &m)
{
    messages.append(m);
    if (m_answers.isEmpty()) {
        ++unanswered;
        failTest(describe(m) + QStringLiteral(" came with no answer scripted"));
        return (m.buttons & 0x0F) == mb::OKOnly ? mb::OK : mb::Cancel;
    }
    return m_answers.dequeue();
}

QString ScriptedDialogs::file(QWidget *, const FileRequest &r)
{
    requests.append(r);
    if (m_files.isEmpty()) {
        ++unanswered;
        failTest(describe(r) + QStringLiteral(" came with no choice scripted"));
        return QString();
    }
    return m_files.dequeue();
}

DialogService::FontChoice ScriptedDialogs::font(QWidget *, const QString &title, const FontChoice &preset)
{
    fontRequests.append(FontRequest{title, preset});
    if (m_fonts.isEmpty()) {
        ++unanswered;
        failTest(QStringLiteral("a font dialog \"%1\" came with no choice scripted").arg(title));
        return preset;
    }
    return m_fonts.dequeue().value_or(preset);
}

quint32 ScriptedDialogs::color(QWidget *, const QString &title, quint32 preset)
{
    colorRequests.append(ColorRequest{title, preset});
    if (m_colors.isEmpty()) {
        ++unanswered;
        failTest(QStringLiteral("a colour dialog \"%1\" came with no choice scripted").arg(title));
        return preset;
    }
    // A cancelled choice is queued as nullopt and comes back as the caller's own preset.
    return m_colors.dequeue().value_or(preset);
}
