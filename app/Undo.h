#pragma once
// The undo procedure of the application: its own history of the editor's text, kept in the
// program-wide UndoList and RedoList of Module1 instead of the edit box's built-in undo.
//
// Every recorded change appends a snapshot (caret, length, whole text) to UndoList and empties
// RedoList. Undo goes back to the text of the record before the newest and moves the newest to
// RedoList; Redo goes forward to the newest record of RedoList and moves it back. Both restore
// exactly the text of the record they go to: where the change can be rebuilt from the two lengths
// at the recorded caret (deleting what it added, re-inserting what it removed) that is done;
// otherwise the span between the common beginning and end of the two texts is replaced. The
// restored text is selected when it is longer than one character and not a line break; otherwise
// the caret stands after it.
//
// The history is bounded by the bytes of text it holds (see setUndoHistoryLimit); the oldest
// records go first, the newest record of UndoList always stays.

#include "app/Module1.h"

#include <QString>
#include <QtGlobal>

class VEXA_RTBSyntax;

// The characters that the longer of a and b holds more than the shorter, ending just before the
// 1-based position pos of the longer (a and b of equal length give an empty text; when they are,
// a counts as the shorter). The span is clamped to the longer text.
QString GetChangedText(const QString &a, const QString &b, const qint32 &pos);

// Reverts the newest recorded change (needs two records in UndoList and UndoRecording set);
// UndoRecording is set and the focus goes to the editor in every case.
void Undo(VEXA_RTBSyntax *editor);
// Re-applies the newest record of RedoList (needs one and UndoRecording set); UndoRecording is
// set and the focus goes to the editor in every case.
void Redo(VEXA_RTBSyntax *editor);

// What the editor's Change handler does to record a step: empties RedoList and appends the
// editor's caret, text length and text to UndoList. Copies the text once.
void RecordUndoStep(VEXA_RTBSyntax *editor);
// A whole text was put into the editor (open, new, command line): empties both lists and leaves
// one record of the loaded text, so the first change after it can be undone and no record of
// another document is ever applied to this one. With no editor the lists are only emptied.
void ResetUndoHistory(VEXA_RTBSyntax *editor = nullptr);

// The bound of the history: the bytes of text (2 per character) that UndoList and RedoList may
// hold together. 64 MiB unless set; a new bound trims the history at once.
constexpr qint64 DefaultUndoHistoryLimit = qint64(64) * 1024 * 1024;
void setUndoHistoryLimit(qint64 bytes);
qint64 undoHistoryLimit();
// The bytes of text UndoList and RedoList hold now (the running total).
qint64 undoHistoryBytes();
