#include "app/dialogs/frmFind.h"

#include "app/Module1.h"
#include "app/frmMain.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kFindTitle = QStringLiteral("Find");

void processPendingEvents()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// What both dialogs share

int FindDialogBase::SearchOptions() const
{
    // A box counts as ticked only when it is fully ticked.
    const bool matchCase = MatchCase->checkState() == Qt::Checked;
    const bool wholeWord = WholeWord->checkState() == Qt::Checked;
    if (matchCase)
        return wholeWord ? 6 : 4;
    return wholeWord ? 2 : 0;
}

void FindDialogBase::ShowHit()
{
    Activate(m_form);
    m_form->VEXA_RTBSyntax1->setHideSelection(false);
    Activate(this);
}

void FindDialogBase::NotFound(const QString &searched)
{
    MsgBox(QStringLiteral("Unable to find '") + searched + QStringLiteral("' in specified range."),
           mb::Information, kFindTitle, this);
}

bool FindDialogBase::FindNextDown()
{
    VEXA_RTBSyntax *e = m_form->VEXA_RTBSyntax1;
    const QString s = txtFind->text();
    if (s.isEmpty()) {
        MsgBox(QStringLiteral("Cannot search for empty string."), mb::Information, kFindTitle, this);
        return false;
    }
    const int start = e->SelStart() + e->SelLength();
    const int end = int(e->Text().size());
    if (e->Find(s, start, end, SearchOptions()) != -1) {
        ShowHit();
        return true;
    }
    NotFound(s);
    return false;
}

bool FindDialogBase::SelectionMatches() const
{
    VEXA_RTBSyntax *e = m_form->VEXA_RTBSyntax1;
    const QString s = txtFind->text();
    if (s.isEmpty() || e->SelLength() != s.size())
        return false;
    // The editor's own rule decides, as for the Find Next that selected it (8: select nothing).
    const int p = e->SelStart();
    return e->Find(s, p, p + int(s.size()), SearchOptions() | 8) == p;
}

// ---------------------------------------------------------------------------------------------
// frmFind

frmFind::frmFind(frmMain *form, QWidget *owner)
    : FindDialogBase(form, owner, QStringLiteral("frmFind"), QStringLiteral("Find"))
{
    setClientSize(5325, 1695, true);
    moveToScreen(7140, 6045);

    // In the order of the tab index.
    txtFind = add(new QLineEdit(this), "txtFind", 1080, 210, 2895, 285);
    btnFind = add(button(QStringLiteral("Find Next")), "btnFind", 4080, 120, 1095, 375);
    btnCancel = add(button(QStringLiteral("Cancel")), "btnCancel", 4080, 600, 1095, 375);
    Label1 = add(label(QStringLiteral("Find what:")), "Label1", 120, 260, 855, 495);
    MatchCase = add(new QCheckBox(QStringLiteral("Match case"), this), "MatchCase", 120, 960, 1575, 255);
    Frame1 = add(new QGroupBox(QStringLiteral("Direction"), this), "Frame1", 2280, 840, 1575, 735);
    WholeWord = add(new QCheckBox(QStringLiteral("Whole word"), this), "WholeWord", 120, 1320, 1815, 255);
    Picture1 = add(new QWidget(Frame1), "Picture1", 120, 240, 1335, 375);
    optDown = add(new QRadioButton(QStringLiteral("Down"), Picture1), "optDown", 600, 50, 735, 255);
    optUp = add(new QRadioButton(QStringLiteral("Up"), Picture1), "optUp", 0, 50, 495, 255);
    optDown->setChecked(true);

    connect(btnFind, &QPushButton::clicked, this, [this]() { btnFind_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this]() { btnCancel_Click(); });
    connect(txtFind, &QLineEdit::textChanged, this, [this]() { txtFind_Change(); });
    onKeyPress(txtFind, [this](int &KeyAscii) { txtFind_KeyPress(KeyAscii); });
    fitCaptions();
}

void frmFind::Form_Load()
{
    if (!txtFind->text().isEmpty())
        txtFind->selectAll();
    else
        btnFind->setEnabled(false);
}

void frmFind::Form_Unload()
{
    M().LastFind = txtFind->text();
}

void frmFind::txtFind_Change()
{
    btnFind->setEnabled(!txtFind->text().isEmpty());
}

void frmFind::txtFind_KeyPress(int &KeyAscii)
{
    // Enter searches, also while Find Next is disabled; the key is left in place.
    if (KeyAscii == 13)
        btnFind_Click();
}

void frmFind::btnFind_Click()
{
    if (optUp->isChecked())
        FindNextUp();
    else
        FindNextDown();
}

void frmFind::btnCancel_Click()
{
    m_form->VEXA_RTBSyntax1->setHideSelection(true);
    close();
}

void frmFind::FindNextUp()
{
    VEXA_RTBSyntax *e = m_form->VEXA_RTBSyntax1;
    const QString s = txtFind->text();
    // Refused as downward: an empty text would otherwise "find" the position before the caret.
    if (s.isEmpty()) {
        MsgBox(QStringLiteral("Cannot search for empty string."), mb::Information, kFindTitle, this);
        return;
    }
    // The last occurrence that ends at or before the caret, under the same options as downward;
    // each candidate is confirmed by the editor's own rule (8: select nothing).
    const int c = e->SelStart();
    int q = -1;
    if (c > 0) {
        const QString text = e->Text();
        const int options = SearchOptions();
        const Qt::CaseSensitivity cs = (options & 4) ? Qt::CaseSensitive : Qt::CaseInsensitive;
        qsizetype from = c - s.size();
        while (from >= 0) {
            const qsizetype at = text.lastIndexOf(s, from, cs);
            if (at < 0)
                break;
            if (e->Find(s, int(at), int(at + s.size()), options | 8) == at) {
                q = int(at);
                break;
            }
            from = at - 1;
        }
    }
    if (q < 0) {
        NotFound(s);
        return;
    }
    e->setSelStart(q);
    e->setSelLength(int(s.size()));
    ShowHit();
}

// ---------------------------------------------------------------------------------------------
// frmReplace

frmReplace::frmReplace(frmMain *form, QWidget *owner)
    : FindDialogBase(form, owner, QStringLiteral("frmReplace"), QStringLiteral("Replace"))
{
    setClientSize(5190, 2280, true);
    moveToScreen(7425, 5745);

    // In the order of the tab index: "Whole word" comes first and takes the focus at the opening.
    WholeWord = add(new QCheckBox(QStringLiteral("Whole word"), this), "WholeWord", 120, 1680, 1575, 255);
    txtFind = add(new QLineEdit(this), "txtFind", 1200, 200, 2655, 315);
    txtReplace = add(new QLineEdit(this), "txtReplace", 1200, 600, 2655, 315);
    btnFind = add(button(QStringLiteral("Find Next")), "btnFind", 3960, 120, 1095, 375);
    btnReplace = add(button(QStringLiteral("Replace")), "btnReplace", 3960, 600, 1095, 375);
    btnReplaceAll = add(button(QStringLiteral("Replace All")), "btnReplaceAll", 3960, 1080, 1095, 375);
    btnCancel = add(button(QStringLiteral("Cancel")), "btnCancel", 3960, 1560, 1095, 375);
    Label1 = add(label(QStringLiteral("Find what:")), "Label1", 120, 255, 1095, 375);
    Label2 = add(label(QStringLiteral("Replace with:")), "Label2", 120, 650, 975, 255);
    MatchCase = add(new QCheckBox(QStringLiteral("Match case"), this), "MatchCase", 120, 1320, 2055, 255);

    connect(btnFind, &QPushButton::clicked, this, [this]() { btnFind_Click(); });
    connect(btnReplace, &QPushButton::clicked, this, [this]() { btnReplace_Click(); });
    connect(btnReplaceAll, &QPushButton::clicked, this, [this]() { btnReplaceAll_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this]() { btnCancel_Click(); });
    connect(txtFind, &QLineEdit::textChanged, this, [this]() { txtFind_Change(); });
    fitCaptions();
}

void frmReplace::Form_Load()
{
    if (txtFind->text().isEmpty()) {
        btnFind->setEnabled(false);
        btnReplace->setEnabled(false);
        btnReplaceAll->setEnabled(false);
    }
}

void frmReplace::Form_Unload()
{
    m_form->VEXA_RTBSyntax1->setHideSelection(true);
}

void frmReplace::closeEvent(QCloseEvent *e)
{
    if (m_replacingAll) {
        e->ignore();
        return;
    }
    FindDialogBase::closeEvent(e);
}

void frmReplace::txtFind_Change()
{
    const bool any = !txtFind->text().isEmpty();
    btnFind->setEnabled(any);
    btnReplace->setEnabled(any);
    btnReplaceAll->setEnabled(any);
}

void frmReplace::btnFind_Click()
{
    FindNextDown();
}

void frmReplace::btnCancel_Click()
{
    close();
}

void frmReplace::btnReplace_Click()
{
    if (m_replacingAll)
        return;
    VEXA_RTBSyntax *e = m_form->VEXA_RTBSyntax1;
    const int p = e->SelStart();
    // The selection is compared under the dialog's options, so that the match Find Next selected
    // (in another letter case, with Match case off) is the one replaced.
    if (SelectionMatches()) {
        ShowHit();
        const QString r = txtReplace->text();
        {
            // The replacement is the user's text: it must not grow into a completed keyword.
            frmMain::AutoCompleteOff noCompletion(m_form);
            e->setSelText(r);
        }
        e->setSelStart(p);
        e->setSelLength(int(r.size()));
    }
    FindNextDown();
    e->setHideSelection(true);
}

void frmReplace::btnReplaceAll_Click()
{
    if (m_replacingAll)
        return;
    const QString s = txtFind->text();
    if (s.isEmpty())
        return;
    const QString r = txtReplace->text();
    QPointer<VEXA_RTBSyntax> e = m_form->VEXA_RTBSyntax1;
    QPointer<frmReplace> self(this);
    e->setSelStart(0);
    const int options = SearchOptions();

    {
        // While it runs the dialog takes no second command, and the pointer, the dialog and the
        // editor come back also when the work inside fails.
        struct Running {
            QPointer<frmReplace> dialog;
            QPointer<VEXA_RTBSyntax> editor;
            ~Running()
            {
                if (editor)
                    editor->show();
                QApplication::restoreOverrideCursor();
                if (dialog) {
                    dialog->setEnabled(true);
                    dialog->m_replacingAll = false;
                }
            }
        } running{self, e};
        m_replacingAll = true;
        setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        processPendingEvents();
        if (!e)
            return;
        e->hide();

        frmMain::AutoCompleteOff noCompletion(m_form);
        // Each pass finds the next occurrence after the last replacement; the passes are bounded
        // by the text's first length, so no replacement can keep the loop going.
        const qint64 passes = qint64(e->Text().size()) + 1;
        for (qint64 pass = 0; pass < passes && e; ++pass) {
            if (e->Find(s, e->SelStart(), int(e->Text().size()), options) == -1)
                break;
            processPendingEvents();
            if (!e)
                break;
            e->setSelText(r);
        }
    }
    processPendingEvents();
}
