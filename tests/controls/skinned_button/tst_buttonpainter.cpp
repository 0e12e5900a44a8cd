// The skinned button's painter, read pixel by pixel from the back buffer and the surface.

#include "controls/skinned_button/ButtonPainter.h"
#include "controls/skinned_button/ButtonTestSupport.h"
#include "controls/skinned_button/ButtonShapes.h"

#include <QtTest>

using namespace SkinnedButton;
using namespace buttontest;

namespace {


// Paints a button into an in-memory image and compares single pixels with computed colours.
// Fixture joins the steps: its constructor builds the outline, fills the PaintInput and draws the
// ellipse ring, a test then changes the input, and paint() runs paintButton on the back buffer and
// presentButton to the surface. The buffer is read at two moments, as the face left it and after
// the bevel, while elliptic frames have to be read from the surface. Colours hold red in the low
// byte: 0xEF826B is red 0x6B = 107, green 0x82 = 130, blue 0xEF = 239.
const ColorValue kFace = rgb(200, 200, 200);
const ColorValue kFocus = 0xEF826B; // (107, 130, 239)
const ColorValue kHover = 0x96E7;   // (231, 150, 0)
const ColorValue kOutline = rgb(0, 60, 115);

// A button's painting: its buffer, its outline and the input of a redraw.
struct Fixture {
    // Declared before memory, which is built on its address; members are initialised in this
    // order, so the image exists by then.
    QImage back;
    // Stays null until paint() has run, so onSurface() may be called only after it.
    QImage surface;
    Raster memory;
    ButtonOutline outline;
    PaintInput in;
    QImage faceOnly; // the buffer as the face left it, before caption and bevel

    Fixture(int shape, int w, int h)
        : back(w, h, QImage::Format_RGB32), memory(&back)
    {
        back.fill(Qt::black);
        outline = buttonOutline(shape, w, h);
        in.shape = shape;
        in.faceColor = kFace;
        in.pressedFaceColor = rgb(168, 168, 167);
        in.hoverFaceColor = rgb(240, 240, 250);
        in.focusBorderColor = kFocus;
        in.hoverBorderColor = kHover;
        in.leftInset = outline.leftInset;
        in.rightEdge = outline.rightEdge;
        in.hasFaceRegions = outline.hasFaceRegions;
        in.faceRegion = outline.face;
        in.innerFaceRegion = outline.innerFace;
        in.windowRegion = outline.window;
        in.screen = QSize(800, 600);
        // The caption callback draws nothing and copies the buffer instead, which freezes the face
        // before the bevel covers its edges. It captures this, and memory points at back, so a
        // Fixture must not be copied or moved.
        in.drawCaption = [this](Raster &m, ColorValue, ColorValue) { faceOnly = m.image()->copy(); };
        // Drawn once here and not in paint(), so a test that paints twice keeps the ring from this
        // call.
        paintEllipseRing(memory, shape, outline.window, in.screen);
    }
    // The order matters: presentButton needs the finished buffer and the result of paintButton,
    // which names the frame to add on the surface. The result is also returned so that tests can
    // check its lines and frame code.
    PaintResult paint()
    {
        const PaintResult r = paintButton(memory, in);
        presentButton(back, surface, in, r);
        return r;
    }
    QString at(int x, int y) const { return show(fromPixel(back.pixel(x, y))); }
    QString face(int x, int y) const { return show(fromPixel(faceOnly.pixel(x, y))); }
    QString onSurface(int x, int y) const { return show(fromPixel(surface.pixel(x, y))); }
};

} // namespace

class TestButtonPainter : public QObject {
    Q_OBJECT
private slots:
    // Shaded face of a 20-pixel-high button: d = -(25 / 20) x y, halves to even.
    void shadedRows_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<quint32>("expected");
        QTest::newRow("row 0 is the face") << 0 << rgb(200, 200, 200);
        QTest::newRow("row 1, -1.25 -> -1") << 1 << rgb(199, 199, 199);
        // Halves go to the even neighbour: -2.5 gives -2 here, while -7.5 in row 6 gives -8. Plain
        // rounding away from zero would fail rows 2 and 10.
        QTest::newRow("row 2, -2.5 -> -2") << 2 << rgb(198, 198, 198);
        QTest::newRow("row 6, -7.5 -> -8") << 6 << rgb(192, 192, 192);
        QTest::newRow("row 10, -12.5 -> -12") << 10 << rgb(188, 188, 188);
        // Blue falls further than red and green. The expected blues of the shaded face fit blue x
        // d / 192 cut toward zero: 200 x -24 / 192 = -25, so 175.
        QTest::newRow("row 19, -23.75 -> -24, blue 175") << 19 << rgb(176, 176, 175);
    }
    void shadedRows()
    {
        QFETCH(int, y);
        QFETCH(quint32, expected);
        Fixture f(0, 100, 20);
        f.paint();
        QCOMPARE(f.face(50, y), show(expected));
        // The first and last columns are checked as well, so the shading has to reach both sides
        // of the buffer.
        QCOMPARE(f.face(0, y), show(expected));
        QCOMPARE(f.face(99, y), show(expected));
    }

    // One pixel of every bevel line of a 100 x 20 rectangle, per visual state.
    void bevelColumn_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QList<quint32>>("lines"); // lines 1 .. 8, then the outline
        // Shifts of the face colour (200, 200, 200): -10, +10, -24, -32 for the inner ring, then
        // -5, +16, -36, -48 for the outer one. For the last, blue is 200 - 50 = 150.
        const QList<quint32> normal{
            rgb(190, 190, 190), rgb(210, 210, 210), rgb(176, 176, 175), rgb(168, 168, 167),
            rgb(195, 195, 195), rgb(216, 216, 216), rgb(164, 164, 163), rgb(152, 152, 150), kOutline};
        QTest::newRow("normal") << "normal" << normal;
        // Shifts of the focus colour (107, 130, 239): +80 three times, +48 twice, +90, +48 and 0.
        // Blue would pass 255 in the first seven and is held there.
        QTest::newRow("default") << "default" << QList<quint32>{
            rgb(187, 210, 255), rgb(187, 210, 255), rgb(187, 210, 255), rgb(155, 178, 255),
            rgb(155, 178, 255), rgb(197, 220, 255), rgb(155, 178, 255), rgb(107, 130, 239), kOutline};
        QTest::newRow("default without focus rectangle") << "nofocusrect" << normal;
        QTest::newRow("pressed") << "pressed" << QList<quint32>{
            rgb(178, 178, 178), rgb(176, 176, 175), rgb(200, 200, 200), rgb(210, 210, 210),
            rgb(168, 168, 167), rgb(168, 168, 167), rgb(205, 205, 205), rgb(216, 216, 216), kOutline};
        QTest::newRow("hover") << "hover" << QList<quint32>{
            rgb(255, 230, 80), rgb(255, 230, 80), rgb(255, 230, 0), rgb(255, 198, 48),
            rgb(255, 198, 48), rgb(255, 240, 90), rgb(255, 198, 48), rgb(231, 150, 0), kOutline};
        // The pressed look needs both buttonDown and cursorOver; with the button held and the
        // cursor elsewhere the normal bevel returns.
        QTest::newRow("held, cursor off: normal") << "armed" << normal;
    }
    void bevelColumn()
    {
        QFETCH(QString, state);
        QFETCH(QList<quint32>, lines);
        Fixture f(0, 100, 20);
        if (state == QLatin1String("default")) {
            f.in.defaultLook = true;
        } else if (state == QLatin1String("nofocusrect")) {
            f.in.defaultLook = true;
            f.in.showFocusRect = false;
        } else if (state == QLatin1String("pressed")) {
            f.in.buttonDown = f.in.cursorOver = f.in.hovering = true;
        } else if (state == QLatin1String("hover")) {
            f.in.cursorOver = f.in.hovering = true;
        } else if (state == QLatin1String("armed")) {
            f.in.buttonDown = true;
        }
        f.paint();
        // One point per line, away from the corners: left, top, right and bottom of the inner
        // ring, 2 pixels in, then the same four sides 1 pixel in. The order must match the columns
        // of lines.
        const QPoint at[8] = {{2, 10}, {50, 2}, {97, 10}, {50, 17},
                              {1, 10}, {50, 1}, {98, 10}, {50, 18}};
        for (int i = 0; i < 8; ++i)
            QCOMPARE(f.at(at[i].x(), at[i].y()), show(lines[i]));
        for (QPoint p : {QPoint(0, 10), QPoint(50, 0), QPoint(99, 10), QPoint(50, 19),
                         QPoint(0, 19), QPoint(99, 0)})
            QCOMPARE(f.at(p.x(), p.y()), show(lines[8]));
        // Corner pixels in the outline colour.
        for (QPoint p : {QPoint(1, 18), QPoint(1, 1), QPoint(98, 18), QPoint(98, 1)})
            QCOMPARE(f.at(p.x(), p.y()), show(lines[8]));
        // The face inside the rings.
        QCOMPARE(f.at(50, 3), f.face(50, 3));
    }

    // A new pen only where the colour changes from one line to the next.
    void penChosenOnlyWhenItChanges()
    {
        Fixture normal(0, 100, 20);
        // Counted from here because the constructor has already used the raster, so just the
        // difference belongs to paint().
        const int before = normal.memory.penChanges();
        normal.paint();
        QCOMPARE(normal.memory.penChanges() - before, 9); // 8 ring colours, then the outline

        Fixture disabled(0, 100, 20);
        disabled.in.enabled = false;
        const int start = disabled.memory.penChanges();
        disabled.paint();
        QCOMPARE(disabled.memory.penChanges() - start, 1); // the outline alone
    }

    void pressedAndHoverFaces()
    {
        Fixture pressed(0, 100, 20);
        pressed.in.buttonDown = pressed.in.cursorOver = true;
        pressed.paint();
        // Row 0 has no shading (d = 0), so it shows the chosen face colour itself.
        QCOMPARE(pressed.face(50, 0), show(rgb(168, 168, 167)));

        Fixture hover(0, 100, 20);
        hover.in.cursorOver = hover.in.hovering = true;
        hover.paint();
        QCOMPARE(hover.face(50, 0), show(rgb(240, 240, 250)));

        // With a gradient: the hover face is solid only when GradientColor differs from
        // HoverBackColor.
        Fixture grad(0, 100, 20);
        grad.in.gradientMode = 1;
        grad.in.gradientColor = rgb(0, 0, 200);
        grad.in.gradientColorValue = rgb(0, 0, 200);
        // Equal to gradientColorValue, so hovering leaves the gradient in place: the face colour
        // on the left, the shifted gradient colour on the right.
        grad.in.hoverBackColorValue = rgb(0, 0, 200);
        grad.in.cursorOver = grad.in.hovering = true;
        grad.paint();
        QCOMPARE(grad.face(0, 10), show(kFace));
        // Red and green rise by 48 from 0, and blue by 200 x 48 / 192 = 50, to 250.
        QCOMPARE(grad.face(99, 10), show(rgb(48, 48, 250))); // Shift(gradient colour, +48)
        // Any value other than gradientColorValue will do here: the second paint must then cover
        // both ends of the old gradient with the solid hover colour.
        grad.in.hoverBackColorValue = 0x8000000F;
        grad.paint();
        QCOMPARE(grad.face(0, 10), show(rgb(240, 240, 250)));
        QCOMPARE(grad.face(99, 10), show(rgb(240, 240, 250)));
    }

    void disabledRectangle()
    {
        Fixture f(0, 100, 20);
        f.in.enabled = false;
        const PaintResult r = f.paint();
        const QString outline = show(rgb(116, 116, 113)); // Shift(face, -84)
        const QString flat = show(rgb(176, 176, 175));    // Shift(face, -24)
        // All eight bevel lines are reported as absent, which is why the pixels at x = 1 and x = 2
        // below show the flat face.
        for (int i = 0; i < 8; ++i)
            QCOMPARE(r.lines[size_t(i)], NoLine);
        QCOMPARE(f.at(0, 10), outline);
        QCOMPARE(f.at(50, 0), outline);
        QCOMPARE(f.at(99, 10), outline);
        QCOMPARE(f.at(50, 19), outline);
        QCOMPARE(f.at(1, 1), outline);
        QCOMPARE(f.at(98, 18), outline);
        QCOMPARE(f.at(2, 10), flat); // no inner ring
        QCOMPARE(f.at(1, 10), flat); // no middle ring
        QCOMPARE(f.at(50, 10), flat);
        // Row 18 has the same colour as row 10: a disabled face is not shaded, or this pixel would
        // be darker.
        QCOMPARE(f.at(50, 18), flat);
    }

    void slantedCornerPixels()
    {
        // Row 18's face colour: d = -22.5 -> -22.
        const QString row18 = show(rgb(178, 178, 178));
        // The outline's corner pixel is left out at the slanted side. Near the bottom left the
        // slope has moved far to the right, so (1, 18) keeps the face colour, while both right
        // corners are still drawn.
        Fixture t(1, 100, 20); // left side slanted
        t.paint();
        QCOMPARE(t.at(1, 18), row18);
        QCOMPARE(t.at(98, 18), show(kOutline));
        QCOMPARE(t.at(98, 1), show(kOutline));

        // The mirror case: now the bottom right pixel keeps the face colour and both left corners
        // are drawn.
        Fixture m(2, 100, 20); // right side slanted
        m.paint();
        QCOMPARE(m.at(98, 18), row18);
        QCOMPARE(m.at(1, 18), show(kOutline));
        QCOMPARE(m.at(1, 1), show(kOutline));

        Fixture p(3, 100, 20);
        p.paint();
        QCOMPARE(p.at(1, 18), row18);
        QCOMPARE(p.at(98, 18), row18);
        // The slanted outline runs at 45 degrees through the region's first pixel of each row.
        QCOMPARE(p.at(10, 10), show(kOutline));
        // On the right the slope ends row 0 at x = 79 and moves one pixel a row, so row 10 ends at
        // 89.
        QCOMPARE(p.at(89, 10), show(kOutline));
    }

    // Elliptic frames are drawn on the surface after the copy; the ring lies between the
    // outline and the face.
    void ellipseFrames_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("frame");
        QTest::addColumn<QString>("faceEdge");  // surface at (1, 15): the face region's edge
        QTest::addColumn<QString>("outerEdge"); // surface at (0, 15): the outline's edge
        const QString ring15 = show(rgb(189, 189, 189));   // white -> grey, row 15 of 30
        const QString pressedRing = show(rgb(193, 193, 193)); // grey -> white, row 15 of 30
        const QString face15 = show(rgb(188, 188, 188));   // shaded face, d = -12.5 -> -12
        // From the pressed face (168, 168, 167): red and green drop by 12, but blue by 167 x 12 /
        // 192 = 10.4, cut to 10, which leaves 157.
        const QString pressedFace = show(rgb(156, 156, 157)); // pressed face, d = -12
        QTest::newRow("4 plain: no frame") << 4 << "plain" << 1 << face15 << ring15;
        QTest::newRow("4 default: focus frame") << 4 << "default" << 3 << show(kFocus) << ring15;
        QTest::newRow("4 hover: hover frame") << 4 << "hover" << 3 << show(kHover) << ring15;
        // A pressed face shrinks to the inner face region, so (1, 15) falls outside it and shows
        // the ring.
        QTest::newRow("4 pressed: ring, no frame") << 4 << "pressed" << 4 << pressedRing << ring15;
        QTest::newRow("5 pressed: ring, no frame") << 5 << "pressed" << 4 << pressedRing << ring15;
        // Shape 6 has no ring in the plain state: the shaded face reaches the outline's edge, so
        // both points have one colour.
        QTest::newRow("6 plain: no frame, no black") << 6 << "plain" << 1 << face15 << face15;
        QTest::newRow("6 hover: black outline") << 6 << "hover" << 3 << show(kHover) << show(0);
        // Frame code 3 again, but the hover colour now lies on the edge of the whole outline and
        // the pressed face fills (1, 15).
        QTest::newRow("6 pressed: whole outline framed") << 6 << "pressed" << 3 << pressedFace
                                                         << show(kHover);
        QTest::newRow("6 default: focus frame") << 6 << "default" << 1 << face15 << face15;
    }
    void ellipseFrames()
    {
        QFETCH(int, shape);
        QFETCH(QString, state);
        QFETCH(int, frame);
        QFETCH(QString, faceEdge);
        QFETCH(QString, outerEdge);
        Fixture f(shape, 100, 30);
        if (state == QLatin1String("default"))
            f.in.defaultLook = true;
        else if (state == QLatin1String("hover"))
            f.in.cursorOver = f.in.hovering = true;
        else if (state == QLatin1String("pressed"))
            f.in.buttonDown = f.in.cursorOver = f.in.hovering = true;
        // The surface has to be read after this call, since the frame is added while the buffer is
        // copied.
        const PaintResult r = f.paint();
        QCOMPARE(r.frame, frame);
        QCOMPARE(f.onSurface(1, 15), faceEdge);
        QCOMPARE(f.onSurface(0, 15), outerEdge);
        // No bevel on an ellipse.
        QCOMPARE(f.onSurface(50, 15), f.face(50, 15));
    }

    void pressedEllipseFace()
    {
        Fixture f(4, 100, 30);
        f.in.buttonDown = f.in.cursorOver = true;
        f.paint();
        // The pressed face lies inside the inner face region, grey-to-white ring outside it.
        QCOMPARE(f.at(50, 15), show(rgb(156, 156, 157))); // pressed face, d = -12
        // Near the top the pressed ring is still dark; it reaches 193 by row 15, as ellipseFrames
        // expects.
        QCOMPARE(f.at(50, 1), show(rgb(132, 132, 132)));
    }

    void tinyButtonsPaintWithoutFailing()
    {
        // Sizes this small leave no room for rings, corners or face regions, so coordinates can
        // cross over. Every shape from 0 to 7 is tried with gradient modes 0 to 4; modes 1 and 3
        // also take the pressed path.
        for (int shape = 0; shape <= 7; ++shape) {
            for (QSize s : {QSize(1, 1), QSize(1, 20), QSize(20, 1), QSize(2, 3), QSize(3, 2)}) {
                for (int mode = 0; mode <= 4; ++mode) {
                    Fixture f(shape, s.width(), s.height());
                    f.in.gradientMode = mode;
                    f.in.buttonDown = f.in.cursorOver = (mode % 2) == 1;
                    f.paint();
                    // The surface starts as a null image, so its size proves that presentButton
                    // created it to match the buffer.
                    QCOMPARE(f.surface.size(), s);
                }
            }
        }
        // No pixels at all: nothing painted, nothing copied.
        QImage none;
        Raster r(&none);
        PaintInput in;
        const PaintResult res = paintButton(r, in);
        QCOMPARE(res.frame, int(FrameNone));
        QImage surface;
        // With an empty buffer the surface must stay null, not become an image of size zero.
        presentButton(none, surface, in, res);
        QVERIFY(surface.isNull());
    }

    void gradientFaceCoversEveryPixel()
    {
        // 2-pixel bands over an odd width: the last column is the second colour too.
        Fixture f(0, 301, 30);
        f.in.gradientMode = 1;
        f.in.gradientColor = rgb(0, 0, 0);
        f.in.screen = QSize(800, 600);
        f.paint();
        // 301 columns hold 150 full bands and one column over, which must not keep an old colour.
        // Black shifted by 48 is (48, 48, 0): scaled blue stays at 0.
        QCOMPARE(f.face(300, 15), show(rgb(48, 48, 0)));
        QCOMPARE(f.face(299, 15), show(rgb(48, 48, 0)));
        QCOMPARE(f.face(0, 15), show(kFace));
    }
};

QTEST_APPLESS_MAIN(TestButtonPainter)
#include "tst_buttonpainter.moc"
