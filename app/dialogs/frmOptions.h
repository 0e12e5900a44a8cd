#pragma once
// The options dialog "Options - Torvale": four tabs (General, Script-writing, Colours, Font) and
// OK, Cancel and Apply. It shows the options dialog's values (options::DialogValues) that
// LoadOptions fills, and gives them back to SaveChanges.

#include <QWidget>
#include <functional>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class frmOptions : public QWidget
{
    Q_OBJECT
public:
    // The dialog while one is open, or nullptr.
    static frmOptions *current();
    // Opens the dialog on a tab (0 General ... 3 Font), or activates the open one. The first
    // opening after start-up shows the values loaded at start-up; every later one loads again.
    static frmOptions *open(int tab);

    explicit frmOptions(QWidget *parent = nullptr);
    ~frmOptions() override;

    // ---- Controls ----
    QTabWidget *SSTab1 = nullptr;
    QPushButton *Command7 = nullptr;   // OK
    QPushButton *Command2 = nullptr;   // Cancel
    QPushButton *Command1 = nullptr;   // Apply
    // General
    QLabel *Label3 = nullptr;
    QLineEdit *Text1 = nullptr;
    QPushButton *Command3 = nullptr;   // Browse
    QPushButton *btnHelpBrowse = nullptr;
    QPushButton *Command12 = nullptr;  // Default
    QCheckBox *Check1 = nullptr;
    QPushButton *Command14 = nullptr;
    QCheckBox *Check6 = nullptr;
    QLineEdit *txtAutoBackupMins = nullptr;
    QPushButton *Command15 = nullptr;
    QGroupBox *Treeviews = nullptr;
    QRadioButton *Option1 = nullptr;
    QRadioButton *Option2 = nullptr;
    QRadioButton *Option3 = nullptr;
    // Script-writing
    QCheckBox *Check3 = nullptr;
    QPushButton *Command4 = nullptr;
    QCheckBox *Check4 = nullptr;
    QPushButton *Command5 = nullptr;
    QCheckBox *Check2 = nullptr;
    QPushButton *Command13 = nullptr;
    QCheckBox *Check5 = nullptr;
    QPushButton *Command6 = nullptr;
    // Colours
    QLabel *Label1 = nullptr;
    QLabel *RowLabel[5] = {};          // Label2, Label4, Label5, Reserv, Label6
    QLabel *picCol[5] = {};            // the swatches
    QLabel *txtCol[5] = {};            // the samples
    QLabel *Label7 = nullptr;
    QFrame *Picture1 = nullptr;
    QPushButton *Command8 = nullptr;
    QPushButton *ReColor = nullptr;
    QPushButton *Command9 = nullptr;   // colour reset
    // Font
    QLabel *Label8 = nullptr;
    QLineEdit *txtFontName = nullptr;
    QLabel *Label9 = nullptr;
    QLineEdit *txtFontSize = nullptr;
    QPushButton *Command10 = nullptr;  // Select Font
    QPushButton *Command11 = nullptr;
    QPushButton *ReDraw = nullptr;
    QPushButton *cmdResetFont = nullptr;

    // ---- Handlers ----
    void Command7_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command12_Click();
    void Command10_Click();
    void cmdResetFont_Click();
    void picCol_Click(int index);
    void Command9_Click();
    void ReColor_Click();
    void ReDraw_Click();
    void Check6_Click();
    void txtAutoBackupMins_Change();
    // Refuses every typed character but the digits, the full stop and Backspace; true: refused.
    bool txtAutoBackupMins_KeyPress(int KeyAscii);

    // The dialog's values into its controls, and back.
    void showValues();
    void takeValues();

    // The caption of Check6 for a minutes text.
    static QString check6Caption(const QString &minutes);
    // Sounds the beep of a refused key (tests count it).
    std::function<void()> Beep;

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    // The minutes check before OK and Apply; false: refused with a message.
    bool minutesPass();
    void unload();
    void showRowColor(int index);
    void showFontBox();
    // Re-applies the colours (and with font, the font) to the main window's editor.
    void reapply(bool font);
    bool m_unloaded = false;
};
