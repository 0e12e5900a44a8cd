/*
 * Moves the document between disk and editor and keeps the state that describes it. Opened scripts
 * and the preset are read first and then handed to putDocumentText. The save commands go through
 * SaveCurrent or SaveAs to writeDocument, which asks before characters are lost. FilePath,
 * FileTitle, MapName, HasFile and Modified change only once the read or write they depend on has
 * succeeded, so a failure leaves the old document intact. Backups run beside this, named from
 * MapName and started by opening, by saving with SaveCurrent and by the timer's ticks.
 */
#include "app/frmMain.h"

#include "app/Module1.h"
#include "app/ScriptFile.h"
#include "app/Undo.h"
#include "controls/syntax_editor/VEXA_RTBSyntax.h"
#include "platform/AppPath.h"
#include "platform/Cp1252.h"
#include "platform/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTime>
#include <QTimer>

// Documents: new, open, save, the preset, the backups and the error list.

namespace {

const QString kAppSuffix = QStringLiteral(" - Torvale");
const QString kUntitledCaption = QStringLiteral("Untitled - Torvale");
const QString kReadError = QStringLiteral("Unknown error involving the script or map file.");

// The 1-based line of a position of the text.
int lineOfPosition(const QString &text, qsizetype pos)
{
    return int(QStringView(text).left(pos).count(QLatin1Char('\n'))) + 1;
}

QString timeOfDay()
{
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
}

// The open or save dialog for scripts: it starts in the maps folder, script files first.
QString askScriptFile(QWidget *owner, DialogService::FileRequest::Kind kind)
{
    DialogService::FileRequest r;
    r.kind = kind;
    r.title = kind == DialogService::FileRequest::Save ? QStringLiteral("Save script file")
                                                       : QStringLiteral("Open script file");
    // The folder is only the starting point. An empty result means that no file was chosen, and
    // both callers then stop without touching the document.
    r.folder = M().WolfDir;
    // "*" rather than "*.*": on this platform "*.*" misses names without a dot.
    r.filters = QStringList{QStringLiteral("Script files (*.script)"), QStringLiteral("All files (*)")};
    return DialogService::instance().file(owner, r);
}

// A file of the program folder, found without regard to the letter case of its name.
QString programFile(const QString &name)
{
    // Falls back to the plain path when no file matches, so that saving the preset can still
    // create one.
    const QString path = apppath::file(name);
    const QString existing = ResolveFile(path);
    return existing.isEmpty() ? path : existing;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// New and Open

void frmMain::putDocumentText(const QString &text)
{
    // The text goes in as a load sequence, during which Change records no undo step and the timer
    // makes no backup. The undo history is reset only after that, so undo cannot lead back into
    // the document that was open before.
    placeEditorBeforeText();
    LoadSequence([&]() { VEXA_RTBSyntax1->setTextColouredInView(text); });
    ResetUndoHistory(VEXA_RTBSyntax1);
}

// Replaces the document with an empty one or with the preset, without asking about unsaved
// changes; funNew_Click does that first. When the preset is wanted but missing or unreadable, it
// returns before any state changes and the open document stays.
void frmMain::NewFile()
{
    Module1 &m = M();
    if (!m.GetPreset) {
        VEXA_RTBSyntax1->setText(QString());
        ResetUndoHistory(VEXA_RTBSyntax1);
        VEXA_RTBSyntax1_SelChange(); // the caret's line, also when the caret did not move
    } else {
        if (!FileExists(apppath::file(QStringLiteral("preset.txt"))))
            return;
        const QString preset = programFile(QStringLiteral("preset.txt"));
        QString text;
        QString error;
        if (!ReadScriptFile(preset, &text, &error)) {
            UpdateError(QStringLiteral("The preset file could not be read: ") + error);
            MsgBox(QStringLiteral("The preset file ") + QDir::toNativeSeparators(preset)
                       + QStringLiteral(" could not be read.\n") + error,
                   mb::OKOnly | mb::Exclamation, QString(), this);
            return;
        }
        putDocumentText(text);
    }
    // These resets must follow the change of text: the editor's Change handler sets Modified, adds
    // a star to the caption and starts the timer. Done earlier, they would be undone and the new
    // document would look edited.
    Modified = false;
    HasFile = false;
    setCaption(kUntitledCaption);
    FileTitle.clear();
    // A new document never came from a file: it has no map and no backup of its own, so it
    // must not write over the backup of the script that was open before it.
    MapName.clear();
    // The next Change starts the timer again, so an untouched new document causes no ticks.
    timerAutoSave->stop();
}

// Loads a script and makes it the current document. The file is read before any member is
// assigned, so on failure the editor, the names and Modified still belong to the old script.
bool frmMain::openScript(const QString &path)
{
    QString text;
    if (!ReadScriptFile(path, &text)) {
        UpdateError(kReadError);
        return false;
    }
    // MapName is derived from the bare file name and must be set before ImportMapNames, which
    // builds the path of the map from it.
    FilePath = path;
    FileTitle = GetFileName(path);
    MapName = DeriveMapName(FileTitle);
    putDocumentText(text);
    // Cleared after the text is in, because loading it raises Change, which sets Modified and
    // stars the caption.
    Modified = false;
    HasFile = true;
    setCaption(FileTitle + kAppSuffix);
    if (!MapName.isEmpty())
        ImportMapNames();
    return true;
}

void frmMain::OpenFile()
{
    const QString path = askScriptFile(this, DialogService::FileRequest::Open);
    if (path.isEmpty())
        return;
    if (!openScript(path))
        return;
    if (!timerAutoSave->isActive())
        timerAutoSave->start();
    // Makes a first backup at once instead of waiting for a full interval of ticks. SaveBackup
    // itself checks whether backups are switched on and whether the script has a map name.
    SaveBackup();
}

// ---------------------------------------------------------------------------------------------
// Save

bool frmMain::confirmStorable(const QString &name, const QString &text)
{
    // Gives the index of the first character that Windows-1252 cannot hold, or a negative number
    // when there is none. Index 0 is therefore a real hit.
    const qsizetype first = cp1252::firstUnrepresentable(text);
    if (first < 0)
        return true;
    const int answer = MsgBox(name + QStringLiteral(" contains characters that cannot be stored in a Windows-1252 script"
                                                    " (first on line ")
                                  + QString::number(lineOfPosition(text, first))
                                  + QStringLiteral("). They will be saved as '?'. Save anyway?"),
                              mb::YesNo | mb::Exclamation, QString(), this);
    if (answer == mb::Yes)
        return true;
    // On refusal the caret goes to the offending character, so that the user can correct it
    // straight away.
    VEXA_RTBSyntax1->setSelStart(int(first));
    VEXA_RTBSyntax1->setSelLength(0);
    VEXA_RTBSyntax1->setFocus();
    return false;
}

// Shared by SaveCurrent and SaveAs. It changes none of the document's members, so the callers
// update them only when it returns true. False covers both a refusal by the user and a failed
// write; only the failed write is reported here.
bool frmMain::writeDocument(const QString &path, const QString &name)
{
    const QString text = VEXA_RTBSyntax1->Text();
    if (!confirmStorable(name, text))
        return false;
    QString error;
    if (WriteScriptFile(path, WithFinalLineEnd(text), &error))
        return true;
    const QString file = QDir::toNativeSeparators(path);
    UpdateError(QStringLiteral("The script could not be saved to ") + file + QStringLiteral(": ") + error);
    MsgBox(QStringLiteral("The script could not be saved to ") + file + QStringLiteral(".\n") + error,
           mb::OKOnly | mb::Critical, QString(), this);
    return false;
}

bool frmMain::SaveCurrent()
{
    const bool written = writeDocument(FilePath, FileTitle);
    if (written) {
        Modified = false;
        HasFile = true;
        setCaption(FileTitle + kAppSuffix);
    }
    // Runs even when the write failed or was refused, so the current text may still reach the
    // backup folder. The result of the backup does not affect the return value.
    SaveBackup();
    return written;
}

bool frmMain::SaveAs()
{
    const QString path = askScriptFile(this, DialogService::FileRequest::Save);
    if (path.isEmpty())
        return false;
    const QString title = GetFileName(path);
    // The question about replacing a file comes before writeDocument, so answering No leaves the
    // existing file untouched.
    if (QFileInfo::exists(path)) {
        const int answer = MsgBox(title + QStringLiteral(" already exists.\nDo you want to replace it?"),
                                  mb::YesNo | mb::Exclamation, QStringLiteral("Save script file"), this);
        if (answer != mb::Yes)
            return false;
    }
    if (!writeDocument(path, title))
        return false;
    // The document takes its new path and title only now. After a cancelled or failed save it
    // keeps its old ones, and a later Save still goes to the old file.
    FilePath = path;
    FileTitle = title;
    Modified = false;
    HasFile = true;
    setCaption(FileTitle + kAppSuffix);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The File menu

bool frmMain::askToSave(const QString &question, const QString &title)
{
    // Returns true when the caller may discard the document, which includes the answer No. Cancel
    // returns false.
    const int answer = MsgBox(question, mb::YesNoCancel | mb::Question, title, this);
    if (answer == mb::Cancel)
        return false;
    if (answer == mb::Yes) {
        if (HasFile)
            SaveCurrent();
        else
            SaveAs();
        // Both save routes clear Modified only on success, so a flag still set here means a closed
        // file dialog, a refused replacement or a failed write. The caller must then keep the
        // document.
        if (Modified)
            return false; // the save did not complete
    }
    return true;
}

void frmMain::funNew_Click()
{
    // An unmodified document is replaced without a question.
    if (Modified) {
        const QString question = HasFile
            ? QStringLiteral("Do you want to save ") + FileTitle + QStringLiteral("?")
            : QStringLiteral("Do you want to save?");
        if (!askToSave(question, QStringLiteral("Save?")))
            return;
    }
    NewFile();
}

void frmMain::funOpen_Click()
{
    if (Modified) {
        const QString name = HasFile ? FileTitle : QStringLiteral("Untitled");
        if (!askToSave(QStringLiteral("Do you want to save ") + name, QStringLiteral("Save?")))
            return;
    }
    OpenFile();
}

void frmMain::funSave_Click()
{
    if (HasFile)
        SaveCurrent();
    else
        SaveAs();
}

void frmMain::funSaveAs_Click()
{
    SaveAs();
}

void frmMain::funSavePreset_Click()
{
    const int answer = MsgBox(QStringLiteral("Are you sure you want to change the preset?\n"
                                             "While it is not extremely important, there is no option to reset it!"),
                              mb::YesNo | mb::Exclamation, QStringLiteral("Confirm"), this);
    if (answer != mb::Yes)
        return;
    // The preset is a copy of the editor's text: the document's path, title and Modified flag stay
    // as they are.
    const QString preset = programFile(QStringLiteral("preset.txt"));
    const QString text = VEXA_RTBSyntax1->Text();
    if (!confirmStorable(GetFileName(preset), text))
        return;
    QString error;
    if (!WriteScriptFile(preset, WithFinalLineEnd(text), &error))
        UpdateError(QStringLiteral("The preset could not be saved: ") + error);
}

// ---------------------------------------------------------------------------------------------
// Backups

bool frmMain::SaveBackup()
{
    if (!M().AutoBackup)
        return false;
    // While a whole text is being put into the editor, the editor's text and the document's
    // name need not belong together.
    if (!Loaded)
        return false;
    const QString name = BackupFileName(MapName);
    if (name.isEmpty())
        return false; // no map name: the document has no backup
    // Unlike a normal save, a backup does not ask about characters that cannot be stored, since it
    // may run from the timer while the user is typing. The loss is reported in the error list
    // afterwards.
    const QString text = VEXA_RTBSyntax1->Text();
    const QString path = QDir(apppath::file(QStringLiteral("Backups"))).filePath(name);
    QString error;
    if (!WriteScriptFile(path, WithFinalLineEnd(text), &error)) {
        // The message holds both path and reason, so a different file or a new cause counts as a
        // change and is listed again. A successful backup clears the remembered message.
        const QString message = QStringLiteral("The backup could not be saved to ")
            + QDir::toNativeSeparators(path) + QStringLiteral(": ") + error;
        // A failing backup folder fails at every tick: one line until something changes.
        if (message != m_lastBackupError) {
            m_lastBackupError = message;
            UpdateError(message);
        }
        return false;
    }
    m_lastBackupError.clear();
    const qsizetype lost = cp1252::firstUnrepresentable(text);
    // Text that can be stored completely rearms the notice, so a later loss is reported anew.
    if (lost < 0) {
        m_backupLossReported = false;
    } else if (!m_backupLossReported) {
        // Said once: every later backup of the same text would say it again.
        m_backupLossReported = true;
        UpdateError(QStringLiteral("The backup ") + QDir::toNativeSeparators(path)
                    + QStringLiteral(" holds characters that cannot be stored in a Windows-1252 script (first on line ")
                    + QString::number(lineOfPosition(text, lost)) + QStringLiteral("); they were saved as '?'."));
    }
    SB1Panel2->setText(QStringLiteral("Last AutoBackup saved at: ") + timeOfDay());
    return true;
}

void frmMain::timerAutoSave_Timer()
{
    // A tick inside a load sequence waits for the next one.
    if (!Loaded)
        return;
    ++BackupTicks;
    // With AutoBackupMins at 5, four ticks only count and the fifth saves. Because the test is >=,
    // lowering the setting below the current count takes effect at the next tick. The count
    // restarts even if the backup then fails.
    if (BackupTicks >= M().AutoBackupMins) {
        BackupTicks = 0;
        SaveBackup();
    }
}

// ---------------------------------------------------------------------------------------------
// The error list

void frmMain::UpdateError(const QString &message)
{
    txtError->addItem(QStringLiteral("(") + timeOfDay() + QStringLiteral(") - Error: ") + message);
    // The new line is made current first, because scrollToItem works on the current item. With
    // three entries that is row 2.
    txtError->setCurrentRow(txtError->count() - 1);
    txtError->scrollToItem(txtError->currentItem());
}

void frmMain::txtError_DblClick()
{
    const QListWidgetItem *item = txtError->currentItem();
    const QString text = item && item->isSelected() ? item->text() : QString();
    MsgBox(text, mb::OKOnly | mb::Information, QStringLiteral("Error"), this);
}
