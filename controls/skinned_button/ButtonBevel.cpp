#include "controls/skinned_button/ButtonBevel.h"

#include "controls/skinned_button/ButtonShapes.h"

namespace SkinnedButton {

const std::array<BevelSegment, 12> kBevelSegments = {{
    {0, 1}, {1, 2}, {2, 3}, {3, 4},         // inner ring: left up, top, right down, bottom
    {5, 6}, {6, 7}, {7, 8}, {8, 9},         // middle ring
    {10, 11}, {11, 12}, {12, 13}, {13, 14}, // outline
}};

BevelPoints bevelPoints(int shape, int w, int h, int leftInset, int rightEdge)
{
    const int a = slantsLeft(shape) ? 1 : 0;
    const int b = slantsRight(shape) ? 1 : 0;
    const int l = leftInset;
    const int r = rightEdge;
    BevelPoints p;
    p[0] = {l + 2 - 4 * a, h - 3};
    p[1] = {2 + 2 * a, 2};
    p[2] = {r - 3 + 3 * b, 2};
    p[3] = {w - 3 - 3 * b, h - 3};
    p[4] = {l + 1 - 4 * a, h - 3};
    p[5] = {p[0].x() + a - 1, p[0].y() + 1};
    p[6] = {p[1].x() - 1 - a, p[1].y() - 1};
    p[7] = {p[2].x() + 1 - b, p[2].y() - 1};
    p[8] = {p[3].x() + b + 1, p[3].y() + 1};
    p[9] = {p[4].x() - 1, p[4].y() + 1};
    p[10] = {l - a, h - 1 + a};
    p[11] = {0, 0};
    p[12] = {r - 1 + b, 0};
    p[13] = {w - 1, h - 1 + b};
    p[14] = {l - 1 - 2 * a, h - 1};
    p[15] = {w - 1, h - 1};
    return p;
}

std::array<ColorValue, 8> bevelColumn(int state, ColorValue face, ColorValue focusBorder,
                                      ColorValue hoverBorder)
{
    // Shifts of lines 1 .. 8 (inner left, top, right, bottom; middle left, top, right, bottom).
    static const int normal[8] = {-10, +10, -24, -32, -5, +16, -36, -48};
    static const int lit[8] = {+80, +80, +80, +48, +48, +90, +48, 0}; // default and hover
    static const int pressed[8] = {-22, -24, 0, +10, -32, -32, +5, +16};

    std::array<ColorValue, 8> col{};
    for (int i = 0; i < 8; ++i) {
        switch (state) {
        case StateDefault:
            col[size_t(i)] = shiftColor(focusBorder, lit[i], true);
            break;
        case StatePressed:
            // The inner right line of the pressed bevel is the face colour itself.
            col[size_t(i)] = i == 2 ? face : shiftColor(face, pressed[i], true);
            break;
        case StateHover:
            // The hover column moves blue like the other channels, except on the inner right.
            col[size_t(i)] = shiftColor(hoverBorder, lit[i], i == 2);
            break;
        default:
            col[size_t(i)] = shiftColor(face, normal[i], true);
            break;
        }
    }
    return col;
}

} // namespace SkinnedButton
