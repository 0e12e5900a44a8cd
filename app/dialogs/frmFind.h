#pragma once
// The Find and Replace dialogs. Both search the main window's editor through its public members;
// neither wraps around the text or counts what it did.

#include "app/dialogs/DialogWindow.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// What Find and Replace share: the search box, the two options and Find Next downward.
class FindDialogBase : public DialogWindow
{
    Q_OBJECT
public:
    using DialogWindow::DialogWindow;

    QLabel *Label1 = nullptr;
    QLineEdit *txtFind = nullptr;
    QPushButton *btnFind = nullptr;
    QPushButton *btnCancel = nullptr;
    QCheckBox *MatchCase = nullptr;
    QCheckBox *WholeWord = nullptr;

    // The options of the editor's Find: 2 whole word, 4 match case, 6 both, 0 neither.
    int SearchOptions() const;

protected:
    // Searches from just past the selection to the end of the text; true on a hit.
    bool FindNextDown();
    // Whether the editor's selection is an occurrence of the search text under the options.
    bool SelectionMatches() const;
    // After a hit: the main window is activated, its selection kept visible, the dialog activated.
    void ShowHit();
    void NotFound(const QString &searched);
};

class frmFind : public FindDialogBase
{
    Q_OBJECT
public:
    frmFind(frmMain *form, QWidget *owner);

    QGroupBox *Frame1 = nullptr;
    QWidget *Picture1 = nullptr;
    QRadioButton *optUp = nullptr;
    QRadioButton *optDown = nullptr;

    void Form_Load();
    void btnFind_Click();
    void btnCancel_Click();
    void txtFind_Change();
    void txtFind_KeyPress(int &KeyAscii);

protected:
    void Form_Unload() override;

private:
    void FindNextUp();
};

class frmReplace : public FindDialogBase
{
    Q_OBJECT
public:
    frmReplace(frmMain *form, QWidget *owner);

    QLabel *Label2 = nullptr;
    QLineEdit *txtReplace = nullptr;
    QPushButton *btnReplace = nullptr;
    QPushButton *btnReplaceAll = nullptr;

    void Form_Load();
    void btnFind_Click();
    void btnReplace_Click();
    void btnReplaceAll_Click();
    void btnCancel_Click();
    void txtFind_Change();

    // True while Replace All runs.
    bool ReplacingAll() const { return m_replacingAll; }

protected:
    void Form_Unload() override;
    // Refused while Replace All runs: the dialog is disabled then, and a disabled window takes
    // no close (its work would go on without it).
    void closeEvent(QCloseEvent *e) override;

private:
    bool m_replacingAll = false;
};
