#include "platform/StoredInstances.h"

#include "platform/PropertyBag.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString &overrideFolder()
{
    static QString folder;
    return folder;
}

} // namespace

namespace storedinstances {

void setFolder(const QString &folder)
{
    overrideFolder() = folder;
}

QString folder()
{
    return overrideFolder().isEmpty() ? QStringLiteral(":/forms") : overrideFolder();
}

bool read(const QString &window, const QString &instance, PropertyBag *bag, QString *error)
{
    const QString path = QDir(QDir(folder()).filePath(window)).filePath(instance + QStringLiteral(".bag"));
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = QStringLiteral("the stored description of %1 is missing").arg(instance);
        return false;
    }
    PropertyBag loaded;
    QString why;
    if (!loaded.load(path, &why)) {
        if (error)
            *error = why;
        return false;
    }
    *bag = loaded;
    return true;
}

} // namespace storedinstances
