/*
 * Loads picture files, compares pictures and turns icons into mouse pointers. The file suffix
 * decides the type in load, and a cursor's hot spot is read from the file separately, since the
 * decoded image is only pixels.
 */
#include "platform/StdPicture.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

// The hot spot of a cursor file's first image (the planes and bit-count fields of its directory
// entry).
QPoint cursorHotSpot(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QPoint();
    const QByteArray head = f.read(14);
    if (head.size() < 14)
        return QPoint();
    // Little-endian: bytes 0x10 0x00 give 16. The quint8 cast keeps bytes above 127 from turning
    // negative.
    const auto word = [&](int at) { return int(quint8(head.at(at))) | (int(quint8(head.at(at + 1))) << 8); };
    return QPoint(word(10), word(12));
}

} // namespace

bool StdPicture::sameAs(const StdPicture &other) const
{
    // Two empty pictures are equal whatever else they hold.
    if (isEmpty() || other.isEmpty())
        return isEmpty() == other.isEmpty();
    // Both images go to one format first, so equal pixels stored in different formats still match.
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
        return std::make_shared<StdPicture>(image, Icon, true, cursorHotSpot(path));
    return std::make_shared<StdPicture>(image, Bitmap);
}

bool samePicture(const StdPicturePtr &a, const StdPicturePtr &b)
{
    // Must come before the dereference below. A null reference and an empty picture count as
    // different here.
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
