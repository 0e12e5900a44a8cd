#pragma once
// The Go To dialog: moves the editor's caret to the end of a numbered line, or to a named script
// block, whose name it selects. The box that was entered last decides which.

#include "app/dialogs/DialogWindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmGoTo : public DialogWindow
{
    Q_OBJECT
public:
    explicit frmGoTo(frmMain *form);

    qint32 LineNr = 0;   // the line number taken at the last OK
    qint32 CharNr = 0;   // the caret position it gave

    QLabel *lblLine = nullptr;
    QLineEdit *txtLineNr = nullptr;
    QLabel *lblName = nullptr;
    QComboBox *cmbName = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    void Form_Load();
    void txtLineNr_GotFocus();
    void cmbName_GotFocus();
    void txtLineNr_KeyPress(int &KeyAscii);
    void btnOK_Click();
    void btnCancel_Click();

    // 0 line mode, 1 script-block mode.
    qint16 Mode() const { return m_mode; }
    qint16 RememberedLine() const { return m_rememberedLine; }
    QString RememberedName() const { return m_rememberedName; }

    // The number a text begins with (leading blanks and a sign allowed, digits with at most one
    // point); false when it begins with none.
    static bool LeadingNumber(const QString &text, double &value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillNames();
    void okLine();
    void okName();

    qint16 m_rememberedLine = 1;
    QString m_rememberedName;
    qint16 m_mode = 0;
    qint32 m_blockPos = 0;
};
