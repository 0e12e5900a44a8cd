#pragma once
// A picture object as controls hold it: none, a bitmap or an icon (icons and cursors carry their
// own transparency; a cursor also has a hot spot). Shared by reference like the font object.

#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QString>

#include <memory>

class StdPicture
{
public:
    // The picture types of the platform's picture objects.
    enum Type : int { None = 0, Bitmap = 1, Icon = 3 };

    StdPicture() = default;
    StdPicture(const QImage &image, Type type, bool isCursor = false, QPoint hotSpot = QPoint())
        : m_image(image), m_type(image.isNull() ? None : type), m_isCursor(isCursor && m_type == Icon),
          m_hotSpot(hotSpot) {}

    Type type() const { return m_type; }
    bool isEmpty() const { return m_type == None || m_image.isNull(); }
    const QImage &image() const { return m_image; }
    int width() const { return isEmpty() ? 0 : m_image.width(); }
    int height() const { return isEmpty() ? 0 : m_image.height(); }
    bool isCursor() const { return m_isCursor; }
    QPoint hotSpot() const { return m_hotSpot; }

    // Same kind and same pixels.
    bool sameAs(const StdPicture &other) const;

    // Loads a picture file: ".ico" and ".cur" files become icons (a ".cur" file a cursor), every
    // other image a bitmap. nullptr and an error text when the file cannot be read as a picture.
    static std::shared_ptr<StdPicture> load(const QString &path, QString *error = nullptr);

private:
    QImage m_image;
    Type m_type = None;
    bool m_isCursor = false;
    QPoint m_hotSpot;
};

using StdPicturePtr = std::shared_ptr<StdPicture>;

// Two picture references that hold the same picture (both none, both empty, or the same pixels).
bool samePicture(const StdPicturePtr &a, const StdPicturePtr &b);

// The mouse pointer a picture gives: only icons and cursors can be pointers. False, with the
// platform's error description, for any other picture.
bool pictureToCursor(const StdPicture &picture, QCursor *out, QString *error);
