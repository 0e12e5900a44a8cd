#pragma once
// Opening a file or web page outside the program, with the program the desktop chooses for it.
// Every outside open goes through here, so that tests can put a recorder in its place and never
// start another program.

#include <QString>
#include <QUrl>

#include <functional>

namespace shell {

// Opens the address; true when the desktop accepted it.
using Opener = std::function<bool(const QUrl &url)>;

// Opens the address through the opener in use.
bool open(const QUrl &url);
// Opens a local file (an absolute path) through the opener in use.
bool openFile(const QString &path);

// Makes the given opener the one in use; an empty one brings back the desktop's.
void setOpener(Opener opener);

// Records every address instead of opening it, for tests; installs itself while it lives.
class RecordingOpener
{
public:
    explicit RecordingOpener(bool result = true);
    ~RecordingOpener();
    RecordingOpener(const RecordingOpener &) = delete;
    RecordingOpener &operator=(const RecordingOpener &) = delete;

    QList<QUrl> opened;
};

} // namespace shell
