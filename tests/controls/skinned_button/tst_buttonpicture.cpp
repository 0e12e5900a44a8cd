// Pictures of the skinned button: the prepared copy and its key colour, the transparent drawing,
// icons with their own mask and the disabled ghost.

#include "controls/skinned_button/ButtonPicture.h"
#include "controls/skinned_button/ButtonTestSupport.h"

#include <QtTest>

using namespace SkinnedButton;
using namespace buttontest;

namespace {


const ColorValue kFace = rgbValue(10, 120, 30);

QImage faceImage(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(redOf(kFace), greenOf(kFace), blueOf(kFace)));
    return img;
}

} // namespace

class TestButtonPicture : public QObject {
    Q_OBJECT
private slots:
    void nearKeyPixelsShowTheFace_data()
    {
        QTest::addColumn<QColor>("pixel");
        QTest::addColumn<bool>("transparent");
        QTest::newRow("the key") << QColor(255, 0, 255) << true;
        QTest::newRow("(252, 0, 252)") << QColor(252, 0, 252) << true;
        QTest::newRow("(255, 3, 255)") << QColor(255, 3, 255) << true;
        QTest::newRow("(253, 2, 254)") << QColor(253, 2, 254) << true;
        QTest::newRow("(251, 0, 255) stays") << QColor(251, 0, 255) << false;
        QTest::newRow("(255, 4, 255) stays") << QColor(255, 4, 255) << false;
    }
    void nearKeyPixelsShowTheFace()
    {
        QFETCH(QColor, pixel);
        QFETCH(bool, transparent);
        QImage pic(4, 4, QImage::Format_RGB32);
        pic.fill(QColor(255, 0, 255));
        pic.setPixelColor(2, 2, pixel);
        const QImage prepared = prepareMaskedPicture(pic, 4, 4);
        QImage target = faceImage(10, 10);
        Raster r(&target);
        drawTransparentBitmap(r, Box{3, 3, 7, 7}, prepared, 4, 4);
        const QString at = show(r.pixel(5, 5));
        QCOMPARE(at == show(kFace), transparent);
        if (!transparent)
            QCOMPARE(at, show(fromPixel(pixel.rgb())));
        QCOMPARE(show(r.pixel(3, 3)), show(kFace)); // the key itself
    }

    // Stretching blends neighbours; blends that land near the key are snapped onto it.
    void stretchedPixelsNearTheKeyAreSnapped()
    {
        QImage pic(4, 4, QImage::Format_RGB32);
        pic.fill(QColor(255, 0, 255));
        for (int y = 0; y < 4; ++y)
            pic.setPixelColor(3, y, QColor(249, 0, 255)); // 6 away: visible, its blends are not
        const QImage prepared = prepareMaskedPicture(pic, 16, 16);
        QCOMPARE(prepared.size(), QSize(16, 16));
        const QRgb key = prepared.pixel(0, 0);
        int snappedBlends = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const QRgb p = prepared.pixel(x, y);
                QVERIFY2(p == key || !isNearKey(p, key), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                if (p == key && x >= 8)
                    ++snappedBlends;
            }
        }
        QVERIFY(snappedBlends > 0);
        QVERIFY(prepareMaskedPicture(pic, 0, 5).isNull());
    }

    void drawSizeKeepsProportions()
    {
        QCOMPARE(transparentDrawSize(27, 27, 40, 40), QSize(27, 27));
        QCOMPARE(transparentDrawSize(60, 30, 40, 40), QSize(40, 20));
        QCOMPARE(transparentDrawSize(40, 40, 20, 40), QSize(20, 20));
    }

    void emptyDestinationDrawsNothing()
    {
        QImage pic(4, 4, QImage::Format_RGB32);
        pic.fill(Qt::red);
        pic.setPixelColor(0, 0, Qt::white);
        QImage target = faceImage(10, 10);
        const QImage before = target.copy();
        Raster r(&target);
        drawTransparentBitmap(r, Box{5, 5, 5, 9}, pic, 4, 4);
        drawTransparentBitmap(r, Box{5, 5, 2, 9}, pic, 4, 4);
        drawIcon(r, Box{5, 5, 5, 5}, pic);
        QCOMPARE(target, before);
    }

    // An icon's own transparency decides; its top-left pixel is not a key.
    void iconUsesItsOwnMask()
    {
        QImage icon(4, 4, QImage::Format_ARGB32);
        icon.fill(QColor(200, 0, 0, 255));
        icon.setPixelColor(1, 1, QColor(0, 0, 0, 0));
        QImage target = faceImage(10, 10);
        Raster r(&target);
        drawIcon(r, Box{2, 2, 6, 6}, icon);
        QCOMPARE(show(r.pixel(2, 2)), show(rgbValue(200, 0, 0))); // same colour as top-left: shown
        QCOMPARE(show(r.pixel(3, 3)), show(kFace));               // transparent in the icon
        QCOMPARE(show(r.pixel(5, 5)), show(rgbValue(200, 0, 0)));
        QCOMPARE(show(r.pixel(6, 6)), show(kFace));
    }

    // A black-on-white picture on a disabled button: white leaves the face, black turns grey.
    void disabledGhost()
    {
        QImage ghost(4, 4, QImage::Format_RGB32);
        ghost.fill(Qt::white);
        ghost.setPixelColor(2, 2, Qt::black);
        ghost.setPixelColor(3, 3, QColor(0xF0, 0x0F, 0xFF));
        QImage target = faceImage(10, 10);
        Raster r(&target);
        drawGhost(r, QPoint(1, 1), ghost);
        QCOMPARE(show(r.pixel(1, 1)), show(kFace));
        QCOMPARE(show(r.pixel(3, 3)), show(0x808080));
        // Bit by bit: (s AND d) OR (NOT s AND 0x80) per channel.
        QCOMPARE(show(r.pixel(4, 4)), show(rgbValue((0xF0 & 10) | 0x00, (0x0F & 120) | 0x80, 30)));
    }
};

QTEST_APPLESS_MAIN(TestButtonPicture)
#include "tst_buttonpicture.moc"
