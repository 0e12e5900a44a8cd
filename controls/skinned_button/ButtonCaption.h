#pragma once
// The skinned button's caption: its font, its measuring and its drawing, which share one set of
// text rules (word wrap, "&" marking the access key, lines from the top of the rectangle), so
// that the measured rectangle and the drawn text agree.

#include "controls/skinned_button/ButtonColor.h"
#include "controls/skinned_button/ButtonLayout.h"
#include "controls/skinned_button/ButtonRaster.h"

#include <QFont>
#include <QSize>
#include <QString>

namespace SkinnedButton {

// The caption font of a control font: its character height in whole pixels (points x 20 / twips
// per pixel, halves to even), drawn without antialiasing.
QFont captionFont(const QFont &font, double twipsPerPixelY);

// Text flags of a caption alignment: 0 left, 1 right, anything else centred; always word break,
// lines from the top, "&" marking the access key.
int captionTextFlags(int captionAlign);

// The size of a caption text (through captionLayoutText) word-wrapped within width x height.
QSize measureCaption(const QFont &font, const QString &text, int width, int height);

// What the caption drawing reads of the button.
struct CaptionInput {
    QString caption;
    int captionAlign = 2;
    int captionStyle = 0;
    int shape = 0;
    bool enabled = true;
    bool pressed = false;
    bool hovering = false;
    int gradientMode = 0;
    ColorValue foreColor = 0;      // translated to RGB
    ColorValue hoverForeColor = 0; // translated to RGB
    QFont font;                    // the caption font
    Box captionRect;
};

// The caption rectangle of this redraw: moved down one pixel while pressed, and right one pixel
// on the rectangular shapes.
Box pressedShift(const Box &rect, bool pressed, int shape);

// Draws the caption text (not the picture) into the raster's image within its clip.
void drawCaptionText(Raster &memory, const CaptionInput &in, ColorValue fill,
                     ColorValue disabledText);

} // namespace SkinnedButton
