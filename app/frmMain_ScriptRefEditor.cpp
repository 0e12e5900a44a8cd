// The main window's command that opens the scripting-reference editor.

#include "app/frmMain.h"

#include "app/dialogs/frmEditScriptRef.h"

void frmMain::funEditScriptRef_Click()
{
    frmEditScriptRef::showWindow();
}
