#include "platform/StdPicture.h"

#include <QFileInfo>
#include <QImageReader>

bool StdPicture::sameAs(const StdPicture &other) const
{
    if (isEmpty() || other.isEmpty())
        return isEmpty() == other.isEmpty();
    return m_type == other.m_type && m_isCursor == other.m_isCursor && m_hotSpot == other.m_hotSpot
        && m_image.convertToFormat(QImage::Format_ARGB32) == other.m_image.convertToFormat(QImage::Format_ARGB32);
}

std::shared_ptr<StdPicture> StdPicture::load(const QString &path, QString *error)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    QImageReader reader(path);
    if (suffix == QLatin1String("ico") || suffix == QLatin1String("cur"))
        reader.setFormat("ico");
    const QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = reader.errorString();
        return nullptr;
    }
    if (suffix == QLatin1String("ico"))
        return std::make_shared<StdPicture>(image, Icon);
    if (suffix == QLatin1String("cur"))
        return std::make_shared<StdPicture>(image, Icon, true, QPoint(0, 0));
    return std::make_shared<StdPicture>(image, Bitmap);
}

bool samePicture(const StdPicturePtr &a, const StdPicturePtr &b)
{
    if (!a || !b)
        return !a && !b;
    return a == b || a->sameAs(*b);
}

bool pictureToCursor(const StdPicture &picture, QCursor *out, QString *error)
{
    if (picture.type() != StdPicture::Icon || picture.isEmpty()) {
        if (error)
            *error = QStringLiteral("Invalid picture");
        return false;
    }
    if (out)
        *out = QCursor(QPixmap::fromImage(picture.image()), picture.hotSpot().x(), picture.hotSpot().y());
    return true;
}
