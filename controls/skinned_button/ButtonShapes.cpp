/*
 * Builds each shape's window region from polygons and ellipses, together with the edge positions
 * and face regions that go with it. Some outlines are laid out one pixel too wide and too high,
 * then cut back to the client area at the end.
 */
#include "controls/skinned_button/ButtonShapes.h"

#include "controls/skinned_button/ButtonRaster.h"

namespace SkinnedButton {

namespace {

// Top corners lose a triangle with 2-pixel sides, bottom corners one with 3-pixel sides.
QRegion leftCorners(int h)
{
    // Each triangle removes three pixels: two in the outermost row and one in the next.
    return polygonRegion({{0, 0}, {2, 0}, {0, 2}}) + polygonRegion({{0, h}, {3, h}, {0, h - 3}});
}

QRegion rightCorners(int w, int h)
{
    return polygonRegion({{w, 0}, {w - 2, 0}, {w, 2}})
           + polygonRegion({{w, h}, {w - 3, h}, {w, h - 3}});
}

} // namespace

int slantedWidth(int w, int h)
{
    // For w = 20 and h = 22 the slant is 23, so w grows to 25 and then 30, leaving 7.
    const int s = slantOf(h);
    if (w < 0)
        w = 0;
    while (w - s < 5)
        w += 5;
    return w;
}

ButtonOutline buttonOutline(int shape, int w, int h)
{
    ButtonOutline out;
    out.leftInset = 0;
    out.rightEdge = w;
    if (w <= 0 || h <= 0)
        return out;

    if (shape == 0) {
        out.window = QRegion(0, 0, w + 1, h + 1);
        out.window -= leftCorners(h);
        out.window -= rightCorners(w, h);
    } else if (isSlantedShape(shape)) {
        const int s = slantOf(h);
        const int x = w - s;
        QPoint second(0, h + 1);
        QPoint fourth(w + 1, 0);
        if (slantsLeft(shape)) {
            second = QPoint(s, h + 1);
            out.leftInset = s;
        }
        if (slantsRight(shape)) {
            fourth = QPoint(x + 1, 0);
            out.rightEdge = x;
        }
        out.window = polygonRegion({{0, 0}, second, {w + 1, h + 1}, fourth});
        // Only an upright side gets cut corners, so shape 3 has none.
        if (shape == 1)
            out.window -= rightCorners(w, h);
        else if (shape == 2)
            out.window -= leftCorners(h);
    } else if (isEllipticShape(shape)) {
        out.window = ellipseRegion(0, 0, w, h);
        out.hasFaceRegions = true;
        out.face = ellipseRegion(1, 1, w - 1, h - 1);
        out.innerFace = ellipseRegion(2, 2, w - 2, h - 2);
    } else {
        out.window = QRegion(0, 0, w, h);
    }
    // Zero arises only when a right-slanting shape is exactly as wide as its slant, which
    // slantedWidth prevents.
    if (out.rightEdge == 0)
        out.rightEdge = w;
    // The region handed to the window covers the client area only.
    out.window &= QRegion(0, 0, w, h);
    return out;
}

} // namespace SkinnedButton
