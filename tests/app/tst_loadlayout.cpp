// A script opened at start-up is laid out once: the editor's box takes its size while still
// empty, and no resize reaches it once the text is in (a resize clears the layout of every line).

#include "app/Module1.h"
#include "app/frmMain.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"
#include "platform/AppPath.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "platform/SettingsStore.h"

#include <QtTest>

namespace {

// Records, for every resize the box gets, how many lines it held then.
class ResizeWatch : public QObject
{
public:
    explicit ResizeWatch(RichTextBox *box) : m_box(box) { box->installEventFilter(this); }
    QList<int> linesAtResize;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_box && event->type() == QEvent::Resize)
            linesAtResize << m_box->lineCount();
        return false;
    }

private:
    RichTextBox *m_box;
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
    ResizeWatch watch(frm->VEXA_RTBSyntax1->box());
    frm->Form_Load();
    frm->show();
    QVERIFY(QTest::qWaitForWindowExposed(frm));
    QCoreApplication::processEvents();

    RichTextBox *box = frm->VEXA_RTBSyntax1->box();
    QCOMPARE(box->lineCount(), 201);
    QVERIFY(!watch.linesAtResize.isEmpty());
    for (const int lines : watch.linesAtResize)
        QCOMPARE(lines, 1); // every resize came while the box was still empty
    // And the size it took is the one it shows with.
    QCOMPARE(frm->VEXA_RTBSyntax1->size(), box->size());
    QVERIFY(box->width() > 100);
}

QTEST_MAIN(tst_LoadLayout)
#include "tst_loadlayout.moc"
