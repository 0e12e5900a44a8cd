#pragma once

class VEXA_RTBSyntax;

void RecordUndoStep(VEXA_RTBSyntax *editor);
void ResetUndoHistory(VEXA_RTBSyntax *editor);
