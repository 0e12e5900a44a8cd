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

// Shows a modeless dialog: one that is not loaded is made and loaded first (its load handler
// runs); an open one is only brought to the front and activated.
template <typename T, typename Make> T *showDialog(QPointer<QWidget> &slot, Make make)
{
    T *d = loaded<T>(slot);
    if (!d) {
        d = make();
        slot = d;
        d->Form_Load();
    }
    d->show();
    DialogWindow::Activate(d);
    return d;
}

} // namespace

frmFind *frmMain::FindDialog() const { return loaded<frmFind>(m_commandDialogs.find); }
frmReplace *frmMain::ReplaceDialog() const { return loaded<frmReplace>(m_commandDialogs.replace); }
frmGoTo *frmMain::GoToDialog() const { return loaded<frmGoTo>(m_commandDialogs.goTo); }
frmAccum *frmMain::AccumDialog() const { return loaded<frmAccum>(m_commandDialogs.accum); }

bool frmMain::SelectionUsable(QString *selected) const
{
    if (VEXA_RTBSyntax1->SelLength() < 1)
        return false;
    const QString text = VEXA_RTBSyntax1->SelText();
    if (text.contains(QLatin1Char(' ')))
        return false;
    if (selected)
        *selected = text;
    return true;
}

namespace {

// A find box seeded by a command: the text put in, wholly selected, with the focus.
void seedFindBox(QLineEdit *box, const QString &text)
{
    box->setText(text);
    box->setSelection(0, int(box->text().size()));
    box->setFocus(Qt::OtherFocusReason);
}

} // namespace

frmFind *frmMain::ShowFind(QWidget *owner)
{
    return showDialog<frmFind>(m_commandDialogs.find, [&]() { return new frmFind(this, owner); });
}

frmReplace *frmMain::ShowReplace(QWidget *owner)
{
    return showDialog<frmReplace>(m_commandDialogs.replace, [&]() { return new frmReplace(this, owner); });
}

void frmMain::funSearch_Click()
{
    frmFind *f = ShowFind(this); // shown and activated
    QString text;
    if (!SelectionUsable(&text))
        text = M().LastFind;
    seedFindBox(f->txtFind, text);
}

void frmMain::funReplace_Click()
{
    frmReplace *r = ShowReplace(this); // shown and activated
    QString text;
    if (SelectionUsable(&text))
        seedFindBox(r->txtFind, text);
}

void frmMain::funGoTo_Click()
{
    showDialog<frmGoTo>(m_commandDialogs.goTo, [this]() { return new frmGoTo(this); });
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
    QString text;
    if (SelectionUsable(&text))
        M().AccumName = text;
    showDialog<frmAccum>(m_commandDialogs.accum, [this]() { return new frmAccum(this); });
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
