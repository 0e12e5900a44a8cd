#pragma once
// What every window of the application shares: the start-up procedure, the program-wide
// variables (options, syntax colours, reference rows, undo state, go-to history, completion
// words) and a few small services. One object, so that tests can start from a fresh one.

#include "app/Options.h"
#include "app/UndoHistory.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class QWidget;
class frmMain;


// The rows of one reference category, in stored order.
struct ReferenceRows {
    QStringList CMD;
    QStringList DESCR1;
    QStringList DESCR2;
};

class Module1
{
public:
    static constexpr int CategoryCount = 14;

    // Options (filled from the settings store).
    bool GetPreset = false;
    bool TypeOther = false;
    bool AutoIndent = false;
    bool AutoBlockIndent = false;
    bool AutoComplete = false;
    bool AutoBackup = false;
    qint16 AutoBackupMins = 0;
    QString WolfDir;
    qint16 ShowTreeView = 0;
    qint16 intGetPreset = 0;
    qint16 intAutoIndent = 0;
    qint16 intAutoBlockIndent = 0;
    qint16 intTypeOther = 0;
    qint16 intAutoComplete = 0;
    qint16 intAutoBackup = 0;

    // Syntax colours as decimal colour text, index 0 to 4.
    QString SyntaxColor[5];
    QString DefaultColor[5];

    // The options dialog's values (loaded at start-up, kept while the dialog is loaded).
    options::DialogState OptionsDialog;

    // Editor font.
    QString FontName;
    qint16 FontSize = 0;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikeThru = false;

    QString LastFind;
    QString AccumName;

    // Scripting reference, per category.
    QString CategoryName[CategoryCount];
    QString CategoryKey[CategoryCount];
    ReferenceRows Ref[CategoryCount];

    // Undo and redo.
    bool UndoRecording = false;
    UndoHistory History;
    // The history's lists under their own names, for reading; History changes them.
    const QList<UndoElement> &UndoList = History.UndoList();
    const QList<UndoElement> &RedoList = History.RedoList();

    QStringList BlockHistory;
    QStringList CompletionWords;

    // The program's command line (the path of a script to open, or empty).
    QString Command;

    // The one main window.
    frmMain *MainForm = nullptr;
};

// The program-wide state.
Module1 &M();
// Starts again from a fresh state (tests).
void resetModule1();

// The maps folder the options start with on this platform.
QString defaultWolfDir();

// The start-up procedure: prepares the shared state and shows the main window.
void Main();
// Prepares the shared state only (what Main does before it shows the main window).
void InitProgramState();

bool InitCommonCtrls();
// The folder chosen in the folder picker, or WolfDir when the picker is cancelled.
QString BrowseForFolder(QWidget *owner, const QString &title);
// Whether the path names an existing ordinary file (not a folder, not hidden; no wildcards).
// The last component is matched without regard to letter case.
bool FileExists(const QString &path);
// The path of the existing file the path names, with the real letter case of its name; empty when
// there is none.
QString ResolveFile(const QString &path);
// The part of the path after its last folder separator.
QString GetFileName(const QString &path);
