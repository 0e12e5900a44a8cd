// A script opened at start-up is laid out once: the editor's text view takes its size while
// still empty, and no resize reaches it once the text is in (a resize clears the layout of every
// line).

#include "app/Module1.h"
#include "app/frmMain.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"
#include "platform/AppPath.h"
#include "platform/Dialogs.h"
#include "platform/SettingsStore.h"

#include <QAbstractScrollArea>
#include <QtTest>

namespace {

// Records, for every resize a scrolling view inside the editor gets, whether the editor's text
// was still empty then.
class ResizeWatch : public QObject
{
public:
    explicit ResizeWatch(VEXA_RTBSyntax *editor) : m_editor(editor)
    {
        const auto views = editor->findChildren<QAbstractScrollArea *>();
        for (QAbstractScrollArea *v : views)
            v->installEventFilter(this);
        viewCount = int(views.size());
    }
    int viewCount = 0;
    QList<bool> emptyAtResize;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        Q_UNUSED(watched)
        if (event->type() == QEvent::Resize)
            emptyAtResize << m_editor->Text().isEmpty();
        return false;
    }

private:
    VEXA_RTBSyntax *m_editor;
};

} // namespace

class tst_LoadLayout : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startWithScriptSizesTheEditorFirst();

private:
    QTemporaryDir *m_dir = nullptr;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

void tst_LoadLayout::init()
{
    resetModule1();
    InitProgramState();
    m_dir = new QTemporaryDir;
    apppath::setPath(m_dir->path());
    settings::useStoreFile(m_dir->filePath(QStringLiteral("settings.ini")));
    m_dialogs = std::make_unique<ScriptedDialogs>();
}

void tst_LoadLayout::cleanup()
{
    delete M().MainForm;
    m_dialogs.reset();
    settings::useStoreFile(QString());
    apppath::setPath(QString());
    delete m_dir;
    m_dir = nullptr;
    resetModule1();
}

void tst_LoadLayout::startWithScriptSizesTheEditorFirst()
{
    const QString path = m_dir->filePath(QStringLiteral("radar.script"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    for (int i = 0; i < 200; ++i)
        f.write("\twait 50\r\n");
    f.close();

    auto *frm = new frmMain;
    M().MainForm = frm;
    frm->EndProgram = []() {};
    M().Command = path;
    ResizeWatch watch(frm->VEXA_RTBSyntax1);
    QVERIFY(watch.viewCount > 0);
    frm->Form_Load();
    frm->show();
    QVERIFY(QTest::qWaitForWindowExposed(frm));
    QCoreApplication::processEvents();

    QCOMPARE(frm->VEXA_RTBSyntax1->Text().size(), 200 * 10);
    QVERIFY(!watch.emptyAtResize.isEmpty());
    for (const bool empty : watch.emptyAtResize)
        QVERIFY(empty); // every resize came while the editor was still empty
    QVERIFY(frm->VEXA_RTBSyntax1->width() > 100);
}

QTEST_MAIN(tst_LoadLayout)
#include "tst_loadlayout.moc"
