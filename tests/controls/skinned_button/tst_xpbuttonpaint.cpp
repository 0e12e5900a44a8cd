// The skinned button widget's painting: back buffer, presenting, shapes as window masks, layout
// through the real caption font, and the sizes that have no pixels.

#include "controls/skinned_button/ButtonColor.h"
#include "controls/skinned_button/ButtonTestSupport.h"
#include "controls/skinned_button/XPButton.h"

#include <QtTest>

using namespace SkinnedButton;
using namespace buttontest;

class XPButtonTestAccess {
public:
    static void setFlags(XPButton &b, bool defaultLook, bool down, bool over, bool hovering)
    {
        b.m_flags = 0;
        b.setFlag(XPButton::FlagDefaultLook, defaultLook);
        b.setFlag(XPButton::FlagButtonDown, down);
        b.setFlag(XPButton::FlagCursorOver, over);
        b.m_Hovering = hovering;
    }
    static bool hasFaceRegions(const XPButton &b)
    {
        return b.FaceRegion.has_value() && b.InnerFaceRegion.has_value();
    }
    static QFont captionFont(const XPButton &b) { return b.CaptionFont; }
};

namespace {


// A back colour whose face is (200, 200, 200): red and green 48 lower, blue 1.25 x 160 = 200.
const quint32 kBack = rgbValue(152, 152, 160);

std::unique_ptr<XPButton> makeButton(int w, int h, int shape = 0)
{
    auto b = std::make_unique<XPButton>();
    b->setCaption(QString());
    b->setBackColor(kBack);
    b->resize(w, h);
    b->setButtonShape(shape);
    return b;
}

} // namespace

class TestXPButtonPaint : public QObject {
    Q_OBJECT
private slots:
    void backBufferOfARectangle()
    {
        auto b = makeButton(100, 20);
        QCOMPARE(show(b->FaceColorValue()), show(rgbValue(200, 200, 200)));
        const QImage &img = b->backBuffer();
        QCOMPARE(img.size(), QSize(100, 20));
        QCOMPARE(pix(img, 50, 10), show(rgbValue(188, 188, 188))); // face row 10
        QCOMPARE(pix(img, 2, 10), show(rgbValue(190, 190, 190)));  // inner left, normal
        QCOMPARE(pix(img, 0, 10), show(rgbValue(0, 60, 115)));     // outline
        QCOMPARE(pix(img, 1, 1), show(rgbValue(0, 60, 115)));      // corner pixel

        // Pressed with the cursor over: the pressed column and face.
        XPButtonTestAccess::setFlags(*b, false, true, true, true);
        b->Refresh();
        QCOMPARE(pix(img, 97, 10), show(rgbValue(200, 200, 200))); // inner right: the face
        QCOMPARE(pix(img, 50, 3), show(rgbValue(164, 164, 164)));  // pressed face, d = -4

        b->setEnabled(false);
        XPButtonTestAccess::setFlags(*b, false, false, false, false);
        b->Refresh();
        QCOMPARE(pix(img, 0, 10), show(rgbValue(116, 116, 113)));
        QCOMPARE(pix(img, 2, 10), show(rgbValue(176, 176, 175)));
    }

    void delayedDrawingLeavesTheButtonAsDrawn()
    {
        auto b = makeButton(60, 24);
        const QImage before = b->backBuffer().copy();
        const int count = b->redrawCount();
        b->DelayDrawing(true);
        b->setBackColor(rgbValue(10, 20, 200));
        b->setCaption(QStringLiteral("Later"));
        QCOMPARE(b->redrawCount(), count);
        QCOMPARE(b->backBuffer(), before);
        b->Refresh();
        QVERIFY(!b->DrawingDelayed());
        QCOMPARE(b->redrawCount(), count + 1);
        QVERIFY(b->backBuffer() != before);
    }

    void presentingDoesNotRedraw()
    {
        QWidget host;
        host.resize(200, 100);
        auto *b = new XPButton(&host);
        b->setGeometry(10, 10, 80, 30);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCoreApplication::processEvents();
        const int count = b->redrawCount();
        b->Refresh();
        QCOMPARE(b->redrawCount(), count + 1);
        QCoreApplication::processEvents(); // the paint event of presenting
        QCoreApplication::processEvents();
        QCOMPARE(b->redrawCount(), count + 1);
    }

    // Repaints that the toolkit asks for on its own (after a change of the widget's enabled
    // state or font) show what was drawn: they do not end a delay the host asked for.
    // Showing the button anew is a paint of the window and draws once.
    void delayedDrawingOnAShownButton()
    {
        QWidget host;
        host.resize(200, 100);
        auto *b = new XPButton(&host);
        b->setGeometry(10, 10, 80, 30);
        b->setBackColor(kBack);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCoreApplication::processEvents();
        const QImage shown = b->grab().toImage();
        const int count = b->redrawCount();

        b->DelayDrawing(true);
        b->setBackColor(rgbValue(10, 20, 200));
        b->setEnabled(false);
        b->setFont(std::make_shared<StdFont>(QFont(QStringLiteral("Sans"), 14)));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(b->DrawingDelayed());
        QCOMPARE(b->redrawCount(), count);
        QCOMPARE(b->grab().toImage(), shown);

        b->hide();
        b->show();
        QCoreApplication::processEvents();
        QVERIFY(!b->DrawingDelayed());
        QCOMPARE(b->redrawCount(), count + 1);
        QVERIFY(b->grab().toImage() != shown);
    }

    void shapesBecomeTheWindowMask()
    {
        auto b = makeButton(100, 30, 0);
        QVERIFY(!b->mask().contains(QPoint(0, 0)));
        QVERIFY(b->mask().contains(QPoint(2, 0)));
        QVERIFY(!XPButtonTestAccess::hasFaceRegions(*b));

        b->setButtonShape(4);
        QVERIFY(XPButtonTestAccess::hasFaceRegions(*b));
        QVERIFY(!b->mask().contains(QPoint(0, 0)));
        QVERIFY(!b->mask().contains(QPoint(3, 2)));
        QVERIFY(b->mask().contains(QPoint(0, 15)));
        QVERIFY(b->mask().contains(QPoint(50, 0)));
        // The white-to-grey ring lies behind the face: row 15's band at the left edge.
        QCOMPARE(pix(b->backBuffer(), 0, 15), show(rgbValue(189, 189, 189)));

        // Back to a rectangle: both face clip regions go.
        b->setButtonShape(0);
        QVERIFY(!XPButtonTestAccess::hasFaceRegions(*b));
        QCOMPARE(b->LeftInsetValue(), 0);
        QCOMPARE(b->RightEdgeValue(), 100);
    }

    void slantedShapesWiden_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("leftInset");
        QTest::addColumn<int>("rightEdge");
        QTest::newRow("trapezoid 30 x 23 stays") << 1 << 30 << 23 << 30 << 24 << 30;
        QTest::newRow("trapezoid 28 x 23 grows to 33") << 1 << 28 << 23 << 33 << 24 << 33;
        QTest::newRow("mirrored 28 x 23") << 2 << 28 << 23 << 33 << 0 << 9;
        QTest::newRow("parallelogram 100 x 20") << 3 << 100 << 20 << 100 << 21 << 79;
    }
    void slantedShapesWiden()
    {
        QFETCH(int, shape);
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, width);
        QFETCH(int, leftInset);
        QFETCH(int, rightEdge);
        auto b = makeButton(w, h, shape);
        QCOMPARE(b->width(), width);
        QCOMPARE(b->LeftInsetValue(), leftInset);
        QCOMPARE(b->RightEdgeValue(), rightEdge);
        QCOMPARE(b->backBuffer().size(), QSize(width, h));
        QVERIFY(!b->DrawingDelayed());
    }

    // An ellipse with the default look shows its frame on the control, not in the back buffer.
    void ellipseFrameIsOnTheControl()
    {
        auto b = makeButton(100, 30, 4);
        XPButtonTestAccess::setFlags(*b, true, false, false, false);
        b->Refresh();
        const QImage shown = b->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(pix(shown, 1, 15), show(0xEF826B));
        QVERIFY(pix(b->backBuffer(), 1, 15) != show(0xEF826B));
    }

    void layoutWithTheCaptionFont()
    {
        auto b = makeButton(120, 60);
        b->setCaption(QStringLiteral("One"));
        const XPRect one = b->CaptionRectValue();
        b->setCaption(QStringLiteral("One||Two"));
        const XPRect two = b->CaptionRectValue();
        QVERIFY(one.height() > 5);
        QCOMPARE(two.height(), 2 * one.height());
        b->setCaption(QStringLiteral("One"));
        b->setCaptionStyle(1);
        const XPRect styled = b->CaptionRectValue();
        QCOMPARE(styled.width(), one.width() + 2);
        QCOMPARE(styled.height(), one.height() + 2);
        // Centred: equal room on both sides (give or take the odd pixel).
        QVERIFY(qAbs(one.Left - (120 - one.Right)) <= 1);
        QCOMPARE(one.Top, (60 - one.height()) / 2);

        // An 8.25-point font at 15 twips per pixel draws 11 pixels high.
        auto f = std::make_shared<StdFont>(QFont(QStringLiteral("Sans"), 8));
        f->setSize(8.25);
        b->setFont(f);
        QCOMPARE(XPButtonTestAccess::captionFont(*b).pixelSize(), 11);
    }

    // A picture whose rectangle has no pixels draws nothing; one with pixels shows on the face.
    void pictureRectangles()
    {
        QImage red(27, 27, QImage::Format_RGB32);
        red.fill(QColor(255, 0, 0));
        red.setPixelColor(0, 0, Qt::white); // the key colour
        auto pic = std::make_shared<StdPicture>(red, StdPicture::Bitmap);

        auto b = makeButton(6, 6);
        b->setPictureSize(3); // 40 pixels: the face less 3 on each side, here nothing
        b->setPicture(pic);
        const XPRect r = b->PictureRectValue();
        QCOMPARE(r.width(), 0);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                QVERIFY(pix(b->backBuffer(), x, y) != show(rgbValue(255, 0, 0)));

        auto big = makeButton(33, 33);
        big->setPictureSize(3);
        big->setPicture(pic);
        QCOMPARE(big->PictureRectValue(), (XPRect{3, 3, 30, 30}));
        QCOMPARE(pix(big->backBuffer(), 16, 16), show(rgbValue(255, 0, 0)));
    }

    void buttonsWithoutPixelsPaintNothing_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("0 x 0") << QSize(0, 0);
        QTest::newRow("0 x 20") << QSize(0, 20);
        QTest::newRow("20 x 0") << QSize(20, 0);
        QTest::newRow("1 x 1") << QSize(1, 1);
        QTest::newRow("1 x 20") << QSize(1, 20);
    }
    void buttonsWithoutPixelsPaintNothing()
    {
        QFETCH(QSize, size);
        for (int shape = 0; shape <= 6; ++shape) {
            auto b = makeButton(size.width(), size.height(), shape);
            for (int mode = 0; mode <= 4; ++mode) {
                b->setGradientMode(mode);
                b->setCaption(QStringLiteral("A||B"));
                b->setPictureSize(3);
                XPButtonTestAccess::setFlags(*b, true, true, true, true);
                b->Refresh();
            }
            if (b->width() == 0 || b->height() == 0) {
                QVERIFY(b->backBuffer().isNull());
            } else {
                QCOMPARE(b->backBuffer().size(), b->size());
            }
        }
    }
};

QTEST_MAIN(TestXPButtonPaint)
#include "tst_xpbuttonpaint.moc"
