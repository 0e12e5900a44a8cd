#pragma once
// Exact pixel drawing for the skinned button's back buffer.
//
// The button's painting counts on rules that QPainter does not keep: a rectangle covers left to
// right - 1 and top to bottom - 1, a line leaves out its end point, nothing is antialiased, and
// regions (polygons with the winding rule, ellipses) are made of whole pixels. This layer draws
// straight into a QImage by those rules, inside an optional clip region, and builds the regions
// itself.

#include "controls/skinned_button/ButtonColor.h"

#include <QImage>
#include <QPoint>
#include <QRegion>

#include <vector>

namespace SkinnedButton {

// The pixels (x, y) whose centre lies inside the polygon by the winding rule. Pixel centres sit
// on whole coordinates; a centre on the boundary belongs to the pixel when the inside lies to its
// right (or below, on a horizontal edge), so a polygon of the corners (0, 0) and (w, h) covers
// columns 0 .. w - 1 and rows 0 .. h - 1, like the rectangle.
QRegion polygonRegion(const std::vector<QPoint> &points);

// The ellipse inscribed in the rectangle (left, top) - (right, bottom), right and bottom
// exclusive: the pixels whose centres lie inside it. Symmetric left to right and top to bottom at
// every size; touches the rectangle's four sides. Empty when the rectangle has no pixels.
QRegion ellipseRegion(int left, int top, int right, int bottom);

// The pixels of a region that have a 4-neighbour outside it: the 1-pixel frame that framing a
// region with a 1 x 1 brush paints.
QRegion regionFrame(const QRegion &region);

// Drawing into one image by the rules above. The image must outlive the raster.
class Raster {
public:
    Raster() = default;
    explicit Raster(QImage *image) : m_image(image) {}

    void setImage(QImage *image);
    QImage *image() const { return m_image; }
    bool isNull() const { return !m_image || m_image->isNull(); }

    // Clipping: only pixels inside the clip are painted. An empty optional region (clearClip)
    // paints everywhere.
    void setClip(const QRegion &region);
    void clearClip();
    bool hasClip() const { return m_hasClip; }
    const QRegion &clip() const { return m_clip; }

    // The pen of the lines. Choosing the colour it already has changes nothing; penChanges counts
    // the real changes (a new pen selected).
    void setPen(ColorValue colour);
    ColorValue pen() const { return m_pen; }
    int penChanges() const { return m_penChanges; }

    // Fills x1 .. x2 - 1 by y1 .. y2 - 1 (nothing when x2 <= x1 or y2 <= y1).
    void fillRect(int x1, int y1, int x2, int y2, ColorValue colour);
    void fillRect(const QRect &rect, ColorValue colour);
    void setPixel(int x, int y, ColorValue colour);
    // A line in the current pen from 'from' up to, but leaving out, 'to'.
    void lineTo(QPoint from, QPoint to);
    void fillRegion(const QRegion &region, ColorValue colour);
    // Paints the 1-pixel frame of the region (regionFrame).
    void frameRegion(const QRegion &region, ColorValue colour);

    // The colour value of a pixel; 0 outside the image.
    ColorValue pixel(int x, int y) const;

private:
    bool inClip(int x, int y) const;
    void plot(int x, int y, ColorValue colour);

    QImage *m_image = nullptr;
    bool m_hasClip = false;
    QRegion m_clip;
    std::vector<unsigned char> m_mask; // one byte per pixel of the image while a clip is set
    int m_maskWidth = 0;
    int m_maskHeight = 0;
    ColorValue m_pen = 0;
    int m_penChanges = 0;
};

} // namespace SkinnedButton
