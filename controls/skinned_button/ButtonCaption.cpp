/*
 * Sizes, measures and paints a button's caption. Measuring and drawing take their wrap and
 * mnemonic flags from the same function, so lines break alike in both. Drawing starts from the
 * caption box, moved if the button is pressed, and then paints the text in up to three passes,
 * later ones over earlier ones.
 */
#include "controls/skinned_button/ButtonCaption.h"

#include "controls/skinned_button/ButtonShapes.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace SkinnedButton {

// A point is 20 twips, so 8.25 points at 15 twips per pixel give 165 / 15 = 11 pixels. A font
// sized in pixels reports a point size of -1 and keeps its pixel size.
QFont captionFont(const QFont &font, double twipsPerPixelY)
{
    QFont f = font;
    double points = font.pointSizeF();
    int pixels;
    if (points > 0 && twipsPerPixelY > 0)
        pixels = int(std::nearbyint(points * 20.0 / twipsPerPixelY));
    else
        pixels = font.pixelSize();
    // setPixelSize needs a size above zero, so tiny or unset sizes become 1.
    f.setPixelSize(std::max(pixels, 1));
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

int captionTextFlags(int captionAlign)
{
    int flags = Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;
    if (captionAlign == 0)
        flags |= Qt::AlignLeft;
    else if (captionAlign == 1)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignHCenter;
    return flags;
}

// Text wraps at width, but height does not limit the result, which can be taller. Alignment does
// not affect the size, hence the fixed 0.
QSize measureCaption(const QFont &font, const QString &text, int width, int height)
{
    const QFontMetrics fm(font);
    const QRect r = fm.boundingRect(QRect(0, 0, std::max(width, 0), std::max(height, 0)),
                                    captionTextFlags(0), text);
    return r.size();
}

Box pressedShift(const Box &rect, bool pressed, int shape)
{
    Box b = rect;
    if (pressed)
        b.translate(isRectangularShape(shape) ? 1 : 0, 1);
    return b;
}

void drawCaptionText(Raster &memory, const CaptionInput &in, ColorValue fill,
                     ColorValue disabledText)
{
    if (memory.isNull() || in.caption.isEmpty() || in.shape > 4)
        return;
    const QString text = captionLayoutText(in.caption);
    const int flags = captionTextFlags(in.captionAlign);
    Box rect = pressedShift(in.captionRect, in.pressed, in.shape);

    QPainter painter(memory.image());
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    if (memory.hasClip())
        painter.setClipRegion(memory.clip());
    painter.setFont(in.font);
    auto pass = [&](ColorValue colour, const Box &b) {
        if (b.isEmpty())
            return;
        painter.setPen(QColor(toPixel(colour)));
        painter.drawText(QRect(b.left, b.top, b.width(), b.height()), flags, text);
    };

    if (in.enabled) {
        // Pressing overrides hovering, so a held button keeps foreColor.
        const ColorValue textColour =
            (in.hovering && !in.pressed) ? in.hoverForeColor : in.foreColor;
        if (in.captionStyle != 0) {
            // A shadowed copy up-left and one down-right in shifted face colours; the text
            // itself one pixel lower than without a style.
            const int s = in.captionStyle == 2 ? +40 : -40;
            // Offsets from the starting box add up: the copies land at (-1, 0) and (1, 2), the
            // text between them at (0, 1).
            rect.translate(-1, 0);
            pass(shiftColor(fill, s, false), rect);
            rect.translate(2, 2);
            pass(shiftColor(fill, -s, false), rect);
            rect.translate(-1, -1);
        }
        pass(textColour, rect);
    } else if (in.gradientMode == 0) {
        pass(disabledText, rect);
    } else {
        // Embossed: white one pixel down-right under grey.
        rect.translate(1, 1);
        pass(0xFFFFFF, rect);
        rect.translate(-1, -1);
        pass(0x808080, rect);
    }
}

} // namespace SkinnedButton
