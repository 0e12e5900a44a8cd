/*
 * Turns polygons and ellipses into regions of whole pixels and paints pixels, rectangles, lines
 * and regions into a 32-bit QImage. The region builders work row by row in whole-number
 * arithmetic, adding one-pixel-high rectangles. Raster keeps the clip both as a region and as a
 * byte mask of the image's size, so each painted pixel is tested by one lookup. Lines and single
 * pixels go through plot, fills through the four-edge fillRect; both hold to the image bounds
 * before they touch a scan line.
 */
#include "controls/skinned_button/ButtonRaster.h"

#include <algorithm>
#include <cstdlib>

namespace SkinnedButton {

namespace {

// Smallest integer >= num / den, for den > 0.
qint64 ceilDiv(qint64 num, qint64 den)
{
    // Division truncates toward zero, which already rounds a negative quotient up: -7 / 2 gives
    // -3. Only a positive remainder needs the extra step: 7 / 2 gives 3, then 4.
    qint64 q = num / den;
    if (num % den != 0 && num > 0)
        ++q;
    return q;
}

struct Crossing {
    qint64 x;   // first pixel column at or right of the crossing
    int winding;
};

} // namespace

QRegion polygonRegion(const std::vector<QPoint> &points)
{
    QRegion region;
    const int n = int(points.size());
    if (n < 3)
        return region;
    int ymin = points[0].y(), ymax = points[0].y();
    for (const QPoint &p : points) {
        ymin = std::min(ymin, p.y());
        ymax = std::max(ymax, p.y());
    }
    std::vector<Crossing> xs;
    // Each row gathers the edges that cross it, sorts them by column and fills from where the
    // winding leaves zero to where it returns. For (0,0), (2,0), (0,2), row 0 has crossings at 0
    // and 2 and gets columns 0 and 1; row 1 has crossings at 0 and 1 and gets column 0.
    for (int y = ymin; y < ymax; ++y) {
        xs.clear();
        for (int i = 0; i < n; ++i) {
            const QPoint a = points[size_t(i)];
            const QPoint b = points[size_t((i + 1) % n)];
            if (a.y() == b.y())
                continue;
            const bool down = b.y() > a.y();
            const QPoint top = down ? a : b;
            const QPoint bottom = down ? b : a;
            // Rows from the upper end up to, but leaving out, the lower end.
            if (y < top.y() || y >= bottom.y())
                continue;
            const qint64 dy = bottom.y() - top.y();
            // The crossing's x multiplied by dy, in 64 bits; ceilDiv then finds the first whole
            // column at or right of it.
            const qint64 num = qint64(top.x()) * dy + qint64(y - top.y()) * (bottom.x() - top.x());
            xs.push_back({ceilDiv(num, dy), down ? 1 : -1});
        }
        std::sort(xs.begin(), xs.end(), [](const Crossing &l, const Crossing &r) {
            return l.x < r.x;
        });
        int winding = 0;
        qint64 start = 0;
        for (const Crossing &c : xs) {
            const int before = winding;
            winding += c.winding;
            if (before == 0 && winding != 0)
                start = c.x;
            else if (before != 0 && winding == 0 && c.x > start)
                region += QRect(int(start), y, int(c.x - start), 1);
        }
    }
    return region;
}

QRegion ellipseRegion(int left, int top, int right, int bottom)
{
    QRegion region;
    const qint64 w = right - left;
    const qint64 h = bottom - top;
    if (w <= 0 || h <= 0)
        return region;
    // Pixel (i, j) of the box is inside when its centre (i + 1/2, j + 1/2) is:
    // ((2i + 1 - w) / w)^2 + ((2j + 1 - h) / h)^2 <= 1, kept in whole numbers.
    const qint64 w2 = w * w, h2 = h * h, limit = w2 * h2;
    for (qint64 j = 0; j < h; ++j) {
        const qint64 dyv = 2 * j + 1 - h;
        const qint64 rest = limit - dyv * dyv * w2;
        if (rest < 0)
            continue;
        // Widest half-span: the largest k = |2i + 1 - w| with k^2 h^2 <= rest.
        qint64 first = -1;
        // The search runs inward from the left edge, and the right end is its mirror image. In a 4
        // x 4 box, row 0 has rest = 256 - 9 * 16 = 112: i = 0 needs 144 and fails, i = 1 needs 16
        // and passes, so columns 1 to 2 are filled.
        for (qint64 i = 0; i < (w + 1) / 2; ++i) {
            const qint64 dxv = 2 * i + 1 - w;
            if (dxv * dxv * h2 <= rest) {
                first = i;
                break;
            }
        }
        if (first < 0)
            continue;
        const qint64 last = w - 1 - first;
        region += QRect(int(left + first), int(top + j), int(last - first + 1), 1);
    }
    return region;
}

QRegion regionFrame(const QRegion &region)
{
    // Each shift keeps the pixels whose neighbour on one side is also in the region, so inner ends
    // up with those that have all four.
    QRegion inner = region;
    inner &= region.translated(1, 0);
    inner &= region.translated(-1, 0);
    inner &= region.translated(0, 1);
    inner &= region.translated(0, -1);
    return region.subtracted(inner);
}

void Raster::setImage(QImage *image)
{
    m_image = image;
    // The mask has the old image's size, so it is built again for the new one.
    if (m_hasClip)
        setClip(m_clip);
}

void Raster::setClip(const QRegion &region)
{
    m_hasClip = true;
    m_clip = region;
    m_maskWidth = isNull() ? 0 : m_image->width();
    m_maskHeight = isNull() ? 0 : m_image->height();
    // A null image gives an empty mask, and inClip then rejects every pixel. Parts of the region
    // outside the image are cut off before the mask is filled.
    m_mask.assign(size_t(m_maskWidth) * size_t(m_maskHeight), 0);
    const QRect bounds(0, 0, m_maskWidth, m_maskHeight);
    for (const QRect &r : region) {
        const QRect c = r.intersected(bounds);
        for (int y = c.top(); y <= c.bottom(); ++y)
            std::fill_n(m_mask.begin() + qsizetype(y) * m_maskWidth + c.left(), c.width(), 1);
    }
}

void Raster::clearClip()
{
    m_hasClip = false;
    m_clip = QRegion();
    m_mask.clear();
    m_maskWidth = m_maskHeight = 0;
}

void Raster::setPen(ColorValue colour)
{
    // The first call counts as a change even for colour 0, which m_pen holds from the start.
    if (colour == m_pen && m_penChanges > 0)
        return;
    m_pen = colour;
    ++m_penChanges;
}

bool Raster::inClip(int x, int y) const
{
    if (!m_hasClip)
        return true;
    if (x < 0 || y < 0 || x >= m_maskWidth || y >= m_maskHeight)
        return false;
    return m_mask[size_t(y) * size_t(m_maskWidth) + size_t(x)] != 0;
}

void Raster::plot(int x, int y, ColorValue colour)
{
    if (isNull() || x < 0 || y < 0 || x >= m_image->width() || y >= m_image->height())
        return;
    if (!inClip(x, y))
        return;
    reinterpret_cast<QRgb *>(m_image->scanLine(y))[x] = toPixel(colour);
}

void Raster::fillRect(int x1, int y1, int x2, int y2, ColorValue colour)
{
    if (isNull())
        return;
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, m_image->width());
    y2 = std::min(y2, m_image->height());
    if (x2 <= x1 || y2 <= y1)
        return;
    const QRgb px = toPixel(colour);
    for (int y = y1; y < y2; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(m_image->scanLine(y));
        if (!m_hasClip) {
            std::fill(line + x1, line + x2, px);
            continue;
        }
        // The mask row is indexed with image coordinates, so the image must still have the size it
        // had when the mask was built.
        const unsigned char *mask = m_mask.data() + size_t(y) * size_t(m_maskWidth);
        for (int x = x1; x < x2; ++x)
            if (mask[x])
                line[x] = px;
    }
}

void Raster::fillRect(const QRect &rect, ColorValue colour)
{
    // QRect::right() is the last column inside, so the exclusive edges are computed from the width
    // and height.
    fillRect(rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height(),
             colour);
}

void Raster::setPixel(int x, int y, ColorValue colour) { plot(x, y, colour); }

void Raster::lineTo(QPoint from, QPoint to)
{
    // One pixel per step along the major axis; the minor coordinate is the nearest whole value,
    // halves rounded away from the start. Axis-parallel and 45-degree lines are exact.
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    const int steps = std::max(std::abs(dx), std::abs(dy));
    for (int i = 0; i < steps; ++i) {
        auto along = [&](int d) {
            // From (0,0) to (4,2) there are 4 steps and the y offsets are 0, 1, 1, 2: at i = 1, (2
            // * 1 * 2 + 4) / 8 = 1. Equal end points give no steps, so nothing is drawn and
            // nothing is divided by zero.
            const qint64 num = qint64(2) * i * std::abs(d) + steps;
            const int off = int(num / (qint64(2) * steps));
            return d < 0 ? -off : off;
        };
        plot(from.x() + along(dx), from.y() + along(dy), m_pen);
    }
}

void Raster::fillRegion(const QRegion &region, ColorValue colour)
{
    for (const QRect &r : region)
        fillRect(r, colour);
}

void Raster::frameRegion(const QRegion &region, ColorValue colour)
{
    fillRegion(regionFrame(region), colour);
}

ColorValue Raster::pixel(int x, int y) const
{
    if (isNull() || x < 0 || y < 0 || x >= m_image->width() || y >= m_image->height())
        return 0;
    return fromPixel(reinterpret_cast<const QRgb *>(m_image->constScanLine(y))[x]);
}

} // namespace SkinnedButton
