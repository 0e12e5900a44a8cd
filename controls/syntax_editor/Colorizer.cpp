#include "controls/syntax_editor/VEXA_RTBSyntax.h"

// The colouring engine.

void VEXA_RTBSyntax::ChangeProcessing()
{
}

void VEXA_RTBSyntax::ReColorize()
{
    raise("Change", [](EditorEvents &e) { e.Change(); });
}
