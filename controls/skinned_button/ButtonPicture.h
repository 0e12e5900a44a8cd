#pragma once
// The skinned button's pictures: a bitmap's prepared copy with its key colour (the top-left
// pixel) made exact, its drawing with that colour transparent, icons with their own mask, and
// the grey ghost of a disabled button.

#include "controls/skinned_button/ButtonLayout.h"
#include "controls/skinned_button/ButtonRaster.h"

#include <QImage>
#include <QSize>

namespace SkinnedButton {

// True when each of red, green and blue lies within 3 of the key's.
bool isNearKey(QRgb pixel, QRgb key);

// The picture stretched to w x h (smoothly, as the platform's image copy does), every pixel near
// the key colour of its top-left pixel set to the key exactly. A null image for an empty size.
QImage prepareMaskedPicture(const QImage &picture, int w, int h);

// The drawing size of w x h in a destination of destW x destH: scaled down, proportions kept
// (halves to even), when it does not fit; unchanged otherwise.
QSize transparentDrawSize(int w, int h, int destW, int destH);

// Draws source at dest's top-left corner, stretched to w x h (a destination with no right or
// bottom takes w or h for its size), leaving every pixel of the key colour (source's top-left
// pixel) transparent. Nothing for an empty destination.
void drawTransparentBitmap(Raster &target, const Box &dest, const QImage &source, int w, int h);

// Draws an icon at rect, stretched to the rect's size, through its own transparency.
void drawIcon(Raster &target, const Box &rect, const QImage &icon);

// The grey ghost of a disabled button: ghost is the picture drawn over white, at its own size;
// where it is white the target stays, where it is black the target becomes grey (&H808080),
// other colours mix bit by bit.
void drawGhost(Raster &target, QPoint at, const QImage &ghost);

} // namespace SkinnedButton
