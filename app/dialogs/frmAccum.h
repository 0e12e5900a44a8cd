#pragma once
// The Accum Count dialog: the globalaccum registers the script uses, as the editor reports them
// when the dialog loads, and the word last taken by Tools > Accum count. Its lower half belongs
// to a local accum count that the program does not offer: disabled, with a label that says so.

#include "app/dialogs/DialogWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

class frmAccum : public DialogWindow
{
    Q_OBJECT
public:
    explicit frmAccum(frmMain *form);

    QLabel *Label1 = nullptr;
    QLabel *lblGlobalAccumCount = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *txtName = nullptr;
    QPushButton *btnCount = nullptr;
    QLabel *lblAccumCount = nullptr;
    QPushButton *btnClose = nullptr;

    void Form_Load();
    void btnClose_Click();
};

class frmAbout : public DialogWindow
{
    Q_OBJECT
public:
    explicit frmAbout(frmMain *form);

    QLabel *Label1 = nullptr;
    QLabel *Label5 = nullptr;
    QWidget *Line1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *wex = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label7 = nullptr;   // link: the scripting reference's notes
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;   // link: "Source"

    void Form_KeyPress(int &KeyAscii);
    void Label4_Click();
    void Label7_Click();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
