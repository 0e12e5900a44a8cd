/*
 * Shifts colour values channel by channel and turns a gradient into a list of coloured rectangles.
 * gradientBands asks gradientPlan for the number of bands, has gradientRamp make one colour for
 * each, and pairs the two, so plan.count is both the ramp length and the band count. Nothing is
 * kept between calls.
 */
#include "controls/skinned_button/ButtonColor.h"

#include <algorithm>

namespace SkinnedButton {

namespace {

int clampChannel(int v) { return std::clamp(v, 0, 255); }

} // namespace

// With scaleBlue, a blue of 100 and a delta of -24 give -2400 / 192 = -12, so blue becomes 88
// while red and green lose the full 24. A blue of 0 stays 0 whatever the delta.
ColorValue shiftColor(ColorValue colour, int delta, bool scaleBlue)
{
    const int r = redOf(colour) + delta;
    const int g = greenOf(colour) + delta;
    const int b = blueOf(colour);
    // C++ integer division truncates towards zero.
    const int b2 = scaleBlue ? b + (delta * b) / 192 : b + delta;
    return rgbValue(clampChannel(r), clampChannel(g), clampChannel(b2));
}

std::vector<ColorValue> gradientRamp(int n, ColorValue first, ColorValue second)
{
    std::vector<ColorValue> ramp;
    if (n < 1)
        return ramp;
    ramp.reserve(size_t(n));
    ramp.push_back(first);
    if (n == 1)
        return ramp;

    float run[3] = {float(redOf(first)), float(greenOf(first)), float(blueOf(first))};
    const int target[3] = {redOf(second), greenOf(second), blueOf(second)};
    float step[3];
    // n is at least 2 here, so n - 1 cannot be zero. From 0 to 200 in 5 entries the step is 50.
    for (int c = 0; c < 3; ++c)
        step[c] = float(double(target[c] - run[c]) / double(n - 1));

    for (int k = 1; k < n; ++k) {
        int ch[3];
        for (int c = 0; c < 3; ++c) {
            run[c] += step[c];
            run[c] = std::clamp(run[c], 0.0f, 255.0f);
            // Only the stored channel loses its fraction; run keeps it, so the truncation does not
            // add up along the ramp.
            ch[c] = int(run[c]);
        }
        ramp.push_back(rgbValue(ch[0], ch[1], ch[2]));
    }
    // Single-precision steps can stop a hair short of the target (199.99998 becomes 199): the
    // gradient must end at its second colour.
    ramp.back() = second & 0xFFFFFFu;
    return ramp;
}

GradientPlan gradientPlan(int mode, int w, int h, QSize screen)
{
    GradientPlan plan;
    const bool vertical = gradientIsVertical(mode);
    const int extent = vertical ? h : w;
    if (extent <= 0 || w <= 0 || h <= 0)
        return plan;
    const int screenExtent = vertical ? screen.height() : screen.width();
    // Whole division: 1080 / 300 gives 3 and so 2-pixel bands, 1080 / 270 gives 4 and 1-pixel
    // bands.
    const int ratio = screenExtent / extent;
    if (ratio < 4) {
        plan.bandSize = 2;
        plan.count = extent / 2;
    } else {
        plan.bandSize = 1;
        plan.count = extent;
    }
    return plan;
}

std::vector<GradientBand> gradientBands(int mode, int w, int h, QSize screen, ColorValue first,
                                        ColorValue second)
{
    std::vector<GradientBand> bands;
    const GradientPlan plan = gradientPlan(mode, w, h, screen);
    if (plan.count < 1)
        return bands;
    const std::vector<ColorValue> ramp = gradientRamp(plan.count, first, second);
    const bool vertical = gradientIsVertical(mode);
    const bool reverse = (mode % 2) == 0;
    const int extent = vertical ? h : w;
    bands.reserve(size_t(plan.count));
    for (int i = 0; i < plan.count; ++i) {
        const int from = i * plan.bandSize;
        // The last band takes the odd pixel that 2-pixel bands leave over.
        const int to = (i == plan.count - 1) ? extent : from + plan.bandSize;
        GradientBand band;
        // QRect takes its second corner as inclusive, hence the - 1. With h = 7 and 2-pixel bands
        // the rows are 0-1, 2-3 and 4-6.
        band.rect = vertical ? QRect(QPoint(0, from), QPoint(w - 1, to - 1))
                             : QRect(QPoint(from, 0), QPoint(to - 1, h - 1));
        band.colour = ramp[size_t(reverse ? plan.count - 1 - i : i)];
        bands.push_back(band);
    }
    return bands;
}

} // namespace SkinnedButton
