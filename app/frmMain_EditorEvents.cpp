#include "app/frmMain.h"

#include "app/Module1.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"

#include <QLabel>
#include <QListWidget>
#include <QTimer>

// The editor's events in the main window (the parts that completion and the reference tree rely on).

void frmMain::VEXA_RTBSyntax1_Change()
{
    if (!Modified)
        setCaption(Caption() + QStringLiteral("*"));
    Modified = true;
    timerAutoSave->start();
    if (!Loaded) {
        subAutoComplete();
        return;
    }
    Module1 &m = M();
    if (!m.UndoRecording)
        return;
    m.RedoList.clear();
    UndoElement e;
    e.SelStart = VEXA_RTBSyntax1->SelStart();
    e.Text = VEXA_RTBSyntax1->Text();
    e.TextLen = e.Text.size();
    m.UndoList.append(e);
    subAutoComplete();
}

void frmMain::VEXA_RTBSyntax1_Click()
{
    if (!List4->isHidden()) {
        List4->hide();
        Picture2->hide();
    }
}

void frmMain::VEXA_RTBSyntax1_KeyDown(int &KeyCode, int &Shift)
{
    Q_UNUSED(Shift)
    if (KeyCode == vk::Back || KeyCode == vk::Delete)
        SkipAutoComplete = true;
    if (!List4->isHidden() && KeyCode == vk::Escape) {
        SkipAutoComplete = true;
        List4->hide();
        Picture2->hide();
        VEXA_RTBSyntax1->setSelText(QString());
        SkipAutoComplete = false;
    }
    if (KeyCode == vk::Return) {
        if (List4->isHidden() && VEXA_RTBSyntax1->SelLength() > 0) {
            KeyCode = 0;
            const int end = VEXA_RTBSyntax1->SelStart() + VEXA_RTBSyntax1->SelLength();
            VEXA_RTBSyntax1->setSelStart(end);
            VEXA_RTBSyntax1->setSelLength(0);
        } else if (!List4->isHidden() && VEXA_RTBSyntax1->SelLength() > 0) {
            KeyCode = 0;
            const int k = TypedWordBefore(VEXA_RTBSyntax1->SelStart()).size();
            const QListWidgetItem *current = List4->currentItem();
            const QString entry = current ? current->text() : QString();
            VEXA_RTBSyntax1->setSelText(entry.mid(k));
            List4->hide();
            Picture2->hide();
        }
    }
}

void frmMain::VEXA_RTBSyntax1_KeyPress(int &KeyAscii)
{
    Q_UNUSED(KeyAscii)
}

void frmMain::VEXA_RTBSyntax1_SelChange()
{
    if (!FormReady)
        return;
    LastSelStart = VEXA_RTBSyntax1->SelStart();
    SB1Panel1->setText(QStringLiteral("Line: ") + QString::number(VEXA_RTBSyntax1->box()->lineFromChar(VEXA_RTBSyntax1->SelStart()) + 1));
}

void frmMain::Undo()
{
    funUndo_Click(); // the undo procedure (app/frmMain_Undo.cpp)
}
