#include "app/dialogs/frmAccum.h"

#include "app/Module1.h"
#include "app/frmMain.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"
#include "platform/AppPath.h"
#include "platform/ShellOpen.h"
#include "platform/SystemColors.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

// ---------------------------------------------------------------------------------------------
// frmAccum

frmAccum::frmAccum(frmMain *form)
    : DialogWindow(form, nullptr, QStringLiteral("frmAccum"), QStringLiteral("Accum Count"))
{
    // A sizable window where the system places new windows; the controls keep their places.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinMaxButtonsHint);
    setClientSize(4530, 5460, false);

    // In the order of the tab index; only Close takes the focus.
    Label1 = add(label(QStringLiteral("Globalaccum count:")), "Label1", 120, 120, 2175, 255);
    Label1->setFont(DialogFont(8.25, true));
    lblGlobalAccumCount = add(label(QStringLiteral("Label2")), "lblGlobalAccumCount", 360, 480, 3975, 2895);
    lblGlobalAccumCount->setWordWrap(true);
    Label3 = add(label(QStringLiteral("Accum count:")), "Label3", 120, 3480, 2175, 255);
    Label3->setFont(DialogFont(8.25, true));
    Label4 = add(label(QStringLiteral("Scriptblock name:")), "Label4", 360, 3890, 1575, 255);
    txtName = add(new QLineEdit(this), "txtName", 1800, 3840, 2655, 315);
    btnCount = add(button(QStringLiteral("Count")), "btnCount", 360, 4200, 1095, 375);
    // The local count does not exist: its controls stay disabled.
    for (QWidget *w : std::initializer_list<QWidget *>{Label3, Label4, txtName, btnCount})
        w->setEnabled(false);
    lblAccumCount = add(label(QStringLiteral("Sorry. Local accum count does not function yet.")), "lblAccumCount",
                        360, 4680, 3975, 3135);
    lblAccumCount->setWordWrap(true);
    btnClose = add(button(QStringLiteral("Close")), "btnClose", 1718, 5040, 1095, 375);
    // The label above lies under the Close button only in its lower, empty part.

    connect(btnClose, &QPushButton::clicked, this, [this]() { btnClose_Click(); });
    fitCaptions();
}

void frmAccum::Form_Load()
{
    VEXA_RTBSyntax *e = m_form->VEXA_RTBSyntax1;
    const int p = e->SelStart();
    // The report's lines end in CR LF; the label breaks its lines at the LF alone.
    QString report = e->GlobalAccumCount();
    report.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lblGlobalAccumCount->setText(report);
    e->setSelStart(p);
    const QString &name = M().AccumName;
    if (!name.isEmpty()) {
        txtName->setText(name);
        txtName->setSelection(0, int(name.size()));
    }
}

void frmAccum::btnClose_Click()
{
    close();
}

// ---------------------------------------------------------------------------------------------
// frmAbout

frmAbout::frmAbout(frmMain *form)
    : DialogWindow(form, nullptr, QStringLiteral("frmAbout"), QStringLiteral("About"))
{
    setClientSize(4515, 4290, true);
    moveToScreen(7725, 3345);
    setWindowIcon(QApplication::windowIcon());
    // No control takes the focus: the window itself receives the keys.
    setFocusPolicy(Qt::StrongFocus);

    Label1 = add(label(QStringLiteral("Torvale")), "Label1", 720, 120, 2655, 495);
    Label1->setFont(DialogFont(14.25, true));
    Label5 = add(label(QStringLiteral("Version: 0.6   (beta)")), "Label5", 2160, 240, 1575, 255);
    auto *line = add(new QFrame(this), "Line1", 120, 720 - 15, 4320 - 120, 30);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    Line1 = line;
    Label2 = add(label(QStringLiteral("Written by the Torvale developers.")), "Label2", 120, 960, 4095, 255);
    wex = add(label(QStringLiteral("See readme.txt")), "wex", 120, 1200, 1935, 375);
    Label6 = add(label(QStringLiteral("Thanks to everyone who gathered the scripting reference that comes with the program.")),
                 "Label6", 120, 1800, 4215, 495);
    Label6->setWordWrap(true);
    Label7 = add(label(QStringLiteral("Reference")), "Label7", 120, 2280, 1095, 255);
    Label3 = add(label(QStringLiteral("The editor's syntax-colouring text box is Torvale's own.")), "Label3",
                 120, 3240, 4335, 615);
    // Made after the credit line it stands in, so that it lies on top and takes the clicks.
    Label4 = add(label(QStringLiteral("Source")), "Label4", 120, 3480, 615, 255);

    // The links: underlined, in the highlight colour, a hand over them.
    for (QLabel *link : {Label7, Label4}) {
        QFont f = link->font();
        f.setUnderline(true);
        link->setFont(f);
        QPalette p = link->palette();
        p.setColor(QPalette::WindowText, systemColor(13));
        link->setPalette(p);
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }
    fitCaptions();
}

void frmAbout::Form_KeyPress(int &KeyAscii)
{
    if (KeyAscii == 13)
        close();
}

void frmAbout::keyPressEvent(QKeyEvent *e)
{
    int KeyAscii = KeyAsciiOf(e);
    if (KeyAscii != 0)
        Form_KeyPress(KeyAscii);
    // Escape closes nothing here.
    e->accept();
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        auto *w = qobject_cast<QWidget *>(watched);
        if (me->button() == Qt::LeftButton && w && w->rect().contains(me->position().toPoint())) {
            if (watched == Label4)
                Label4_Click();
            else if (watched == Label7)
                Label7_Click();
        }
    }
    return DialogWindow::eventFilter(watched, event);
}

void frmAbout::Label4_Click()
{
    // The program's own readme, which describes its source.
    shell::openFile(apppath::file(QStringLiteral("readme.txt")));
}

void frmAbout::Label7_Click()
{
    // The notes on the scripting reference and its editor.
    shell::openFile(apppath::file(QStringLiteral("EditScriptRef_Readme.txt")));
}
