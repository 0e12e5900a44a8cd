#include "app/frmMain.h"

#include "app/Undo.h"

// The Edit menu's Undo and Redo.

void frmMain::funUndo_Click()
{
    ::Undo(VEXA_RTBSyntax1);
}

void frmMain::funRedo_Click()
{
    ::Redo(VEXA_RTBSyntax1);
}
