#pragma once
// Script files: Windows-1252 ("ANSI") text with CR LF line ends, read and written whole.
// The preset and the backup copies use the same format.

#include <QString>

// Reads the whole file; false (with the reason) when it cannot be read.
bool ReadScriptFile(const QString &path, QString *text, QString *error = nullptr);
// Replaces the file by the text, atomically: the text goes to a temporary file beside the target,
// which takes the target's place only when it was written whole. False (with the reason) when the
// file could not be written; the old file is then left as it was.
bool WriteScriptFile(const QString &path, const QString &text, QString *error = nullptr);
// The text as it is written to a file: followed by one CR LF unless it already ends with one, so
// that a text read from a file and written back unchanged gives the same bytes.
QString WithFinalLineEnd(const QString &text);
// The map file name of a script: the file name less its last seven characters (".script"),
// followed by ".map"; empty for a name too short to have one.
QString DeriveMapName(const QString &fileTitle);
// The name of the backup copy of the script whose map is mapName: the map name less its final
// ".map", followed by "_backup.script"; empty when the map name gives none (no ".map" at its
// end, or nothing before it).
QString BackupFileName(const QString &mapName);
