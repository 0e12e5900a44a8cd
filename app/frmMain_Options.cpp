#include "app/frmMain.h"

#include "app/dialogs/frmOptions.h"

#include <QAction>
#include <QTreeWidget>

// The side panes as the options and the View menu choose them.

void frmMain::applySidePane(int showTreeView)
{
    const bool reference = showTreeView == 1;
    const bool mapImport = showTreeView == 0;
    funShowCmd->setChecked(reference);
    funScriptTar->setChecked(mapImport);
    TreeView1->setVisible(reference);
    Picture1->setVisible(reference);
    TreeView2->setVisible(mapImport);
    Form_Resize();
}

void frmMain::ShowOptions(int tab)
{
    frmOptions::open(tab);
}
