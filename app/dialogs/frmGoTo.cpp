/*
 * Moves the editor's caret to a line or to a script block, depending on which of two boxes was
 * entered last. A focus event sets the mode through the event filter, and OK branches on that
 * mode. Entering one box stores the other's content and blanks it, so each value comes back on
 * return. Names searched for go into a history shared through M(), which outlasts the dialog. A
 * successful jump gives the editor the focus and closes the dialog; a refused one leaves it open.
 */
#include "app/dialogs/frmGoTo.h"

#include "app/Module1.h"
#include "app/frmMain.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"
#include "platform/Dialogs.h"
#include "platform/SystemColors.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <limits>

namespace {

const int kWindowBackground = 5;
const int kButtonFace = 15;

void setBoxColor(QWidget *w, int systemIndex)
{
    QPalette p = w->palette();
    const QColor c = systemColor(systemIndex);
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

// A focus that comes back to the window (re-activated, a popup closed) is no entering of a box.
bool entersBox(const QFocusEvent *e)
{
    // Without this test, picking a name from the drop-down list would count as entering the box
    // again, and cmbName_GotFocus would overwrite the pick with the remembered name.
    return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
}

} // namespace

frmGoTo::frmGoTo(frmMain *form)
    : DialogWindow(form, nullptr, QStringLiteral("frmGoTo"), QStringLiteral("Go To"))
{
    // A tool window: not shown in the taskbar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSize(3915, 1710, true);
    moveToScreen(7140, 5745);

    // In the order of the tab index.
    txtLineNr = add(new QLineEdit(QStringLiteral("1"), this), "txtLineNr", 1320, 240, 1095, 285);
    btnOK = add(button(QStringLiteral("OK")), "btnOK", 240, 1200, 975, 375);
    btnCancel = add(button(QStringLiteral("Cancel")), "btnCancel", 1440, 1200, 975, 375);
    lblLine = add(label(QStringLiteral("Line number:")), "lblLine", 240, 290, 975, 375);
    lblName = add(label(QStringLiteral("Scriptblock:")), "lblName", 240, 770, 975, 255);
    cmbName = add(new QComboBox(this), "cmbName", 1320, 720, 2415, 315);
    cmbName->setEditable(true);
    // Enter in the box must not add an item by itself: the list mirrors the history, and fillNames
    // alone fills it.
    cmbName->setInsertPolicy(QComboBox::NoInsert);

    connect(btnOK, &QPushButton::clicked, this, [this]() { btnOK_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this]() { btnCancel_Click(); });
    onKeyPress(txtLineNr, [this](int &KeyAscii) { txtLineNr_KeyPress(KeyAscii); });
    cmbName->installEventFilter(this); // (the line box is watched already)
    fitCaptions();
}

void frmGoTo::Form_Load()
{
    txtLineNr->setEnabled(true);
    setBoxColor(cmbName, kButtonFace);
    txtLineNr->setText(QStringLiteral("1"));
    m_rememberedLine = 1;
    fillNames();
    // Filling an empty combo box selects its first item, so the newest name would show. It is
    // blanked before txtLineNr_GotFocus stores the text as the remembered name.
    cmbName->setEditText(QString());
    // The line box holds the first tab position: the dialog opens in line mode.
    txtLineNr->setFocus(Qt::OtherFocusReason);
    // Called directly because setFocus sends no focus event while the window is still hidden. A
    // second run from the filter does no harm, as the name is already blank.
    txtLineNr_GotFocus();
}

void frmGoTo::fillNames()
{
    // Newest first.
    cmbName->clear();
    const QStringList &history = M().BlockHistory;
    for (qsizetype i = history.size() - 1; i >= 0; --i)
        cmbName->addItem(history.at(i));
}

bool frmGoTo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && entersBox(static_cast<QFocusEvent *>(event))) {
        if (watched == txtLineNr)
            txtLineNr_GotFocus();
        else if (watched == cmbName)
            cmbName_GotFocus();
    }
    return DialogWindow::eventFilter(watched, event);
}

void frmGoTo::txtLineNr_GotFocus()
{
    setBoxColor(txtLineNr, kWindowBackground);
    setBoxColor(cmbName, kButtonFace);
    lblLine->setEnabled(true);
    lblName->setEnabled(false);
    m_mode = 0;
    // The name has to be stored before the next line blanks it.
    m_rememberedName = cmbName->currentText();
    cmbName->setEditText(QString());
    txtLineNr->setText(QString::number(m_rememberedLine));
}

void frmGoTo::cmbName_GotFocus()
{
    setBoxColor(txtLineNr, kButtonFace);
    setBoxColor(cmbName, kWindowBackground);
    lblLine->setEnabled(false);
    lblName->setEnabled(true);
    m_mode = 1;
    // Only a number within the remembered line's range is remembered (rounded down); otherwise
    // the line remembered before stays.
    double v = 0;
    // '12.9' is remembered as 12, while '40000' leaves the earlier line in place. The range limits
    // only this memory; okLine accepts larger line numbers.
    if (LeadingNumber(txtLineNr->text(), v)) {
        const double whole = std::floor(v);
        if (whole >= std::numeric_limits<qint16>::min() && whole <= std::numeric_limits<qint16>::max())
            m_rememberedLine = qint16(whole);
    }
    txtLineNr->setText(QString());
    cmbName->setEditText(m_rememberedName);
}

void frmGoTo::txtLineNr_KeyPress(int &KeyAscii)
{
    if (KeyAscii == 13) {
        btnOK_Click();
        return;
    }
    // Besides digits, the point (46) and backspace (8) pass. A second point is not refused here;
    // LeadingNumber stops reading at it.
    const bool digit = KeyAscii >= '0' && KeyAscii <= '9';
    if (digit || KeyAscii == 46 || KeyAscii == 8)
        return;
    KeyAscii = 0;
    QApplication::beep();
}

// Reads the number at the start of the text and ignores what follows: ' -12.5abc' gives -12.5 and
// '1.2.3' gives 1.2. Without a digit, as in '-' or '.', it returns false and leaves the value
// untouched.
bool frmGoTo::LeadingNumber(const QString &text, double &value)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    const qsizetype signAt = i;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    const qsizetype numberAt = i;
    bool point = false;
    bool digits = false;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return false;
    bool ok = false;
    const double magnitude = text.mid(numberAt, i - numberAt).toDouble(&ok);
    if (!ok)
        return false;
    value = (signAt < numberAt && text.at(signAt) == QLatin1Char('-')) ? -magnitude : magnitude;
    return std::isfinite(value);
}

void frmGoTo::btnOK_Click()
{
    if (m_mode == 0)
        okLine();
    else
        okName();
}

void frmGoTo::okLine()
{
    VEXA_RTBSyntax *e = m_form->VEXA_RTBSyntax1;
    if (txtLineNr->text().isEmpty()) {
        MsgBox(QStringLiteral("Please enter a line number!"), mb::Information, QStringLiteral("Empty field"), this);
        txtLineNr->setFocus(Qt::OtherFocusReason);
        return;
    }
    double v = 0;
    if (!LeadingNumber(txtLineNr->text(), v))
        v = 0;
    // Half goes to the even neighbour ('2.5' is line 2, '3.5' line 4).
    const double rounded = std::nearbyint(v);
    // A line the text does not have (0, negative, past the last, beyond 32 bits): nothing happens.
    const qint32 lines = e->GetLineCount();
    if (!(rounded >= 1 && rounded <= lines))
        return;
    LineNr = qint32(rounded);
    // The caret goes to the end of the line: just before the next line's line break, or the end
    // of the text for the last line.
    CharNr = LineNr == lines ? qint32(e->Text().size()) : e->GetCharNr(LineNr);
    if (CharNr < 0)
        return;
    e->setSelStart(CharNr);
    e->setHideSelection(false);
    e->setFocus();
    close();
}

void frmGoTo::okName()
{
    VEXA_RTBSyntax *e = m_form->VEXA_RTBSyntax1;
    const QString name = cmbName->currentText();
    if (name.isEmpty()) {
        QApplication::beep();
        return;
    }
    // Only the newest entry is compared, so repeating the last search adds nothing, while an older
    // name is appended again and moves to the top. This happens before the search, so names that
    // are not found are kept too.
    if (cmbName->count() == 0 || name != cmbName->itemText(0)) {
        M().BlockHistory.append(name);
        fillNames();
        cmbName->setEditText(cmbName->itemText(0));
    }
    m_blockPos = e->GoToScriptBlock(name);
    if (m_blockPos == -1) {
        MsgBox(QStringLiteral("Scriptblock '") + name + QStringLiteral("' not found."), mb::Information,
               QStringLiteral("Not found!"), this);
        return;
    }
    // The block position counts from 1 and the selection start from 0: a block at 1 is selected
    // from 0, over the length of the typed name.
    e->setSelStart(m_blockPos - 1);
    e->setSelLength(int(name.size()));
    e->setHideSelection(false);
    e->setFocus();
    close();
}

void frmGoTo::btnCancel_Click()
{
    close();
}
