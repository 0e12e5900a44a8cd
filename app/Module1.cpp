/*
 * Owns the one shared state object, fills it at start-up and offers path helpers that build on
 * each other: FileExists asks ResolveFile, which gets the name from GetFileName. The state has to
 * be prepared before options are loaded, because their colour defaults are read from it.
 */
#include "app/Module1.h"

#include "app/Keywords.h"
#include "app/frmMain.h"
#include "platform/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

namespace {
std::unique_ptr<Module1> &instance()
{
    // Created at the first call, so static initialisation order does not matter.
    static std::unique_ptr<Module1> m = std::make_unique<Module1>();
    return m;
}
} // namespace

Module1 &M()
{
    return *instance();
}

void resetModule1()
{
    // The assignment destroys the previous object, so references obtained from M() before this
    // call must not be used after it.
    instance() = std::make_unique<Module1>();
}

QString defaultWolfDir()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\Program Files\\Wolfenstein - Enemy Territory\\etmain\\maps");
#else
    return QStringLiteral("/usr/local/games/enemy-territory/etmain/maps");
#endif
}

bool InitCommonCtrls()
{
    // Nothing to register on this platform.
    return true;
}

void InitProgramState()
{
    Module1 &m = M();
    InitCommonCtrls();
    const char *defaults[5] = {"0", "32768", "192", "8388608", "16711935"};
    for (int i = 0; i < 5; ++i)
        m.DefaultColor[i] = QString::fromLatin1(defaults[i]);
    m.CompletionWords = Keywords::buildCompletionWords();
    m.BlockHistory = QStringList{QStringLiteral("game_manager")};
}

void Main()
{
    InitProgramState();
    Module1 &m = M();
    if (!m.MainForm)
        m.MainForm = new frmMain;
    m.MainForm->Form_Load();
    m.MainForm->show();
}

QString BrowseForFolder(QWidget *owner, const QString &title)
{
    DialogService::FileRequest r;
    r.kind = DialogService::FileRequest::Folder;
    r.title = title;
    r.folder = M().WolfDir;
    QString chosen = DialogService::instance().file(owner, r);
    // An empty answer counts as cancelled and gives WolfDir back exactly as stored, without the
    // clean-up below.
    if (chosen.isEmpty())
        return M().WolfDir;
    return QDir::toNativeSeparators(QDir::cleanPath(chosen));
}

QString GetFileName(const QString &path)
{
    // Both separators count on every platform. With neither present the maximum is -1, and the
    // whole path is the name.
    const int slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

QString ResolveFile(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QString name = GetFileName(path);
    if (name.isEmpty() || name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')))
        return QString();
    const QFileInfo direct(path);
    // A folder or hidden file of exactly this name ends the search; other letter cases are then
    // not tried.
    if (direct.exists()) {
        if (direct.isFile() && !direct.isHidden())
            return direct.filePath();
        return QString();
    }
    // The name may differ only in letter case from the file's real name.
    QString folder = path.left(path.size() - name.size());
    if (folder.isEmpty())
        folder = QStringLiteral(".");
    const QDir dir(folder);
    // Hidden files are not listed without QDir::Hidden, which matches the test above. If several
    // names differ only in case, the first in the listing wins.
    const QStringList entries = dir.entryList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return QString();
}

bool FileExists(const QString &path)
{
    return !ResolveFile(path).isEmpty();
}
