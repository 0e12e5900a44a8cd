/*
 * Runs the one window in which the scripting reference is browsed, filtered and edited. Every
 * query goes through runQuery to showRows, which fills m_rows and the grid model together, so a
 * grid row number is also an index into m_rows. A double-click picks an entry and keeps its ID in
 * m_selectedId; Edit opens the description box, Save writes to that ID, and Cancel puts the
 * remembered text back. m_editing and m_resetting keep these steps from running into each other.
 * Form_Load must follow construction, because it opens the database and fills the category list.
 */
#include "app/dialogs/frmEditScriptRef.h"

#include "app/Module1.h"
#include "app/dialogs/DialogWindow.h"
#include "controls/skinned_button/XPButton.h"
#include "platform/AppPath.h"
#include "platform/Dialogs.h"
#include "platform/PropertyBag.h"
#include "platform/ShellOpen.h"
#include "platform/StoredInstances.h"
#include "platform/SystemColors.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

#include <cmath>

const QString frmEditScriptRef::HelpFileName = QStringLiteral("EditScriptRef_Readme.txt");
// A QPointer becomes null by itself when the window is destroyed; closeEvent clears it sooner, as
// soon as a close is accepted.
QPointer<frmEditScriptRef> frmEditScriptRef::s_window;

namespace {

// Sizes and places, in twips.
constexpr int kClientWidth = 11910;
constexpr int kClientHeight = 7470;
constexpr int kGridMarkerWidth = 495;      // the grid's fixed first column
constexpr int kPictureButtonSide = 495;

// System colour values: tooltip background and window background.
constexpr quint32 kHighlightValue = 0x80000018u;
constexpr quint32 kNormalValue = 0x80000005u;

// Lets repaints and other waiting events through during a long job. Clicks and keys stay queued,
// so none of them can start a handler in the middle of it.
void processPendingEvents()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The hourglass over the whole screen while it lives.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    // Qt stacks override cursors, so each set needs exactly one restore. A copy would restore a
    // second time in its own destructor.
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

const char *const kWarning = "Warning";

} // namespace

// ---------------------------------------------------------------------------------------------
// The one window

frmEditScriptRef *frmEditScriptRef::showWindow()
{
    if (!s_window) {
        // Stored before Form_Load runs, because that may stop at a message box; loadedWindow()
        // already finds the window by then.
        s_window = new frmEditScriptRef;
        s_window->setAttribute(Qt::WA_DeleteOnClose);
        s_window->Form_Load();
    }
    s_window->show();
    DialogWindow::Activate(s_window);
    return s_window;
}

frmEditScriptRef *frmEditScriptRef::loadedWindow()
{
    return s_window;
}

frmEditScriptRef::frmEditScriptRef(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmEditScriptRef"));
    setWindowTitle(QStringLiteral("Edit Script Reference"));
    // Set before buildControls: the controls inherit this font, the bold boxes start from a copy
    // of it, and the grid's row height is measured from it.
    setFont(DialogWindow::DialogFont());
    buildControls();
    resize(toPixels(kClientWidth), toPixels(kClientHeight));
}

// Covers a window destroyed without an accepted close. After a normal close m_unloaded is already
// set, and Form_Unload returns at once.
frmEditScriptRef::~frmEditScriptRef()
{
    Form_Unload();
}

int frmEditScriptRef::toPixels(int twips) const
{
    // There are 1440 twips to the inch, so at 96 dpi a pixel is 15 twips: 495 * 96 / 1440 = 33
    // pixels. At 120 dpi a box 315 twips high gives 26.25, rounded to 26. The lower bound of 1
    // keeps a reported resolution of 0 from turning every size into 0.
    return int(std::lround(twips * qMax(1, logicalDpiX()) / 1440.0));
}

QColor frmEditScriptRef::highlightColor()
{
    return colorFromValue(kHighlightValue);
}

QColor frmEditScriptRef::normalColor()
{
    return colorFromValue(kNormalValue);
}

void frmEditScriptRef::place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

// Sets the colour for all three palette groups, so that it stays the same when the window is
// inactive or the box is disabled, as the filter boxes are during a reset.
void frmEditScriptRef::setBack(QLineEdit *box, const QColor &color)
{
    QPalette p = box->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(g, QPalette::Base, color);
    box->setPalette(p);
}

void frmEditScriptRef::showText(QLineEdit *box, const QString &text)
{
    // A long text shows from its start.
    box->setText(text);
    box->setCursorPosition(0);
}

// An empty result from readInto counts as success. A failure is only logged, so that one button's
// settings cannot keep the window from opening.
void frmEditScriptRef::readStoredButton(PictureButton *button)
{
    // The button still works, with the defaults of every stored property (and no picture).
    const QString why = storedinstances::readInto(QStringLiteral("frmEditScriptRef"), button);
    if (!why.isEmpty())
        qWarning("The stored settings of %s could not be read: %s", qPrintable(button->objectName()), qPrintable(why));
}

// Builds every control in code, at positions in twips relative to its parent. Signals are
// connected last, when all the controls the handlers touch exist; no data is loaded here.
void frmEditScriptRef::buildControls()
{
    auto frame = [this](const char *name, const QString &caption, int left, int top, int width, int height) {
        auto *f = new QGroupBox(caption, this);
        f->setObjectName(QLatin1String(name));
        place(f, left, top, width, height);
        return f;
    };
    auto label = [this](QWidget *parent, const char *name, const QString &text, int left, int top, int width) {
        auto *l = new QLabel(text, parent);
        l->setObjectName(QLatin1String(name));
        place(l, left, top, width, 255);
        return l;
    };
    QFont bold = font();
    bold.setBold(true);
    auto shownBox = [&](QWidget *parent, const char *name, int left, int top, int width) {
        auto *b = new QLineEdit(parent);
        b->setObjectName(QLatin1String(name));
        b->setFont(bold);
        b->setReadOnly(true);
        setBack(b, normalColor());
        place(b, left, top, width, 315);
        return b;
    };

    // Tools: the selected command, its usage line and the commands.
    Frame1 = frame("Frame1", QStringLiteral("Tools"), 120, 0, 11655, 1455);
    {
        // Only the caption is blue; the labels inside keep the usual text colour.
        QPalette blue = Frame1->palette();
        blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
        Frame1->setPalette(blue);
    }
    // Taken from the window, not from Frame1: the labels are children of the frame and would
    // otherwise inherit its blue.
    const QColor text = palette().color(QPalette::WindowText);
    auto usualText = [&](QLabel *l) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, text);
        l->setPalette(p);
    };
    Label3 = label(Frame1, "Label3", QStringLiteral("Command:"), 240, 375, 1095);
    usualText(Label3);
    txtCMD = shownBox(Frame1, "txtCMD", 1440, 330, 2655);
    Label3->setBuddy(txtCMD);
    Label4 = label(Frame1, "Label4", QStringLiteral("Usage:"), 240, 885, 1095);
    usualText(Label4);
    txtDESCR1 = shownBox(Frame1, "txtDESCR1", 1440, 840, 9975);
    Label4->setBuddy(txtDESCR1);

    // Holds the address of the member pointer, so that the loop below can both create each button
    // and store it in its member.
    struct Pic {
        PictureButton **button;
        const char *name;
        const char *tip;
        int left;
    };
    const Pic pics[] = {
        {&btnEDIT, "btnEDIT", "Edit current", 5400},
        {&btnOK, "btnOK", "Save", 6240},
        {&btnCancel, "btnCancel", "Cancel", 6720},
        {&btnREFRESH, "btnREFRESH", "Refresh", 7560},
    };
    for (const Pic &pic : pics) {
        auto *b = new PictureButton(Frame1);
        // Named before its settings are read, because the warning in readStoredButton identifies
        // the button by this name.
        b->setObjectName(QLatin1String(pic.name));
        // Without a caption, the tooltip names the button for a screen reader.
        b->setToolTip(QLatin1String(pic.tip));
        place(b, pic.left, 240, kPictureButtonSide, kPictureButtonSide);
        readStoredButton(b);
        *pic.button = b;
    }
    auto plainButton = [this](QWidget *parent, const char *name, const QString &caption, const QString &tip, int left) {
        auto *b = new QPushButton(caption, parent);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        b->setAutoDefault(false);
        place(b, left, 240, 1215, 375);
        return b;
    };
    btnHELP = plainButton(Frame1, "btnHELP", QStringLiteral("Help"), QStringLiteral("Displays helpfile"), 8520);

    // Edit: the description.
    Frame2 = frame("Frame2", QStringLiteral("Edit"), 120, 1560, 11655, 1215);
    Label5 = label(Frame2, "Label5", QStringLiteral("Description:"), 240, 525, 1095);
    txtDESCR2 = shownBox(Frame2, "txtDESCR2", 1440, 480, 9975);
    Label5->setBuddy(txtDESCR2);

    // View: the filters, the grid and the category.
    Frame3 = frame("Frame3", QStringLiteral("View"), 120, 2880, 11655, 4575);
    Label1 = label(Frame3, "Label1", QStringLiteral("Filter:"), 120, 405, 465);
    auto filterBox = [&](const char *name, int left, int width) {
        auto *b = new QLineEdit(Frame3);
        b->setObjectName(QLatin1String(name));
        setBack(b, normalColor());
        place(b, left, 360, width, 315);
        return b;
    };
    fltCMD = filterBox("fltCMD", 600, 2055);
    fltUSAGE = filterBox("fltUSAGE", 2640, 2655);
    fltDESCR = filterBox("fltDESCR", 5280, 5895);
    Label1->setBuddy(fltCMD);

    // Three columns in the order showRows fills them: cmd, descr1, descr2. The filter boxes above
    // the grid follow the same order.
    m_model = new QStandardItemModel(0, 3, this);
    m_model->setHorizontalHeaderLabels(
        {QStringLiteral("CMD"), QStringLiteral("DESCR1"), QStringLiteral("DESCR2")});
    DataGrid1 = new QTableView(Frame3);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setModel(m_model);
    // Without this a double-click could open an editor in the cell. Descriptions are changed only
    // in txtDESCR2, where Save and Cancel control the result.
    DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DataGrid1->setWordWrap(false);
    // The fixed first column: the row marker.
    DataGrid1->verticalHeader()->setFixedWidth(toPixels(kGridMarkerWidth));
    DataGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DataGrid1->verticalHeader()->setDefaultSectionSize(DataGrid1->fontMetrics().height() + 6);
    DataGrid1->horizontalHeader()->setStretchLastSection(false);
    // A double-click anywhere on the grid, its fixed first column included.
    DataGrid1->viewport()->installEventFilter(this);
    DataGrid1->verticalHeader()->viewport()->installEventFilter(this);
    place(DataGrid1, 120, 720, 11415, 3375);

    Cate = label(Frame3, "Cate", QStringLiteral("Category:"), 8640, 4245, 795);
    Combo1 = new QComboBox(Frame3);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    // A typed text stands as typed (no category name is completed into it), and Enter picks
    // nothing: only a pick from the list runs the category query.
    Combo1->setCompleter(nullptr);
    Combo1->lineEdit()->installEventFilter(this);
    place(Combo1, 9480, 4200, 2055, 315);
    Cate->setBuddy(Combo1);

    // Belongs to the window and lies over the right end of the Tools frame.
    btnRESET = plainButton(this, "btnRESET", QStringLiteral("Reset"), QStringLiteral("Resets the database"), 10320);
    btnRESET->raise();

    // activated comes only from a choice made by the user, not from setCurrentIndex. Code that
    // selects a category must call Combo1_Click itself, as Form_Load does.
    connect(Combo1, &QComboBox::activated, this, [this](int) { Combo1_Click(); });
    connect(fltCMD, &QLineEdit::textChanged, this, [this] { fltCMD_Change(); });
    connect(fltUSAGE, &QLineEdit::textChanged, this, [this] { fltUSAGE_Change(); });
    connect(fltDESCR, &QLineEdit::textChanged, this, [this] { fltDESCR_Change(); });
    connect(btnEDIT, &XPButton::Click, this, [this] { btnEDIT_Click(); });
    connect(btnOK, &XPButton::Click, this, [this] { btnOK_Click(); });
    connect(btnCancel, &XPButton::Click, this, [this] { btnCancel_Click(); });
    connect(btnREFRESH, &XPButton::Click, this, [this] { btnREFRESH_Click(); });
    connect(btnRESET, &QAbstractButton::clicked, this, [this] { btnRESET_Click(); });
    connect(btnHELP, &QAbstractButton::clicked, this, [this] { btnHELP_Click(); });
}

// Returning true consumes the event. The event type is tested before each cast, since the cast is
// valid only for that type; whatever is not handled here goes to the base class.
bool frmEditScriptRef::eventFilter(QObject *watched, QEvent *e)
{
    if ((watched == DataGrid1->viewport() || watched == DataGrid1->verticalHeader()->viewport())
        && e->type() == QEvent::MouseButtonDblClick
        && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
        DataGrid1_DblClick();
        return true;
    }
    if (watched == Combo1->lineEdit() && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QWidget::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

void frmEditScriptRef::Form_Load()
{
    // Nothing is being edited, with or without a database.
    btnOK->setEnabled(false);
    btnCancel->setEnabled(false);
    setCursor(Qt::WaitCursor);
    // An empty path means that the file was not found.
    const QString path = ResolveFile(apppath::file(ScriptRefDb::FileName));
    if (path.isEmpty()) {
        MsgBox(QStringLiteral("Database file 'scriptref.mdb' not found!"), mb::OKOnly | mb::Critical,
               QStringLiteral("File not found!"), this);
        unsetCursor();
        // The window stays open with an empty category list and a closed database. Queries and
        // Reset check isOpen() before they use it.
        return;
    }
    if (!m_db.open(path, ScriptRefDb::Mode::ReadWrite)) {
        // The file is there but cannot be used: say why, and open empty as for a missing file.
        unsetCursor();
        MsgBox(m_db.errorText(), mb::OKOnly | mb::Critical, QString(), this);
        return;
    }
    unsetCursor();

    const Module1 &m = M();
    for (int c = 0; c < Module1::CategoryCount; ++c)
        Combo1->addItem(m.CategoryName[c]);
    Combo1->setCurrentIndex(0);
    Combo1->setEditText(m.CategoryName[0]);
    // Called directly because selecting the index in code emits no activated signal; without it
    // the grid would start empty.
    Combo1_Click();

    // Gives each column the width of its filter box, so that the box stands over the column it
    // filters. The grid's columns start at 120 + 495 = 615 twips and the first box at 600;
    // neighbouring boxes overlap by 15 twips (600 + 2055 = 2655, the next starts at 2640), so that
    // their borders coincide.
    DataGrid1->setColumnWidth(0, fltCMD->width());
    DataGrid1->setColumnWidth(1, fltUSAGE->width());
    DataGrid1->setColumnWidth(2, fltDESCR->width());
}

// Closes the database once, whether closeEvent or the destructor gets here first.
void frmEditScriptRef::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_db.close();
}

// True only for a clear Yes; both Cancel and closing the window ask through here.
bool frmEditScriptRef::confirmCancel()
{
    return MsgBox(QStringLiteral("Are you sure you want to cancel editing?\nAll changes will be lost!"),
                  mb::YesNo | mb::Question, QString(), this)
        == mb::Yes;
}

// A reset is tested first, so a close during it is refused without a question. Otherwise an
// accepted close ends editing, closes the database and gives up the window's place in s_window, in
// that order.
void frmEditScriptRef::closeEvent(QCloseEvent *e)
{
    // Reset must finish its walk; and an edit in progress is only dropped when the user says so.
    if (m_resetting || (m_editing && !confirmCancel())) {
        e->ignore();
        return;
    }
    if (m_editing) {
        txtDESCR2->setText(m_strDESCR2);
        endEditing();
    }
    e->accept();
    Form_Unload();
    // Unloaded at once: a new opening before this object is deleted loads a new window.
    if (s_window == this)
        s_window = nullptr;
    // The name goes too, so that a search by object name does not find this window while it waits
    // to be deleted.
    setObjectName(QString());
}

// ---------------------------------------------------------------------------------------------
// Queries

void frmEditScriptRef::showRows(const QVector<ScriptRefEntry> &rows)
{
    // m_rows and the model are replaced together and in the same order; DataGrid1_DblClick relies
    // on this to turn a grid row into an entry.
    m_rows = rows;
    // Going through 0 rows drops the old items and the old selection before the new rows are made.
    m_model->setRowCount(0);
    m_model->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const ScriptRefEntry &e = rows.at(r);
        int col = 0;
        for (const QString &value : {e.cmd, e.descr1, e.descr2}) {
            auto *item = new QStandardItem(value);
            item->setEditable(false);
            // The model takes ownership of the item.
            m_model->setItem(r, col++, item);
        }
        // An empty header item leaves the marker column blank; without one Qt would show the row
        // number.
        m_model->setVerticalHeaderItem(r, new QStandardItem(QString()));
    }
    if (!rows.isEmpty())
        DataGrid1->setCurrentIndex(m_model->index(0, 0));
}

void frmEditScriptRef::runQuery(const ScriptRefFilter &filter)
{
    // With no open database the grid is left as it is.
    if (!m_db.isOpen())
        return;
    // A read that fails shows no rows.
    showRows(m_db.entries(filter));
}

void frmEditScriptRef::runCategoryQuery()
{
    ScriptRefFilter f;
    // Reads the text of the edit field, not the chosen index. A typed category therefore takes
    // effect at the next category query, such as Refresh, although typing it runs nothing.
    f.category = Combo1->currentText();
    runQuery(f);
}

void frmEditScriptRef::runCommandQuery(const QString &cmd)
{
    ScriptRefFilter f;
    f.command = cmd;
    runQuery(f);
}

void frmEditScriptRef::runFilterQuery()
{
    // Each filled box sets its own field and an empty box leaves its field unset. The category is
    // not set, so Combo1 plays no part in a filter search.
    ScriptRefFilter f;
    if (!fltCMD->text().isEmpty())
        f.cmdContains = fltCMD->text();
    if (!fltUSAGE->text().isEmpty())
        f.descr1Contains = fltUSAGE->text();
    if (!fltDESCR->text().isEmpty())
        f.descr2Contains = fltDESCR->text();
    runQuery(f);
}

void frmEditScriptRef::runWholeTableQuery()
{
    runQuery(ScriptRefFilter{});
}

// ---------------------------------------------------------------------------------------------
// Handlers

void frmEditScriptRef::Combo1_Click()
{
    runCategoryQuery();
}

// The box that changed decides alone: with text it is highlighted and the filters run, emptied it
// returns to its normal colour and the grid goes back to the category.
void frmEditScriptRef::filterChanged(QLineEdit *box)
{
    const bool empty = box->text().isEmpty();
    setBack(box, empty ? normalColor() : highlightColor());
    if (empty)
        runCategoryQuery();
    else
        runFilterQuery();
}

void frmEditScriptRef::fltCMD_Change()
{
    filterChanged(fltCMD);
}

void frmEditScriptRef::fltUSAGE_Change()
{
    filterChanged(fltUSAGE);
}

void frmEditScriptRef::fltDESCR_Change()
{
    filterChanged(fltDESCR);
}

void frmEditScriptRef::btnREFRESH_Click()
{
    // Needed even though clearing a box also runs this query: clear() signals a change only if the
    // box held text, so with three empty boxes nothing else would reload the grid.
    runCategoryQuery();
    fltCMD->clear();
    fltUSAGE->clear();
    fltDESCR->clear();
}

void frmEditScriptRef::DataGrid1_DblClick()
{
    // Going on would replace txtDESCR2 and m_selectedId, and with them the typed text and the row
    // that Save writes to.
    if (m_editing) {
        MsgBox(QStringLiteral("You are still editing! Please finish this first."),
               mb::OKOnly | mb::Information, QLatin1String(kWarning), this);
        return;
    }
    if (m_rows.isEmpty())
        return;
    const QModelIndex current = DataGrid1->currentIndex();
    // Falls back to the first row when the grid has no current cell.
    const int row = current.isValid() ? current.row() : 0;
    if (row < 0 || row >= m_rows.size())
        return;
    // A copy, not a reference: runCommandQuery below replaces m_rows, and the ID is still needed
    // after that.
    const ScriptRefEntry clicked = m_rows.at(row);
    m_strCMD = clicked.cmd;
    showText(txtCMD, m_strCMD);
    runCommandQuery(m_strCMD);

    // The command may stand in more than one category: what is shown, and what Save writes, is
    // the row that was clicked.
    int shown = -1;
    // Looks for the clicked ID among the command's rows. If the query returns IDs 7 and 12 and 12
    // was clicked, shown ends as 1; a plain first-row choice would have selected 7.
    for (int r = 0; r < m_rows.size() && shown < 0; ++r)
        if (m_rows.at(r).id == clicked.id)
            shown = r;
    // The clicked row is gone but the command still has others: the first one is shown, and its ID
    // is the one kept for saving.
    if (shown < 0 && !m_rows.isEmpty())
        shown = 0;
    if (shown >= 0) {
        const ScriptRefEntry &e = m_rows.at(shown);
        // Changes only here, in the branch below and after a reset. Filtering the grid during an
        // edit therefore does not move the target of Save.
        m_selectedId = e.id;
        m_strDESCR1 = e.descr1;
        m_strDESCR2 = e.descr2;
        DataGrid1->setCurrentIndex(m_model->index(shown, 0));
    } else {
        // The row went away meanwhile.
        m_selectedId = 0;
        m_strDESCR1.clear();
        m_strDESCR2.clear();
    }
    showText(txtDESCR1, m_strDESCR1);
    showText(txtDESCR2, m_strDESCR2);
    btnEDIT->setEnabled(true);
}

void frmEditScriptRef::btnEDIT_Click()
{
    if (txtCMD->text().isEmpty()) {
        MsgBox(QStringLiteral("Select a command by doubleclicking one in the grid first!"),
               mb::OKOnly | mb::Information, QLatin1String(kWarning), this);
        return;
    }
    // From here until endEditing, double-clicks on the grid and Reset are refused, and closing the
    // window asks first.
    m_editing = true;
    btnOK->setEnabled(true);
    btnCancel->setEnabled(true);
    btnEDIT->setEnabled(false);
    btnRESET->setEnabled(false);
    txtDESCR2->setReadOnly(false);
    setBack(txtDESCR2, highlightColor());
    txtDESCR2->setFocus();
}

// Returns the controls to viewing but leaves the text alone. Callers settle the text and
// m_strDESCR2 first: Save stores what was typed, Cancel and closing put the old text back.
void frmEditScriptRef::endEditing()
{
    btnOK->setEnabled(false);
    btnCancel->setEnabled(false);
    btnEDIT->setEnabled(true);
    btnRESET->setEnabled(true);
    m_editing = false;
    txtDESCR2->setReadOnly(true);
    setBack(txtDESCR2, normalColor());
}

void frmEditScriptRef::btnOK_Click()
{
    if (txtDESCR2->text().isEmpty()) {
        MsgBox(QStringLiteral("Please enter a 'description'!"), mb::OKOnly | mb::Information,
               QLatin1String(kWarning), this);
        txtDESCR2->setFocus();
        return;
    }
    const QString typed = txtDESCR2->text();
    // Written to the row that was double-clicked, by its ID. A save that writes nothing keeps
    // the window in editing with the typed text, so nothing is lost.
    if (!m_db.setDescr2(m_selectedId, typed)) {
        // A closed database gets its own wording; otherwise the message carries the database's
        // error text.
        const QString why = m_db.isOpen() ? m_db.errorText()
                                          : QStringLiteral("The scripting-reference database is not open.");
        MsgBox(QStringLiteral("The description of '") + m_strCMD
                   + QStringLiteral("' could not be saved.\n") + why,
               mb::OKOnly | mb::Critical, QString(), this);
        txtDESCR2->setFocus();
        return;
    }
    // Updated only after a successful write, so a later Cancel returns to the last saved
    // description.
    m_strDESCR2 = typed;
    endEditing();
}

void frmEditScriptRef::btnCancel_Click()
{
    if (!confirmCancel())
        return;
    showText(txtDESCR2, m_strDESCR2);
    endEditing();
}

void frmEditScriptRef::btnRESET_Click()
{
    if (m_editing || m_resetting)
        return;
    const int answer = MsgBox(
        QStringLiteral("Warning!\nThis will reset the complete scripting reference back to default!\n"
                       "ALL changes you ever made will be lost!\n\n"
                       "Are you sure you want to reset to default?"),
        mb::YesNo | mb::Exclamation, QString(), this);
    if (answer != mb::Yes || !m_db.isOpen())
        return;

    // The window's own commands rest while the walk runs (pending events are processed during it).
    const QList<PictureButton *> pictureButtons{btnEDIT, btnOK, btnCancel, btnREFRESH};
    // The picture buttons have a list of their own because their state is read through Enabled()
    // rather than isEnabled(). Both lists are walked by index again below, in step with the saved
    // states.
    const QList<QWidget *> commands{btnHELP, btnRESET, Combo1, fltCMD, fltUSAGE, fltDESCR, DataGrid1};
    QList<bool> pictureWasEnabled, wasEnabled;
    for (PictureButton *b : pictureButtons) {
        pictureWasEnabled << b->Enabled();
        b->setEnabled(false);
    }
    for (QWidget *w : commands) {
        wasEnabled << w->isEnabled();
        w->setEnabled(false);
    }
    // Makes closeEvent refuse a close, which could otherwise shut the database while the walk is
    // using it.
    m_resetting = true;
    bool ok = false;
    {
        // The inner block ends the hourglass before any message box below appears.
        BusyCursor busy;
        processPendingEvents();
        ok = m_db.resetFromBackup([] { processPendingEvents(); });
    }
    // Runs while m_resetting is still true, so a close request handled here is still refused.
    processPendingEvents();
    m_resetting = false;
    // Done before ok is tested, so that a failed reset gives the commands back as well. Each gets
    // its earlier state rather than plain true: Save and Cancel are disabled outside editing and
    // must stay so.
    for (int i = 0; i < pictureButtons.size(); ++i)
        pictureButtons.at(i)->setEnabled(pictureWasEnabled.at(i));
    for (int i = 0; i < commands.size(); ++i)
        commands.at(i)->setEnabled(wasEnabled.at(i));

    if (!ok) {
        MsgBox(m_db.errorText(), mb::OKOnly | mb::Critical, QString(), this);
        return;
    }
    // Shows the complete table, whatever Combo1 and the filter boxes hold at the moment.
    runWholeTableQuery();
    m_strCMD.clear();
    m_strDESCR1.clear();
    m_strDESCR2.clear();
    // The old selection is dropped along with its texts. With txtCMD empty, btnEDIT_Click asks for
    // a new double-click before anything can be edited.
    m_selectedId = 0;
    txtCMD->clear();
    txtDESCR1->clear();
    txtDESCR2->clear();
}

void frmEditScriptRef::btnHELP_Click()
{
    shell::openFile(apppath::file(HelpFileName));
}
