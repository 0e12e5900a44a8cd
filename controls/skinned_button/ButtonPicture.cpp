/*
 * Draws pictures, icons and ghost images pixel by pixel into a Raster. Masked pictures have no
 * alpha: the colour of their top left pixel is the key, and pixels of that colour are left out.
 * prepareMaskedPicture scales a picture and restores a uniform key, which drawTransparentBitmap
 * needs because it compares exactly. Icons use their alpha channel instead, and drawGhost combines
 * bits with the pixels already there.
 */
#include "controls/skinned_button/ButtonPicture.h"

#include <cmath>
#include <cstdlib>

namespace SkinnedButton {

// Each channel is judged alone: against a key of (255, 0, 255) the pixel (252, 3, 255) is near,
// while (251, 0, 255) is not.
bool isNearKey(QRgb pixel, QRgb key)
{
    return std::abs(qRed(pixel) - qRed(key)) <= 3 && std::abs(qGreen(pixel) - qGreen(key)) <= 3
           && std::abs(qBlue(pixel) - qBlue(key)) <= 3;
}

QImage prepareMaskedPicture(const QImage &picture, int w, int h)
{
    if (picture.isNull() || w <= 0 || h <= 0)
        return QImage();
    // Smooth scaling may return another format, so the second conversion makes sure of the 32-bit
    // pixels that the loop reads through its cast.
    QImage copy = picture.convertToFormat(QImage::Format_RGB32)
                      .scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_RGB32);
    // Read after scaling, so the key is the colour the scaled corner really has. Smooth scaling
    // shifts background pixels slightly, and the loop sets those near the key back to it.
    const QRgb key = copy.pixel(0, 0);
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(copy.scanLine(y));
        for (int x = 0; x < w; ++x)
            if (isNearKey(line[x], key))
                line[x] = key;
    }
    return copy;
}

// Shrinks in proportion but never enlarges: 64 x 32 for a 32 x 32 destination becomes 32 x 16,
// while 16 x 16 stays as it is.
QSize transparentDrawSize(int w, int h, int destW, int destH)
{
    if ((w > destW || h > destH) && w > 0 && h > 0) {
        const double s = std::min(double(destW) / w, double(destH) / h);
        return QSize(int(std::nearbyint(w * s)), int(std::nearbyint(h * s)));
    }
    return QSize(w, h);
}

void drawTransparentBitmap(Raster &target, const Box &dest, const QImage &source, int w, int h)
{
    if (target.isNull() || source.isNull())
        return;
    // A right or bottom edge of 0 stands for no given extent, and the requested w or h is used.
    const int destW = dest.right != 0 ? dest.width() : w;
    const int destH = dest.bottom != 0 ? dest.height() : h;
    if (destW <= 0 || destH <= 0)
        return;
    const QSize size = transparentDrawSize(w, h, destW, destH);
    if (size.isEmpty())
        return;
    const QImage src = source.convertToFormat(QImage::Format_RGB32);
    // The alpha byte is forced to 255 here and on each pixel below, so the comparison depends on
    // the colour alone.
    const QRgb key = src.pixel(0, 0) | 0xFF000000u;
    const int sw = src.width(), sh = src.height();
    // The work area is the destination: what the stretched picture does not cover stays.
    const int cw = std::min(size.width(), destW);
    const int ch = std::min(size.height(), destH);
    for (int y = 0; y < ch; ++y) {
        // Picks the nearest source row without blending, so no new near-key colours arise: 32 rows
        // drawn as 16 map row 5 to row 10. The 64-bit product cannot overflow.
        const int sy = int(qint64(y) * sh / size.height());
        const QRgb *line = reinterpret_cast<const QRgb *>(src.constScanLine(sy));
        for (int x = 0; x < cw; ++x) {
            const QRgb p = line[qint64(x) * sw / size.width()] | 0xFF000000u;
            if (p != key)
                target.setPixel(dest.left + x, dest.top + y, fromPixel(p));
        }
    }
}

void drawIcon(Raster &target, const Box &rect, const QImage &icon)
{
    if (target.isNull() || icon.isNull() || rect.isEmpty())
        return;
    // ARGB32 holds colours not multiplied by alpha, as the mixing below expects.
    const QImage img = icon.convertToFormat(QImage::Format_ARGB32)
                           .scaled(rect.width(), rect.height(), Qt::IgnoreAspectRatio,
                                   Qt::FastTransformation);
    for (int y = 0; y < img.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = line[x];
            const int a = qAlpha(p);
            if (a == 0)
                continue;
            const int tx = rect.left + x, ty = rect.top + y;
            if (a == 255) {
                target.setPixel(tx, ty, fromPixel(p));
                continue;
            }
            const ColorValue d = target.pixel(tx, ty);
            // Weighted mean, with 127 added so that the division rounds to nearest: 200 over 100
            // at alpha 128 gives (25600 + 12700 + 127) / 255 = 150.
            auto mix = [a](int s, int b) { return (s * a + b * (255 - a) + 127) / 255; };
            target.setPixel(tx, ty, rgbValue(mix(qRed(p), redOf(d)), mix(qGreen(p), greenOf(d)),
                                             mix(qBlue(p), blueOf(d))));
        }
    }
}

void drawGhost(Raster &target, QPoint at, const QImage &ghost)
{
    if (target.isNull() || ghost.isNull())
        return;
    const int brush = 0x80;
    for (int y = 0; y < ghost.height(); ++y) {
        for (int x = 0; x < ghost.width(); ++x) {
            const QRgb s = ghost.pixel(x, y);
            const int tx = at.x() + x, ty = at.y() + y;
            // Pixels outside the image are skipped before the target is read, so a ghost may hang
            // over any edge.
            if (tx < 0 || ty < 0 || tx >= target.image()->width() || ty >= target.image()->height())
                continue;
            const ColorValue d = target.pixel(tx, ty);
            // Where the source bit is 1 the destination bit stays, where it is 0 the brush's.
            auto rop = [brush](int sc, int dc) { return (sc & dc) | (~sc & brush & 0xFF); };
            // A white source pixel keeps the target and a black one gives 0x80 in each channel. A
            // mixed channel such as 0x0F over 0x3C gives 0x0C | 0x80 = 0x8C.
            target.setPixel(tx, ty, rgbValue(rop(qRed(s), redOf(d)), rop(qGreen(s), greenOf(d)),
                                             rop(qBlue(s), blueOf(d))));
        }
    }
}

} // namespace SkinnedButton
