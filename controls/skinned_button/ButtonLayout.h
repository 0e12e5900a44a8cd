#pragma once
// Where the caption and the picture go on the skinned button's face.

#include <QSize>
#include <QString>

#include <functional>

namespace SkinnedButton {

// A rectangle (left, top, right, bottom) covering left .. right - 1 and top .. bottom - 1.
struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    // Moves the box, keeping its size, so that its left (or top) edge is at x (or y).
    void moveLeft(int x) { right += x - left; left = x; }
    void moveTop(int y) { bottom += y - top; top = y; }
    void translate(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
    friend bool operator==(const Box &a, const Box &b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
    friend bool operator!=(const Box &a, const Box &b) { return !(a == b); }
};

// The caption as it is measured and drawn: every "||" becomes a line break.
QString captionLayoutText(const QString &caption);

// The largest size with the picture's proportions that fits the box (halves to even); a picture
// smaller than the box grows. 0 x 0 for a picture without pixels.
QSize fitPicture(int boxWidth, int boxHeight, int pictureWidth, int pictureHeight);

// Measures a caption (already through captionLayoutText) word-wrapped within width x height:
// the width of its widest line (a word wider than the width widens it) and the height of its
// lines.
using CaptionMeasure = std::function<QSize(const QString &text, int width, int height)>;

struct LayoutInput {
    int width = 0;  // client width W
    int height = 0; // client height H
    int shape = 0;
    int leftInset = 0;
    int rightEdge = 0;
    QString caption;
    int captionAlign = 2;
    int captionStyle = 0;
    int pictureAlign = 0;
    int picturePixels = 16;
    int pictureWidth = 0;  // 0 x 0 without a picture
    int pictureHeight = 0;
};

struct LayoutResult {
    Box caption;
    Box picture;           // all 0 when nothing places the picture
    bool preparePicture = false;
};

// Lays out caption and picture. preparePicture comes in as the caller's request (the picture or
// its size changed) and is set for the large picture sizes.
LayoutResult calcLayout(const LayoutInput &in, const CaptionMeasure &measure, bool preparePicture);

} // namespace SkinnedButton
