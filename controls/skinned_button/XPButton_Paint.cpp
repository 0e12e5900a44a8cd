#include "controls/skinned_button/XPButton.h"

#include "controls/skinned_button/ButtonCaption.h"
#include "controls/skinned_button/ButtonColor.h"
#include "controls/skinned_button/ButtonLayout.h"
#include "controls/skinned_button/ButtonPainter.h"
#include "controls/skinned_button/ButtonPicture.h"
#include "controls/skinned_button/ButtonRaster.h"
#include "controls/skinned_button/ButtonShapes.h"
#include "platform/SystemColors.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <cmath>

// Painting of the skinned button: the back buffer and what is presented, the face, the bevel,
// colours and gradients, shapes and regions, the layout, the caption and the drawing resources.
// The arithmetic lives in the Button*.cpp files; this file hands them the button's state.

using namespace SkinnedButton;

struct XPButton::PaintState {
    Raster memory;                 // drawing into MemoryDC (its clip stays between redraws)
    QImage surface;                // what the control shows: the back buffer's block copy plus
                                   // the elliptic frame
    QRegion windowRegion;          // the outline handed to the window
    bool inPaintEvent = false;     // drawing from the paint event: presenting follows at once
    bool shownAnew = true;         // shown since the last paint: the next paint event draws
};

void XPButton::PaintStateDeleter::operator()(PaintState *p) const
{
    delete p;
}

namespace {

// The primary screen in pixels; a common desktop size when there is none.
QSize screenPixels()
{
    if (const QScreen *s = QGuiApplication::primaryScreen())
        return s->size();
    return QSize(1024, 768);
}

double twipsPerPixelY()
{
    if (const QScreen *s = QGuiApplication::primaryScreen()) {
        const double dpi = s->logicalDotsPerInchY();
        if (dpi > 0)
            return 1440.0 / dpi;
    }
    return 15.0;
}

Box toBox(const XPRect &r) { return Box{r.Left, r.Top, r.Right, r.Bottom}; }
XPRect toXPRect(const Box &b) { return XPRect{b.left, b.top, b.right, b.bottom}; }

} // namespace

// ---- Colours ----------------------------------------------------------------------------------

quint32 XPButton::TranslateColor(quint32 color)
{
    if (!isSystemColorValue(color))
        return color;
    const QColor c = colorFromValue(color);
    if (!c.isValid())
        return 0;
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

quint32 XPButton::ShiftColor(quint32 color, qint16 delta, bool scaleBlue)
{
    return shiftColor(color, delta, scaleBlue);
}

void XPButton::CalcGradientColors(QVector<quint32> &ramp, quint32 first, quint32 second)
{
    const std::vector<ColorValue> r = gradientRamp(int(ramp.size()), first, second);
    for (int k = 0; k < int(r.size()); ++k)
        ramp[k] = r[size_t(k)];
}

void XPButton::DrawGradient(quint32 first, quint32 second)
{
    if (!m_paint || MemoryDC.isNull())
        return;
    drawGradient(m_paint->memory, Gradient, screenPixels(), first, second);
}

// ---- Back buffer ------------------------------------------------------------------------------

void XPButton::ManageMemoryDC(bool create)
{
    if (!m_paint)
        m_paint.reset(new PaintState);
    if (!create) {
        // The block copy onto the control's surface.
        copyBackBuffer(MemoryDC, m_paint->surface);
        return;
    }
    UpdateResources(QStringLiteral("Font"));
    if (MemoryDC.isNull() || MemoryDC.size() != size()) {
        // A control without pixels has no back buffer: nothing is painted until it has a size.
        if (width() > 0 && height() > 0) {
            MemoryDC = QImage(width(), height(), QImage::Format_RGB32);
            MemoryDC.fill(Qt::black);
        } else {
            MemoryDC = QImage();
        }
        m_paint->memory.setImage(&MemoryDC);
    }
}

void XPButton::ReleaseBackBuffer()
{
    MemoryDC = QImage();
    if (m_paint)
        m_paint->memory.setImage(&MemoryDC);
}

void XPButton::ReleaseDrawingResources()
{
    MemoryDC = QImage();
    PreparedPicture = QImage();
    FaceRegion.reset();
    InnerFaceRegion.reset();
    m_paint.reset();
}

// ---- Shapes -----------------------------------------------------------------------------------

void XPButton::CreateButtonRegion()
{
    if (!m_paint)
        m_paint.reset(new PaintState);
    int w = width();
    const int h = height();
    LeftInset = 0;
    RightEdge = w;
    m_paint->memory.clearClip();
    InnerFaceRegion.reset();
    FaceRegion.reset();

    if (isSlantedShape(Shape) && h > 0) {
        const int wide = slantedWidth(w, h);
        if (wide != w) {
            DelayDrawing(true);
            resize(wide, h);
            // A hidden control gets its resize event only when shown: renew the buffer here.
            if (MemoryDC.size() != size()) {
                ReleaseBackBuffer();
                ManageMemoryDC(true);
            }
            w = width();
            RightEdge = w;
            m_DrawingDelayed = false;
        }
    }

    const ButtonOutline outline = buttonOutline(Shape, w, h);
    LeftInset = outline.leftInset;
    RightEdge = outline.rightEdge;
    if (outline.hasFaceRegions) {
        paintEllipseRing(m_paint->memory, Shape, outline.window, screenPixels());
        FaceRegion = outline.face;
        InnerFaceRegion = outline.innerFace;
    }
    m_paint->windowRegion = outline.window;
    if (outline.window.isEmpty())
        clearMask();
    else
        setMask(outline.window);
    if (RightEdge == 0)
        RightEdge = w;
}

// ---- Layout -----------------------------------------------------------------------------------

void XPButton::CalcLayout(bool PreparePicture)
{
    LayoutInput in;
    in.width = width();
    in.height = height();
    in.shape = Shape;
    in.leftInset = LeftInset;
    in.rightEdge = RightEdge;
    in.caption = m_Caption;
    in.captionAlign = CapAlign;
    in.captionStyle = CapStyle;
    in.pictureAlign = ImgAlign;
    in.picturePixels = PicturePixels > 0 ? PicturePixels : 16;
    in.pictureWidth = PictureWidth;
    in.pictureHeight = PictureHeight;
    const QFont font = CaptionFont;
    const LayoutResult out = calcLayout(
        in,
        [&font](const QString &text, int w, int h) { return measureCaption(font, text, w, h); },
        PreparePicture);
    CaptionRect = toXPRect(out.caption);
    PictureRect = toXPRect(out.picture);
    if (out.preparePicture)
        PrepareMaskedPicture(PictureRect.width(), PictureRect.height());
}

// ---- Pictures ---------------------------------------------------------------------------------

void XPButton::FitPicture(qint32 boxWidth, qint32 boxHeight, qint32 &fitWidth, qint32 &fitHeight) const
{
    const QSize s = fitPicture(boxWidth, boxHeight, PictureWidth, PictureHeight);
    fitWidth = s.width();
    fitHeight = s.height();
}

void XPButton::PrepareMaskedPicture(qint32 w, qint32 h)
{
    if (!m_Picture || m_Picture->isEmpty())
        return;
    PreparedPicture = QImage();
    if (PictureIsIcon)
        return;
    // A picture box without pixels has no prepared copy; the drawing then draws nothing.
    PreparedPicture = prepareMaskedPicture(m_Picture->image(), w, h);
    if (PreparedPicture.isNull())
        return;
    PreparedWidth = w;
    PreparedHeight = h;
}

void XPButton::drawButtonPicture(Raster &memory, Box rect, bool pressed)
{
    if (PictureWidth + PictureHeight == 0 || !m_Picture || m_Picture->isEmpty())
        return;
    if (PreparedPicture.isNull())
        PrepareMaskedPicture(rect.width(), rect.height());
    if (Shape > 6 || Shape < 0) {
        // A stored custom shape: the picture covers the control.
        rect = pressed ? Box{1, 1, width() - 1, height() - 1} : Box{0, 0, width(), height()};
    }
    const int w = rect.width();
    const int h = rect.height();
    if (w <= 0 || h <= 0)
        return;
    auto draw = [&](Raster &target, const Box &at) {
        if (PictureIsIcon)
            drawIcon(target, at, m_Picture->image());
        else if (!PreparedPicture.isNull())
            drawTransparentBitmap(target, at, PreparedPicture, w, h);
    };
    if (Enabled()) {
        draw(memory, rect);
        return;
    }
    // Disabled: the picture over white, then its grey ghost onto the face.
    QImage ghost(w, h, QImage::Format_RGB32);
    ghost.fill(Qt::white);
    Raster onGhost(&ghost);
    draw(onGhost, Box{0, 0, w, h});
    drawGhost(memory, QPoint(rect.left, rect.top), ghost);
}

// ---- Drawing resources ------------------------------------------------------------------------

void XPButton::UpdateResources(const QString &name)
{
    if (name.compare(QLatin1String("Font"), Qt::CaseInsensitive) == 0) {
        if (m_Font)
            CaptionFont = captionFont(m_Font->font(), twipsPerPixelY());
    } else if (name.compare(QLatin1String("Picture"), Qt::CaseInsensitive) == 0) {
        if (!m_Picture || m_Picture->isEmpty()) {
            PreparedPicture = QImage();
            PictureWidth = PictureHeight = 0;
            PictureIsIcon = false;
        } else {
            PictureWidth = m_Picture->width();
            PictureHeight = m_Picture->height();
            PictureIsIcon = m_Picture->type() == StdPicture::Icon;
        }
    } else if (name.compare(QLatin1String("BackColor"), Qt::CaseInsensitive) == 0) {
        FaceColor = ShiftColor(TranslateColor(m_BackColor), 48, true);
        HoverFaceColor = ShiftColor(TranslateColor(m_HoverBackColor), 48, true);
        PressedFaceColor = ShiftColor(FaceColor, -32, true);
    }
}

// ---- Painting ---------------------------------------------------------------------------------

void XPButton::RedrawButton()
{
    if (m_DrawingDelayed)
        return;
    if (width() <= 0 || height() <= 0)
        return;
    if (MemoryDC.isNull() || MemoryDC.size() != size())
        ManageMemoryDC(true);
    if (MemoryDC.isNull())
        return;
    if (!m_paint)
        m_paint.reset(new PaintState);
    if (m_paint->memory.image() != &MemoryDC)
        m_paint->memory.setImage(&MemoryDC);
    ++m_redrawCount;

    PaintInput in;
    in.shape = Shape;
    in.enabled = Enabled();
    in.defaultLook = DefaultLook();
    in.buttonDown = ButtonDown();
    in.cursorOver = CursorOver();
    in.hovering = m_Hovering;
    in.showFocusRect = m_ShowFocusRect;
    in.gradientMode = Gradient;
    in.gradientColorValue = m_GradientColor;
    in.hoverBackColorValue = m_HoverBackColor;
    in.gradientColor = TranslateColor(m_GradientColor);
    in.faceColor = FaceColor;
    in.pressedFaceColor = PressedFaceColor;
    in.hoverFaceColor = HoverFaceColor;
    // The border colours are RGB by default; a system colour stored in them shows as that colour.
    in.focusBorderColor = TranslateColor(m_GotFocusBorderColor);
    in.hoverBorderColor = TranslateColor(m_HoverBorderColor);
    in.leftInset = LeftInset;
    in.rightEdge = RightEdge;
    in.hasFaceRegions = FaceRegion.has_value();
    in.faceRegion = FaceRegion.value_or(QRegion());
    in.innerFaceRegion = InnerFaceRegion.value_or(QRegion());
    in.windowRegion = m_paint->windowRegion;
    in.screen = screenPixels();
    in.drawCaption = [this, &in](Raster &memory, ColorValue fill, ColorValue disabledText) {
        // The picture first, then the caption; pressed, both move together.
        drawButtonPicture(memory, pressedShift(toBox(PictureRect), in.pressed(), Shape),
                          in.pressed());
        CaptionInput ci;
        ci.caption = m_Caption;
        ci.captionAlign = CapAlign;
        ci.captionStyle = CapStyle;
        ci.shape = Shape;
        ci.enabled = in.enabled;
        ci.pressed = in.pressed();
        ci.hovering = m_Hovering;
        ci.gradientMode = Gradient;
        ci.foreColor = TranslateColor(m_ForeColor);
        ci.hoverForeColor = TranslateColor(m_HoverForeColor);
        ci.font = CaptionFont;
        ci.captionRect = toBox(CaptionRect);
        drawCaptionText(memory, ci, fill, disabledText);
    };

    const PaintResult result = paintButton(m_paint->memory, in);

    // One block copy onto the control, then the elliptic frame on the control itself.
    ManageMemoryDC(false);
    frameSurface(m_paint->surface, in, result);

    // Presenting only shows the surface: the paint event it causes does not draw again.
    if (!m_paint->inPaintEvent)
        update();
}

void XPButton::markShownAnew()
{
    if (!m_paint)
        m_paint.reset(new PaintState);
    m_paint->shownAnew = true;
}

void XPButton::paintEvent(QPaintEvent *e)
{
    Q_UNUSED(e)
    if (!m_paint)
        m_paint.reset(new PaintState);
    // The paint of a window that was shown anew, or whose surface no longer fits it, is the
    // platform's paint: the paint handler draws once. Every other paint event (presenting, or
    // the toolkit repainting after a change of the widget's enabled state, font or mask) only
    // shows what was drawn, so that a delay of drawing holds.
    if (m_paint->shownAnew || m_paint->surface.size() != size()) {
        m_paint->shownAnew = false;
        m_DrawingDelayed = false;
        m_paint->inPaintEvent = true;
        RedrawButton();
        m_paint->inPaintEvent = false;
    }
    if (m_paint->surface.isNull())
        return;
    QPainter p(this);
    p.drawImage(0, 0, m_paint->surface);
}
