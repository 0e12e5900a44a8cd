// The main window's Edit, Tools and Help commands and the dialogs they open.

#include "app/frmMain.h"

#include "app/Module1.h"
#include "app/dialogs/frmAccum.h"
#include "app/dialogs/frmFind.h"
#include "app/dialogs/frmGoTo.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"
#include "platform/Dialogs.h"

#include <QEventLoop>
#include <QLineEdit>

namespace {

template <typename T> T *loaded(const QPointer<QWidget> &p)
{
    auto *d = static_cast<T *>(p.data());
    return d && d->IsLoaded() ? d : nullptr;
}

} // namespace

frmFind *frmMain::FindDialog() const { return loaded<frmFind>(m_commandDialogs.find); }
frmReplace *frmMain::ReplaceDialog() const { return loaded<frmReplace>(m_commandDialogs.replace); }
frmGoTo *frmMain::GoToDialog() const { return loaded<frmGoTo>(m_commandDialogs.goTo); }
frmAccum *frmMain::AccumDialog() const { return loaded<frmAccum>(m_commandDialogs.accum); }

bool frmMain::SelectionUsable() const
{
    return VEXA_RTBSyntax1->SelLength() >= 1 && !VEXA_RTBSyntax1->SelText().contains(QLatin1Char(' '));
}

frmFind *frmMain::ShowFind(QWidget *owner)
{
    frmFind *f = FindDialog();
    if (!f) {
        f = new frmFind(this, owner);
        m_commandDialogs.find = f;
        f->Form_Load();
    }
    f->show();
    DialogWindow::Activate(f);
    return f;
}

frmReplace *frmMain::ShowReplace(QWidget *owner)
{
    frmReplace *r = ReplaceDialog();
    if (!r) {
        r = new frmReplace(this, owner);
        m_commandDialogs.replace = r;
        r->Form_Load();
    }
    r->show();
    DialogWindow::Activate(r);
    return r;
}

void frmMain::funSearch_Click()
{
    frmFind *f = ShowFind(this);
    DialogWindow::Activate(f);
    const QString text = SelectionUsable() ? VEXA_RTBSyntax1->SelText() : M().LastFind;
    f->txtFind->setText(text);
    f->txtFind->setSelection(0, int(f->txtFind->text().size()));
    f->txtFind->setFocus(Qt::OtherFocusReason);
}

void frmMain::funReplace_Click()
{
    frmReplace *r = ShowReplace(this);
    if (!SelectionUsable())
        return;
    DialogWindow::Activate(r);
    r->txtFind->setText(VEXA_RTBSyntax1->SelText());
    r->txtFind->setSelection(0, int(r->txtFind->text().size()));
    r->txtFind->setFocus(Qt::OtherFocusReason);
}

void frmMain::funGoTo_Click()
{
    frmGoTo *g = GoToDialog();
    if (!g) {
        g = new frmGoTo(this);
        m_commandDialogs.goTo = g;
        g->Form_Load();
    }
    g->show();
    DialogWindow::Activate(g);
}

void frmMain::funCount_Click()
{
    const qint32 n = VEXA_RTBSyntax1->CountBlocks();
    const QString crlf = QStringLiteral("\r\n");
    QString brace;
    if (n > 0) {
        const QString a = QString::number(n);
        MsgBox(QStringLiteral("There are ") + a + QStringLiteral(" too many opening brackets ( '{' ) ,") + crlf
                   + QStringLiteral("Or there are ") + a + QStringLiteral(" closing brackets ( '}' ) missing!"),
               mb::Exclamation, QStringLiteral("Count"), this);
        brace = QStringLiteral("{");
    } else if (n < 0) {
        const QString a = QString::number(-qint64(n));
        MsgBox(QStringLiteral("There are ") + a + QStringLiteral(" too many closing brackets ( '}' ) !") + crlf
                   + QStringLiteral("Or there are ") + a + QStringLiteral(" opening brackets ( '{' ) missing!"),
               mb::Exclamation, QStringLiteral("Count"), this);
        brace = QStringLiteral("}");
    } else {
        MsgBox(QStringLiteral("The number of opening and closing brackets match!"), mb::Information,
               QStringLiteral("Count"), this);
        return;
    }
    // The find dialog without an owner, the brace selected in its box; the search is the user's.
    frmFind *f = ShowFind(nullptr);
    f->txtFind->setText(brace);
    f->txtFind->setSelection(0, 1);
}

void frmMain::funAccum_Click()
{
    if (SelectionUsable())
        M().AccumName = VEXA_RTBSyntax1->SelText();
    frmAccum *a = AccumDialog();
    if (!a) {
        a = new frmAccum(this);
        m_commandDialogs.accum = a;
        a->Form_Load();
    }
    a->show();
    DialogWindow::Activate(a);
}

void frmMain::funAbout_Click()
{
    auto *about = new frmAbout(this);
    m_commandDialogs.about = about;
    about->setWindowModality(Qt::ApplicationModal);
    about->show();
    DialogWindow::Activate(about);
    if (RunModal) {
        RunModal(about);
        return;
    }
    QEventLoop loop;
    connect(about, &DialogWindow::Unloaded, &loop, &QEventLoop::quit);
    loop.exec();
}
