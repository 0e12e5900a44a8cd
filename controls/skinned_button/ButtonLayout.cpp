/*
 * Computes the boxes of the caption and the picture from plain numbers, with text measuring passed
 * in as a function. calcLayout works in a fixed order: the usable face, the room a small picture
 * takes, the caption's size and horizontal place, the vertical places, the margins, and last the
 * large pictures, whose boxes replace what the earlier steps found. The horizontal caption
 * position has to be known before the picture, which may be placed against the caption's edge.
 */
#include "controls/skinned_button/ButtonLayout.h"

#include <algorithm>
#include <cmath>

namespace SkinnedButton {

QString captionLayoutText(const QString &caption)
{
    QString text = caption;
    text.replace(QLatin1String("||"), QLatin1String("\n"));
    return text;
}

QSize fitPicture(int boxWidth, int boxHeight, int pictureWidth, int pictureHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return QSize(0, 0);
    // The smaller ratio decides, so neither side exceeds the box: 40 x 10 in 100 x 50 has ratios
    // 2.5 and 5 and becomes 100 x 25.
    const double s = std::min(double(boxWidth) / pictureWidth, double(boxHeight) / pictureHeight);
    return QSize(int(std::nearbyint(pictureWidth * s)), int(std::nearbyint(pictureHeight * s)));
}

LayoutResult calcLayout(const LayoutInput &in, const CaptionMeasure &measure, bool preparePicture)
{
    LayoutResult out;
    const int w = in.width;
    const int h = in.height;
    const int p = in.picturePixels;

    // 1. The usable face: slanted sides narrow it.
    int l = 0, r = w, cw = in.rightEdge;
    switch (in.shape) {
    case 1:
        // One third of the slant counts as usable: an inset of 12 gives l = 12 - 4 + 3 = 11.
        l = in.leftInset - in.leftInset / 3 + 3;
        r = w;
        cw = w - l;
        break;
    case 2:
        l = 0;
        // The same third on the right: w = 100 and rightEdge = 88 give r = 92.
        r = in.rightEdge + (w - in.rightEdge) / 3;
        cw = r;
        break;
    case 3:
        l = in.leftInset - in.leftInset / 3 + 3;
        r = in.rightEdge + (w - in.rightEdge) / 3;
        cw = r - l;
        break;
    default:
        break;
    }

    // 2. Small pictures sit beside or above/below the caption; 40 and 48 lie behind it.
    const bool hasPicture = in.pictureWidth + in.pictureHeight > 0;
    const bool smallPicture = hasPicture && p < 33;
    // At most one of these four is non-zero, and all stay 0 for large pictures, so the caption is
    // then placed as if it had the face to itself.
    int pl = 0, pr = 0, pt = 0, pb = 0;
    if (smallPicture) {
        switch (in.pictureAlign) {
        case 0: case 1: pl = p; break;
        case 2: case 3: pr = p; break;
        case 4: pt = p; break;
        case 5: pb = p; break;
        default: break;
        }
    }

    // 3. Caption measuring.
    Box cap;
    int tw = 0, th = 0;
    const bool hasCaption = !in.caption.isEmpty();
    if (hasCaption) {
        // Leaves 4 pixels free on either side and the picture's width if it sits beside the text:
        // cw = 100 with a 16-pixel picture leaves 76. The gap between picture and text is not
        // taken off here.
        int mw = cw - 8 - ((pl > 0 || pr > 0) ? p : 0);
        int mh = h - 8 - ((pt > 0 || pb > 0) ? p : 0);
        const QSize size = measure ? measure(captionLayoutText(in.caption), std::max(mw, 0),
                                             std::max(mh, 0))
                                   : QSize();
        tw = size.width();
        th = size.height();
        if (in.captionStyle != 0) {
            tw += 2;
            th += 2;
        }
        cap = Box{0, 0, tw, th};

        // 4. Horizontal position.
        int left;
        if (in.captionAlign == 0) {
            left = l + 4 + pl + (pl > 0 ? 4 : 0);
        } else if (in.captionAlign == 1) {
            left = r - 4 - pr - tw - (pr > 0 ? 4 : 0);
        } else if (in.pictureAlign == 1 && pl > 0) {
            // Centres picture, 4-pixel gap and caption as one group. With l = 0, cw = 100, tw = 40
            // and pl = 16 the caption starts at 40, and step 6 puts the picture at 20, so the
            // group spans 20 to 80.
            left = l + (cw - (tw + pl + 4)) / 2 + 4 + pl;
        } else if (in.pictureAlign == 3 && pr > 0) {
            left = l + (cw - (tw + pr + 4)) / 2;
        } else {
            // Centres the caption in the room beside the picture, which itself stays at the face's
            // edge.
            left = l + pl + (cw - (pl + pr) - tw) / 2;
        }
        cap.moveLeft(left);
    }

    // 5, 6. Vertical positions and the picture's corner.
    Box pic;
    if (!hasPicture) {
        cap.moveTop((h - th) / 2);
    } else {
        int px = l + 4;
        int py = (h - p) / 2;
        int capTop = (h - th) / 2;
        switch (in.pictureAlign) {
        case 1:
            px = hasCaption ? cap.left - 4 - pl : l + 4;
            break;
        case 2:
            px = r - 4 - pr;
            break;
        case 3:
            px = hasCaption ? cap.right + 4 : r - 4 - pr;
            break;
        case 4: {
            // Centres the stack of picture and caption: h = 60, th = 14 and pt = 16 give g = 15,
            // the picture at 15 to 31 and the caption from 33.
            const int g = (h - (th + pt)) / 2;
            px = l + (cw - p) / 2;
            py = g;
            capTop = g + 2 + pt;
            break;
        }
        case 5: {
            const int g = (h - (th + pb)) / 2;
            px = l + (cw - p) / 2;
            py = g + th + 4;
            capTop = g + 2;
            break;
        }
        default:
            break;
        }
        pic = Box{px, py, px + p, py + p};
        cap.moveTop(capTop);
    }

    // 7. Margins.
    auto clampToFace = [&](Box &b) {
        // Cuts the edges back instead of moving the box, so a caption too large for the face gets
        // a smaller box.
        b.top = std::max(b.top, 4);
        b.left = std::max(b.left, l + 4);
        b.right = std::min(b.right, r - 4);
        b.bottom = std::min(b.bottom, h - 5);
    };
    clampToFace(cap);
    if (smallPicture)
        clampToFace(pic);
    out.caption = cap;

    // 8. Large pictures.
    if (p == 40) {
        pic = in.shape == 6 ? Box{1, 1, w - 1, h - 1} : Box{3, 3, w - 3, h - 3};
        preparePicture = true;
    } else if (p >= 33 && hasPicture) {
        // For cw = 112, h = 62 and a 32 x 32 picture the room is 100 x 50, the fit 50 x 50 and the
        // corner (31, 6) when l is 0.
        const QSize fit = fitPicture(cw - 12, h - 12, in.pictureWidth, in.pictureHeight);
        const int x = l + (cw - fit.width()) / 2;
        const int y = (h - fit.height()) / 2;
        pic = Box{x, y, x + fit.width(), y + fit.height()};
        preparePicture = true;
    }

    out.picture = pic;
    out.preparePicture = preparePicture;
    return out;
}

} // namespace SkinnedButton
