#pragma once
// The pictures of the reference editor's four picture buttons, drawn here: a pencil (edit), a
// disk (save), a cross (cancel) and a round arrow (refresh), 27 x 27 pixels each.

#include <QPixmap>
#include <QString>

namespace refeditor {

constexpr int PictureSide = 27;

// "edit", "save", "cancel" or "refresh"; a null pixmap for any other name.
QPixmap picture(const QString &name);

} // namespace refeditor
