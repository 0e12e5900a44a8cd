/*
 * Sends each open of an address or local file to one replaceable opener, or to QDesktopServices
 * while that opener is empty.
 */
#include "platform/ShellOpen.h"

#include <QDesktopServices>

namespace shell {

namespace {

Opener &current()
{
    static Opener opener;
    return opener;
}

} // namespace

bool open(const QUrl &url)
{
    if (const Opener &o = current())
        return o(url);
    return QDesktopServices::openUrl(url);
}

bool openFile(const QString &path)
{
    return open(QUrl::fromLocalFile(path));
}

void setOpener(Opener opener)
{
    current() = std::move(opener);
}

RecordingOpener::RecordingOpener(bool result)
{
    setOpener([this, result](const QUrl &url) {
        opened.append(url);
        return result;
    });
}

RecordingOpener::~RecordingOpener()
{
    // Brings back the desktop's opener, not the one set before.
    setOpener({});
}

} // namespace shell
