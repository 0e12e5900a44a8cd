#pragma once
// The options in the settings store (application "Torvale", section "Options"): reading them into
// the program-wide variables, with the first-run defaults, and writing them back.

#include <QString>

namespace options {

QString appName();
QString section();

// Fills the program-wide options from the store (writing every default on the first run) and
// switches the main window, when there is one, to the stored side pane.
void LoadOptions();
// Writes every option key from the program-wide variables.
void SaveOptions();

// Conversions used when reading the store.
bool readWholeNumber(const QString &text, int &value); // rounded half to even; false when not a number
int numericPrefix(const QString &text);                // the leading number, rounded down; 0 if none

} // namespace options
