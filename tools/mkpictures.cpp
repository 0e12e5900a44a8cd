// Writes the toolbar's pictures into a folder (normally the program folder's Resources):
// tb_<name>.jpg and tb_<name>_S.jpg for each button, and the program's icon as torvale.png.
//
//   mkpictures <folder> [<icon file>]

#include "app/ToolbarArt.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>

// Returns 2 when the folder argument is missing and 1 when the folder or a picture cannot be
// written. The first failure ends the run, and pictures written before it stay.
int main(int argc, char *argv[])
{
    // Qt picks its platform plugin while the application object is built, so the variable must be
    // set before that. Offscreen needs no display; a value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: mkpictures <folder> [<icon file>]\n");
        return 2;
    }
    const QDir folder(args.at(1));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "mkpictures: cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }
    auto write = [](const QImage &img, const QString &path, const char *format) {
        QImageWriter w(path, format);
        if (qstrcmp(format, "jpg") == 0)
            w.setQuality(95);
        if (!w.write(img)) {
            std::fprintf(stderr, "mkpictures: cannot write %s: %s\n", qPrintable(path), qPrintable(w.errorString()));
            return false;
        }
        return true;
    };
    for (const QString &name : toolbarart::pictureNames()) {
        if (!write(toolbarart::buttonPicture(name, false), folder.filePath(QStringLiteral("tb_%1.jpg").arg(name)), "jpg"))
            return 1;
        if (!write(toolbarart::buttonPicture(name, true), folder.filePath(QStringLiteral("tb_%1_S.jpg").arg(name)), "jpg"))
            return 1;
    }
    // The icon is drawn only when a second argument is given, and its path is used as it stands,
    // not taken relative to the folder.
    if (args.size() > 2 && !write(toolbarart::programIcon(256), args.at(2), "png"))
        return 1;
    return 0;
}
