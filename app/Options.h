#pragma once
// The options in the settings store (application "Torvale", section "Options"): one table of the
// twenty keys with their defaults and value kinds drives the first-run defaults, the reading into
// the program-wide variables and the options dialog's values, and the writing back.
//
// The options dialog shows DialogValues: LoadOptions fills them, the dialog puts them into its
// controls; the dialog takes its controls back into them before SaveChanges writes the store.

#include <QString>

class Module1;
class SettingsStore;
class frmMain;

namespace options {

QString appName();
QString section();

// What the options dialog shows, control by control.
struct DialogValues {
    // Check boxes: 0 clear, 1 ticked, 2 greyed.
    qint16 Check1 = 0;  // load the preset on New
    qint16 Check2 = 0;  // AutoComplete
    qint16 Check3 = 0;  // Auto Indent
    qint16 Check4 = 0;  // Auto Block Indent
    qint16 Check5 = 0;  // brackets
    qint16 Check6 = 0;  // AutoBackup
    // The side pane at start: 1 Option1 "Script Reference", 2 Option2 the map import, 3 Option3
    // "None". Option1 is selected when the dialog is created.
    int SelectedOption = 1;
    // Colour rows 0 to 4: the colour value text that the swatch picCol(i) takes as back colour and
    // the sample txtCol(i) as text colour.
    QString RowColor[5];
    // The font box: its text and the styles of its own font.
    QString txtFontName;
    bool txtFontBold = false;
    bool txtFontItalic = false;
    bool txtFontUnderline = false;
    bool txtFontStrikeThru = false;
    QString txtFontSize;
    QString txtAutoBackupMins;
    bool txtAutoBackupMinsEnabled = true;
    QString Text1;      // the maps folder
    int Tab = 0;        // the selected tab: 0 General, 1 Script-writing, 2 Colours, 3 Font
    // The dialog's own stored numbers of the font styles.
    qint16 intFontBold = 0;
    qint16 intFontItalic = 0;
    qint16 intFontUnderline = 0;
    qint16 intFontStrikeThru = 0;
};

// The options dialog's values and whether the dialog is loaded (it is loaded at start-up and kept
// hidden; OK, Cancel and its close box unload it).
struct DialogState {
    DialogValues values;
    bool loaded = false;
};

// How a key's text is read and written.
enum class Kind {
    Preset,     // "GetPreset": empty or missing means a first run; else a check-box flag, group A
    CheckA,     // a check-box flag (0, 1 or 2) with its mirror; 1 sets the flag, 0 clears it
    CheckB,     // the same; 1 sets the flag, anything else clears it
    Text,       // text as stored
    Whole,      // a 16-bit whole number
    Prefix,     // the whole number the text begins with, rounded down
    Color,      // a 32-bit whole number kept as its text
    FontName,   // text; empty reads as the default
    FontFlagA,  // a font style number in the dialog's copy; 1 sets the style, 0 clears it
    FontFlagB,  // the same; 1 sets the style, anything else clears it
};

struct KeyInfo {
    const char *name;
    const char *def;                 // the first-run default; nullptr: defaultText says
    Kind kind;
    int row;                         // colour row (Color), else -1
    qint16 Module1::*number;         // the 16-bit variable or the check-box flag's mirror
    bool Module1::*flag;             // the flag
    QString Module1::*text;          // the text variable
    qint16 DialogValues::*box;       // the check box, or the dialog's copy of a font style
};

constexpr int KeyCount = 20;
// The twenty keys in the order in which they are read and written.
const KeyInfo *keys();
// A key's first-run default.
QString defaultText(const KeyInfo &key, const Module1 &m);

// The error-list text for a store that could not be written.
QString unsavedMessage(const SettingsStore &store);

// Conversions used when reading the store.
bool readWholeNumber(const QString &text, int &value); // rounded half to even; false when not a number
int numericPrefix(const QString &text);                // the leading number, rounded down; 0 if none

// Reads the store into the program-wide variables and the dialog's values, writing every default
// first on the first run, and switches the main window, when given, to the stored side pane.
// The dialog's maps-folder box and tab are left alone. False when the defaults could not be
// written (reported in the main window's error list).
bool LoadOptions(SettingsStore &store, Module1 &m, DialogValues &dlg, frmMain *main);
// Takes the dialog's values into the program-wide variables and writes every key. False when the
// store could not be written (reported in the main window's error list).
bool SaveChanges(SettingsStore &store, Module1 &m, DialogValues &dlg, frmMain *main);

// The same on the program's own store, state, dialog values and main window.
bool LoadOptions();
bool SaveChanges();
// The dialog's load: LoadOptions, the maps folder into its box, the General tab; the dialog then
// counts as loaded.
void FormLoad();
// The main window's load: loads the dialog when it is not loaded, then LoadOptions.
void LoadAtStartup();
// The dialog is unloaded: its next opening loads it again.
void Unload();

} // namespace options
