/*
 * Paints one redraw of the button into a back buffer and then brings it to the surface.
 * paintButton chooses the colours, lets drawBackground set the clip and fill the face, calls back
 * for picture and caption, and finishes rectangular shapes with bevel lines. For other shapes it
 * only records a frame colour in lines[11]; frameSurface draws that frame after the copy. The
 * PaintResult of a redraw must therefore reach presentButton together with the same PaintInput.
 */
#include "controls/skinned_button/ButtonPainter.h"

#include "controls/skinned_button/ButtonShapes.h"

#include <cmath>
#include <cstring>

namespace SkinnedButton {

namespace {

constexpr ColorValue kWhite = 0xFFFFFF;
constexpr ColorValue kGrey = 0x808080;
constexpr ColorValue kBlack = 0x000000;
// As 0x00BBGGRR this is red 0, green 60, blue 115, a dark blue.
constexpr ColorValue kOutline = 0x733C00;

// Clips to a face region; a shape without face regions paints everywhere.
void clipToFace(Raster &memory, bool hasRegions, const QRegion &region)
{
    if (hasRegions)
        memory.setClip(region);
    else
        memory.clearClip();
}

// Selects the clip that the face, picture and caption are painted through, and returns the kind of
// frame wanted later. Shape 6 gets a clip and a frame only while hovering; otherwise it paints
// over the whole buffer.
int setFaceClip(Raster &memory, const PaintInput &in)
{
    int frame = FrameNone;
    memory.clearClip();
    if (in.shape != 6) {
        clipToFace(memory, in.hasFaceRegions, in.faceRegion);
        if (in.pressed()) {
            // A grey-to-white ring shows between the two face regions of a pressed ellipse.
            drawGradient(memory, 3, in.screen, kGrey, kWhite);
            // The clip narrows only after the ring is painted, so the face that follows leaves the
            // ring standing between the two regions.
            clipToFace(memory, in.hasFaceRegions, in.innerFaceRegion);
            frame = FramePressed;
        } else {
            frame = FrameFace;
        }
    } else if (in.hovering) {
        // Drawn before the face clip is set, because the clip could cut off the outline's edge.
        memory.frameRegion(in.windowRegion, kBlack);
        clipToFace(memory, in.hasFaceRegions, in.faceRegion);
        frame = FrameFace;
    }
    return frame;
}

void drawBackground(Raster &memory, const PaintInput &in, ColorValue fill, ColorValue second,
                    PaintResult &out)
{
    const int w = memory.image()->width();
    const int h = memory.image()->height();
    out.frame = setFaceClip(memory, in);
    out.state = in.pressed() ? StatePressed : (in.defaultLook ? StateDefault : StateNormal);
    // Pressing takes precedence over hovering, so a pressed face never shows the hover colour.
    const bool hoverFace = in.hovering && !in.pressed();
    const ColorValue c = hoverFace ? in.hoverFaceColor : fill;

    if (in.gradientMode != 0) {
        // A hovered gradient face turns flat unless the stored gradient and hover colours are
        // equal, in which case the gradient stays. The stored values are compared, not the
        // translated ones.
        if (hoverFace && in.gradientColorValue != in.hoverBackColorValue)
            memory.fillRect(0, 0, w, h, in.hoverFaceColor);
        else
            drawGradient(memory, in.gradientMode, in.screen, fill, second);
    } else if (in.enabled) {
        // Rows 0 .. H, darkening from c at the top by 25 at y = H.
        const double step = 25.0 / h;
        // With h = 50 the step is 0.5: row 1 rounds -0.5 to 0, row 3 rounds -1.5 to -2, and the
        // last image row, 49, rounds -24.5 to -24. Halves go to the even number.
        for (int y = 0; y <= h; ++y) {
            const int d = int(std::nearbyint(-step * y));
            memory.fillRect(0, y, w, y + 1, shiftColor(c, d, true));
        }
    } else {
        memory.fillRect(0, 0, w, h, c);
    }
}

void drawBorders(Raster &memory, const PaintResult &res)
{
    bool drewAny = false;
    for (size_t k = 0; k < kBevelSegments.size(); ++k) {
        // A negative entry means no line; for that reason the entries are signed and wider in
        // meaning than a colour value.
        const LineColor colour = res.lines[k];
        if (colour < 0)
            continue;
        memory.setPen(ColorValue(colour));
        memory.lineTo(res.points[size_t(kBevelSegments[k].from)],
                      res.points[size_t(kBevelSegments[k].to)]);
        // The closing line sets no pen of its own. It takes the colour of the last segment drawn
        // and is left out when there was none.
        drewAny = true;
    }
    // The bottom row of the outline, which line 12 only approximates on a slanted right side.
    if (drewAny)
        memory.lineTo(res.points[14], res.points[15]);
}

} // namespace

void drawGradient(Raster &memory, int mode, QSize screen, ColorValue first, ColorValue second)
{
    if (memory.isNull())
        return;
    const int w = memory.image()->width();
    const int h = memory.image()->height();
    for (const GradientBand &band : gradientBands(mode, w, h, screen, first, second))
        memory.fillRect(band.rect, band.colour);
}

PaintResult paintButton(Raster &memory, const PaintInput &in)
{
    PaintResult out;
    out.lines.fill(0);
    if (memory.isNull())
        return out;
    const int w = memory.image()->width();
    const int h = memory.image()->height();
    if (w <= 0 || h <= 0)
        return out;

    // 1. This redraw's colours.
    ColorValue fill = in.faceColor;
    // The pressed colour applies only without a gradient; a pressed gradient face keeps faceColor
    // as its first colour.
    if (in.pressed() && in.gradientMode == 0)
        fill = in.pressedFaceColor;
    else if (!in.enabled)
        fill = shiftColor(in.faceColor, -24, true);
    // Darkens the fill, which is already 24 darker on a disabled button without a pressed colour:
    // a red of 200 goes to 176 and then to 72.
    const ColorValue disabledText = in.enabled ? 0 : shiftColor(fill, -104, true);
    const ColorValue second = in.gradientMode != 0 ? shiftColor(in.gradientColor, +48, true) : fill;

    // 2, 3. Face, then picture and caption.
    drawBackground(memory, in, fill, second, out);
    // Runs while the face clip is still selected and before the bevel, so picture and text stay
    // inside the face and the bevel lines lie over them.
    if (in.drawCaption)
        in.drawCaption(memory, fill, disabledText);

    // 4. Elliptic (and unknown) shapes get a frame on the surface instead of a bevel.
    if (!isRectangularShape(in.shape)) {
        // lines[11] carries the frame colour to frameSurface. Hovering wins over the default look,
        // and with neither the frame chosen by setFaceClip is withdrawn.
        if (in.defaultLook)
            out.lines[11] = in.hovering ? in.hoverBorderColor : in.focusBorderColor;
        else if (in.hovering)
            out.lines[11] = in.hoverBorderColor;
        else
            out.frame = FrameNone;
        return out;
    }

    ColorValue outline;
    if (!in.enabled) {
        // 5. Disabled: only the outline.
        for (int i = 0; i < 8; ++i)
            out.lines[size_t(i)] = NoLine;
        // Taken from faceColor, not from the already darkened fill, so the two shifts do not add
        // up.
        outline = shiftColor(in.faceColor, -84, true);
    } else {
        // 6. Enabled: the bevel column of the visual state.
        if (in.cursorOver && !in.buttonDown)
            out.state = StateHover;
        else if (out.state == StateDefault && !in.showFocusRect)
            out.state = StateNormal;
        // By now a hovering cursor has replaced the default look, and StateDefault has dropped to
        // StateNormal if the focus rectangle is off. StatePressed passes through unchanged, since
        // it needs buttonDown.
        const auto column =
            bevelColumn(out.state, in.faceColor, in.focusBorderColor, in.hoverBorderColor);
        for (int i = 0; i < 8; ++i)
            out.lines[size_t(i)] = column[size_t(i)];
        outline = kOutline;
    }
    // 7, 8. The outline and the three rings.
    for (int i = 8; i < 12; ++i)
        out.lines[size_t(i)] = outline;
    out.points = bevelPoints(in.shape, w, h, in.leftInset, in.rightEdge);
    drawBorders(memory, out);

    // 9. Corner pixels on the sides that do not slant.
    if (in.leftInset == 0) {
        memory.setPixel(1, h - 2, outline);
        memory.setPixel(1, 1, outline);
    }
    if (w == in.rightEdge) {
        memory.setPixel(w - 2, h - 2, outline);
        memory.setPixel(w - 2, 1, outline);
    }
    return out;
}

// The gradient runs opposite to the one in setFaceClip, white at the top here and grey at the top
// while pressed, so the ring's shading reverses on a press.
void paintEllipseRing(Raster &memory, int shape, const QRegion &windowRegion, QSize screen)
{
    if (memory.isNull())
        return;
    if (shape == 4 || shape == 5)
        drawGradient(memory, 3, screen, kWhite, kGrey);
    else if (shape == 6)
        memory.frameRegion(windowRegion, kBlack);
}

// Leaves *region untouched when it returns false. A pressed shape 6 frames its window region, and
// only while hovering, since setFaceClip otherwise returns FrameNone; the other elliptic shapes
// get no frame while pressed.
bool ellipseFrameRegion(const PaintInput &in, const PaintResult &result, QRegion *region)
{
    if (result.frame <= FrameNone || !isEllipticShape(in.shape))
        return false;
    if (in.pressed()) {
        if (in.shape != 6)
            return false;
        *region = in.windowRegion;
        return true;
    }
    if (!in.hasFaceRegions)
        return false;
    *region = in.faceRegion;
    return true;
}

void copyBackBuffer(const QImage &back, QImage &surface)
{
    if (back.isNull() || back.width() <= 0 || back.height() <= 0)
        return;
    // One memcpy moves all rows, so size, format and bytes per line have to match first.
    if (surface.size() != back.size() || surface.format() != back.format()
        || surface.bytesPerLine() != back.bytesPerLine())
        surface = QImage(back.size(), back.format());
    std::memcpy(surface.bits(), back.constBits(), size_t(back.sizeInBytes()));
}

void frameSurface(QImage &surface, const PaintInput &in, const PaintResult &result)
{
    QRegion region;
    if (surface.isNull() || !ellipseFrameRegion(in, result, &region) || result.lines[11] < 0)
        return;
    Raster onSurface(&surface);
    onSurface.frameRegion(region, ColorValue(result.lines[11]));
}

void presentButton(const QImage &back, QImage &surface, const PaintInput &in,
                   const PaintResult &result)
{
    if (back.isNull() || back.width() <= 0 || back.height() <= 0)
        return;
    // The copy overwrites the whole surface, so the frame must come after it. The back buffer
    // itself never receives the frame.
    copyBackBuffer(back, surface);
    frameSurface(surface, in, result);
}

} // namespace SkinnedButton
