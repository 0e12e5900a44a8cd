#pragma once
// The undo procedure of the application: its own history of the editor's text (the program-wide
// UndoHistory of Module1) instead of the edit box's built-in undo.
//
// Every recorded change appends the span it replaced (see UndoHistory) and empties RedoList. Undo
// goes back to the text before the newest record and moves it to RedoList; Redo goes forward by
// the newest record of RedoList and moves it back. Both restore the text exactly. Where the change
// can be rebuilt from the two lengths at the recorded caret (deleting what it added, re-inserting
// what it removed) that edit is made; otherwise the recorded span is put back. The restored text
// is selected when it is longer than one character and not a line break; otherwise the caret
// stands after it. Neither reads more of the text than the span and its surroundings.

#include "app/Module1.h"

#include <QString>
#include <QtGlobal>

class VEXA_RTBSyntax;

// The characters that the longer of a and b holds more than the shorter, ending just before the
// 1-based position pos of the longer (a and b of equal length give an empty text; when they are,
// a counts as the shorter). The span is clamped to the longer text.
QString GetChangedText(const QString &a, const QString &b, qint32 pos);

// Reverts the newest recorded change (needs two records in UndoList and UndoRecording set);
// UndoRecording is set and the focus goes to the editor in every case.
void Undo(VEXA_RTBSyntax *editor);
// Re-applies the newest record of RedoList (needs one and UndoRecording set); UndoRecording is
// set and the focus goes to the editor in every case.
void Redo(VEXA_RTBSyntax *editor);

// What the editor's Change handler does to record a step: the edit the editor reports for this
// change, with the caret and the text's length after it.
void RecordUndoStep(VEXA_RTBSyntax *editor);
// A change that left the text as it was (the same text written over itself at start): recorded
// as the editor reports such a change, an empty span at start, with the editor's caret and
// length. The completion records the repetitions of its one insertion with it.
void RecordUnchangedStep(VEXA_RTBSyntax *editor, int start);
// A whole text was put into the editor (open, new, command line): the history starts again from
// one record of the loaded text, so the first change after it can be undone and no record of
// another document is ever applied to this one. With no editor the lists are only emptied.
void ResetUndoHistory(VEXA_RTBSyntax *editor = nullptr);
