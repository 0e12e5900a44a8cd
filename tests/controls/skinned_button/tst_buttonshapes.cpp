// Outlines and regions of the skinned button's shapes, and the exact drawing layer.

#include "controls/skinned_button/ButtonRaster.h"
#include "controls/skinned_button/ButtonShapes.h"

#include <QtTest>

using namespace SkinnedButton;

namespace {

// Checks the regions that buttonOutline, polygonRegion, ellipseRegion and regionFrame return, then
// the pixel rules of Raster on which exact painting rests. Regions are compared by pixel count, by
// single points, or by row(), which writes one line of a region as text. Expected runs name the
// first and last pixel inside, whereas the edges passed to the ellipse and fill calls leave out
// the right and bottom ones.
int pixelCount(const QRegion &r)
{
    int n = 0;
    for (const QRect &rect : r)
        n += rect.width() * rect.height();
    return n;
}

// The pixel columns of one row of a region, as "first-last" runs.
QString row(const QRegion &r, int y, int w)
{
    QStringList runs;
    int start = -1;
    // Goes one step past the last column, where in is false, so that a run touching the right edge
    // is closed too. A gap in the row would show as two runs joined by a comma.
    for (int x = 0; x <= w; ++x) {
        const bool in = x < w && r.contains(QPoint(x, y));
        if (in && start < 0)
            start = x;
        if (!in && start >= 0) {
            runs << QStringLiteral("%1-%2").arg(start).arg(x - 1);
            start = -1;
        }
    }
    return runs.join(QLatin1Char(','));
}

} // namespace

class TestButtonShapes : public QObject {
    Q_OBJECT
private slots:
    void polygonCoversLikeARectangle()
    {
        // The corner points are edges, not pixels: x runs from 0 to 5 and covers columns 0 to 4.
        // The triangle below is listed in the opposite direction, so the winding must not matter.
        const QRegion r = polygonRegion({{0, 0}, {0, 4}, {5, 4}, {5, 0}});
        QCOMPARE(r, QRegion(0, 0, 5, 4));
        // A 2-pixel corner triangle holds three pixels.
        const QRegion t = polygonRegion({{0, 0}, {2, 0}, {0, 2}});
        QCOMPARE(pixelCount(t), 3);
        QVERIFY(t.contains(QPoint(0, 0)) && t.contains(QPoint(1, 0)) && t.contains(QPoint(0, 1)));
    }

    void rectangleCutsFourCorners()
    {
        const ButtonOutline o = buttonOutline(0, 100, 30);
        // Each corner loses two pixels in the outer row and one in the next: 4 x 3 = 12.
        QCOMPARE(pixelCount(o.window), 100 * 30 - 12);
        QCOMPARE(row(o.window, 0, 100), QStringLiteral("2-97"));
        QCOMPARE(row(o.window, 1, 100), QStringLiteral("1-98"));
        QCOMPARE(row(o.window, 2, 100), QStringLiteral("0-99"));
        QCOMPARE(row(o.window, 27, 100), QStringLiteral("0-99"));
        QCOMPARE(row(o.window, 28, 100), QStringLiteral("1-98"));
        QCOMPARE(row(o.window, 29, 100), QStringLiteral("2-97"));
        QCOMPARE(o.leftInset, 0);
        QCOMPARE(o.rightEdge, 100);
        QVERIFY(!o.hasFaceRegions);
        QVERIFY(o.face.isEmpty() && o.innerFace.isEmpty());
    }

    void slantedWidths_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("expected");
        QTest::newRow("30 wide, 23 high: 30 - 24 = 6 stays") << 30 << 23 << 30;
        // The slope takes the height plus 1, here 24, and at least 5 pixels must remain. 28 - 24 =
        // 4 is too little, so one step of 5 is added.
        QTest::newRow("28 wide, 23 high: grows to 33") << 28 << 23 << 33;
        QTest::newRow("exactly 5 over") << 29 << 23 << 29;
        // The slope takes 21, so 25 would leave 4; the width goes on to 30.
        QTest::newRow("no width grows in steps of 5") << 0 << 20 << 30;
    }
    void slantedWidths()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, expected);
        QCOMPARE(slantedWidth(w, h), expected);
    }

    void trapezoid()
    {
        for (int w : {30, 33}) {
            const ButtonOutline o = buttonOutline(1, w, 23);
            // The inset is the slope's width, 23 + 1 = 24, whatever the button's width.
            QCOMPARE(o.leftInset, 24);
            QCOMPARE(o.rightEdge, w);
            // 45-degree left side; right corners cut, left ones not.
            QCOMPARE(row(o.window, 0, w), QStringLiteral("0-%1").arg(w - 3));
            QCOMPARE(row(o.window, 10, w), QStringLiteral("10-%1").arg(w - 1));
            QCOMPARE(row(o.window, 22, w), QStringLiteral("22-%1").arg(w - 3));
        }
        const ButtonOutline m = buttonOutline(2, 33, 23);
        QCOMPARE(m.leftInset, 0);
        // The slope is on the right now, so the edge moves in: 33 - 24 = 9. The right end then
        // grows one pixel a row, 9, 19 and 31 in rows 0, 10 and 22, while the left corners are
        // cut.
        QCOMPARE(m.rightEdge, 9);
        QCOMPARE(row(m.window, 0, 33), QStringLiteral("2-9"));
        QCOMPARE(row(m.window, 10, 33), QStringLiteral("0-19"));
        QCOMPARE(row(m.window, 22, 33), QStringLiteral("2-31"));
    }

    void parallelogram()
    {
        const ButtonOutline o = buttonOutline(3, 100, 20);
        QCOMPARE(o.leftInset, 21);
        QCOMPARE(o.rightEdge, 79);
        QCOMPARE(row(o.window, 0, 100), QStringLiteral("0-79"));
        // Each of the two rows holds 80 pixels, so no corner is cut; the row has just moved 19 to
        // the right.
        QCOMPARE(row(o.window, 19, 100), QStringLiteral("19-98"));
        QVERIFY(!o.hasFaceRegions);
    }

    void ellipseIsSymmetric_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        for (QSize s : {QSize(3, 3), QSize(7, 5), QSize(8, 8), QSize(20, 10), QSize(33, 33),
                        QSize(100, 30), QSize(1, 9)})
            QTest::newRow(qPrintable(QStringLiteral("%1x%2").arg(s.width()).arg(s.height())))
                << s.width() << s.height();
    }
    void ellipseIsSymmetric()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        const QRegion e = ellipseRegion(0, 0, w, h);
        bool left = false, right = false, top = false, bottom = false;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const bool in = e.contains(QPoint(x, y));
                // Each pixel is compared with its mirror image across both axes, which catches an
                // ellipse that sits half a pixel off.
                QCOMPARE(e.contains(QPoint(w - 1 - x, y)), in);
                QCOMPARE(e.contains(QPoint(x, h - 1 - y)), in);
                left |= in && x == 0;
                right |= in && x == w - 1;
                top |= in && y == 0;
                bottom |= in && y == h - 1;
            }
        }
        // The ellipse must touch all four sides; one that is a pixel short on the right or bottom
        // would still look round.
        QVERIFY(left && right && top && bottom);
        QVERIFY(e.boundingRect() == QRect(0, 0, w, h));
        // Very small ellipses may fill their corner pixels, so they are exempt.
        if (w > 3 && h > 3)
            QVERIFY(!e.contains(QPoint(0, 0)));
    }

    void ellipseOutlineAndFaceRegions()
    {
        const ButtonOutline o = buttonOutline(4, 100, 30);
        QVERIFY(o.hasFaceRegions);
        QCOMPARE(o.window, ellipseRegion(0, 0, 100, 30));
        // The arguments are left, top, right and bottom, not a size: each region lies one pixel
        // inside the one before on all sides.
        QCOMPARE(o.face, ellipseRegion(1, 1, 99, 29));
        QCOMPARE(o.innerFace, ellipseRegion(2, 2, 98, 28));
        QVERIFY(o.window.contains(QPoint(0, 15)) && !o.face.contains(QPoint(0, 15)));
        QVERIFY(o.face.contains(QPoint(1, 15)) && !o.innerFace.contains(QPoint(1, 15)));
        // An empty difference means containment: inner face within face, face within window. The
        // ring and frame pixels rely on this nesting.
        QVERIFY((o.innerFace - o.face).isEmpty() && (o.face - o.window).isEmpty());
        for (int shape : {5, 6})
            QCOMPARE(buttonOutline(shape, 100, 30).window, o.window);
    }

    void emptySizes()
    {
        for (int shape = 0; shape <= 7; ++shape) {
            for (QSize s : {QSize(0, 0), QSize(0, 20), QSize(20, 0), QSize(1, 1), QSize(2, 2)}) {
                const ButtonOutline o = buttonOutline(shape, s.width(), s.height());
                // The window may not reach past the button. With a width or height of 0 the
                // rectangle is empty, so the window has to be empty too.
                QVERIFY((o.window - QRegion(0, 0, s.width(), s.height())).isEmpty());
            }
        }
    }

    void frameOfARegion()
    {
        const QRegion f = regionFrame(QRegion(2, 3, 5, 4));
        // The region has 5 x 4 = 20 pixels and its inside 3 x 2 = 6, which leaves a border of 14.
        QCOMPARE(pixelCount(f), 14);
        QVERIFY(f.contains(QPoint(2, 3)) && f.contains(QPoint(6, 6)) && !f.contains(QPoint(4, 5)));
    }

    void rasterRules()
    {
        QImage img(10, 6, QImage::Format_RGB32);
        img.fill(Qt::black);
        Raster r(&img);
        // The arguments are edges: columns 2 to 4 and rows 1 to 2 are filled.
        r.fillRect(2, 1, 5, 3, 0x0000FF);
        QCOMPARE(r.pixel(2, 1), ColorValue(0x0000FF));
        QCOMPARE(r.pixel(4, 2), ColorValue(0x0000FF));
        QCOMPARE(r.pixel(5, 2), ColorValue(0)); // right edge left out
        QCOMPARE(r.pixel(4, 3), ColorValue(0)); // bottom edge left out

        r.setPen(0x00FF00);
        r.lineTo(QPoint(0, 5), QPoint(5, 0)); // 45 degrees, end point left out
        QCOMPARE(r.pixel(0, 5), ColorValue(0x00FF00));
        QCOMPARE(r.pixel(4, 1), ColorValue(0x00FF00));
        QCOMPARE(r.pixel(5, 0), ColorValue(0));

        // QRegion takes a width and height, so the clip lets through columns 7 and 8; the fill
        // below covers the whole of row 4 but may change just these two.
        r.setClip(QRegion(7, 0, 2, 6));
        r.fillRect(0, 4, 10, 5, 0xFFFFFF);
        QCOMPARE(r.pixel(6, 4), ColorValue(0));
        QCOMPARE(r.pixel(7, 4), ColorValue(0xFFFFFF));
        QCOMPARE(r.pixel(9, 4), ColorValue(0));
        r.clearClip();
        // Column 9 was outside the clip a moment ago, so this write proves that clearClip() lifted
        // it.
        r.setPixel(9, 4, 0x123456);
        QCOMPARE(r.pixel(9, 4), ColorValue(0x123456));

        // A pen of the colour it already has is not chosen again.
        const int before = r.penChanges();
        // The pen is still the green set before the line; fills, clips and single pixels have not
        // replaced it.
        r.setPen(0x00FF00);
        QCOMPARE(r.penChanges(), before);
        r.setPen(0x0000FF);
        QCOMPARE(r.penChanges(), before + 1);

        Raster none;
        none.fillRect(0, 0, 5, 5, 1); // no image: nothing to draw, no crash
        none.lineTo(QPoint(0, 0), QPoint(3, 3));
    }
};

QTEST_APPLESS_MAIN(TestButtonShapes)
#include "tst_buttonshapes.moc"
