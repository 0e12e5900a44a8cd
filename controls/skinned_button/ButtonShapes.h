#pragma once
// Outlines of the skinned button's shapes, as whole-pixel regions of the control's client area.
//
// Shapes: 0 rectangle with cut corners, 1 trapezoid (left side slanted), 2 mirrored trapezoid
// (right side slanted), 3 parallelogram (both), 4 ellipse, 5 ellipse without caption, 6 ellipse
// without caption and with a black frame. A stored shape outside 0 .. 6 gets the plain client
// rectangle and no face regions.

#include <QRegion>

namespace SkinnedButton {

constexpr bool isEllipticShape(int shape) { return shape >= 4 && shape <= 6; }
constexpr bool isRectangularShape(int shape) { return shape >= 0 && shape <= 3; }
constexpr bool isSlantedShape(int shape) { return shape >= 1 && shape <= 3; }
constexpr bool slantsLeft(int shape) { return shape == 1 || shape == 3; }
constexpr bool slantsRight(int shape) { return shape == 2 || shape == 3; }

// The slant of a slanted shape h pixels high: how far its sloping side reaches across, h + 1
// (a 45-degree side from the top to one row below the bottom).
constexpr int slantOf(int h) { return h + 1; }

// The width a slanted shape needs: w grown in steps of 5 until it exceeds the slant by 5 or more.
int slantedWidth(int w, int h);

struct ButtonOutline {
    QRegion window;        // the control's window region
    int leftInset = 0;     // how far the bottom-left corner moves in (shapes 1 and 3)
    int rightEdge = 0;     // x of the top-right corner (shapes 2 and 3); w for the others
    bool hasFaceRegions = false; // ellipses only
    QRegion face;          // the ellipse 1 pixel inside the outline
    QRegion innerFace;     // the ellipse 2 pixels inside the outline
};

// The outline of a shape on a w x h client area. Slanted shapes are built on the width given:
// widen it first with slantedWidth.
ButtonOutline buttonOutline(int shape, int w, int h);

} // namespace SkinnedButton
