// Colour shifting, colour ramps and gradient bands of the skinned button.

#include "controls/skinned_button/ButtonColor.h"
#include "controls/skinned_button/ButtonTestSupport.h"

#include <QtTest>

using namespace SkinnedButton;
using namespace buttontest;

namespace {
} // namespace

// Checks the colour arithmetic of the skinned button with plain values, without a widget or a
// window. It works upwards in three layers: shifting one colour by a delta, building a ramp of n
// colours between two ends, and cutting a rectangle into gradient bands that carry such colours.
// The table-driven tests pair a _data method with the method that Qt Test runs once per row.
// Colours are compared as text through show, so a mismatch prints its three channels.
class TestButtonColor : public QObject {
    Q_OBJECT
private slots:
    // Red and green move by delta itself. With scaleBlue the expected blue moves by blue * delta /
    // 192, cut towards zero: 200 at -24 loses exactly 25 and gives 175, while 250 at -32 gives
    // -41.67, so 41 is taken off and 209 is left. Each channel is then clamped to 0..255.
    void shiftColor_data()
    {
        QTest::addColumn<quint32>("colour");
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("scaleBlue");
        QTest::addColumn<quint32>("expected");
        QTest::newRow("grey darkened, blue scaled") << rgb(200, 200, 200) << -24 << true << rgb(176, 176, 175);
        QTest::newRow("white, -42.5 truncates to -42") << rgb(255, 255, 255) << -32 << true << rgb(223, 223, 213);
        // The scaled blue step is proportional to blue itself, so a blue of 0 stays 0 however
        // large the delta is.
        QTest::newRow("black gets no scaled blue") << rgb(0, 0, 0) << 48 << true << rgb(48, 48, 0);
        // Red is the low byte: 0x96E7 is (231, 150, 0). Adding 80 takes red to 311, clamped to
        // 255, and without scaling blue rises by the full 80. The quint32 cast is needed because a
        // row value must have exactly the type of its column.
        QTest::newRow("hover border lit, unscaled") << quint32(0x96E7) << 80 << false << rgb(255, 230, 80);
        QTest::newRow("red clamps, blue +10.4 -> 10") << rgb(250, 10, 100) << 20 << true << rgb(255, 30, 110);
        QTest::newRow("clamps at 0") << rgb(10, 10, 10) << -50 << false << rgb(0, 0, 0);
        QTest::newRow("delta 0 scaled") << rgb(12, 34, 56) << 0 << true << rgb(12, 34, 56);
        QTest::newRow("delta 0 unscaled") << rgb(12, 34, 56) << 0 << false << rgb(12, 34, 56);
        QTest::newRow("face of a grey back colour") << rgb(200, 200, 200) << 48 << true << rgb(248, 248, 250);
        QTest::newRow("pressed face, -41.67 -> -41") << rgb(248, 248, 250) << -32 << true << rgb(216, 216, 209);
        // 240 * 90 / 192 is 112.5, which would take blue to 352, so the clamp has to act on the
        // sum and not on the step.
        QTest::newRow("blue clamps at 255") << rgb(0, 0, 240) << 90 << true << rgb(90, 90, 255);
    }
    void shiftColor()
    {
        QFETCH(quint32, colour);
        QFETCH(int, delta);
        QFETCH(bool, scaleBlue);
        QFETCH(quint32, expected);
        QCOMPARE(show(SkinnedButton::shiftColor(colour, delta, scaleBlue)), show(expected));
    }

    // Both ends belong to the ramp, so n entries are n - 1 steps apart: with 3 entries the middle
    // one is the exact half, (100, 50, 0). One entry has no step at all and takes the first
    // colour, and zero entries give an empty ramp.
    void ramp()
    {
        const auto three = gradientRamp(3, 0, rgb(200, 100, 0));
        QCOMPARE(int(three.size()), 3);
        QCOMPARE(show(three[0]), show(rgb(0, 0, 0)));
        QCOMPARE(show(three[1]), show(rgb(100, 50, 0)));
        QCOMPARE(show(three[2]), show(rgb(200, 100, 0)));

        const auto one = gradientRamp(1, rgb(1, 2, 3), rgb(200, 100, 0));
        QCOMPARE(int(one.size()), 1);
        QCOMPARE(show(one[0]), show(rgb(1, 2, 3)));
        QVERIFY(gradientRamp(0, 0, 0).empty());
    }

    // Seven single-precision steps of 200/6 stop at 199.99998: the last entry must still be the
    // second colour.
    void rampEndsAtSecondColour_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<quint32>("first");
        QTest::addColumn<quint32>("second");
        QTest::newRow("7, black to grey") << 7 << rgb(0, 0, 0) << rgb(200, 200, 200);
        QTest::newRow("10, black to white") << 10 << rgb(0, 0, 0) << rgb(255, 255, 255);
        // All three channels fall here, green by 64 over 5 steps (12.8 each), so an inexact
        // negative step must also land on the second colour.
        QTest::newRow("6, falling") << 6 << rgb(200, 128, 200) << rgb(176, 64, 176);
    }
    void rampEndsAtSecondColour()
    {
        QFETCH(int, n);
        QFETCH(quint32, first);
        QFETCH(quint32, second);
        const auto r = gradientRamp(n, first, second);
        QCOMPARE(int(r.size()), n);
        QCOMPARE(show(r.front()), show(first));
        QCOMPARE(show(r.back()), show(second));
    }

    // Modes 1 and 2 divide the width, modes 3 and 4 the height. The ratio is the screen's extent
    // over the button's, cut to a whole number: 800 / 201 gives 3. In these rows a ratio of 2 or 3
    // means 2-pixel bands and a ratio of 4 or more 1-pixel bands. The count is the extent divided
    // by the band size, rounded down, so 201 gives 100.
    void bandPlan_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("bandSize");
        QTest::addColumn<int>("count");
        QTest::newRow("mode 1, 40 wide on 800: ratio 20") << 1 << 40 << 20 << QSize(800, 600) << 1 << 40;
        QTest::newRow("mode 2, same bands") << 2 << 40 << 20 << QSize(800, 600) << 1 << 40;
        QTest::newRow("mode 3, 300 high on 768: ratio 2") << 3 << 60 << 300 << QSize(1024, 768) << 2 << 150;
        QTest::newRow("mode 4, 192 high on 768: ratio 4") << 4 << 60 << 192 << QSize(1024, 768) << 1 << 192;
        QTest::newRow("mode 1, 201 wide on 800: ratio 3") << 1 << 201 << 20 << QSize(800, 600) << 2 << 100;
        QTest::newRow("mode 1, one pixel wide") << 1 << 1 << 20 << QSize(800, 600) << 1 << 1;
        // The ratio 8 / 3 is cut to 2, which asks for 2-pixel bands, and only one of them fits in
        // 3 pixels.
        QTest::newRow("mode 3, 3 high on a tiny screen") << 3 << 10 << 3 << QSize(8, 8) << 2 << 1;
        QTest::newRow("no width") << 1 << 0 << 20 << QSize(800, 600) << 1 << 0;
        QTest::newRow("no height") << 3 << 20 << 0 << QSize(800, 600) << 1 << 0;
    }
    void bandPlan()
    {
        QFETCH(int, mode);
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(QSize, screen);
        QFETCH(int, bandSize);
        QFETCH(int, count);
        const GradientPlan p = gradientPlan(mode, w, h, screen);
        QCOMPARE(p.count, count);
        // With no bands the size has no meaning, so the two empty rows leave it unchecked.
        if (count > 0)
            QCOMPARE(p.bandSize, bandSize);
    }

    void bandsRunFromFirstToSecond()
    {
        const ColorValue a = rgb(10, 20, 30), b = rgb(210, 120, 60);
        const auto fwd = gradientBands(1, 40, 20, QSize(800, 600), a, b);
        // A failed QCOMPARE returns from the test, so checking the size first keeps the element
        // accesses below in range.
        QCOMPARE(int(fwd.size()), 40);
        QCOMPARE(fwd.front().rect, QRect(0, 0, 1, 20));
        QCOMPARE(show(fwd.front().colour), show(a));
        QCOMPARE(fwd.back().rect, QRect(39, 0, 1, 20));
        QCOMPARE(show(fwd.back().colour), show(b));

        // Mode 2 keeps the rectangles of mode 1 and reverses only the colours: band 0 takes the
        // colour of band 39.
        const auto rev = gradientBands(2, 40, 20, QSize(800, 600), a, b);
        QCOMPARE(int(rev.size()), 40);
        for (int i = 0; i < 40; ++i) {
            QCOMPARE(rev[size_t(i)].rect, fwd[size_t(i)].rect);
            QCOMPARE(show(rev[size_t(i)].colour), show(fwd[size_t(39 - i)].colour));
        }

        // 768 / 300 is cut to 2, so 300 rows become 150 bands of 2 pixels, each as wide as the
        // button.
        const auto down = gradientBands(3, 60, 300, QSize(1024, 768), a, b);
        QCOMPARE(int(down.size()), 150);
        QCOMPARE(down.front().rect, QRect(0, 0, 60, 2));
        QCOMPARE(down[1].rect, QRect(0, 2, 60, 2));
        QCOMPARE(show(down.back().colour), show(b));
    }

    // 2-pixel bands over an odd width: the last band takes the odd column.
    void lastBandReachesTheFarEdge()
    {
        const ColorValue a = rgb(0, 0, 0), b = rgb(200, 200, 200);
        const auto bands = gradientBands(1, 201, 20, QSize(800, 600), a, b);
        QCOMPARE(int(bands.size()), 100);
        // Band 99 starts at 99 * 2 = 198 and is 3 wide instead of 2, covering columns 198 to 200.
        // Without the extra column the right edge would stay unpainted by the gradient.
        QCOMPARE(bands.back().rect, QRect(198, 0, 3, 20));
        QCOMPARE(show(bands.back().colour), show(b));

        const auto vert = gradientBands(4, 20, 301, QSize(800, 600), a, b);
        // QRect::bottom() is inclusive, so 300 is the last row of a height of 301.
        QCOMPARE(vert.back().rect.bottom(), 300);
        QCOMPARE(show(vert.back().colour), show(a)); // even mode: reversed
    }

    void singleBandIsTheFirstColour()
    {
        const ColorValue a = rgb(1, 2, 3), b = rgb(200, 200, 200);
        const auto one = gradientBands(1, 1, 20, QSize(800, 600), a, b);
        QCOMPARE(int(one.size()), 1);
        QCOMPARE(one[0].rect, QRect(0, 0, 1, 20));
        QCOMPARE(show(one[0].colour), show(a));
        // One 2-pixel band is planned for 3 rows, and being also the last band it is stretched to
        // the full height. Its colour is the first one, as in a ramp of one entry.
        const auto wide = gradientBands(3, 10, 3, QSize(8, 8), a, b);
        QCOMPARE(int(wide.size()), 1);
        QCOMPARE(wide[0].rect, QRect(0, 0, 10, 3));
        QCOMPARE(show(wide[0].colour), show(a));
        QVERIFY(gradientBands(1, 0, 0, QSize(800, 600), a, b).empty());
    }
};

// No application object is created. The tests need none, since the screen size is passed in as a
// value and not asked of a display.
QTEST_APPLESS_MAIN(TestButtonColor)
#include "tst_buttoncolor.moc"
