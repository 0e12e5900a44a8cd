#include "app/frmMain.h"

// The scripting-reference tree and the auto-completion list with its help box.

void frmMain::subAutoComplete()
{
}

void frmMain::LoadScriptRef()
{
}
