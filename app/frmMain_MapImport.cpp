#include "app/frmMain.h"

// The map-entity import.

void frmMain::ImportMapNames()
{
}
