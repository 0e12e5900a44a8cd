#include "platform/Shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
shell::Opener &current()
{
    static shell::Opener opener;
    return opener;
}
} // namespace

namespace shell {

void open(const QString &path)
{
    if (current()) {
        current()(path);
        return;
    }
    // A local file only: the path is never handed to a command line.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void setOpener(Opener opener)
{
    current() = std::move(opener);
}

} // namespace shell
