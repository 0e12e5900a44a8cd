#pragma once
// Colour arithmetic of the skinned button: shifting a colour value, colour ramps and the bands of
// a gradient face. Everything here works on colour values (0x00BBGGRR) and plain sizes, with no
// widget and no screen, so that it can be checked value by value.

#include <QRect>
#include <QRgb>
#include <QSize>
#include <QtGlobal>

#include <vector>

namespace SkinnedButton {

// A colour value as the button stores it: 0x00BBGGRR (red in the low byte).
using ColorValue = quint32;

constexpr int redOf(ColorValue c) { return int(c & 0xFFu); }
constexpr int greenOf(ColorValue c) { return int((c >> 8) & 0xFFu); }
constexpr int blueOf(ColorValue c) { return int((c >> 16) & 0xFFu); }
constexpr ColorValue rgbValue(int r, int g, int b)
{
    return ColorValue(r & 0xFF) | (ColorValue(g & 0xFF) << 8) | (ColorValue(b & 0xFF) << 16);
}

// The pixel of a colour value in a QImage (opaque).
constexpr QRgb toPixel(ColorValue c) { return qRgb(redOf(c), greenOf(c), blueOf(c)); }
// The colour value of a pixel (alpha dropped).
constexpr ColorValue fromPixel(QRgb p) { return rgbValue(qRed(p), qGreen(p), qBlue(p)); }

// Moves red and green by delta; blue by delta as well, or, with scaleBlue, by delta x blue / 192
// (truncated towards zero), so that blue moves in proportion to itself. Every channel is clamped
// to 0 .. 255. The colour must be an RGB value (a system colour is translated first).
ColorValue shiftColor(ColorValue colour, int delta, bool scaleBlue);

// A ramp of n colours from first (entry 0) to second. The channels run in single precision as
// they always have; the last entry is second exactly, so that a gradient always ends at its
// second colour. A ramp of one entry holds first alone; n below 1 gives an empty ramp.
std::vector<ColorValue> gradientRamp(int n, ColorValue first, ColorValue second);

// True for the vertical gradient modes (3 and 4); every other mode runs horizontally.
constexpr bool gradientIsVertical(int mode) { return mode == 3 || mode == 4; }

// Band size and band count of a gradient over a w x h face on a screen of the given size: bands
// of 1 pixel, or of 2 pixels when the screen is less than 4 times the face's size in the
// gradient's direction.
struct GradientPlan {
    int bandSize = 1;
    int count = 0;
};
GradientPlan gradientPlan(int mode, int w, int h, QSize screen);

// One band of a gradient: the rectangle it fills (right and bottom exclusive) and its colour.
struct GradientBand {
    QRect rect;
    ColorValue colour = 0;
};

// The bands of a gradient from first to second over a w x h face, in painting order. Odd modes
// start with the first colour at the left (or top), even modes with the second. The last band
// reaches the face's far edge, also when 2-pixel bands leave an odd pixel over. An empty list
// for a face with no pixels.
std::vector<GradientBand> gradientBands(int mode, int w, int h, QSize screen, ColorValue first,
                                        ColorValue second);

} // namespace SkinnedButton
