#pragma once
// "Edit Script Reference": the rows of the scripting reference in a grid, by category or by up to
// three filter texts; the description of one command at a time can be changed, and every
// description can be put back as shipped.

#include "app/ScriptRefDb.h"

#include <QPointer>
#include <QVector>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class XPButton;

class frmEditScriptRef : public QWidget
{
    Q_OBJECT
public:
    // The four picture buttons: skinned buttons read from their stored instances.
    using PictureButton = XPButton;

    explicit frmEditScriptRef(QWidget *parent = nullptr);
    ~frmEditScriptRef() override;

    // Shows the one window of this kind, modeless and without an owner: loads it first when it
    // is not loaded, else only brings it to the front.
    static frmEditScriptRef *showWindow();
    // The loaded window, or null.
    static frmEditScriptRef *loadedWindow();

    // ---- Controls ----
    QGroupBox *Frame1 = nullptr;
    QGroupBox *Frame2 = nullptr;
    QGroupBox *Frame3 = nullptr;
    QLabel *Label3 = nullptr;          // "Command:"
    QLabel *Label4 = nullptr;          // "Usage:"
    QLabel *Label5 = nullptr;          // "Description:"
    QLabel *Label1 = nullptr;          // "Filter:"
    QLabel *Cate = nullptr;            // "Category:"
    QLineEdit *txtCMD = nullptr;
    QLineEdit *txtDESCR1 = nullptr;
    QLineEdit *txtDESCR2 = nullptr;
    PictureButton *btnEDIT = nullptr;
    PictureButton *btnOK = nullptr;
    PictureButton *btnCancel = nullptr;
    PictureButton *btnREFRESH = nullptr;
    QPushButton *btnHELP = nullptr;
    QPushButton *btnRESET = nullptr;
    QLineEdit *fltCMD = nullptr;
    QLineEdit *fltUSAGE = nullptr;
    QLineEdit *fltDESCR = nullptr;
    QTableView *DataGrid1 = nullptr;
    QComboBox *Combo1 = nullptr;

    // The rows the grid shows, in its order (with their IDs).
    const QVector<ScriptRefEntry> &gridRows() const { return m_rows; }
    QStandardItemModel *gridModel() const { return m_model; }

    // ---- State (read-only from outside) ----
    bool isEditing() const { return m_editing; }
    QString selectedCommand() const { return m_strCMD; }
    QString selectedUsage() const { return m_strDESCR1; }
    QString savedDescription() const { return m_strDESCR2; }
    // The ID of the row that the last double-click selected; 0 when none.
    qint64 selectedId() const { return m_selectedId; }
    // Whether Reset is walking the tables.
    bool isResetting() const { return m_resetting; }
    bool isDatabaseOpen() const { return m_db.isOpen(); }

    // The back colours of the boxes: tooltip background (user input, editing) and window.
    static QColor highlightColor();
    static QColor normalColor();

    // Converts twips to this window's pixels.
    int toPixels(int twips) const;

    // ---- Handlers ----
    void Form_Load();
    void Form_Unload();
    void Combo1_Click();
    void fltCMD_Change();
    void fltUSAGE_Change();
    void fltDESCR_Change();
    void DataGrid1_DblClick();
    void btnEDIT_Click();
    void btnOK_Click();
    void btnCancel_Click();
    void btnREFRESH_Click();
    void btnRESET_Click();
    void btnHELP_Click();

    // The help file beside the program.
    static const QString HelpFileName;

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void buildControls();
    void place(QWidget *w, int left, int top, int width, int height);
    void setBack(QLineEdit *box, const QColor &color);
    // Reads a picture button's stored instance (data/forms/frmEditScriptRef/<name>.bag).
    static void readStoredButton(PictureButton *button);
    void showText(QLineEdit *box, const QString &text);
    void filterChanged(QLineEdit *box);
    // Asks the Cancel question; true when answered Yes.
    bool confirmCancel();
    // Leaves editing (after Save or Cancel): the state table's last row.
    void endEditing();

    // Queries: each replaces the grid's rows.
    void runCategoryQuery();
    void runCommandQuery(const QString &cmd);
    void runFilterQuery();
    void runWholeTableQuery();
    void runQuery(const ScriptRefFilter &filter);
    void showRows(const QVector<ScriptRefEntry> &rows);

    ScriptRefDb m_db;
    QStandardItemModel *m_model = nullptr;
    QVector<ScriptRefEntry> m_rows;
    QString m_strCMD;
    QString m_strDESCR1;
    QString m_strDESCR2;
    qint64 m_selectedId = 0;
    bool m_editing = false;
    bool m_resetting = false;
    bool m_unloaded = false;

    static QPointer<frmEditScriptRef> s_window;
};
