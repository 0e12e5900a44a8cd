/*
 * Reacts to typing, keys and caret moves in the editor, and ties them to the document state, the
 * undo history and the completion list. KeyDown and KeyPress get the key by reference and set it
 * to 0 once they have dealt with it. Change marks the document as modified, records undo and then
 * runs the completion, while SelChange closes the list when the caret moves for another reason.
 * Loaded, FormReady, SkipAutoComplete and m_completing tell the user's actions from the program's
 * own.
 */
#include "app/frmMain.h"

#include "app/Module1.h"
#include "app/Undo.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"
#include "platform/RichTextBox.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

// The editor's events in the main window.

void frmMain::VEXA_RTBSyntax1_Change()
{
    // Tested before Modified is set, so only the first change adds a star to the caption.
    if (!Modified)
        setCaption(Caption() + QStringLiteral("*"));
    Modified = true;
    // Switching on a running timer must not start its minute again.
    if (!timerAutoSave->isActive())
        timerAutoSave->start();
    if (!Loaded) {
        subAutoComplete(); // does nothing while a whole text is being loaded
        return;
    }
    if (!M().UndoRecording)
        return;
    // The step is recorded before the completion runs, so the typed text is in the history before
    // any offered rest is added.
    RecordUndoStep(VEXA_RTBSyntax1);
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
    Module1 &m = M();
    VEXA_RTBSyntax *e = VEXA_RTBSyntax1;

    if (KeyCode == vk::Back || KeyCode == vk::Delete)
        SkipAutoComplete = true;

    if (!List4->isHidden()) {
        if (KeyCode == vk::Escape) {
            // The flag covers the Change raised by removing the offered text, which would
            // otherwise bring the completion back. It is cleared again right after.
            SkipAutoComplete = true;
            List4->hide();
            Picture2->hide();
            e->setSelText(QString()); // takes back the offered rest, if any
            SkipAutoComplete = false;
        } else if (KeyCode == vk::Up || KeyCode == vk::Down) {
            const bool up = KeyCode == vk::Up;
            // The arrow is taken from the editor: if it moved the caret, SelChange would close the
            // list. The row stops at both ends, so in a list of five Down on row 4 stays there.
            KeyCode = 0;
            const int row = List4->currentRow();
            if (row >= 0) {
                if (up && row > 0)
                    List4->setCurrentRow(row - 1);
                else if (!up && row < List4->count() - 1)
                    List4->setCurrentRow(row + 1);
            }
            ShowCmdDescription();
        }
    }

    if (KeyCode == vk::Return) {
        // A list that offers nothing has nothing to accept: Enter acts as without it.
        if (!List4->isHidden() && (List4->count() == 0 || !List4->currentItem())) {
            List4->hide();
            Picture2->hide();
        }
        if (e->SelLength() > 0) {
            // Zeroing the key here also skips the auto indent below, so accepting an entry does
            // not start a new line.
            KeyCode = 0;
            if (List4->isHidden()) {
                // Without a list, Enter does not replace the selection but drops it and puts the
                // caret at its end: start 10 with length 4 gives 14.
                e->setSelStart(e->SelStart() + e->SelLength());
                e->setSelLength(0);
            } else {
                const QString word = TypedWordBefore(e->SelStart());
                const QString entry = List4->currentItem()->text();
                // Only the part after the typed word is inserted, replacing the selected offer:
                // "tri" with the entry "trigger" inserts "gger". An entry no longer than the word
                // inserts nothing.
                const QString rest = entry.size() > word.size() ? entry.mid(word.size()) : QString();
                e->setSelText(rest);
                List4->hide();
                Picture2->hide();
            }
        }
    }

    // At the very start of the text Enter is left to the editor.
    if (m.AutoIndent && KeyCode == vk::Return && e->SelStart() != 0) {
        e->AutoIndent(KeyCode);
        KeyCode = 0;
    }

    if (KeyCode == vk::Tab) {
        // Only Shift alone matches; a Tab without Shift or a selection is left to the editor.
        if (Shift == shiftbits::Shift) {
            KeyCode = 0;
            e->BackTab();
        } else if (e->SelLength() > 0) {
            KeyCode = 0;
            e->MultiTab();
        }
    }
}

void frmMain::VEXA_RTBSyntax1_KeyPress(int &KeyAscii)
{
    Module1 &m = M();
    if (m.AutoBlockIndent && KeyAscii == '{') {
        VEXA_RTBSyntax1->BlockIndent(KeyAscii);
        // Handled before the bracket swap below, so a '{' that came from '[' is typed without
        // block indent.
        KeyAscii = 0;
    }
    if (m.TypeOther) {
        if (KeyAscii == '[')
            KeyAscii = '{';
        else if (KeyAscii == ']')
            KeyAscii = '}';
    }
}

void frmMain::VEXA_RTBSyntax1_SelChange()
{
    if (!FormReady)
        return;
    if (!m_completing && !List4->isHidden()) {
        // The user moved the caret or the selection: what the list offered no longer stands
        // selected, so Enter and Escape must not act on it.
        List4->hide();
        Picture2->hide();
    }
    // Kept for TreeView2_DblClick, which selects the name it inserts from this position.
    LastSelStart = VEXA_RTBSyntax1->SelStart();
    const QString n = QString::number(VEXA_RTBSyntax1->GetCurrentLine());
    SB1Panel1->setText(QStringLiteral("Line: ") + n);
    if (FormCount(QStringLiteral("frmFind")) > 0)
        if (QWidget *find = LoadedForm(QStringLiteral("frmFind")))
            find->setWindowTitle(QStringLiteral("Find  -  Searching from line ") + n);
    if (FormCount(QStringLiteral("frmReplace")) > 0)
        if (QWidget *replace = LoadedForm(QStringLiteral("frmReplace")))
            replace->setWindowTitle(QStringLiteral("Replace  -  Searching from line ") + n);
}

int frmMain::FormCount(const QString &frmName) const
{
    int count = 0;
    const auto windows = QApplication::topLevelWidgets();
    // Qt also lists hidden top-level widgets, so a window counts from its creation, shown or not.
    for (const QWidget *w : windows)
        if (w->isWindow() && w->objectName().compare(frmName, Qt::CaseInsensitive) == 0)
            ++count;
    return count;
}

QWidget *frmMain::LoadedForm(const QString &frmName) const
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        if (w->isWindow() && w->objectName().compare(frmName, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

void frmMain::Undo()
{
    funUndo_Click();
}
