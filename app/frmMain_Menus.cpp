// The main window's menu bar (one table of every menu and item), the Edit menu's enabling, the
// Edit, Tools and Help commands that need no dialog, and the picture toolbar.

#include "app/frmMain.h"

#include "app/Module1.h"
#include "app/ToolbarArt.h"
#include "app/ToolbarButton.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"
#include "platform/AppPath.h"
#include "platform/Dialogs.h"
#include "platform/ShellOpen.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QShortcut>
#include <QTimer>

#include <vector>

namespace {

using Command = void (frmMain::*)();

// One row of the menu table. A caption "-" is a separator line (it has a control name too);
// children make the row a submenu.
struct MenuItem {
    // Becomes the Qt object name of the action, separator or submenu. buildMenuBar also compares
    // it to pick out the rows that need special wiring, so renaming a row can change its
    // behaviour.
    const char *name;
    const char *caption;
    QKeySequence key;
    // The form's pointer that receives the created action. It is null for separators and submenu
    // rows, which store nothing through it.
    QAction *frmMain::*member;
    // The form method that a click runs; null for separators and submenu rows. The two checkable
    // View items call it without a null test, so their rows must have one.
    Command command;
    std::vector<MenuItem> children;
};

// One top-level menu. Unlike an item's member, this one is stored through without a null test, so
// each row must name a real pointer of the form.
struct MenuSpec {
    const char *name;
    const char *caption;
    QMenu *frmMain::*member;
    std::vector<MenuItem> items;
};

// The name only sets the separator's object name; fill recognises the row by its "-" caption.
MenuItem sep(const char *name)
{
    return {name, "-", QKeySequence(), nullptr, nullptr, {}};
}

const std::vector<MenuSpec> &menuTable()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<MenuSpec> table{
        {"funFile", "File", &frmMain::mnuFile, {
            {"funNew", "New", QKeySequence(Qt::CTRL | Qt::Key_N), &frmMain::funNew, &frmMain::funNew_Click, {}},
            {"funOpen", "Open", QKeySequence(Qt::CTRL | Qt::Key_O), &frmMain::funOpen, &frmMain::funOpen_Click, {}},
            sep("ff"),
            {"funSave", "Save", QKeySequence(Qt::CTRL | Qt::Key_S), &frmMain::funSave, &frmMain::funSave_Click, {}},
            {"funSaveAs", "Save As...", QKeySequence(), &frmMain::funSaveAs, &frmMain::funSaveAs_Click, {}},
            sep("e"),
            {"funSavePreset", "Save to Preset", QKeySequence(), &frmMain::funSavePreset, &frmMain::funSavePreset_Click, {}},
            sep("gewgaeg"),
            {"funClose", "Exit", QKeySequence(), &frmMain::funClose, &frmMain::funClose_Click, {}},
        }},
        {"funEdit", "Edit", &frmMain::mnuEdit, {
            {"funUndo", "Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), &frmMain::funUndo, &frmMain::funUndo_Click, {}},
            {"funRedo", "Redo", QKeySequence(Qt::CTRL | Qt::Key_Y), &frmMain::funRedo, &frmMain::funRedo_Click, {}},
            sep("fgg"),
            {"funCut", "Cut", QKeySequence(Qt::CTRL | Qt::Key_X), &frmMain::funCut, &frmMain::funCut_Click, {}},
            {"funCopy", "Copy", QKeySequence(Qt::CTRL | Qt::Key_C), &frmMain::funCopy, &frmMain::funCopy_Click, {}},
            {"funPaste", "Paste", QKeySequence(Qt::CTRL | Qt::Key_V), &frmMain::funPaste, &frmMain::funPaste_Click, {}},
            {"funDelete", "Delete", QKeySequence(Qt::Key_Delete), &frmMain::funDelete, &frmMain::funDelete_Click, {}},
            sep("ggar"),
            {"funSearch", "Find...", QKeySequence(Qt::CTRL | Qt::Key_F), &frmMain::funSearch, &frmMain::funSearch_Click, {}},
            {"funReplace", "Replace...", QKeySequence(Qt::CTRL | Qt::Key_H), &frmMain::funReplace, &frmMain::funReplace_Click, {}},
            {"funGoTo", "Go To...", QKeySequence(Qt::CTRL | Qt::Key_G), &frmMain::funGoTo, &frmMain::funGoTo_Click, {}},
            sep("fagrg"),
            {"funSelectAll", "Select All", QKeySequence(Qt::CTRL | Qt::Key_A), &frmMain::funSelectAll, &frmMain::funSelectAll_Click, {}},
            sep("argarg"),
            {"funInsMap", "Insert Mapname", QKeySequence(Qt::Key_F5), &frmMain::funInsMap, &frmMain::funInsMap_Click, {}},
            {"funInsTD", "Insert Date", QKeySequence(Qt::Key_F6), &frmMain::funInsTD, &frmMain::funInsTD_Click, {}},
            sep("g"),
            {"funOptions", "Options", QKeySequence(), &frmMain::funOptions, &frmMain::funOptions_Click, {}},
        }},
        {"funTools", "Tools", &frmMain::mnuTools, {
            {"funFont", "Font", QKeySequence(), &frmMain::funFont, &frmMain::funFont_Click, {}},
            sep("weuhauhe"),
            {"funCount", "Count { }", QKeySequence(), &frmMain::funCount, &frmMain::funCount_Click, {}},
            {"funAccum", "Accum count", QKeySequence(), &frmMain::funAccum, &frmMain::funAccum_Click, {}},
            sep("rarh"),
            {"funComBlock", "Comment block", QKeySequence(Qt::CTRL | Qt::Key_J), &frmMain::funComBlock, &frmMain::funComBlock_Click, {}},
            {"funUnComBlock", "Uncomment block", QKeySequence(Qt::CTRL | Qt::Key_K), &frmMain::funUnComBlock, &frmMain::funUnComBlock_Click, {}},
            sep("artharh"),
            {"funEditScriptRef", "Edit Scripting Reference", QKeySequence(), &frmMain::funEditScriptRef, &frmMain::funEditScriptRef_Click, {}},
        }},
        {"funView", "View", &frmMain::mnuView, {
            {"funWindowSize", "Window size", QKeySequence(), nullptr, nullptr, {
                {"funFull", "Full screen", QKeySequence(), &frmMain::funFull, &frmMain::funFull_Click, {}},
                {"funDefault", "Default size", QKeySequence(), &frmMain::funDefault, &frmMain::funDefault_Click, {}},
                {"funSavePos", "Save position", QKeySequence(), &frmMain::funSavePos, &frmMain::funSavePos_Click, {}},
            }},
            {"funShowCmd", "Show Scripting Reference", QKeySequence(Qt::CTRL | Qt::Key_T), &frmMain::funShowCmd, &frmMain::funShowCmd_Click, {}},
            {"funScriptTar", "Show Script/Targetname import", QKeySequence(Qt::CTRL | Qt::Key_U), &frmMain::funScriptTar, &frmMain::funScriptTar_Click, {}},
        }},
        {"funHelp", "Help", &frmMain::mnuHelp, {
            {"funAbout", "About", QKeySequence(), &frmMain::funAbout, &frmMain::funAbout_Click, {}},
            {"funReadme", "Readme", QKeySequence(), &frmMain::funReadme, &frmMain::funReadme_Click, {}},
        }},
    };
    return table;
}

// Captions are shown as they stand: an "&" is no access-key mark.
QString plainCaption(const char *caption)
{
    // Qt reads a single "&" in a menu text as an access-key mark and draws "&&" as one "&". "Cut &
    // Paste" is therefore passed on as "Cut && Paste" and shows as written.
    return QString::fromLatin1(caption).replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Menu bar

void frmMain::buildMenuBar()
{
    // A std::function rather than a plain lambda variable, because the body calls itself for
    // submenus. Capturing by reference is enough here, as fill runs only during this method; the
    // slots it connects outlive it and so capture copies.
    std::function<void(QMenu *, const std::vector<MenuItem> &)> fill = [&](QMenu *menu, const std::vector<MenuItem> &items) {
        for (const MenuItem &item : items) {
            const QString name = QString::fromLatin1(item.name);
            // Compares the characters, not the pointers. The test comes first, so a separator row
            // never reaches the code for submenus or commands.
            if (qstrcmp(item.caption, "-") == 0) {
                QAction *line = menu->addSeparator();
                line->setObjectName(name);
                continue;
            }
            if (!item.children.empty()) {
                QMenu *sub = menu->addMenu(plainCaption(item.caption));
                sub->setObjectName(name);
                // A QMenu and the action that opens it are two objects. Both get the name, so a
                // search by name finds either type.
                sub->menuAction()->setObjectName(name);
                if (name == QLatin1String("funWindowSize"))
                    mnuWindowSize = sub;
                fill(sub, item.children);
                continue;
            }
            QAction *a = menu->addAction(plainCaption(item.caption));
            a->setObjectName(name);
            if (item.member)
                this->*item.member = a;
            // Copied so that the slots below hold the method pointer itself and not a reference to
            // the loop's row.
            const Command command = item.command;
            if (name == QLatin1String("funShowCmd") || name == QLatin1String("funScriptTar")) {
                // The check marks follow the panes, not the clicks: each switch sets them itself.
                a->setCheckable(true);
                // Qt flips a checkable action before it emits triggered. With the reference pane
                // shown, a click arrives with checked == false; setting it back to true restores
                // the mark, and the command then starts from the state before the click.
                // setChecked does not emit triggered, so the slot is not entered again.
                connect(a, &QAction::triggered, this, [this, a, command](bool checked) {
                    a->setChecked(!checked);
                    (this->*command)();
                });
            } else if (command) {
                connect(a, &QAction::triggered, this, [this, command]() { (this->*command)(); });
            }
            // Ends the row: whatever follows in this loop body is for items with a shortcut only.
            if (item.key.isEmpty())
                continue;
            a->setShortcut(item.key);
            // True only for rows directly in the Edit menu; the items of a submenu placed there
            // would keep ordinary shortcuts. It relies on mnuEdit being stored before fill is
            // called.
            if (menu == mnuEdit) {
                // A disabled item ignores its shortcut, and the Edit items keep the state of the
                // menu's last opening: the enabling is applied again just before the shortcut runs
                // its item, so the shortcut always acts on the present state. The item's own
                // shortcut then works only inside the open menu.
                a->setShortcutContext(Qt::WidgetShortcut);
                // If the action kept a window-wide shortcut on the same key, Qt would find the key
                // ambiguous and run neither. The form is the parent and so deletes the shortcut.
                auto *key = new QShortcut(item.key, this);
                key->setObjectName(name + QStringLiteral("_Key"));
                key->setContext(Qt::WindowShortcut);
                connect(key, &QShortcut::activated, this, [this, a]() {
                    // Example: the menu was last opened with text selected, so Cut is still
                    // enabled. If nothing is selected when Ctrl+X comes, this call disables Cut
                    // and the test below stops the command.
                    funEdit_Click();
                    if (a->isEnabled())
                        a->trigger();
                });
            }
        }
    };
    for (const MenuSpec &spec : menuTable()) {
        QMenu *menu = menuBar()->addMenu(plainCaption(spec.caption));
        menu->setObjectName(QString::fromLatin1(spec.name));
        menu->menuAction()->setObjectName(QString::fromLatin1(spec.name));
        // Must come before fill, which compares the menu with mnuEdit to decide how the shortcuts
        // are wired.
        this->*spec.member = menu;
        fill(menu, spec.items);
    }
    // Has to follow the loop, because fill is what sets funShowCmd. It only sets the mark:
    // triggered is not emitted, so no pane is switched.
    funShowCmd->setChecked(true);
    connect(mnuEdit, &QMenu::aboutToShow, this, [this]() { funEdit_Click(); });
}

// Brings the Edit items in line with the editor, the clipboard and the file title. It runs when
// the menu is about to open and before an Edit shortcut acts. Undo, Redo, Delete, Select All,
// Insert Date and Options are not touched here.
void frmMain::funEdit_Click()
{
    VEXA_RTBSyntax *e = VEXA_RTBSyntax1;
    const bool anyText = e->TextLength() > 0;
    funSearch->setEnabled(anyText);
    funReplace->setEnabled(anyText);
    funGoTo->setEnabled(anyText);
    const bool anySelection = e->SelLength() > 0; // the selected text is not empty
    funCut->setEnabled(anySelection);
    funCopy->setEnabled(anySelection);
    // Asks for text only: a clipboard that holds just a picture gives an empty string and disables
    // Paste.
    funPaste->setEnabled(!QApplication::clipboard()->text().isEmpty());
    funInsMap->setEnabled(!FileTitle.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Commands

void frmMain::funDelete_Click()
{
    VEXA_RTBSyntax1->setSelText(QString());
}

void frmMain::funSelectAll_Click()
{
    VEXA_RTBSyntax1->setSelStart(0);
    VEXA_RTBSyntax1->setSelLength(int(VEXA_RTBSyntax1->Text().size()));
}

void frmMain::funInsMap_Click()
{
    // The same condition disables the menu item, so the message answers calls that do not come
    // through the enabled item.
    if (FileTitle.isEmpty()) {
        MsgBox(QStringLiteral("Load or save your script first."), mb::Information, QStringLiteral("Load"), this);
        return;
    }
    VEXA_RTBSyntax *e = VEXA_RTBSyntax1;
    // Read before the insertion, which can move the caret; the start is needed afterwards to
    // select the new text.
    const int p = e->SelStart();
    // The file name without ".script" (its last seven characters); a shorter name gives nothing.
    const QString m = FileTitle.left(qMax<qsizetype>(0, FileTitle.size() - 7));
    {
        // Keeps auto-completion from adding to the inserted name. The guard ends with this block,
        // before the selection is set.
        AutoCompleteOff noCompletion(this);
        e->setSelText(m);
    }
    // Leaves the inserted name selected. With "mp_test.script" (14 characters), m is the first 7,
    // "mp_test"; inserted at position 40, it is selected from 40 with length 7. An empty m gives
    // an empty selection at p.
    e->setSelStart(p);
    e->setSelLength(int(m.size()));
}

void frmMain::funInsTD_Click()
{
    VEXA_RTBSyntax *e = VEXA_RTBSyntax1;
    const int p = e->SelStart();
    // Today is an optional function that supplies the date; when it is not set, the system date is
    // used.
    const QDate today = Today ? Today() : QDate::currentDate();
    // The order, separators and digits follow the program's default locale, so the length varies
    // and the selection below takes it from d.
    const QString d = QLocale().toString(today, QLocale::ShortFormat);
    {
        AutoCompleteOff noCompletion(this);
        e->setSelText(d);
    }
    e->setSelStart(p);
    e->setSelLength(int(d.size()));
}

void frmMain::funOptions_Click()
{
    // Modeless, without an owner; an open dialog keeps its tab.
    ShowOptions();
}

void frmMain::funFont_Click()
{
    // The options dialog on its "Font" tab, whichever tab it was last left on.
    ShowOptions(3);
}

void frmMain::funComBlock_Click()
{
    VEXA_RTBSyntax1->CommentBlock();
}

void frmMain::funUnComBlock_Click()
{
    VEXA_RTBSyntax1->UnCommentBlock();
}

void frmMain::funReadme_Click()
{
    shell::openFile(apppath::file(QStringLiteral("readme.txt")));
}

// ---------------------------------------------------------------------------------------------
// Picture toolbar

ToolbarButton::ToolbarButton(const QString &name, const QString &picture, QWidget *parent)
    : QLabel(parent)
    , m_picture(picture)
{
    setObjectName(name);
    // Focus comes by the Tab key but not by a click, so clicking a button leaves the keyboard
    // focus in the editor.
    setFocusPolicy(Qt::TabFocus);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A drawn picture to start with. It stays in place if the picture files cannot be read,
    // because ShowPicture ignores null pixmaps.
    setPixmap(QPixmap::fromImage(toolbarart::buttonPicture(picture, false)));
}

void ToolbarButton::ShowPicture(Shown which, const QPixmap &pixmap)
{
    // Timer1_Tick calls this for each unpressed button on every tick, so an unchanged state must
    // cost nothing. A null pixmap returns before m_shown changes, which keeps the record true to
    // what is displayed.
    if (pixmap.isNull() || which == m_shown)
        return;
    m_shown = which;
    setPixmap(pixmap);
}

void ToolbarButton::mousePressEvent(QMouseEvent *e)
{
    e->accept();
    // A second mouse button pressed while the first is held arrives as another press; it must not
    // run MouseDown again.
    if (m_tracking)
        return;
    m_tracking = true;
    if (MouseDown)
        MouseDown();
}

void ToolbarButton::mouseReleaseEvent(QMouseEvent *e)
{
    e->accept();
    if (!m_tracking)
        return;
    // The first release ends the press, whichever button it is. Press left, press right, release
    // right: MouseUp runs, there is no click, and the later left release is ignored. MouseUp comes
    // before Click, so the button is back in place before a command that may open a dialog.
    m_tracking = false;
    if (MouseUp)
        MouseUp();
    // The click follows the release of the left button over the button.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && Click)
        Click();
}

namespace {

// One row of the picture toolbar. buildToolBar uses member and command without null tests, so each
// row must fill both.
struct ButtonSpec {
    ToolbarButton *frmMain::*member;
    const char *name;
    const char *tooltip;
    int left;          // twips
    // Picks the drawn picture and also forms the file names: "new" gives tb_new.jpg and
    // tb_new_S.jpg.
    const char *picture;
    Command command;
};

// In the order of their tab index (7 to 16).
const ButtonSpec kButtons[] = {
    {&frmMain::tbNEW, "tbNEW", "New File", 0, "new", &frmMain::funNew_Click},
    {&frmMain::tbOPEN, "tbOPEN", "Open File", 360, "open", &frmMain::funOpen_Click},
    {&frmMain::tbSAVE, "tbSAVE", "Save File", 720, "save", &frmMain::funSave_Click},
    {&frmMain::tbCUT, "tbCUT", "Cut", 1320, "cut", &frmMain::funCut_Click},
    {&frmMain::tbCOPY, "tbCOPY", "Copy", 1680, "copy", &frmMain::funCopy_Click},
    {&frmMain::tbPASTE, "tbPASTE", "Paste", 2040, "paste", &frmMain::funPaste_Click},
    {&frmMain::tbCOM, "tbCOM", "Comment selected text", 3600, "comment", &frmMain::funComBlock_Click},
    {&frmMain::tbUNCOM, "tbUNCOM", "Uncomment selected text", 3960, "uncomment", &frmMain::funUnComBlock_Click},
    {&frmMain::tbFIND, "tbFIND", "Find", 2640, "find", &frmMain::funSearch_Click},
    {&frmMain::tbCOUNT, "tbCOUNT", "Count { and } difference", 3240, "count", &frmMain::funCount_Click},
};

// Neighbours within a group stand 360 twips apart, so they share 15 twips. At 96 dpi a pixel is 15
// twips: the buttons are 25 pixels wide, 24 apart, and overlap by one.
const int kButtonSize = 375;   // twips
// Less than one pixel at 96 dpi, which is why the press handler enforces a minimum of one.
const int kPressOffset = 10;   // twips

} // namespace

// Needs picToolBar, VEXA_RTBSyntax1 and Timer1 to exist already. It must finish before the timer
// runs, because each tick uses all the button pointers set here.
void frmMain::buildToolBar()
{
    // The program's face: its icon on every window.
    if (QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(toolbarart::programIcon(64))));
    setWindowIcon(QApplication::windowIcon());

    QPalette strip = picToolBar->palette();
    strip.setBrush(QPalette::Window, QBrush(QPixmap::fromImage(toolbarart::stripBackground())));
    picToolBar->setPalette(strip);
    // Without this a plain child widget does not paint its own palette background, and the strip
    // picture would not show.
    picToolBar->setAutoFillBackground(true);

    // Neighbours overlap by one column; a button made later lies on top.
    QWidget *previous = VEXA_RTBSyntax1;
    // The table order decides both which button lies on top and the Tab order, which is chained
    // from the editor through each button in turn.
    for (const ButtonSpec &spec : kButtons) {
        auto *b = new ToolbarButton(QString::fromLatin1(spec.name), QString::fromLatin1(spec.picture), picToolBar);
        this->*spec.member = b;
        b->setToolTip(QString::fromLatin1(spec.tooltip));
        const QRect design(spec.left, 0, kButtonSize, kButtonSize);
        setTwipsRect(b, design);
        // A press sinks the button by 10 twips (at least one pixel) down and right; the release
        // puts it back at its design place.
        b->MouseDown = [this, b, design]() {
            b->Pressed = true;
            const int d = qMax(1, toPixels(kPressOffset));
            // Counted from the design place, not the present one, so the offset cannot add up over
            // several presses.
            b->move(toPixels(design.left()) + d, toPixels(design.top()) + d);
        };
        b->MouseUp = [this, b, design]() {
            // Lets the next tick choose the picture again; while Pressed is set, Timer1_Tick skips
            // the button.
            b->Pressed = false;
            setTwipsRect(b, design);
        };
        // The command runs directly, whatever the menu's enabling says.
        const Command command = spec.command;
        b->Click = [this, command]() { (this->*command)(); };
        setTabOrder(previous, b);
        previous = b;
    }
    // Form_Load starts the timer (10 ms).
    connect(Timer1, &QTimer::timeout, this, [this]() { Timer1_Timer(); });
}

// The buttons that Timer1_Tick serves. One left out would get no pictures and never light up. The
// order differs from the Tab order, and the tick does not depend on it.
QList<ToolbarButton *> frmMain::ToolbarButtons() const
{
    return {tbNEW, tbOPEN, tbSAVE, tbCUT, tbCOPY, tbPASTE, tbFIND, tbCOM, tbUNCOM, tbCOUNT};
}

void frmMain::Timer1_Timer()
{
    Timer1_Tick(QCursor::pos());
}

// Lights the buttons under the cursor, given in global screen coordinates, and returns the others
// to normal. The position is a parameter, so the work does not depend on where the real pointer
// is.
void frmMain::Timer1_Tick(const QPoint &cursor)
{
    // The twenty pictures are read once; a tick only compares rectangles.
    if (!m_toolbarPicturesRead) {
        // Set before reading, so missing files are not tried again at every tick; their pixmaps
        // simply stay null.
        m_toolbarPicturesRead = true;
        auto read = [](const QString &file) {
            QImageReader reader(apppath::file(QStringLiteral("Resources/") + file));
            const QImage image = reader.read();
            return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
        };
        for (ToolbarButton *b : ToolbarButtons()) {
            b->NormalPicture = read(QStringLiteral("tb_%1.jpg").arg(b->PictureName()));
            b->LitPicture = read(QStringLiteral("tb_%1_S.jpg").arg(b->PictureName()));
        }
    }
    const int x = cursor.x(), y = cursor.y();
    for (ToolbarButton *b : ToolbarButtons()) {
        if (b->Pressed)
            continue; // a pressed button keeps its picture
        // Worked out afresh at each tick, because the window may have moved since the last one.
        const QPoint topLeft = b->mapToGlobal(QPoint(0, 0));
        const int left = topLeft.x(), top = topLeft.y();
        const int right = left + b->width(), bottom = top + b->height(); // first column and row outside
        // Both ends count as inside. With buttons 25 pixels wide and 24 apart, the first covers x
        // from 0 to 25 and the second starts at 24, so at 24 and 25 both light up.
        const bool over = left <= x && x <= right && top <= y && y <= bottom;
        if (over)
            b->ShowPicture(ToolbarButton::Lit, b->LitPicture);
        else
            b->ShowPicture(ToolbarButton::Normal, b->NormalPicture);
    }
}
