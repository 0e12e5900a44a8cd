#include "app/frmMain.h"

#include "app/Keywords.h"
#include "app/Module1.h"
#include "app/Options.h"
#include "app/ScriptFile.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"
#include "platform/AppPath.h"
#include "platform/Dialogs.h"
#include "platform/PropertyBag.h"
#include "platform/StoredInstances.h"
#include "platform/SettingsStore.h"
#include "platform/WindowFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

namespace {

// Design places of the controls, in twips (left, top, width, height).
const QRect kToolBar(0, 0, 33000, 330);
const QRect kEditor(0, 360, 10605, 9435);
const QRect kTree1(10560, 360, 3255, 7815);
const QRect kPicture1(10560, 8160, 3255, 2295);
const QRect kTree2(10560, 360, 3255, 7815);
const QRect kStrip(0, 10260, 13815, 615);
const QRect kErrorList(75, 75, 13575, 450);
const int kStatusHeight = 270;
const int kDesignWidth = 13980;   // inner size at design time
const int kDesignHeight = 11130;

QString settingsApp() { return options::appName(); }
QString settingsSection() { return options::section(); }

QString placementKey(const char *k) { return QString::fromLatin1(k); }

// A number from a placement key; false when the key holds no number.
bool placementNumber(const char *key, double &value)
{
    const QString t = settings::GetSetting(settingsApp(), settingsSection(), placementKey(key)).trimmed();
    bool ok = false;
    value = t.toDouble(&ok);
    return ok && std::isfinite(value) && std::fabs(value) < 1e9;
}

// Runs a handler at every double click on the watched widget.
class DoubleClickRelay : public QObject
{
public:
    DoubleClickRelay(QObject *parent, std::function<void()> handler) : QObject(parent), m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        Q_UNUSED(watched)
        if (event->type() == QEvent::MouseButtonDblClick) {
            m_handler();
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_handler;
};

void processPendingEvents()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Layout rules

MainLayout::Output MainLayout::compute(const Input &in)
{
    Output out;
    out.editor = in.editor;
    out.tree1 = in.tree1;
    out.picture1 = in.picture1;
    out.tree2 = in.tree2;
    out.strip = in.strip;
    out.errorList = in.errorList;
    if (in.minimized)
        return out;

    auto placeStrip = [&]() {
        out.strip = QRect(in.strip.left(), in.SH - in.stripHeight - in.statusHeight, in.SW, in.strip.height());
        out.errorList.setWidth(qMax(0, in.SW - 150));
    };

    if (in.tree1Visible) {
        if (in.W < 5000) {
            out.newW = 5000;
            return out;
        }
        if (in.H < 5000) {
            out.newH = 5000;
            return out;
        }
        out.changed = true;
        out.picture1.moveTo(in.SW - in.picture1.width(),
                            in.SH - in.picture1.height() - in.statusHeight - in.stripHeight);
        out.tree1 = QRect(in.SW - in.tree1.width(), in.editor.top() - 20, in.tree1.width(),
                          qMax(0, in.SH - in.picture1.height() - in.statusHeight - in.stripHeight - in.toolbarHeight));
        placeStrip();
        out.editor = QRect(in.editor.left(), in.editor.top(), qMax(0, in.SW - in.tree1.width()),
                           qMax(0, in.SH - in.statusHeight - in.stripHeight - in.toolbarHeight));
    } else if (in.tree2Visible) {
        if (in.W < 5000) {
            out.newW = 5000;
            return out;
        }
        if (in.H < 4000) {
            out.newH = 4000;
            return out;
        }
        out.changed = true;
        out.tree2 = QRect(in.SW - in.tree2.width(), in.editor.top() - 20, in.tree2.width(),
                          qMax(0, in.SH - in.statusHeight - in.stripHeight - 100));
        out.editor = QRect(in.editor.left(), in.editor.top(), qMax(0, in.SW - in.tree2.width()),
                           qMax(0, in.SH - in.statusHeight - in.stripHeight - in.toolbarHeight));
        placeStrip();
    } else {
        out.changed = true;
        out.editor = QRect(in.editor.left(), in.editor.top(), qMax(0, in.SW),
                           qMax(0, in.SH - in.statusHeight - in.stripHeight - in.toolbarHeight));
        placeStrip();
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Construction

frmMain::frmMain(QWidget *parent)
    : QMainWindow(parent)
{
    EndProgram = []() {
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows)
            w->hide();
        QCoreApplication::exit(0);
    };
    buildControls();
    buildMenus();
    connectReferenceControls();
    connectMapImportControls();
    setCaption(QStringLiteral("Torvale"));
    resize(toPixels(kDesignWidth), toPixels(kDesignHeight) + menuBar()->sizeHint().height());
}

frmMain::~frmMain()
{
    // The watchers go first: the controls they watch are destroyed after this body, and their
    // last events must not reach a window that is half gone.
    disconnectReferenceControls();
    disconnectMapImportControls();
    if (M().MainForm == this)
        M().MainForm = nullptr;
}

int frmMain::toPixels(int twips) const
{
    const double perPixel = 1440.0 / qMax(1, logicalDpiX());
    return int(std::lround(twips / perPixel));
}

int frmMain::toTwips(int pixels) const
{
    const double perPixel = 1440.0 / qMax(1, logicalDpiX());
    return int(std::lround(pixels * perPixel));
}

QRect frmMain::twipsRect(const QWidget *w) const
{
    const auto it = m_place.constFind(w);
    if (it != m_place.constEnd())
        return *it;
    const QRect g = w->geometry();
    return QRect(toTwips(g.x()), toTwips(g.y()), toTwips(g.width()), toTwips(g.height()));
}

void frmMain::setTwipsRect(QWidget *w, const QRect &r)
{
    m_place.insert(w, r);
    w->setGeometry(toPixels(r.x()), toPixels(r.y()), toPixels(r.width()), toPixels(r.height()));
}

void frmMain::buildControls()
{
    auto *client = new QWidget(this);
    setCentralWidget(client);

    picToolBar = new QWidget(client);
    picToolBar->setObjectName(QStringLiteral("picToolBar"));
    setTwipsRect(picToolBar, kToolBar);

    VEXA_RTBSyntax1 = new VEXA_RTBSyntax(client);
    VEXA_RTBSyntax1->setObjectName(QStringLiteral("VEXA_RTBSyntax1"));
    VEXA_RTBSyntax1->setHost(this);
    m_editorPropertiesError = ReadEditorProperties();
    VEXA_RTBSyntax1->setEvents(this);
    setTwipsRect(VEXA_RTBSyntax1, kEditor);

    TreeView1 = new QTreeWidget(client);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    setTwipsRect(TreeView1, kTree1);

    Picture1 = new QWidget(client);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    setTwipsRect(Picture1, kPicture1);
    auto *panel = new QVBoxLayout(Picture1);
    panel->setContentsMargins(4, 4, 4, 4);
    Label3 = new QLabel(Picture1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    Label3->setTextFormat(Qt::PlainText);
    Label4 = new QLabel(Picture1);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setWordWrap(true);
    Label4->setTextFormat(Qt::PlainText);
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    panel->addWidget(Label3);
    panel->addWidget(Label4, 1);

    TreeView2 = new QTreeWidget(client);
    TreeView2->setObjectName(QStringLiteral("TreeView2"));
    TreeView2->setHeaderHidden(true);
    setTwipsRect(TreeView2, kTree2);

    SB2 = new QWidget(client);
    SB2->setObjectName(QStringLiteral("SB2"));
    setTwipsRect(SB2, kStrip);
    txtError = new QListWidget(SB2);
    txtError->setObjectName(QStringLiteral("txtError"));
    setTwipsRect(txtError, kErrorList);

    SB1 = new QWidget(client);
    SB1->setObjectName(QStringLiteral("SB1"));
    SB1Panel1 = new QLabel(SB1);
    SB1Panel2 = new QLabel(SB1);
    SB1Panel1->setFrameShape(QFrame::Panel);
    SB1Panel1->setFrameShadow(QFrame::Sunken);
    SB1Panel2->setFrameShape(QFrame::Panel);
    SB1Panel2->setFrameShadow(QFrame::Sunken);

    List4 = new QListWidget(client);
    List4->setObjectName(QStringLiteral("List4"));
    List4->hide();
    Picture2 = new QLabel(client);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setTextFormat(Qt::PlainText);
    Picture2->setAutoFillBackground(true);
    Picture2->setFrameShape(QFrame::Box);
    Picture2->hide();
    List1 = new QListWidget(client);
    List1->hide();
    List2 = new QListWidget(client);
    List2->hide();

    Timer1 = new QTimer(this);
    timerAutoSave = new QTimer(this);
    timerAutoSave->setInterval(60000);
}

QString frmMain::ReadEditorProperties()
{
    const QString why = storedinstances::readInto(QStringLiteral("frmMain"), VEXA_RTBSyntax1);
    if (why.isEmpty())
        return QString();
    return QStringLiteral("The stored settings of the editor could not be read: ") + why
        + QStringLiteral("; the defaults are used.");
}

void frmMain::buildMenus()
{
    // The menu bar and the picture toolbar: frmMain_Menus.cpp.
    buildMenuBar();
    buildToolBar();
    // The document's timer and error list.
    connect(timerAutoSave, &QTimer::timeout, this, [this]() { timerAutoSave_Timer(); });
    // A double click anywhere on the list, also below its last line.
    txtError->viewport()->installEventFilter(new DoubleClickRelay(txtError, [this]() { txtError_DblClick(); }));
}

void frmMain::setCaption(const QString &caption)
{
    m_caption = caption;
    // The window title takes "[*]" as the place of the modified mark and "[*][*]" as a "[*]" of
    // the text: every "[*]" of the caption is doubled so that it shows as it stands.
    QString shown = caption;
    shown.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    setWindowTitle(shown);
}

// ---------------------------------------------------------------------------------------------
// Load

void frmMain::LoadSequence(const std::function<void()> &work)
{
    Loaded = false;
    const bool hadFocus = VEXA_RTBSyntax1->hasFocus(); // the control or its box
    {
        // Pointer, flag and visibility come back also when the work inside fails.
        const auto restore = qScopeGuard([this, hadFocus]() {
            Loaded = true;
            QApplication::restoreOverrideCursor();
            VEXA_RTBSyntax1->show();
            SB1Panel1->show();
            if (hadFocus)
                VEXA_RTBSyntax1->setFocus();
        });
        QApplication::setOverrideCursor(Qt::WaitCursor);
        VEXA_RTBSyntax1->hide();
        SB1Panel1->hide();
        processPendingEvents();
        work();
    }
    processPendingEvents();
    // The caret may stand where it stood before (the start of the text): the status bar shows
    // its line all the same.
    VEXA_RTBSyntax1_SelChange();
}

QRect frmMain::outerGeometry() const
{
    return geometry().marginsAdded(WindowFrame::instance().margins(this));
}

void frmMain::placeOuter(const QRect &outer)
{
    // Qt places a window by its inner rectangle. The frame is known only once the window
    // manager has framed the window, so the wanted outer rectangle is kept and put back when the
    // frame becomes known (followFrame).
    m_wantedOuter = outer;
    m_wantedFrame = WindowFrame::instance().margins(this);
    const QRect inner = outer.marginsRemoved(m_wantedFrame);
    setGeometry(inner.x(), inner.y(), qMax(1, inner.width()), qMax(1, inner.height()));
}

void frmMain::followFrame()
{
    if (!m_wantedOuter.isValid() || !isVisible())
        return;
    const QMargins frame = WindowFrame::instance().margins(this);
    if (frame == m_wantedFrame)
        return;
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) {
        m_wantedOuter = QRect();
        return;
    }
    const QRect outer = m_wantedOuter;
    placeOuter(outer);
    if (!frame.isNull())
        m_wantedOuter = QRect(); // placed as wanted, frame included
}

QRect WindowPlacement::clampToScreen(const QRect &outer, const QRect &available)
{
    if (available.isEmpty())
        return outer;
    const int w = qBound(1, outer.width(), available.width());
    const int h = qBound(1, outer.height(), available.height());
    const int x = qBound(available.left(), outer.x(), available.left() + available.width() - w);
    const int y = qBound(available.top(), outer.y(), available.top() + available.height() - h);
    return QRect(x, y, w, h);
}

void frmMain::applyStoredPlacement()
{
    const QString top = settings::GetSetting(settingsApp(), settingsSection(), placementKey("FormPos_Top"));
    if (top.isEmpty())
        return;
    double t = 0, l = 0, w = 0, h = 0;
    const bool readable = placementNumber("FormPos_Top", t) && placementNumber("FormPos_Left", l)
        && placementNumber("FormPos_Width", w) && placementNumber("FormPos_Height", h) && w > 0 && h > 0;
    QRect outer;
    if (readable)
        outer = QRect(toPixels(int(l)), toPixels(int(t)), qMax(1, toPixels(int(w))), qMax(1, toPixels(int(h))));
    const QScreen *screen = nullptr;
    if (readable) {
        const auto screens = QGuiApplication::screens();
        for (QScreen *s : screens)
            if (s->geometry().intersects(outer)) {
                screen = s;
                break;
            }
    }
    if (!screen) {
        // A placement that cannot be used: the default size, centred.
        funDefault_Click();
    } else {
        // A size or position beyond the screen (a stored value of another screen, or a damaged
        // one) is brought within it.
        placeOuter(WindowPlacement::clampToScreen(outer, screen->availableGeometry()));
    }
    const QString state = settings::GetSetting(settingsApp(), settingsSection(), placementKey("FormPos_State"));
    if (!state.isEmpty()) {
        int s = 0;
        options::readWholeNumber(state, s);
        if (s == 1)
            setWindowState(Qt::WindowMinimized);
        else if (s == 2)
            setWindowState(Qt::WindowMaximized);
        else
            setWindowState(Qt::WindowNoState);
    } else {
        setWindowState(Qt::WindowNoState);
        settings::SaveSetting(settingsApp(), settingsSection(), placementKey("FormPos_State"), QStringLiteral("0"));
    }
}

void frmMain::Form_Load()
{
    Module1 &m = M();
    m.MainForm = this;

    // 1. The error list; it starts with the report of the editor's stored settings when they could
    //    not be read.
    txtError->clear();
    if (!m_editorPropertiesError.isEmpty())
        UpdateError(m_editorPropertiesError);
    // 2. The help connection is opened by the command help box when the database is there.
    // 3. Window placement.
    applyStoredPlacement();
    // 4.
    FormReady = true;
    // 5.
    List4->hide();
    // 6. Options, which also switch the side pane and lay the window out.
    options::LoadAtStartup();
    // 7. The editor's font, on the editor's own font object.
    {
        const std::shared_ptr<StdFont> font = VEXA_RTBSyntax1->Font();
        font->setName(m.FontName);
        font->setBold(m.FontBold);
        font->setItalic(m.FontItalic);
        font->setSize(m.FontSize);
        font->setStrikethrough(m.FontStrikeThru);
        font->setUnderline(m.FontUnderline);
    }
    // 8.
    InitSyntaxEditor();
    // 9. The toolbar's hover timer (the toolbar was built with the window).
    Timer1->setInterval(10);
    Timer1->start();
    // 10, 12. The file dialogs take their folder, filters and titles when shown.
    // 11. The paragraph indent.
    VEXA_RTBSyntax1->setSelIndent(3);
    // 13. Side pane.
    if (m.ShowTreeView == 1) {
        TreeView1->show();
        Picture1->show();
        funShowCmd->setChecked(true);
        TreeView2->hide();
        funScriptTar->setChecked(false);
    } else if (m.ShowTreeView == 0) {
        TreeView1->hide();
        Picture1->hide();
        funShowCmd->setChecked(false);
        TreeView2->show();
        funScriptTar->setChecked(true);
    } else if (m.ShowTreeView == -1) {
        TreeView1->hide();
        Picture1->hide();
        TreeView2->hide();
        funShowCmd->setChecked(false);
        funScriptTar->setChecked(false);
    }
    // 14.
    m.UndoRecording = true;
    // 15. The change handler once: the modified mark and the backup timer.
    VEXA_RTBSyntax1_Change();
    // 16.
    InitStatusBar();
    // 17. The command line.
    if (m.Command.isEmpty()) {
        NewFile();
    } else {
        QString command = m.Command;
        command.remove(QLatin1Char('"'));
        // The backup timer stays as the change handler left it, and no backup is written here.
        if (!openScript(command))
            NewFile();
    }
    // 18. The reference tree.
    LoadScriptRef();
    // Undo and completion work from the start, also when no load sequence ran.
    Loaded = true;
    Form_Resize();
}

void frmMain::placeEditorBeforeText()
{
    // The window's layout sizes the client area at once, shown or not.
    if (layout())
        layout()->activate();
    Form_Resize();
    VEXA_RTBSyntax1->ApplyPendingSize();
}

void frmMain::InitStatusBar()
{
    SB1Panel1->setFixedWidth(toPixels(1500));
    SB1Panel1->setText(QStringLiteral("Line: "));
    // Wide enough for its longest text in the status bar's font, never narrower than 2850 twips.
    const QMargins inside = SB1Panel2->contentsMargins();
    const QFontMetrics metrics(SB1->font());
    const int longest = metrics.horizontalAdvance(longestBackupText()) + 2 * SB1Panel2->frameWidth()
        + inside.left() + inside.right() + 2 * SB1Panel2->margin() + metrics.averageCharWidth();
    SB1Panel2->setFixedWidth(qMax(toPixels(2850), longest));
    SB1Panel2->setText(QString());
    SB1Panel1->move(0, 0);
    SB1Panel2->move(SB1Panel1->width(), 0);
}

void frmMain::InitSyntaxEditor()
{
    Module1 &m = M();
    auto colour = [&](int i) { return quint32(m.SyntaxColor[i].trimmed().toLongLong()); };
    VEXA_RTBSyntax *e = VEXA_RTBSyntax1;
    e->setColorOf_ReservedWords(colour(3));
    e->setColorOf_ProceduresORFunctions(colour(3));
    e->setColorOf_Comments(colour(1));
    e->setColorOf_Strings(colour(2));
    e->setColorOf_LogicalOperators(colour(4));
    e->setColorOf_Operators(colour(4));
    applyScriptLanguage(*e);
    e->ReColorize();
}

// ---------------------------------------------------------------------------------------------
// Layout

void frmMain::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    Form_Resize();
    followFrame();
}

void frmMain::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange)
        Form_Resize();
    followFrame();
}

void frmMain::moveEvent(QMoveEvent *e)
{
    QMainWindow::moveEvent(e);
    followFrame();
}

void frmMain::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    followFrame();
}

void frmMain::Form_Resize()
{
    if (m_inResize || !centralWidget())
        return;
    QSize snapTo; // a size the window must take first
    {
    const QScopedValueRollback<bool> laying(m_inResize, true);
    MainLayout::Input in;
    in.SW = toTwips(centralWidget()->width());
    in.SH = toTwips(centralWidget()->height());
    const QRect outer = outerGeometry();
    in.W = toTwips(outer.width());
    in.H = toTwips(outer.height());
    in.minimized = isMinimized();
    in.tree1Visible = !TreeView1->isHidden();
    in.tree2Visible = !TreeView2->isHidden();
    in.toolbarHeight = twipsRect(picToolBar).height();
    in.statusHeight = kStatusHeight;
    in.stripHeight = twipsRect(SB2).height();
    in.editor = twipsRect(VEXA_RTBSyntax1);
    in.tree1 = twipsRect(TreeView1);
    in.picture1 = twipsRect(Picture1);
    in.tree2 = twipsRect(TreeView2);
    in.strip = twipsRect(SB2);
    in.errorList = twipsRect(txtError);
    const MainLayout::Output out = MainLayout::compute(in);
    if (out.newW >= 0 || out.newH >= 0) {
        const QSize frameExtra = outer.size() - size();
        QSize s = size();
        // Whole pixels at or above the minimum, so the next layout finds it met.
        const double perPixel = 1440.0 / qMax(1, logicalDpiX());
        if (out.newW >= 0)
            s.setWidth(int(std::ceil(out.newW / perPixel)) - frameExtra.width());
        if (out.newH >= 0)
            s.setHeight(int(std::ceil(out.newH / perPixel)) - frameExtra.height());
        snapTo = s;
    } else if (out.changed) {
        setTwipsRect(VEXA_RTBSyntax1, out.editor);
        setTwipsRect(TreeView1, out.tree1);
        setTwipsRect(Picture1, out.picture1);
        setTwipsRect(TreeView2, out.tree2);
        setTwipsRect(SB2, out.strip);
        setTwipsRect(txtError, out.errorList);
        // The status bar lies along the bottom of the window.
        setTwipsRect(SB1, QRect(0, in.SH - kStatusHeight, in.SW, kStatusHeight));
        SB1Panel1->setFixedHeight(SB1->height());
        SB1Panel2->setFixedHeight(SB1->height());
    }
    }
    if (snapTo.isValid())
        resize(snapTo); // lays out again
}

void frmMain::funShowCmd_Click()
{
    // Off leaves no pane: the map-import tree is never shown beside the reference.
    applySidePane(funShowCmd->isChecked() ? -1 : 1);
}

void frmMain::funScriptTar_Click()
{
    applySidePane(funScriptTar->isChecked() ? -1 : 0);
}

void frmMain::funFull_Click()
{
    setWindowState(Qt::WindowMaximized);
}

void frmMain::funDefault_Click()
{
    setWindowState(Qt::WindowNoState);
    const int W = toPixels(13470);
    const int H = toPixels(11970);
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect sg = screen ? screen->geometry() : QRect(0, 0, 800, 600);
    placeOuter(QRect(sg.x() + (sg.width() - W) / 2, sg.y() + (sg.height() - H) / 2, W, H));
}

void frmMain::funSavePos_Click()
{
    // The outer window, frame included, as a restore puts it back.
    const QRect g = outerGeometry();
    auto single = [](int twips) { return QString::number(float(twips), 'g', 7); };
    bool saved = settings::SaveSetting(settingsApp(), settingsSection(), placementKey("FormPos_Top"), single(toTwips(g.y())));
    saved &= settings::SaveSetting(settingsApp(), settingsSection(), placementKey("FormPos_Left"), single(toTwips(g.x())));
    saved &= settings::SaveSetting(settingsApp(), settingsSection(), placementKey("FormPos_Width"), single(toTwips(g.width())));
    saved &= settings::SaveSetting(settingsApp(), settingsSection(), placementKey("FormPos_Height"), single(toTwips(g.height())));
    const int state = isMinimized() ? 1 : (isMaximized() ? 2 : 0);
    saved &= settings::SaveSetting(settingsApp(), settingsSection(), placementKey("FormPos_State"), QString::number(state));
    if (!saved)
        UpdateError(options::unsavedMessage(SettingsStore::instance()));
}

// ---------------------------------------------------------------------------------------------
// Shut-down

bool frmMain::Form_QueryUnload()
{
    if (Modified) {
        const QString name = HasFile ? FileTitle : QStringLiteral("Untitled");
        if (!askToSave(QStringLiteral("Do you want to save changes to ") + name + QStringLiteral("?"),
                       applicationTitle()))
            return false;
    }
    // The reference connection is closed with the program.
    return true;
}

void frmMain::closeEvent(QCloseEvent *e)
{
    if (m_closing) {
        e->accept();
        return;
    }
    if (!Form_QueryUnload()) {
        e->ignore();
        return;
    }
    m_closing = true;
    e->accept();
    if (EndProgram)
        EndProgram();
}

void frmMain::funClose_Click()
{
    close();
}

// ---------------------------------------------------------------------------------------------
// Clipboard commands and undo, as the editor calls them.

void frmMain::funCut_Click()
{
    QApplication::clipboard()->setText(VEXA_RTBSyntax1->SelText());
    VEXA_RTBSyntax1->setSelText(QString());
}

void frmMain::funCopy_Click()
{
    QApplication::clipboard()->setText(VEXA_RTBSyntax1->SelText());
}

void frmMain::funPaste_Click()
{
    VEXA_RTBSyntax1->setSelText(QApplication::clipboard()->text());
}
