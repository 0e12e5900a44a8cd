/*
 * Paints small images in memory from fixed coordinates and colours, without reading image files.
 * buttonPicture lays down the face first, then hands its painter to drawSymbol, which picks the
 * shapes by name and builds them from the page, line, slash and brace helpers. The helpers share
 * that one painter and leave their pen and brush set on it, so each step sets what it needs before
 * drawing. Later shapes cover earlier ones, which makes the drawing order part of each picture.
 * programIcon reuses the brace outline at a larger scale.
 */
#include "app/ToolbarArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace toolbarart {

namespace {

// One brace, "{" (open) or "}", inside the rectangle.
QPainterPath bracePath(const QRectF &r, bool open)
{
    // x0 is the side of the two ends and x1 the side of the tip; swapping them mirrors the brace,
    // so both kinds share one path.
    const qreal x0 = open ? r.right() : r.left();
    const qreal x1 = open ? r.left() : r.right();
    const qreal xm = (x0 + x1) / 2;
    const qreal top = r.top(), bottom = r.bottom(), mid = r.center().y();
    QPainterPath p;
    p.moveTo(x0, top);
    // For the rectangle (2.5, 3, 5, 16) with open set, the path starts at (7.5, 3), bends into the
    // stem at x = 5 by y = 6.6, runs down to 8.6 and reaches the tip at (2.5, 11). The lower half
    // mirrors this and ends at (7.5, 19).
    p.cubicTo(xm, top, xm, top, xm, top + (mid - top) * 0.45);
    p.lineTo(xm, mid - (mid - top) * 0.3);
    p.cubicTo(xm, mid, xm, mid, x1, mid);
    p.cubicTo(xm, mid, xm, mid, xm, mid + (bottom - mid) * 0.3);
    p.lineTo(xm, bottom - (bottom - mid) * 0.45);
    p.cubicTo(xm, bottom, xm, bottom, x0, bottom);
    return p;
}

// Draws a page with its top right corner cut off and a folded flap over the cut. Callers pass
// edges at half pixels, so the outline, one unit wide, fills whole pixels: an edge at 5.5 covers 5
// to 6.
void drawPage(QPainter &p, const QRectF &r, const QColor &fill)
{
    const qreal fold = 4;
    QPainterPath page;
    page.moveTo(r.left(), r.top());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.right(), r.bottom());
    page.lineTo(r.left(), r.bottom());
    page.closeSubpath();
    p.setPen(QPen(QColor(70, 70, 80), 1));
    p.setBrush(fill);
    p.drawPath(page);
    // The flap stays an open path: filling closes it by itself, while the pen draws just its two
    // inner edges. The slanted edge already has its line from the page outline.
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(QColor(205, 210, 220));
    p.drawPath(corner);
}

void drawLines(QPainter &p, const QRectF &r, int count)
{
    p.setPen(QPen(QColor(120, 130, 150), 1));
    for (int i = 0; i < count; ++i) {
        // Text lines sit 3 apart, starting 4 below the top, and stop 2 above the bottom. In the
        // paste page, from 8.5 to 20.5, y takes 12.5, 15.5 and 18.5; the last equals the limit and
        // is still drawn.
        const qreal y = r.top() + 4 + i * 3;
        if (y > r.bottom() - 2)
            break;
        p.drawLine(QPointF(r.left() + 2.5, y + 0.5), QPointF(r.right() - 2.5, y + 0.5));
    }
}

void drawSlashes(QPainter &p, const QColor &colour)
{
    p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 17), QPointF(10.5, 4.5));
    p.drawLine(QPointF(11.5, 17), QPointF(16, 4.5));
}

// Coordinates are fixed for the 23 x 22 button and nothing is scaled. An unknown name matches no
// branch and leaves the face bare. Some pictures ignore lit, such as new, copy and paste; for
// these only the face and frame differ.
void drawSymbol(QPainter &p, const QString &name, bool lit)
{
    if (name == QLatin1String("new")) {
        drawPage(p, QRectF(5.5, 2.5, 12, 16), Qt::white);
        // A small star: a new page.
        p.setPen(QPen(QColor(230, 160, 0), 1.6, Qt::SolidLine, Qt::RoundCap));
        const QPointF c(16.5, 16.5);
        p.drawLine(c + QPointF(-3, 0), c + QPointF(3, 0));
        p.drawLine(c + QPointF(0, -3), c + QPointF(0, 3));
        p.drawLine(c + QPointF(-2, -2), c + QPointF(2, 2));
        p.drawLine(c + QPointF(-2, 2), c + QPointF(2, -2));
    } else if (name == QLatin1String("open")) {
        QPainterPath back;
        back.moveTo(2.5, 5.5);
        back.lineTo(8.5, 5.5);
        back.lineTo(10.5, 7.5);
        back.lineTo(18.5, 7.5);
        back.lineTo(18.5, 18.5);
        back.lineTo(2.5, 18.5);
        back.closeSubpath();
        p.setPen(QPen(QColor(140, 100, 20), 1));
        p.setBrush(QColor(225, 180, 60));
        p.drawPath(back);
        QPainterPath front;
        front.moveTo(2.5, 18.5);
        front.lineTo(6.5, 10.5);
        front.lineTo(21.5, 10.5);
        front.lineTo(18.5, 18.5);
        front.closeSubpath();
        // The front flap is drawn after the back and hides its lower part; it keeps the brown pen
        // set above.
        p.setBrush(lit ? QColor(255, 225, 110) : QColor(245, 205, 90));
        p.drawPath(front);
    } else if (name == QLatin1String("save")) {
        const QRectF disk(3.5, 2.5, 16, 17);
        p.setPen(QPen(QColor(20, 35, 90), 1));
        p.setBrush(lit ? QColor(60, 100, 210) : QColor(45, 80, 180));
        p.drawRoundedRect(disk, 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6.5, 2.5, 10, 7));
        p.setBrush(QColor(190, 195, 205));
        // This rectangle ends at y = 19.5, flush with the disk's lower edge, as the white one
        // starts flush with the upper edge at 2.5.
        p.drawRect(QRectF(7.5, 13.5, 8, 6));
        p.setBrush(QColor(45, 80, 180));
        p.drawRect(QRectF(12.5, 14.5, 2, 4));
    } else if (name == QLatin1String("cut")) {
        p.setPen(QPen(QColor(90, 95, 110), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 13), QPointF(15, 2.5));
        p.drawLine(QPointF(15, 13), QPointF(8, 2.5));
        p.setPen(QPen(lit ? QColor(220, 40, 40) : QColor(190, 30, 30), 1.6));
        p.setBrush(Qt::NoBrush);
        // Each ring has radius 3, so its top is at y = 13, where the blades end.
        p.drawEllipse(QPointF(7.5, 16), 3, 3);
        p.drawEllipse(QPointF(15.5, 16), 3, 3);
    } else if (name == QLatin1String("copy")) {
        drawPage(p, QRectF(3.5, 2.5, 10, 13), QColor(235, 240, 250));
        drawLines(p, QRectF(3.5, 2.5, 10, 13), 3);
        // The front page is shifted by 6 and 4 and must come second, lines included, so that it
        // hides the overlapping part of the back page.
        drawPage(p, QRectF(9.5, 6.5, 10, 13), Qt::white);
        drawLines(p, QRectF(9.5, 6.5, 10, 13), 3);
    } else if (name == QLatin1String("paste")) {
        p.setPen(QPen(QColor(90, 60, 20), 1));
        p.setBrush(QColor(175, 125, 60));
        p.drawRoundedRect(QRectF(3.5, 3.5, 13, 16), 1.5, 1.5);
        p.setBrush(QColor(200, 200, 210));
        p.drawRoundedRect(QRectF(7.5, 1.5, 5, 4), 1, 1);
        drawPage(p, QRectF(10.5, 8.5, 9, 12), Qt::white);
        drawLines(p, QRectF(10.5, 8.5, 9, 12), 3);
    } else if (name == QLatin1String("find")) {
        p.setPen(QPen(QColor(60, 60, 70), 3, Qt::SolidLine, Qt::RoundCap));
        // The handle goes first: its round cap reaches inside the lens circle, and the filled lens
        // then covers that end.
        p.drawLine(QPointF(13.5, 13.5), QPointF(19, 19));
        p.setPen(QPen(QColor(50, 55, 70), 1.6));
        p.setBrush(lit ? QColor(200, 235, 255) : QColor(175, 215, 245));
        p.drawEllipse(QPointF(9.5, 9.5), 5.5, 5.5);
    } else if (name == QLatin1String("count")) {
        p.setPen(QPen(QColor(40, 60, 140), 1.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(bracePath(QRectF(2.5, 3, 5, 16), true));
        p.drawPath(bracePath(QRectF(15.5, 3, 5, 16), false));
        p.setPen(QPen(lit ? QColor(220, 40, 40) : QColor(190, 30, 30), 2, Qt::SolidLine, Qt::RoundCap));
        // y = 11 is the middle of the brace rectangles (3 + 16 / 2), so the dash lies level with
        // their tips.
        p.drawLine(QPointF(9, 11), QPointF(14, 11));
    } else if (name == QLatin1String("comment")) {
        drawSlashes(p, lit ? QColor(20, 160, 20) : QColor(0, 128, 0));
    } else if (name == QLatin1String("uncomment")) {
        drawSlashes(p, QColor(120, 140, 120));
        p.setPen(QPen(lit ? QColor(230, 40, 40) : QColor(200, 30, 30), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 19), QPointF(19, 3));
    }
}

} // namespace

// Each name here has a branch of the same spelling in drawSymbol. A new picture needs both, since
// a name without a branch gives a bare face.
QStringList pictureNames()
{
    return {QStringLiteral("new"), QStringLiteral("open"), QStringLiteral("save"), QStringLiteral("cut"),
            QStringLiteral("copy"), QStringLiteral("paste"), QStringLiteral("find"), QStringLiteral("count"),
            QStringLiteral("comment"), QStringLiteral("uncomment")};
}

QImage buttonPicture(const QString &name, bool lit)
{
    QImage img(ButtonWidth, ButtonHeight, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient face(0, 0, 0, ButtonHeight);
    if (lit) {
        face.setColorAt(0, QColor(255, 246, 210));
        face.setColorAt(1, QColor(255, 214, 130));
    } else {
        face.setColorAt(0, QColor(246, 247, 250));
        face.setColorAt(1, QColor(222, 226, 234));
    }
    // A new QImage has undefined pixels, so this fill must cover the whole picture before anything
    // else is drawn.
    p.fillRect(img.rect(), face);
    if (lit) {
        p.setPen(QPen(QColor(225, 150, 30), 1));
        p.setBrush(Qt::NoBrush);
        // The half-pixel inset keeps the frame inside the image and sharp: its right edge lies at
        // 22.5, so the pen covers 22 to 23, the last column.
        p.drawRoundedRect(QRectF(0.5, 0.5, ButtonWidth - 1, ButtonHeight - 1), 2, 2);
    }
    drawSymbol(p, name, lit);
    return img;
}

QImage stripBackground()
{
    QImage img(2200, 22, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 22);
    // These are the same colours and height as the unlit button face, so a change to one must be
    // made in the other for buttons to blend into the strip.
    g.setColorAt(0, QColor(246, 247, 250));
    g.setColorAt(1, QColor(222, 226, 234));
    p.fillRect(img.rect(), g);
    p.setPen(QColor(190, 195, 205));
    // Integer coordinates name pixels here, both ends included: row 21 is the last of 22 and
    // column 2199 the last of 2200.
    p.drawLine(0, 21, 2199, 21);
    return img;
}

QImage programIcon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    // Clears the undefined pixels of the new image, so the area outside the rounded page stays
    // transparent.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Everything below is laid out on a 64 x 64 grid, pen widths and gradient included. At size 16
    // the factor is 0.25, and the brace pen of 5 becomes 1.25 pixels wide.
    p.scale(size / 64.0, size / 64.0);
    // A dark script page with a pair of orange braces.
    QLinearGradient g(0, 0, 0, 64);
    g.setColorAt(0, QColor(60, 70, 90));
    g.setColorAt(1, QColor(30, 35, 48));
    p.setPen(QPen(QColor(15, 18, 25), 1.5));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(4, 4, 56, 56), 9, 9);
    p.setPen(QPen(QColor(255, 160, 40), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Without this the page's gradient brush would still be set and would fill the open brace
    // paths.
    p.setBrush(Qt::NoBrush);
    p.drawPath(bracePath(QRectF(12, 14, 12, 36), true));
    p.drawPath(bracePath(QRectF(40, 14, 12, 36), false));
    p.setPen(QPen(QColor(140, 210, 120), 4, Qt::SolidLine, Qt::RoundCap));
    // The two slashes lie between the brace ends at x = 24 and x = 40, centred on the braces'
    // middle height of 32.
    p.drawLine(QPointF(29, 38), QPointF(33, 26));
    p.drawLine(QPointF(34, 38), QPointF(38, 26));
    return img;
}

} // namespace toolbarart
