/*
 * Runs the options window on one shared set of values: open creates the dialog, has the values
 * loaded when needed and copies them into the controls, while OK and Apply check the minutes, copy
 * the controls back and then save. Colours and fonts take another path: their handlers write the
 * choice at once to both the dialog's values and Module1, and the editor picks it up from Module1
 * when reapply runs. One slot holds the open dialog. OK, Cancel and the title bar's close all end
 * in unload, which empties that slot and lets the event loop delete the window.
 */
#include "app/dialogs/frmOptions.h"

#include "app/Module1.h"
#include "app/Options.h"
#include "app/frmMain.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"
#include "platform/Dialogs.h"
#include "platform/SystemColors.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>

#include <cmath>

namespace {

// Returns the slot by reference, so callers can both read and replace the dialog in it. The
// QPointer turns null by itself if the dialog is deleted elsewhere, so a stale pointer is not
// handed out.
QPointer<frmOptions> &openDialog()
{
    static QPointer<frmOptions> dialog;
    return dialog;
}

// The tab pages begin below the tab strip; the places below count from the tab control's top.
const int kTabStrip = 360;

// Both check6Caption and the measuring in build use this string. If they differed, the minutes box
// would no longer lie over the gap in the caption.
const QString kCheck6Blanks = QStringLiteral("           "); // eleven blanks, under the minutes box

// The index is shared by these three tables, picCol, txtCol, RowColor and SyntaxColor, and
// InitSyntaxEditor picks colours by the same numbers: 1 comments, 2 strings, 3 reserved words, 4
// operators. Reordering one table alone would label a colour wrongly.
const char *const kSamples[5] = {
    "Your targetnames, value's, etc.",
    "//Colour of comments.",
    "\"Strings between \" chars\"",
    "game_manager, trigger, spawn, wait, etc.",
    "bitset, trigger_if_equal, set, etc.",
};
const char *const kRowNames[5] = {"Label2", "Label4", "Label5", "Reserv", "Label6"};
const char *const kRowCaptions[5] = {"Normal text", "Comments", "Strings", "Reserved words", "Operators"};

// The stored numbers cannot be cast to Qt's enum, where 1 is the partial state and 2 the ticked
// one. Any value other than 1 or 2 shows as cleared.
Qt::CheckState checkState(qint16 v)
{
    return v == 1 ? Qt::Checked : (v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

// The inverse of checkState for 0, 1 and 2, so a stored 2 that nobody clicks goes back as 2.
qint16 checkValue(const QCheckBox *box)
{
    switch (box->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

// Setting the state from code does not emit clicked, so Check6_Click does not run from here and
// showValues has to set the minutes box's enabled state itself.
void setCheck(QCheckBox *box, qint16 v)
{
    box->setCheckState(checkState(v));
}

// A check box that can show greyed (a stored 2), but that a click only ticks or clears.
class CheckBox : public QCheckBox
{
public:
    CheckBox(const QString &text, QWidget *parent) : QCheckBox(text, parent) { setTristate(true); }

protected:
    // Qt's own three-state cycle would let a click reach the grey state. Here a grey box first
    // becomes ticked and then cleared, so a stored 2 turns into 1 and later 0.
    void nextCheckState() override { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }
};

} // namespace

frmOptions *frmOptions::current()
{
    return openDialog();
}

// Creates and loads the dialog only when the slot is empty. An open dialog keeps whatever the user
// has typed, because showValues is not called for it again.
frmOptions *frmOptions::open(int tab)
{
    frmOptions *d = openDialog();
    if (!d) {
        d = new frmOptions;
        // Registered before the load step, so current() already finds this dialog while FormLoad
        // runs.
        openDialog() = d;
        // Loaded at start-up and not unloaded since: shown as it was loaded.
        if (!M().OptionsDialog.loaded)
            options::FormLoad();
        // Has to follow the load, since it copies the shared values as they stand at this moment.
        d->showValues();
    }
    // These calls also serve a dialog that is already open: raise brings it above other windows
    // and activateWindow asks for the keyboard.
    d->show();
    d->raise();
    d->activateWindow();
    if (tab > 0 && tab < d->SSTab1->count())
        d->SSTab1->setCurrentIndex(tab);
    return d;
}

// CustomizeWindowHint drops the default title bar buttons, leaving the title and the close button
// that are asked for. open passes no parent, so nothing else owns the window and unload has to
// schedule its deletion.
frmOptions::frmOptions(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options - Torvale"));
    setWindowIcon(QApplication::windowIcon());
    Beep = []() { QApplication::beep(); };
    build();
}

// Empties the slot only if it holds this object. A dialog built directly through the constructor
// can therefore go away without unregistering the one that open made.
frmOptions::~frmOptions()
{
    if (openDialog() == this)
        openDialog() = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Controls

void frmOptions::build()
{
    // Places are given in twips, 1440 to the inch. At 96 dpi a pixel is 15 twips, so the window of
    // 9930 by 3600 becomes 662 by 240 pixels. The qMax guards against dividing by a resolution of
    // zero.
    const double perPixel = 1440.0 / qMax(1, logicalDpiX());
    auto px = [perPixel](int twips) { return int(std::lround(twips / perPixel)); };
    auto place = [&](QWidget *w, int left, int top, int width, int height) {
        w->setGeometry(px(left), px(top), px(width), px(height));
    };
    // Turns a top counted from the tab control into one counted from the page: 580 becomes 220.
    // Use it for direct children of a page, not for controls inside a group box or frame.
    auto pageTop = [](int top) { return top - kTabStrip; };

    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    // Where Tahoma is missing the texts must still fit their places: a condensed face of the
    // sans-serif that stands in for it.
    if (QFontInfo(tahoma).family().compare(QLatin1String("Tahoma"), Qt::CaseInsensitive) != 0)
        tahoma.setStretch(QFont::SemiCondensed);
    // Set on the dialog itself so that the controls inherit it. The pages have no parent at first
    // and take this font when addTab adopts them, which is why text widths are measured after the
    // last page is added.
    setFont(tahoma);
    setFixedSize(px(9930), px(3600));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    place(SSTab1, 120, 120, 9735, 2895);

    auto button = [&](QWidget *parent, const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, parent);
        b->setObjectName(QLatin1String(name));
        // No button is the window's default or cancel button.
        b->setAutoDefault(false);
        b->setDefault(false);
        return b;
    };
    // Creates the local CheckBox rather than a plain QCheckBox, so that all the boxes made here
    // follow its click rule.
    auto check = [&](QWidget *parent, const char *name, const QString &caption) {
        auto *c = new CheckBox(caption, parent);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    // Plain text keeps QLabel from guessing that a caption or a code sample is rich text.
    auto label = [&](QWidget *parent, const char *name, const QString &caption) {
        auto *l = new QLabel(caption, parent);
        l->setObjectName(QLatin1String(name));
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    auto edit = [&](QWidget *parent, const char *name) {
        auto *e = new QLineEdit(parent);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    auto help = [&](QWidget *parent, const char *name, int left, int top) {
        QPushButton *b = button(parent, name, QStringLiteral("?"));
        QFont bold = b->font();
        bold.setBold(true);
        b->setFont(bold);
        place(b, left, pageTop(top), 375, 375);
        return b;
    };

    Command7 = button(this, "Command7", QStringLiteral("OK"));
    place(Command7, 5880, 3120, 1215, 375);
    Command2 = button(this, "Command2", QStringLiteral("Cancel"));
    place(Command2, 7200, 3120, 1215, 375);
    Command1 = button(this, "Command1", QStringLiteral("Apply"));
    place(Command1, 8520, 3120, 1215, 375);

    // Tab 0: General.
    auto *general = new QWidget;
    general->setObjectName(QStringLiteral("General"));
    Label3 = label(general, "Label3", QStringLiteral("W:ET \"maps\" directory:"));
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(Label3, 240, pageTop(580), 1815, 615);
    Text1 = edit(general, "Text1");
    place(Text1, 2040, pageTop(530), 4695, 285);
    Command3 = button(general, "Command3", QStringLiteral("Browse"));
    place(Command3, 6720, pageTop(480), 1095, 375);
    btnHelpBrowse = help(general, "btnHelpBrowse", 7800, 480);
    Command12 = button(general, "Command12", QStringLiteral("Default"));
    place(Command12, 8400, pageTop(480), 855, 375);
    Check1 = check(general, "Check1", QStringLiteral("Load 'game_manager' preset on New File"));
    place(Check1, 240, pageTop(840), 3255, 375);
    Command14 = help(general, "Command14", 4560, 840);
    // An empty minutes text gives the plural caption, the longer of the two. The width measured at
    // the end of build is therefore enough for the singular as well.
    Check6 = check(general, "Check6", check6Caption(QString()));
    place(Check6, 240, pageTop(1320), 3975, 195);
    txtAutoBackupMins = edit(general, "txtAutoBackupMins");
    // Two characters keep a number made of digits at 99 or below.
    txtAutoBackupMins->setMaxLength(2);
    txtAutoBackupMins->setAlignment(Qt::AlignCenter);
    // The menu would offer Paste, which does not pass through the key filter that refuses letters.
    txtAutoBackupMins->setContextMenuPolicy(Qt::NoContextMenu);
    place(txtAutoBackupMins, 1850, pageTop(1270), 350, 285);
    txtAutoBackupMins->raise(); // over the blanks of the caption of Check6
    Command15 = help(general, "Command15", 4560, 1220);
    Treeviews = new QGroupBox(QStringLiteral("Show at startup:"), general);
    Treeviews->setObjectName(QStringLiteral("Treeviews"));
    place(Treeviews, 120, pageTop(1680), 5775, 855);
    // The options are placed inside the group box, so their tops do not go through pageTop. Having
    // the same parent also makes them exclusive, so ticking one clears the others.
    auto option = [&](const char *name, const QString &caption, int left, int width) {
        auto *o = new QRadioButton(caption, Treeviews);
        o->setObjectName(QLatin1String(name));
        place(o, left, 360, width, 300);
        return o;
    };
    Option1 = option("Option1", QStringLiteral("Script Reference"), 120, 1695);
    Option2 = option("Option2", QStringLiteral("Scriptname / targetname import"), 1860, 2655);
    Option3 = option("Option3", QStringLiteral("None"), 4620, 1035);
    // Qt does not let setChecked(false) clear the ticked button of an exclusive set. If the stored
    // SelectedOption is not 1, 2 or 3, a new dialog therefore stays on this option.
    Option1->setChecked(true);
    SSTab1->addTab(general, QStringLiteral("General"));

    // Tab 1: Script-writing.
    auto *writing = new QWidget;
    writing->setObjectName(QStringLiteral("ScriptWriting"));
    Check3 = check(writing, "Check3", QStringLiteral("Auto Indent"));
    place(Check3, 240, pageTop(720), 5175, 375);
    Command4 = help(writing, "Command4", 5520, 720);
    Check4 = check(writing, "Check4", QStringLiteral("Auto Block Indent"));
    place(Check4, 240, pageTop(1080), 5175, 375);
    Command5 = help(writing, "Command5", 5520, 1080);
    Check2 = check(writing, "Check2", QStringLiteral("AutoComplete"));
    place(Check2, 240, pageTop(1440), 5175, 375);
    Command13 = help(writing, "Command13", 5520, 1440);
    Check5 = check(writing, "Check5",
                   QStringLiteral("Type a  ' { ' bracket without linebreak + tab on  ' [ ' character."));
    place(Check5, 240, pageTop(1800), 5175, 375);
    Command6 = help(writing, "Command6", 5520, 1800);
    SSTab1->addTab(writing, QStringLiteral("Script-writing"));

    // Tab 2: Colours.
    auto *colours = new QWidget;
    colours->setObjectName(QStringLiteral("Colours"));
    Label1 = label(colours, "Label1", QStringLiteral("Colour of:"));
    place(Label1, 120, pageTop(480), 1335, 255);
    Label7 = label(colours, "Label7", QStringLiteral("Example:"));
    place(Label7, 2280, pageTop(480), 1335, 255);
    Picture1 = new QFrame(colours);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::StyledPanel);
    Picture1->setFrameShadow(QFrame::Sunken);
    Picture1->setAutoFillBackground(true);
    {
        // The frame paints this colour because its background filling is on. The samples are thus
        // shown on white whatever the system's window colour is.
        QPalette white = Picture1->palette();
        white.setColor(QPalette::Window, Qt::white);
        Picture1->setPalette(white);
    }
    place(Picture1, 2280, pageTop(720), 5055, 1935);
    QFont courier(QStringLiteral("Courier New"));
    courier.setPointSizeF(9.75);
    for (int i = 0; i < 5; ++i) {
        // Rows are 360 twips apart: 840, 1200, 1560, 1920 and 2280 from the top of the tab
        // control.
        const int top = 840 + 360 * i;
        RowLabel[i] = label(colours, kRowNames[i], QLatin1String(kRowCaptions[i]));
        place(RowLabel[i], 840, pageTop(top), 1335, 255);
        picCol[i] = label(colours, "picCol", QString());
        picCol[i]->setObjectName(QStringLiteral("picCol_%1").arg(i));
        picCol[i]->setFrameShape(QFrame::Box);
        // showRowColor sets the Window colour of the palette, and a label paints that colour only
        // with background filling on.
        picCol[i]->setAutoFillBackground(true);
        picCol[i]->setCursor(Qt::PointingHandCursor);
        // A QLabel has no clicked signal, so eventFilter turns a mouse release on the swatch into
        // picCol_Click.
        picCol[i]->installEventFilter(this);
        place(picCol[i], 480, pageTop(top), 255, 255);
        txtCol[i] = label(Picture1, "txtCol", QLatin1String(kSamples[i]));
        txtCol[i]->setObjectName(QStringLiteral("txtCol_%1").arg(i));
        txtCol[i]->setFont(courier);
        // The samples are children of Picture1, whose own top is 720, so that is taken off instead
        // of the tab strip: the first row lands at 120.
        place(txtCol[i], 120, top - 720, 4815, 255);
    }
    Command8 = help(colours, "Command8", 8280, 960);
    ReColor = button(colours, "ReColor", QStringLiteral("ReColorize text"));
    place(ReColor, 7560, pageTop(1800), 1935, 375);
    Command9 = button(colours, "Command9", QStringLiteral("Reset to default"));
    place(Command9, 7560, pageTop(2280), 1935, 375);
    SSTab1->addTab(colours, QStringLiteral("Colours"));

    // Tab 3: Font.
    auto *fontPage = new QWidget;
    fontPage->setObjectName(QStringLiteral("Font"));
    Label8 = label(fontPage, "Label8", QStringLiteral("Name"));
    place(Label8, 1800, pageTop(1230), 555, 255);
    txtFontName = edit(fontPage, "txtFontName");
    txtFontName->setReadOnly(true);
    place(txtFontName, 2400, pageTop(1200), 2415, 315);
    Label9 = label(fontPage, "Label9", QStringLiteral("Size"));
    place(Label9, 1800, pageTop(1590), 555, 255);
    txtFontSize = edit(fontPage, "txtFontSize");
    txtFontSize->setReadOnly(true);
    place(txtFontSize, 2400, pageTop(1560), 495, 315);
    Command10 = button(fontPage, "Command10", QStringLiteral("Select Font"));
    place(Command10, 360, pageTop(1200), 1215, 615);
    Command11 = help(fontPage, "Command11", 8280, 960);
    ReDraw = button(fontPage, "ReDraw", QStringLiteral("Redraw text"));
    place(ReDraw, 7560, pageTop(1800), 1935, 375);
    cmdResetFont = button(fontPage, "cmdResetFont", QStringLiteral("Reset to default"));
    place(cmdResetFont, 7560, pageTop(2280), 1935, 375);
    SSTab1->addTab(fontPage, QStringLiteral("Font"));

    // Texts wider than their places in this font take the room up to the next control.
    for (QCheckBox *c : {Check1, Check6, Check3, Check4, Check2, Check5})
        c->resize(qMax(c->width(), c->sizeHint().width()), c->height());
    // Keeps each option at least 120 twips past the end of the one before, also when texts have
    // grown. At 96 dpi Option1 starts at 8 with width 113, so its right() is 120. Option2 then
    // starts at 128, not at its planned 124.
    int right = 0;
    for (QRadioButton *o : {Option1, Option2, Option3}) {
        o->resize(qMax(o->width(), o->sizeHint().width()), o->height());
        o->move(qMax(o->x(), right + px(120)), o->y());
        right = o->geometry().right();
    }
    // The minutes box lies over the blanks of the caption of Check6, wherever this font puts them.
    {
        // Asks the style where the caption starts, since the size of the tick mark differs between
        // styles. The caption is then measured up to both ends of the blanks and the box is
        // centred between them. With blanks from 100 to 140 and a box 23 wide, it is placed 108
        // pixels right of the left edge of Check6.
        QStyleOptionButton opt;
        opt.initFrom(Check6);
        opt.text = Check6->text();
        const QRect contents = Check6->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, Check6);
        const QFontMetrics fm(Check6->font());
        const int blanksFrom = contents.left() + fm.horizontalAdvance(QStringLiteral("AutoBackup every "));
        const int blanksTo = contents.left() + fm.horizontalAdvance(QStringLiteral("AutoBackup every") + kCheck6Blanks);
        txtAutoBackupMins->move(Check6->x() + (blanksFrom + blanksTo - txtAutoBackupMins->width()) / 2,
                                txtAutoBackupMins->y());
    }

    // The keyboard goes through the tab page first, then OK, Cancel and Apply.
    QWidget::setTabOrder(cmdResetFont, Command7);
    QWidget::setTabOrder(Command7, Command2);
    QWidget::setTabOrder(Command2, Command1);
    // The boxes are named by the labels beside them.
    Label3->setBuddy(Text1);
    Label8->setBuddy(txtFontName);
    Label9->setBuddy(txtFontSize);

    // Handlers.
    connect(Command7, &QPushButton::clicked, this, [this]() { Command7_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this]() { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this]() { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this]() { Command3_Click(); });
    connect(Command12, &QPushButton::clicked, this, [this]() { Command12_Click(); });
    connect(Command10, &QPushButton::clicked, this, [this]() { Command10_Click(); });
    connect(cmdResetFont, &QPushButton::clicked, this, [this]() { cmdResetFont_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this]() { Command9_Click(); });
    connect(ReColor, &QPushButton::clicked, this, [this]() { ReColor_Click(); });
    connect(ReDraw, &QPushButton::clicked, this, [this]() { ReDraw_Click(); });
    // clicked comes from the user's clicks and not from setCheckState, unlike textChanged below,
    // which also fires when code sets a different text.
    connect(Check6, &QCheckBox::clicked, this, [this]() { Check6_Click(); });
    connect(txtAutoBackupMins, &QLineEdit::textChanged, this, [this]() { txtAutoBackupMins_Change(); });
    txtAutoBackupMins->installEventFilter(this);

    const QString help1 = QStringLiteral(
        "Select your 'Wolfenstein - Enemy Territory\\etmain\\maps' path that contains the .script files.\n"
        "This path is used to directly show the right folder on 'open' and 'save' actions.");
    const QList<QPair<QPushButton *, QString>> helps = {
        {btnHelpBrowse, help1},
        {Command14, QStringLiteral("If checked, the 'preset.txt' file will be loaded when you open a New File.")},
        {Command15, QStringLiteral("If checked, the program will save the script to a backup at the specified interval.\n"
                                   "The backups can be found in the 'Backups' folder.\n"
                                   "The interval should be between 1 and 99 minutes.")},
        {Command4, QStringLiteral("If checked, the program will remember any previous tab-spaces and apply them to any "
                                  "next lines. This way, you won't have to tab everytime.")},
        {Command5, QStringLiteral("If checked, the program will automatically add the linebreaks, tabs and closing "
                                  "bracket ' } ' when you type an opening bracket ' { '.")},
        {Command13, QStringLiteral("Enables AutoComplete function which automatically completes keywords for you.")},
        {Command6, QStringLiteral("If checked, the program will use the { } brackets instead of [ ] brackets.\n"
                                  "This can be useful if you want to use { } brackets without the automatic "
                                  "linebreak+tab, in a 'wm_announce' line for example.")},
        {Command8, QStringLiteral("Click the coloured block next to the corresponding name to change it's colour.\n"
                                  "Note that you need a 'ReColorize text' or program restart for the changes to take effect!")},
        {Command11, QStringLiteral("Choose the font for the script editor here.\n"
                                   "Note that you need a 'Redraw text' or program restart for the changes to take effect!")},
    };
    for (const auto &h : helps) {
        // Copied into the handler because the list is local and is gone by the time a button is
        // clicked.
        const QString text = h.second;
        connect(h.first, &QPushButton::clicked, this,
                [this, text]() { MsgBox(text, mb::OKOnly | mb::Information, QStringLiteral("Help"), this); });
    }
}

// Only the exact text "1" gives the singular. An empty text, "5" and "01" all give "minutes".
QString frmOptions::check6Caption(const QString &minutes)
{
    return QStringLiteral("AutoBackup every") + kCheck6Blanks
        + (minutes == QLatin1String("1") ? QStringLiteral("minute") : QStringLiteral("minutes"));
}

// ---------------------------------------------------------------------------------------------
// Values

void frmOptions::showValues()
{
    // A reference to the shared values, not a copy. showRowColor and showFontBox read the same
    // object, so they need no arguments for colours or font.
    const options::DialogValues &v = M().OptionsDialog.values;
    setCheck(Check1, v.Check1);
    setCheck(Check2, v.Check2);
    setCheck(Check3, v.Check3);
    setCheck(Check4, v.Check4);
    setCheck(Check5, v.Check5);
    setCheck(Check6, v.Check6);
    Option1->setChecked(v.SelectedOption == 1);
    Option2->setChecked(v.SelectedOption == 2);
    Option3->setChecked(v.SelectedOption == 3);
    for (int i = 0; i < 5; ++i)
        showRowColor(i);
    showFontBox();
    txtAutoBackupMins->setText(v.txtAutoBackupMins);
    txtAutoBackupMins_Change(); // also when the text was already the same
    // Taken from the stored flag, because ticking Check6 from code above did not run its click
    // handler.
    txtAutoBackupMins->setEnabled(v.txtAutoBackupMinsEnabled);
    Text1->setText(v.Text1);
    // Qt ignores an index that has no page, so the current page then stays.
    SSTab1->setCurrentIndex(v.Tab);
}

// Colours and font are not gathered here, because their handlers have already written them to
// these values. A new control with no such handler must be added both here and in showValues.
void frmOptions::takeValues()
{
    options::DialogValues &v = M().OptionsDialog.values;
    v.Check1 = checkValue(Check1);
    v.Check2 = checkValue(Check2);
    v.Check3 = checkValue(Check3);
    v.Check4 = checkValue(Check4);
    v.Check5 = checkValue(Check5);
    v.Check6 = checkValue(Check6);
    // If no option is ticked, SelectedOption keeps its earlier value.
    if (Option1->isChecked())
        v.SelectedOption = 1;
    else if (Option2->isChecked())
        v.SelectedOption = 2;
    else if (Option3->isChecked())
        v.SelectedOption = 3;
    v.txtAutoBackupMins = txtAutoBackupMins->text();
    v.txtAutoBackupMinsEnabled = txtAutoBackupMins->isEnabled();
    v.Text1 = Text1->text();
    v.Tab = SSTab1->currentIndex();
}

void frmOptions::showRowColor(int i)
{
    // The colour is kept as decimal text and may be negative. Going through a 64-bit number
    // accepts both forms: "-2147483633" and "2147483663" both become 0x8000000F. Text that is not
    // a number gives 0.
    const quint32 value = quint32(M().OptionsDialog.values.RowColor[i].trimmed().toLongLong());
    const QColor c = colorFromValue(value);
    // The same colour goes to two palette roles: Window fills the swatch, while WindowText colours
    // the letters of the sample.
    QPalette swatch = picCol[i]->palette();
    swatch.setColor(QPalette::Window, c);
    picCol[i]->setPalette(swatch);
    QPalette sample = txtCol[i]->palette();
    sample.setColor(QPalette::WindowText, c);
    txtCol[i]->setPalette(sample);
}

void frmOptions::showFontBox()
{
    const options::DialogValues &v = M().OptionsDialog.values;
    txtFontName->setText(v.txtFontName);
    // The box's own font shows the name and styles; its size stays the dialog's.
    QFont f = txtFontName->font();
    f.setFamily(v.txtFontName);
    f.setBold(v.txtFontBold);
    f.setItalic(v.txtFontItalic);
    f.setStrikeOut(v.txtFontStrikeThru);
    f.setUnderline(v.txtFontUnderline);
    txtFontName->setFont(f);
    txtFontSize->setText(v.txtFontSize);
}

// ---------------------------------------------------------------------------------------------
// Buttons

bool frmOptions::minutesPass()
{
    // The minutes matter only while Check6 is fully ticked; a cleared or grey box passes with any
    // text. Both callers return on false before takeValues, so a refusal changes no stored value
    // and leaves the dialog open.
    const QString t = txtAutoBackupMins->text();
    if (Check6->checkState() == Qt::Checked && (t == QLatin1String("0") || t.isEmpty())) {
        MsgBox(QStringLiteral("Please enter a valid number of minutes!"), mb::OKOnly | mb::Exclamation,
               QStringLiteral("Invalid"), this);
        return false;
    }
    return true;
}

void frmOptions::Command7_Click()
{
    if (!minutesPass())
        return;
    // Must come before SaveChanges, which works from the shared values and not from the controls.
    takeValues();
    options::SaveChanges();
    unload();
}

// The same steps as OK without unload, so the dialog stays open for further changes.
void frmOptions::Command1_Click()
{
    if (!minutesPass())
        return;
    takeValues();
    options::SaveChanges();
}

// Leaves out takeValues, so edits in the check boxes, options and text fields are dropped with the
// controls.
void frmOptions::Command2_Click()
{
    unload();
}

void frmOptions::closeEvent(QCloseEvent *e)
{
    // Closing from the title bar ends the same way as Cancel.
    unload();
    e->accept();
}

void frmOptions::unload()
{
    // A close event can arrive after a button has already unloaded the dialog. The flag makes sure
    // options::Unload runs once per dialog, and it is set before the other steps so that a nested
    // call returns here.
    if (m_unloaded)
        return;
    m_unloaded = true;
    options::Unload();
    // Emptied now and not at deletion, so that an open() call in between builds a new dialog
    // instead of showing this dying one.
    if (openDialog() == this)
        openDialog() = nullptr;
    // No longer counted among the loaded windows, though it goes only when the handler returns.
    setObjectName(QString());
    hide();
    // unload is usually reached from a click on one of the dialog's own buttons. Deleting at once
    // would destroy the button while it is still sending its signal.
    deleteLater();
}

void frmOptions::Command3_Click()
{
    Text1->setText(BrowseForFolder(this, QStringLiteral("Select Folder")));
}

void frmOptions::Command12_Click()
{
    Text1->setText(defaultWolfDir());
}

void frmOptions::Command10_Click()
{
    Module1 &m = M();
    options::DialogValues &v = m.OptionsDialog.values;
    // The font dialog starts from Module1's font, whose size is a whole number, not from the texts
    // in the boxes.
    DialogService::FontChoice preset;
    preset.name = m.FontName;
    preset.size = m.FontSize;
    preset.bold = m.FontBold;
    preset.italic = m.FontItalic;
    preset.underline = m.FontUnderline;
    preset.strikethrough = m.FontStrikeThru;
    const DialogService::FontChoice f = DialogService::instance().font(this, QStringLiteral("Select Font"), preset);
    v.txtFontName = f.name;
    v.txtFontBold = f.bold;
    v.txtFontItalic = f.italic;
    v.txtFontStrikeThru = f.strikethrough;
    v.txtFontUnderline = f.underline;
    // The box keeps the size as chosen while Module1 gets a whole number: 10.5 shows as 10.5 but
    // is stored below as 10, and 11.5 as 12. The bounds raise anything under 1 to 1 and keep the
    // result within qint16.
    v.txtFontSize = QString::number(f.size);
    m.FontName = f.name;
    m.FontBold = f.bold;
    m.FontItalic = f.italic;
    m.FontStrikeThru = f.strikethrough;
    m.FontUnderline = f.underline;
    // Whole points, halves to the even neighbour.
    m.FontSize = qint16(qBound(1.0, std::nearbyint(f.size), 32767.0));
    showFontBox();
}

// Sets both copies of the font, the dialog's texts and Module1's fields, so that they agree. The
// editor itself changes when ReDraw_Click is used.
void frmOptions::cmdResetFont_Click()
{
    Module1 &m = M();
    options::DialogValues &v = m.OptionsDialog.values;
    v.txtFontName = QStringLiteral("Courier New");
    v.txtFontBold = v.txtFontItalic = v.txtFontStrikeThru = v.txtFontUnderline = false;
    v.txtFontSize = QStringLiteral("10");
    m.FontName = QStringLiteral("Courier New");
    m.FontBold = m.FontItalic = m.FontStrikeThru = m.FontUnderline = false;
    m.FontSize = 10;
    showFontBox();
}

void frmOptions::picCol_Click(int index)
{
    // An index outside the five rows is ignored, since it would read past the arrays.
    if (index < 0 || index >= 5)
        return;
    Module1 &m = M();
    options::DialogValues &v = m.OptionsDialog.values;
    const quint32 preset = quint32(v.RowColor[index].trimmed().toLongLong());
    const quint32 chosen = DialogService::instance().color(this, QStringLiteral("Select Color"), preset);
    // Stored as the signed decimal of the colour value: system colours stay negative.
    v.RowColor[index] = QString::number(qint32(chosen));
    // Both copies must match: showRowColor draws from RowColor, while InitSyntaxEditor colours the
    // editor from SyntaxColor.
    m.SyntaxColor[index] = v.RowColor[index];
    showRowColor(index);
}

void frmOptions::Command9_Click()
{
    Module1 &m = M();
    // Writes both copies for each row before redrawing it, because showRowColor reads the value
    // back from RowColor.
    for (int i = 0; i < 5; ++i) {
        m.SyntaxColor[i] = m.DefaultColor[i];
        m.OptionsDialog.values.RowColor[i] = m.DefaultColor[i];
        showRowColor(i);
    }
}

void frmOptions::ReColor_Click()
{
    reapply(false);
}

void frmOptions::ReDraw_Click()
{
    reapply(true);
}

void frmOptions::reapply(bool font)
{
    // The main window clears this pointer when it is destroyed, and without one there is no editor
    // to update.
    frmMain *w = M().MainForm;
    if (!w)
        return;
    // The load frame: not recorded for undo, not completed; the editor hidden meanwhile.
    w->LoadSequence([w, font]() {
        // The values come from Module1 and not from the controls. They are set on the editor's own
        // font object, and before InitSyntaxEditor, so that its recolouring at the end already
        // works with the new font.
        if (font) {
            const Module1 &m = M();
            const std::shared_ptr<StdFont> f = w->VEXA_RTBSyntax1->Font();
            f->setName(m.FontName);
            f->setBold(m.FontBold);
            f->setItalic(m.FontItalic);
            f->setSize(m.FontSize);
            f->setStrikethrough(m.FontStrikeThru);
            f->setUnderline(m.FontUnderline);
        }
        // Runs in both cases, so redrawing the font also applies the current colours.
        w->InitSyntaxEditor();
    });
}

// ---------------------------------------------------------------------------------------------
// The minutes box

void frmOptions::Check6_Click()
{
    // The number stays in the box while it is disabled and is there again when the box is ticked
    // once more.
    txtAutoBackupMins->setEnabled(Check6->checkState() == Qt::Checked);
}

void frmOptions::txtAutoBackupMins_Change()
{
    // The word that changes stands after the blanks, so the gap stays in place and the minutes box
    // need not be moved.
    Check6->setText(check6Caption(txtAutoBackupMins->text()));
}

// The result doubles as the event filter's answer: true means the line edit never sees the key.
// For example '5' passes, while 'a' beeps and is dropped. The beep is skipped if Beep has been set
// empty.
bool frmOptions::txtAutoBackupMins_KeyPress(int KeyAscii)
{
    const bool digit = KeyAscii >= '0' && KeyAscii <= '9';
    if (digit || KeyAscii == 8 || KeyAscii == 46)
        return false;
    if (Beep)
        Beep();
    return true;
}

bool frmOptions::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtAutoBackupMins && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        const int key = ke->key();
        // Keys that type no character (arrows, Delete, Tab to the next control) pass unfiltered.
        if (key == Qt::Key_Backspace)
            return txtAutoBackupMins_KeyPress(8);
        // Delete and Tab can carry a control character as their text, so they are named here;
        // otherwise they would be refused as typed characters. Enter is not listed, and its
        // character 13 is refused with a beep.
        if (ke->text().isEmpty() || key == Qt::Key_Delete || key == Qt::Key_Tab || key == Qt::Key_Backtab)
            return false;
        return txtAutoBackupMins_KeyPress(ke->text().at(0).unicode());
    }
    // Acts on release, as a button does: the left button must come up while still inside the
    // swatch, so dragging off cancels the click.
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 5; ++i)
            if (watched == picCol[i]) {
                auto *me = static_cast<QMouseEvent *>(event);
                if (me->button() == Qt::LeftButton && picCol[i]->rect().contains(me->position().toPoint()))
                    picCol_Click(i);
                // Any release on a swatch ends here, also one that did not count as a click.
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}
