/*
 * Finds the property bag stored for a control and feeds it to the control, falling back to an
 * empty bag when that fails. read builds the path from folder() and loads the file; readInto adds
 * the fallback and returns the reason as text.
 */
#include "platform/StoredInstances.h"

#include "platform/PropertyBag.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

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
    // Window "Main" and instance "List1" give ":/forms/Main/List1.bag" with the built-in folder.
    const QString path = QDir(QDir(folder()).filePath(window)).filePath(instance + QStringLiteral(".bag"));
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = QStringLiteral("the stored description of %1 is missing").arg(instance);
        return false;
    }
    // Loading into a local bag leaves the caller's bag untouched on failure.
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

QString readInto(const QString &window, const QString &instance,
                 const std::function<void(const PropertyBag &)> &readProperties)
{
    PropertyBag bag;
    QString why;
    if (read(window, instance, &bag, &why)) {
        try {
            readProperties(bag);
            return QString();
        } catch (const PropertyBagError &ex) {
            why = QStringLiteral("the value of \"%1\" is not valid (%2)")
                      .arg(ex.Key, QString::fromStdString(ex.what()));
        } catch (const std::exception &ex) {
            why = QString::fromStdString(ex.what());
        }
    }
    // The control may have taken some values before it threw, so readProperties must bear a second
    // call that sets everything again.
    try {
        readProperties(PropertyBag());
    } catch (const std::exception &ex) {
        qWarning("The default properties of %s could not be applied: %s", qPrintable(instance), ex.what());
    }
    return why;
}

} // namespace storedinstances
