#include "app/frmMain.h"

#include "app/Module1.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"

#include <QLabel>
#include <QTimer>

// The editor's events in the main window.

void frmMain::VEXA_RTBSyntax1_Change()
{
    if (!Modified) {
        setCaption(Caption() + QStringLiteral("*"));
        Modified = true;
    }
    timerAutoSave->start();
}

void frmMain::VEXA_RTBSyntax1_Click()
{
}

void frmMain::VEXA_RTBSyntax1_KeyDown(int &KeyCode, int &Shift)
{
    Q_UNUSED(KeyCode)
    Q_UNUSED(Shift)
}

void frmMain::VEXA_RTBSyntax1_KeyPress(int &KeyAscii)
{
    Q_UNUSED(KeyAscii)
}

void frmMain::VEXA_RTBSyntax1_SelChange()
{
    if (!FormReady)
        return;
    SB1Panel1->setText(QStringLiteral("Line: ") + QString::number(VEXA_RTBSyntax1->box()->lineFromChar(VEXA_RTBSyntax1->SelStart()) + 1));
}

void frmMain::Undo()
{
    funUndo_Click(); // the undo procedure (app/frmMain_Undo.cpp)
}
