#pragma once
// The skinned button's painter: everything one redraw paints into the back buffer (face, bevel,
// corner pixels), the ring that the elliptic shapes keep behind their face, and the copy of the
// back buffer onto the control's surface with the elliptic frame. It reads the button's state
// from a plain structure, so that it can be run and checked without a widget.

#include "controls/skinned_button/ButtonBevel.h"
#include "controls/skinned_button/ButtonColor.h"
#include "controls/skinned_button/ButtonRaster.h"

#include <QImage>
#include <QRegion>
#include <QSize>

#include <functional>

namespace SkinnedButton {

struct PaintInput {
    int shape = 0;
    bool enabled = true;
    bool defaultLook = false;
    bool buttonDown = false;
    bool cursorOver = false;
    bool hovering = false;
    bool showFocusRect = true;

    int gradientMode = 0;
    quint32 gradientColorValue = 0;   // GradientColor as stored (compared with the hover colour)
    quint32 hoverBackColorValue = 0;  // HoverBackColor as stored
    ColorValue gradientColor = 0;     // GradientColor translated to RGB

    ColorValue faceColor = 0;
    ColorValue pressedFaceColor = 0;
    ColorValue hoverFaceColor = 0;
    ColorValue focusBorderColor = 0;  // GotFocusBorderColor
    ColorValue hoverBorderColor = 0;  // HoverBorderColor

    int leftInset = 0;
    int rightEdge = 0;                // the client width unless the right side slants
    bool hasFaceRegions = false;
    QRegion faceRegion;
    QRegion innerFaceRegion;
    QRegion windowRegion;

    QSize screen;                     // the primary screen in pixels (gradient bands)

    // Draws the picture and the caption on the painted face (fill: this redraw's face colour;
    // disabledText: the darkened text colour of a disabled button).
    std::function<void(Raster &, ColorValue fill, ColorValue disabledText)> drawCaption;

    bool pressed() const { return buttonDown && cursorOver; }
};

struct PaintResult {
    int state = StateNormal;
    int frame = FrameNone;
    BevelPoints points{};
    BevelLines lines{};
};

// Paints a gradient over the whole image within the raster's clip (DrawGradient).
void drawGradient(Raster &memory, int mode, QSize screen, ColorValue first, ColorValue second);

// One redraw into the back buffer (PaintButton). Leaves the face clip selected in the raster.
// A buffer without pixels is left alone.
PaintResult paintButton(Raster &memory, const PaintInput &in);

// The ring behind an elliptic face, painted when the outline is made: a white-to-grey vertical
// gradient for shapes 4 and 5, a black frame of the outline for shape 6. Other shapes: nothing.
void paintEllipseRing(Raster &memory, int shape, const QRegion &windowRegion, QSize screen);

// The region an elliptic button frames on its surface after the copy, and whether there is one.
bool ellipseFrameRegion(const PaintInput &in, const PaintResult &result, QRegion *region);

// The block copy of the whole back buffer onto the surface, which takes its size and format.
void copyBackBuffer(const QImage &back, QImage &surface);

// Frames an elliptic button on its surface after the copy, where the state asks for a frame.
void frameSurface(QImage &surface, const PaintInput &in, const PaintResult &result);

// Copies the back buffer onto the surface in one block and frames an elliptic button
// (RedrawButton, steps 3 and 4). The surface takes the back buffer's size.
void presentButton(const QImage &back, QImage &surface, const PaintInput &in,
                   const PaintResult &result);

} // namespace SkinnedButton
