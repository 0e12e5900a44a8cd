#pragma once
// The three-ring bevel of the rectangular shapes: its 16 corner points and the colours of its
// lines by visual state.

#include "controls/skinned_button/ButtonColor.h"

#include <QPoint>

#include <array>

namespace SkinnedButton {

// Visual states (columns of the bevel table).
enum VisualState { StateNormal = 0, StateDefault = 1, StatePressed = 2, StateHover = 3 };

// Frame codes of the face clip: no frame, face clipped to the face region, pressed face clipped
// to the inner face region.
enum FrameCode { FrameNone = 1, FrameFace = 3, FramePressed = 4 };

// A line colour; a negative value leaves the line out.
using LineColor = qint64;
constexpr LineColor NoLine = -1;

using BevelPoints = std::array<QPoint, 16>;
// Colours of lines 1 .. 12, at indices 0 .. 11.
using BevelLines = std::array<LineColor, 12>;

// Points P0 .. P15 of the bevel on a w x h button of the given shape.
BevelPoints bevelPoints(int shape, int w, int h, int leftInset, int rightEdge);

// Colours of lines 1 .. 8 (inner and middle rings) in one visual state.
std::array<ColorValue, 8> bevelColumn(int state, ColorValue face, ColorValue focusBorder,
                                      ColorValue hoverBorder);

// The segments in drawing order: line k (0-based) runs from segment[k].first to .second.
struct BevelSegment {
    int from;
    int to;
};
extern const std::array<BevelSegment, 12> kBevelSegments;

} // namespace SkinnedButton
