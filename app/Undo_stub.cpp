#include "app/Undo.h"

#include "app/Module1.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"

// Stand-in for the undo history's recording until the undo module lands.

namespace {
UndoElement snapshot(VEXA_RTBSyntax *editor)
{
    UndoElement e;
    e.SelStart = editor->SelStart();
    e.Text = editor->Text();
    e.TextLen = e.Text.size();
    return e;
}
} // namespace

void RecordUndoStep(VEXA_RTBSyntax *editor)
{
    M().RedoList.clear();
    M().UndoList.append(snapshot(editor));
}

void ResetUndoHistory(VEXA_RTBSyntax *editor)
{
    M().UndoList.clear();
    M().RedoList.clear();
    M().UndoList.append(snapshot(editor));
}
