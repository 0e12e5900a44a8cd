#pragma once
// The program's own artwork, drawn with QPainter: the toolbar's button pictures (normal and lit),
// the toolbar strip's background and the program's icon. The build writes the button pictures into
// the Resources folder (tools/mkpictures); the program draws the built-in ones itself.

#include <QImage>
#include <QString>
#include <QStringList>

namespace toolbarart {

constexpr int ButtonWidth = 23;
constexpr int ButtonHeight = 22;

// The picture names of the ten buttons: new, open, save, cut, copy, paste, find, count, comment,
// uncomment.
QStringList pictureNames();

// A button's picture, 23 x 22; lit: the picture shown under the cursor.
QImage buttonPicture(const QString &name, bool lit);

// The strip behind the buttons, 2200 x 22.
QImage stripBackground();

// The program's icon at the given size (square).
QImage programIcon(int size);

} // namespace toolbarart
