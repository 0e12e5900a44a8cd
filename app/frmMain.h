#pragma once
// The main window: toolbar strip, the syntax editor, the reference tree with its usage and
// description panel, the map-import tree, the error strip and the status bar.

#include "app/CompletionIndex.h"
#include "controls/syntax_editor/EditorHost.h"

#include <QDate>
#include <QHash>
#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QScopedValueRollback>
#include <functional>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class VEXA_RTBSyntax;

// The window's layout rules, in twips, apart from any widget.
struct MainLayout {
    struct Input {
        int SW = 0, SH = 0;          // inner width and height
        int W = 0, H = 0;            // outer width and height
        bool minimized = false;
        bool tree1Visible = false;   // reference tree
        bool tree2Visible = false;   // map-import tree
        int toolbarHeight = 330, statusHeight = 270, stripHeight = 615;
        QRect editor, tree1, picture1, tree2, strip, errorList;
    };
    struct Output {
        bool changed = false;        // false: nothing to do (minimised)
        int newW = -1, newH = -1;    // >= 0: the window must first take this outer size
        QRect editor, tree1, picture1, tree2, strip, errorList;
    };
    static Output compute(const Input &in);
};

// The saved window placement, in pixels of the screen.
struct WindowPlacement {
    // The outer rectangle brought within the available part of the screen: no larger than it, and
    // moved inside it.
    static QRect clampToScreen(const QRect &outer, const QRect &available);
};

class frmMain : public QMainWindow, public EditorHost, public EditorEvents
{
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // ---- Public state ----
    bool Loaded = false;              // clear while a whole text is put into the editor

    // ---- Controls ----
    QWidget *picToolBar = nullptr;
    VEXA_RTBSyntax *VEXA_RTBSyntax1 = nullptr;
    QTreeWidget *TreeView1 = nullptr;
    QWidget *Picture1 = nullptr;
    QLabel *Label3 = nullptr;         // usage line under the reference tree
    QLabel *Label4 = nullptr;         // description under the reference tree
    QTreeWidget *TreeView2 = nullptr;
    QWidget *SB2 = nullptr;           // error strip
    QListWidget *txtError = nullptr;  // the error list
    QWidget *SB1 = nullptr;           // status bar
    QLabel *SB1Panel1 = nullptr;
    QLabel *SB1Panel2 = nullptr;
    QListWidget *List4 = nullptr;     // completion list
    QLabel *Picture2 = nullptr;       // command help box
    QListWidget *List1 = nullptr;     // hidden lists of the map import
    QListWidget *List2 = nullptr;
    SimpleSortedList List3Items;      // hidden sorted list of the editor
    QTimer *Timer1 = nullptr;
    QTimer *timerAutoSave = nullptr;

    // Menu items.
    QAction *funNew = nullptr;
    QAction *funOpen = nullptr;
    QAction *funSave = nullptr;
    QAction *funSaveAs = nullptr;
    QAction *funSavePreset = nullptr;
    QAction *funClose = nullptr;
    QAction *funUndo = nullptr;
    QAction *funRedo = nullptr;
    QAction *funCut = nullptr;
    QAction *funCopy = nullptr;
    QAction *funPaste = nullptr;
    QAction *funShowCmd = nullptr;
    QAction *funScriptTar = nullptr;
    QAction *funFull = nullptr;
    QAction *funDefault = nullptr;
    QAction *funSavePos = nullptr;
    QMenu *mnuFile = nullptr;
    QMenu *mnuEdit = nullptr;
    QMenu *mnuView = nullptr;

    // ---- Caption (kept here: the window title treats some texts specially) ----
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);

    // ---- Load, layout and shut-down ----
    void Form_Load();
    void InitStatusBar();
    // The longest text that panel 2 of the status bar shows.
    static QString longestBackupText() { return QStringLiteral("Last AutoBackup saved at: 00:00:00"); }
    void InitSyntaxEditor();
    void Form_Resize();
    void funShowCmd_Click();
    void funScriptTar_Click();
    void funFull_Click();
    void funDefault_Click();
    void funSavePos_Click();
    void funClose_Click();
    // Asks whether to save a modified document; false when closing is cancelled.
    bool Form_QueryUnload();
    // Puts a whole text into the editor (or runs other work) inside the load frame.
    void LoadSequence(const std::function<void()> &work);
    // Ends the program at once (tests replace it).
    std::function<void()> EndProgram;

    // Conversions between twips and this window's pixels.
    int toPixels(int twips) const;
    int toTwips(int pixels) const;

    // ---- Documents ----
    QString FilePath;
    QString FileTitle;
    QString MapName;
    bool HasFile = false;
    bool Modified = false;
    void NewFile();
    // Reads a script and puts it into the editor as the document (command line and File > Open);
    // false, with the error-list line, when it cannot be read (nothing else changes then).
    bool openScript(const QString &path);
    bool SaveCurrent();
    bool SaveAs();
    void UpdateError(const QString &message);
    // (further document members)
    int BackupTicks = 0;              // minutes counted since the last timed backup
    void OpenFile();
    // Writes the backup copy when backups are on; true when one was written.
    bool SaveBackup();
    void funNew_Click();
    void funOpen_Click();
    void funSave_Click();
    void funSaveAs_Click();
    void funSavePreset_Click();
    void timerAutoSave_Timer();
    void txtError_DblClick();
private:
    // Puts a whole text into the editor through the load sequence and starts its undo history.
    void putDocumentText(const QString &text);
    // Gives the editor its place in the window now, also while the window is hidden, so that a
    // whole text put in next is laid out once and not again when the editor gets its size.
    void placeEditorBeforeText();
    // Writes the editor's text to a script file; on failure reports it (error list and a box).
    // name: the file's name in the questions. False when not written.
    bool writeDocument(const QString &path, const QString &name);
    // Whether a text may be written: true when every character has its Windows-1252 byte or the
    // user agrees to '?' for the others; otherwise the caret goes to the first of them.
    bool confirmStorable(const QString &name, const QString &text);
    QString m_lastBackupError;        // the backup failure last reported (reported once in a row)
    bool m_backupLossReported = false; // the backup's '?' characters were reported
public:
    // The save question of New, Open and closing (Yes, No, Cancel); false when the command must
    // stop: cancelled, or the save did not complete.
    bool askToSave(const QString &question, const QString &title);
private:
public:

    // ---- Editor events ----
    void VEXA_RTBSyntax1_Change();
    void VEXA_RTBSyntax1_Click();
    void VEXA_RTBSyntax1_KeyDown(int &KeyCode, int &Shift);
    void VEXA_RTBSyntax1_KeyPress(int &KeyAscii);
    void VEXA_RTBSyntax1_SelChange();
    void funUndo_Click();
    void funRedo_Click();
    // (further editor-event members)
    // The number of loaded windows of the program whose object name is frmName, ignoring case.
    int FormCount(const QString &frmName) const;
    // The first loaded window of that name, or nullptr.
    QWidget *LoadedForm(const QString &frmName) const;

    // ---- Auto-completion and reference ----
    void subAutoComplete();
    void LoadScriptRef();
    // The caret at the last SelChange handled; where the tree double-clicks insert.
    int LastSelStart = 0;
    // Set by Backspace and Delete: the next change offers no completion.
    bool SkipAutoComplete = false;
    // While set, changes are not auto-completed: text that the program inserts and selects
    // itself (tree double-clicks, inserted map name or date) must not be completed. Use
    // AutoCompleteOff rather than changing it by hand.
    bool SuppressAutoComplete = false;
    class AutoCompleteOff
    {
    public:
        explicit AutoCompleteOff(frmMain *form) : m_off(form->SuppressAutoComplete, true) {}
    private:
        QScopedValueRollback<bool> m_off;
    };
    // The typed word before a caret position: from just after the last TAB, blank or line break
    // before pos up to pos; empty at 0.
    QString TypedWordBefore(int pos) const;
    void ShowAutoCompleteList();
    void ShowCmdHelp();
    void ShowCmdDescription();
    void List4_Click();
    void List4_DblClick();
    void List4_KeyDown(int &KeyCode, int Shift);
    void Picture2_MouseDown();
    void Picture2_MouseUp();
    // pos: in the tree's viewport, pixels.
    void TreeView1_MouseDown(const QPoint &pos);
    void TreeView1_DblClick();
    void TreeView1_NodeClick(QTreeWidgetItem *Node);
    void Label3_Change();
    void Label4_Change();
    // Sets a label's caption and runs its change handler (the tool tip follows the caption).
    void setLabel3(const QString &caption);
    void setLabel4(const QString &caption);
    // The key of a reference-tree node: the category key ("LVL") or "Child_<c>_<i>".
    static QString NodeKey(const QTreeWidgetItem *node);
    // The reference-tree node with this key, or null.
    QTreeWidgetItem *TreeView1Node(const QString &key) const;
    // (further completion and reference members)
private:
    // The editor's stored design settings (its property bag); a bag that cannot be read is
    // reported in the error list and the defaults are used. Returns the report, empty when none.
    QString ReadEditorProperties();
    QString m_editorPropertiesError;
    void connectReferenceControls();
    // Removes the event watchers of the reference controls (before the controls are destroyed).
    void disconnectReferenceControls();
    QObject *m_referenceRelay = nullptr;
    QPoint completionPlace() const;
    CompletionIndex m_completionIndex; // the completion words by prefix
    // Set while the completion makes its own edit of the text.
    bool m_inCompletionEdit = false;
    class CompletionEdit
    {
    public:
        explicit CompletionEdit(frmMain *form) : m_form(form) { m_form->m_inCompletionEdit = true; }
        ~CompletionEdit() { m_form->m_inCompletionEdit = false; }
        CompletionEdit(const CompletionEdit &) = delete;
        CompletionEdit &operator=(const CompletionEdit &) = delete;
    private:
        frmMain *m_form;
    };
    bool m_completing = false;        // the completion is making its own edits
    QHash<QString, QString> *m_usageCache = nullptr; // usage lines looked up in this list refresh
    bool TreeView1Hit = false;        // the last press in the reference tree hit a node
    std::shared_ptr<class ScriptRefDb> m_refDb;   // the reference tree's connection
    std::shared_ptr<class ScriptRefDb> m_helpDb;  // the command help box's connection
public:

    // ---- Map import and options ----
    // Reads the entity names of the map MapName in WolfDir into List1, List2 and TreeView2.
    void ImportMapNames();
    // pos: in the tree's viewport, pixels.
    void TreeView2_MouseDown(const QPoint &pos);
    void TreeView2_DblClick();
    // Shows the side pane of a ShowTreeView number (1 reference, 0 map import, any other none)
    // with the check marks of the View menu, and lays the window out.
    void applySidePane(int showTreeView);
    // Opens the options dialog (or activates it when open) on the given tab: 0 General,
    // 1 Script-writing, 2 Colours, 3 Font.
    void ShowOptions(int tab = 0);
private:
    void connectMapImportControls();
    void disconnectMapImportControls();
    QObject *m_mapTreeRelay = nullptr;
    bool TreeView2Hit = false;        // the last press in the map-import tree hit a node
public:

    // ---- Menu bar: Edit, Tools and Help commands, and the dialogs they open ----
    // (The File, Undo/Redo and View items above are built by the same menu table.)
    QAction *funDelete = nullptr;
    QAction *funSearch = nullptr;
    QAction *funReplace = nullptr;
    QAction *funGoTo = nullptr;
    QAction *funSelectAll = nullptr;
    QAction *funInsMap = nullptr;
    QAction *funInsTD = nullptr;
    QAction *funOptions = nullptr;
    QAction *funFont = nullptr;
    QAction *funCount = nullptr;
    QAction *funAccum = nullptr;
    QAction *funComBlock = nullptr;
    QAction *funUnComBlock = nullptr;
    QAction *funEditScriptRef = nullptr;
    QAction *funAbout = nullptr;
    QAction *funReadme = nullptr;
    QMenu *mnuTools = nullptr;
    QMenu *mnuHelp = nullptr;
    QMenu *mnuWindowSize = nullptr;
    // The Edit menu opens: its items are enabled by the present text, selection, clipboard and
    // file name. Also applied just before an Edit shortcut runs its item.
    void funEdit_Click();
    void funDelete_Click();
    void funSelectAll_Click();
    void funInsMap_Click();
    void funInsTD_Click();
    void funOptions_Click();
    void funFont_Click();
    void funComBlock_Click();
    void funUnComBlock_Click();
    void funReadme_Click();
    void funSearch_Click();
    void funReplace_Click();
    void funGoTo_Click();
    void funCount_Click();
    void funAccum_Click();
    void funAbout_Click();
    // Today's date for Insert Date (tests fix it).
    std::function<QDate()> Today;
    // The picture toolbar: ten picture buttons and the hover tick.
    class ToolbarButton *tbNEW = nullptr, *tbOPEN = nullptr, *tbSAVE = nullptr, *tbCUT = nullptr,
                        *tbCOPY = nullptr, *tbPASTE = nullptr, *tbFIND = nullptr, *tbCOUNT = nullptr,
                        *tbCOM = nullptr, *tbUNCOM = nullptr;
    // The buttons in the order the tick visits them.
    QList<class ToolbarButton *> ToolbarButtons() const;
    void Timer1_Timer();
    // One tick for a cursor position in screen pixels.
    void Timer1_Tick(const QPoint &cursor);
    // The loaded dialogs of these commands, or nullptr.
    class frmFind *FindDialog() const;
    class frmReplace *ReplaceDialog() const;
    class frmGoTo *GoToDialog() const;
    class frmAccum *AccumDialog() const;
    // Runs a modal window until it closes (tests replace it; empty: a local event loop).
    std::function<void(QWidget *)> RunModal;
private:
    void buildMenuBar();
    void buildToolBar();
    // The toolbar's pictures are read from the Resources folder at the first tick.
    bool m_toolbarPicturesRead = false;
    // A selection that Find..., Replace... and Accum count take: at least one character, no blank.
    // selected: receives the selected text when it is usable.
    bool SelectionUsable(QString *selected = nullptr) const;
    // Shows the dialog, loading it first when it is not loaded; an open one is only activated.
    class frmFind *ShowFind(QWidget *owner);
    class frmReplace *ShowReplace(QWidget *owner);
    // The dialogs go with the main window, those without an owner too.
    struct CommandDialogs {
        QPointer<QWidget> find, replace, goTo, accum, about;
        ~CommandDialogs()
        {
            delete find.data();
            delete replace.data();
            delete goTo.data();
            delete accum.data();
            delete about.data();
        }
    } m_commandDialogs;
public:

    // ---- Scripting-reference editor ----
    // Tools > Edit Scripting Reference: shows the reference editor, modeless and without an owner.
    void funEditScriptRef_Click();

    // ---- EditorHost ----
    void Undo() override;
    void funCut_Click() override;
    void funCopy_Click() override;
    void funPaste_Click() override;
    SortedTextList &List3() override { return List3Items; }

protected:
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    // EditorEvents
    void Change() override { VEXA_RTBSyntax1_Change(); }
    void Click() override { VEXA_RTBSyntax1_Click(); }
    void KeyDown(int &KeyCode, int &Shift) override { VEXA_RTBSyntax1_KeyDown(KeyCode, Shift); }
    void KeyPress(int &KeyAscii) override { VEXA_RTBSyntax1_KeyPress(KeyAscii); }
    void SelChange() override { VEXA_RTBSyntax1_SelChange(); }

    void buildControls();
    void buildMenus();
    void applyStoredPlacement();
    // The window's outer rectangle (frame included), in pixels.
    QRect outerGeometry() const;
    // Places the window so that its outer rectangle is outer, also once the frame becomes known.
    void placeOuter(const QRect &outer);
    void followFrame();
    QRect m_wantedOuter;              // outer rectangle to keep until the frame is known
    QMargins m_wantedFrame;           // the frame it was placed with
    QRect twipsRect(const QWidget *w) const;
    void setTwipsRect(QWidget *w, const QRect &r);

    QString m_caption;
    QHash<const QWidget *, QRect> m_place; // exact places in twips
    bool FormReady = false;
    bool m_inResize = false;
    bool m_closing = false;
};
