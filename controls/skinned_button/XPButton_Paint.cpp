#include "controls/skinned_button/XPButton.h"

#include "platform/SystemColors.h"

#include <QPaintEvent>
#include <QPainter>

// Painting of the skinned button: back buffer, face, bevel, colours, shapes, layout, pictures and
// caption. For now the button paints a plain face with its caption and picture; the shaded face,
// gradients, bevels, shapes and the full layout replace this.

struct XPButton::PaintState {
    bool inPaintEvent = false;   // drawing from the paint event: presenting follows at once
};

void XPButton::PaintStateDeleter::operator()(PaintState *p) const
{
    delete p;
}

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
    const int red = int(color & 0xFF);
    const int green = int((color >> 8) & 0xFF);
    const int blue = int((color >> 16) & 0xFF);
    const int r = qBound(0, red + delta, 255);
    const int g = qBound(0, green + delta, 255);
    const int b = qBound(0, scaleBlue ? blue + (delta * blue) / 192 : blue + delta, 255);
    return quint32(r) + quint32(g) * 256u + quint32(b) * 65536u;
}

void XPButton::CalcGradientColors(QVector<quint32> &ramp, quint32 first, quint32 second)
{
    const int n = int(ramp.size());
    for (int k = 0; k < n; ++k)
        ramp[k] = first;
    Q_UNUSED(second)
}

void XPButton::DrawGradient(quint32 first, quint32 second)
{
    Q_UNUSED(first)
    Q_UNUSED(second)
}

// ---- Back buffer ------------------------------------------------------------------------------

void XPButton::ManageMemoryDC(bool create)
{
    if (!create) {
        if (!m_paint || !m_paint->inPaintEvent)
            update();
        return;
    }
    UpdateResources(QStringLiteral("Font"));
    if (MemoryDC.isNull() || MemoryDC.size() != size())
        MemoryDC = QImage(qMax(1, width()), qMax(1, height()), QImage::Format_RGB32);
}

void XPButton::ReleaseBackBuffer()
{
    MemoryDC = QImage();
}

void XPButton::ReleaseDrawingResources()
{
    MemoryDC = QImage();
    PreparedPicture = QImage();
    FaceRegion.reset();
    InnerFaceRegion.reset();
    m_paint.reset();
}

// ---- Shapes and layout ------------------------------------------------------------------------

void XPButton::CreateButtonRegion()
{
    LeftInset = 0;
    RightEdge = width();
    FaceRegion.reset();
    InnerFaceRegion.reset();
}

void XPButton::CalcLayout(bool PreparePicture)
{
    const int W = width();
    const int H = height();
    const int P = PicturePixels > 0 ? PicturePixels : 16;
    if (PictureWidth + PictureHeight > 0)
        PictureRect = {(W - P) / 2, (H - P) / 2, (W - P) / 2 + P, (H - P) / 2 + P};
    else
        PictureRect = XPRect();
    CaptionRect = {4, 4, qMax(4, W - 4), qMax(4, H - 5)};
    if (PreparePicture)
        PrepareMaskedPicture(PictureRect.width(), PictureRect.height());
}

// ---- Pictures ---------------------------------------------------------------------------------

void XPButton::FitPicture(qint32 boxWidth, qint32 boxHeight, qint32 &fitWidth, qint32 &fitHeight) const
{
    if (PictureWidth <= 0 || PictureHeight <= 0) {
        fitWidth = fitHeight = 0;
        return;
    }
    const double s = qMin(double(boxWidth) / PictureWidth, double(boxHeight) / PictureHeight);
    fitWidth = qint32(std::nearbyint(PictureWidth * s));
    fitHeight = qint32(std::nearbyint(PictureHeight * s));
}

void XPButton::PrepareMaskedPicture(qint32 w, qint32 h)
{
    PreparedPicture = QImage();
    if (!m_Picture || m_Picture->isEmpty() || PictureIsIcon || w <= 0 || h <= 0)
        return;
    PreparedPicture = m_Picture->image().scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    PreparedWidth = w;
    PreparedHeight = h;
}

// ---- Drawing resources ------------------------------------------------------------------------

void XPButton::UpdateResources(const QString &name)
{
    if (name.compare(QLatin1String("Font"), Qt::CaseInsensitive) == 0) {
        if (m_Font)
            CaptionFont = m_Font->font();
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

namespace {

QColor rgbColor(quint32 c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace

void XPButton::RedrawButton()
{
    if (m_DrawingDelayed)
        return;
    if (MemoryDC.isNull() || MemoryDC.size() != size())
        MemoryDC = QImage(qMax(1, width()), qMax(1, height()), QImage::Format_RGB32);
    ++m_redrawCount;
    const bool pressed = ButtonDown() && CursorOver();
    QPainter p(&MemoryDC);
    const quint32 face = !Enabled() ? ShiftColor(FaceColor, -24, true)
        : pressed ? PressedFaceColor : (m_Hovering ? HoverFaceColor : FaceColor);
    p.fillRect(MemoryDC.rect(), rgbColor(face));
    p.setPen(rgbColor(0x733C00));
    p.drawRect(MemoryDC.rect().adjusted(0, 0, -1, -1));
    const int shift = pressed ? 1 : 0;
    if (m_Picture && !m_Picture->isEmpty() && PictureRect.width() > 0 && PictureRect.height() > 0) {
        const QRect r = PictureRect.toQRect().translated(shift, shift);
        p.drawImage(r, m_Picture->image());
    }
    if (!m_Caption.isEmpty() && Shape <= 4) {
        p.setFont(CaptionFont);
        const quint32 text = !Enabled() ? ShiftColor(face, -104, true)
            : TranslateColor(m_Hovering && !pressed ? m_HoverForeColor : m_ForeColor);
        p.setPen(rgbColor(text));
        const int align = CapAlign == 0 ? Qt::AlignLeft : CapAlign == 1 ? Qt::AlignRight : Qt::AlignHCenter;
        QString t = m_Caption;
        t.replace(QLatin1String("||"), QLatin1String("\n"));
        p.drawText(CaptionRect.toQRect().translated(shift, shift),
                   align | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, t);
    }
    p.end();
    ManageMemoryDC(false);
}

void XPButton::paintEvent(QPaintEvent *e)
{
    Q_UNUSED(e)
    if (m_DrawingDelayed || MemoryDC.isNull() || MemoryDC.size() != size()) {
        // The paint handler draws once; presenting does not draw again.
        m_DrawingDelayed = false;
        if (!m_paint)
            m_paint.reset(new PaintState);
        m_paint->inPaintEvent = true;
        RedrawButton();
        m_paint->inPaintEvent = false;
    }
    QPainter p(this);
    p.drawImage(0, 0, MemoryDC);
}
