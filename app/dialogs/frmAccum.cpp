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

namespace {

QLabel *label(const QString &caption, QWidget *parent, const char *name)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// frmAccum

frmAccum::frmAccum(frmMain *form)
    : DialogWindow(form, nullptr, QStringLiteral("frmAccum"), QStringLiteral("Accum Count"))
{
    // A sizable window where the system places new windows; the controls keep their places.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinMaxButtonsHint);
    setClientSize(4530, 5460, false);

    Label1 = label(QStringLiteral("Globalaccum count:"), this, "Label1");
    Label1->setFont(DialogFont(8.25, true));
    place(Label1, 120, 120, 2175, 255);
    lblGlobalAccumCount = label(QStringLiteral("Label2"), this, "lblGlobalAccumCount");
    lblGlobalAccumCount->setWordWrap(true);
    place(lblGlobalAccumCount, 360, 480, 3975, 2895);
    Label3 = label(QStringLiteral("Accum count:"), this, "Label3");
    Label3->setFont(DialogFont(8.25, true));
    place(Label3, 120, 3480, 2175, 255);
    Label3->setEnabled(false);
    Label4 = label(QStringLiteral("Scriptblock name:"), this, "Label4");
    place(Label4, 360, 3890, 1575, 255);
    Label4->setEnabled(false);
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    place(txtName, 1800, 3840, 2655, 315);
    txtName->setEnabled(false);
    btnCount = new QPushButton(QStringLiteral("Count"), this);
    btnCount->setObjectName(QStringLiteral("btnCount"));
    btnCount->setAutoDefault(false);
    place(btnCount, 360, 4200, 1095, 375);
    btnCount->setEnabled(false);
    lblAccumCount = label(QStringLiteral("Sorry. Local accum count does not function yet."), this, "lblAccumCount");
    lblAccumCount->setWordWrap(true);
    place(lblAccumCount, 360, 4680, 3975, 3135);
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    place(btnClose, 1718, 5040, 1095, 375);
    // The report label lies under the Close button's row only in its lower, empty part.
    btnClose->raise();

    connect(btnClose, &QPushButton::clicked, this, [this]() { btnClose_Click(); });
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

    Label1 = label(QStringLiteral("Torvale"), this, "Label1");
    Label1->setFont(DialogFont(14.25, true));
    place(Label1, 720, 120, 2655, 495);
    Label5 = label(QStringLiteral("Version: 0.6   (beta)"), this, "Label5");
    place(Label5, 2160, 240, 1575, 255);
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    place(line, 120, 720 - 15, 4320 - 120, 30);
    Line1 = line;
    Label2 = label(QStringLiteral("Written by the Torvale developers."), this, "Label2");
    place(Label2, 120, 960, 4095, 255);
    wex = label(QStringLiteral("See readme.txt"), this, "wex");
    place(wex, 120, 1200, 1935, 375);
    Label6 = label(QStringLiteral("Thanks to everyone who gathered the scripting reference that comes with the program."),
                   this, "Label6");
    Label6->setWordWrap(true);
    place(Label6, 120, 1800, 4215, 495);
    Label7 = label(QStringLiteral("Reference"), this, "Label7");
    place(Label7, 120, 2280, 1095, 255);
    Label3 = label(QStringLiteral("The editor's syntax-colouring text box is Torvale's own."), this, "Label3");
    place(Label3, 120, 3240, 4335, 615);
    Label4 = label(QStringLiteral("Source"), this, "Label4");
    place(Label4, 120, 3480, 615, 255);
    Label4->raise();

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
