#pragma once
// Script files: Windows-1252 ("ANSI") text with CR LF line ends, read and written whole.

#include <QString>

// Reads the whole file; false when it cannot be read.
bool ReadScriptFile(const QString &path, QString *text);
// Writes the whole text; false (with a reason) when the file could not be written.
bool WriteScriptFile(const QString &path, const QString &text, QString *error = nullptr);
// The map file name of a script: the file name less its last seven characters (".script"),
// followed by ".map"; empty for a name too short to have one.
QString DeriveMapName(const QString &fileTitle);
