// mkrefpictures: draws the pictures of the reference editor's four picture buttons, a pencil
// (edit), a disk (save), a cross (cancel) and a round arrow (refresh), 27 x 27 pixels each on a
// white ground (the skinned button takes the top-left colour as transparent), and writes them as
// PNG files into a folder:
//
//   mkrefpictures data/forms/frmEditScriptRef
//
// The files in data/forms/frmEditScriptRef were made with it; run it again after changing a
// drawing here.

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cstdio>

namespace {

constexpr int PictureSide = 27;

void drawEdit(QPainter &p)
{
    // A pencil lying from the lower left to the upper right, with a line it has just drawn.
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.2));
    p.drawLine(QPointF(3.5, 24.5), QPointF(14.0, 24.5));
    p.save();
    p.translate(13.5, 13.5);
    p.rotate(-45.0);
    const QRectF body(-8.0, -3.0, 14.0, 6.0);
    p.setPen(QPen(QColor(0x6a, 0x4a, 0x00), 1.0));
    p.setBrush(QColor(0xf2, 0xc2, 0x1a));
    p.drawRect(body);
    p.setBrush(QColor(0xe6, 0x86, 0x9a));                       // eraser
    p.drawRect(QRectF(6.0, -3.0, 3.5, 6.0));
    p.setBrush(QColor(0xee, 0xd6, 0xa8));                       // sharpened wood
    p.drawPolygon(QPolygonF({QPointF(-8.0, -3.0), QPointF(-13.0, 0.0), QPointF(-8.0, 3.0)}));
    p.setBrush(QColor(0x30, 0x30, 0x30));                       // lead
    p.drawPolygon(QPolygonF({QPointF(-11.2, -1.1), QPointF(-13.0, 0.0), QPointF(-11.2, 1.1)}));
    p.restore();
}

void drawSave(QPainter &p)
{
    // A disk: dark body, metal shutter at the top, white label below.
    const QRectF body(3.5, 3.5, 20.0, 20.0);
    p.setPen(QPen(QColor(0x10, 0x20, 0x50), 1.0));
    p.setBrush(QColor(0x2c, 0x52, 0xa8));
    QPainterPath outline;
    outline.moveTo(body.topLeft());
    outline.lineTo(body.right() - 3.0, body.top());
    outline.lineTo(body.right(), body.top() + 3.0);
    outline.lineTo(body.bottomRight());
    outline.lineTo(body.bottomLeft());
    outline.closeSubpath();
    p.drawPath(outline);
    p.setBrush(QColor(0xc8, 0xcc, 0xd4));
    p.drawRect(QRectF(8.5, 3.5, 10.0, 7.0));
    p.setBrush(QColor(0x2c, 0x52, 0xa8));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(14.5, 4.5, 2.5, 5.0));
    p.setPen(QPen(QColor(0x10, 0x20, 0x50), 1.0));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 14.5, 14.0, 9.0));
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1.0));
    p.drawLine(QPointF(8.5, 17.5), QPointF(18.5, 17.5));
    p.drawLine(QPointF(8.5, 20.5), QPointF(18.5, 20.5));
}

void drawCancel(QPainter &p)
{
    // A red cross with a darker edge.
    p.setPen(QPen(QColor(0x80, 0x10, 0x10), 6.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7.0, 7.0), QPointF(20.0, 20.0));
    p.drawLine(QPointF(20.0, 7.0), QPointF(7.0, 20.0));
    p.setPen(QPen(QColor(0xe0, 0x30, 0x30), 3.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7.0, 7.0), QPointF(20.0, 20.0));
    p.drawLine(QPointF(20.0, 7.0), QPointF(7.0, 20.0));
}

void drawRefresh(QPainter &p)
{
    // A green arrow running three quarters round a circle, its head at the top right.
    const QRectF ring(5.5, 5.5, 16.0, 16.0);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x10, 0x60, 0x20), 4.4, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(ring, 60 * 16, 280 * 16);
    p.setPen(QPen(QColor(0x30, 0xb0, 0x40), 2.4, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(ring, 60 * 16, 280 * 16);
    // Head at the arc's start (60 degrees), pointing along the turn.
    p.setPen(QPen(QColor(0x10, 0x60, 0x20), 1.0));
    p.setBrush(QColor(0x30, 0xb0, 0x40));
    p.drawPolygon(QPolygonF({QPointF(13.0, 2.0), QPointF(22.5, 3.5), QPointF(19.0, 12.5)}));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkrefpictures FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const struct {
        const char *file;
        void (*draw)(QPainter &);
    } pictures[] = {{"edit.png", drawEdit}, {"save.png", drawSave}, {"cancel.png", drawCancel},
                    {"refresh.png", drawRefresh}};
    for (const auto &picture : pictures) {
        QImage image(PictureSide, PictureSide, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            picture.draw(p);
        }
        const QString path = folder.filePath(QLatin1String(picture.file));
        if (!image.convertToFormat(QImage::Format_RGB888).save(path, "PNG")) {
            std::fprintf(stderr, "mkrefpictures: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
