// The skinned button's drawing resources, caption drawing and picture drawing on the widget,
// read from its back buffer.

#include "controls/skinned_button/ButtonColor.h"
#include "controls/skinned_button/ButtonTestSupport.h"
#include "controls/skinned_button/XPButton.h"
#include "platform/SystemColors.h"

#include <QtTest>

using namespace SkinnedButton;
using namespace buttontest;

class XPButtonTestAccess {
public:
    // Sets both flags because down without the cursor over is a different state, the armed one.
    // The caller then calls Refresh() before it reads the back buffer.
    static void setPressed(XPButton &b, bool pressed)
    {
        b.setFlag(XPButton::FlagButtonDown, pressed);
        b.setFlag(XPButton::FlagCursorOver, pressed);
    }
    static const QImage &prepared(const XPButton &b) { return b.PreparedPicture; }
};

namespace {


// The bounding box of the pixels of exactly one colour.
QRect bbox(const QImage &img, ColorValue colour)
{
    // A null rectangle united with another gives the other, so the first match sets the box.
    // Matches at (3, 4) and (7, 6) give left 3, top 4, width 5 and height 3. With no match the
    // result stays invalid, which the tests read as "this colour is absent". Blended edge pixels
    // do not count.
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (fromPixel(img.pixel(x, y)) == colour)
                r = r.united(QRect(x, y, 1, 1));
    return r;
}

// Has to differ from the face, border and shadow colours, since bbox() finds the caption by exact
// match alone.
const ColorValue kText = rgbValue(1, 2, 250);

// Returns a parentless button, owned by the caller, that has already been drawn once. The back
// colour (200, 200, 200) gives the face (248, 248, 250) that other expected values build on.
std::unique_ptr<XPButton> captionButton(const QString &caption, int shape = 0, QSize size = QSize(120, 40))
{
    auto b = std::make_unique<XPButton>();
    b->resize(size);
    b->setBackColor(0xC8C8C8);
    b->setForeColor(kText);
    b->setFont(std::make_shared<StdFont>(QFont(QStringLiteral("Sans"), 10)));
    b->setCaption(caption);
    b->setButtonShape(shape);
    b->Refresh();
    return b;
}

// The top-left pixel alone carries the key colour. The default of 27 is the picture area of a 33
// pixel button, 33 - 2 * 3, so the picture is drawn without scaling.
std::shared_ptr<StdPicture> solidPicture(QColor key, QColor body, int size = 27)
{
    QImage img(size, size, QImage::Format_RGB32);
    img.fill(body);
    img.setPixelColor(0, 0, key);
    return std::make_shared<StdPicture>(img, StdPicture::Bitmap);
}

} // namespace

class TestXPButtonCaption : public QObject {
    Q_OBJECT
private slots:
    // Red and green rise by 48, from 200 to 248, but blue rises by 50 to 250. Pressed, they drop
    // by 32 to 216 and blue by 41 to 209, so blue can't be predicted from the other two channels.
    void derivedFaceColours()
    {
        XPButton b;
        b.setBackColor(0xC8C8C8);
        QCOMPARE(show(b.FaceColorValue()), show(rgbValue(248, 248, 250)));
        QCOMPARE(show(b.PressedFaceColorValue()), show(rgbValue(216, 216, 209)));

        // A system colour is translated before it is shifted.
        b.setBackColor(0x8000000F);
        // The low byte of 0x8000000F is 15, the index looked up here. The expected face is
        // computed from it because a system colour has no fixed value.
        const QColor face = systemColor(15);
        QCOMPARE(show(b.FaceColorValue()),
                 show(shiftColor(rgbValue(face.red(), face.green(), face.blue()), 48, true)));
    }

    void lineBreaksAndAccessKeys()
    {
        auto one = captionButton(QStringLiteral("Word"));
        auto two = captionButton(QStringLiteral("Word||Word"));
        const QRect a = bbox(one->backBuffer(), kText);
        const QRect b = bbox(two->backBuffer(), kText);
        QVERIFY(a.isValid() && b.isValid());
        // Equal widths also show that both lines start at the same x; otherwise the joint box
        // would be wider.
        QCOMPARE(b.width(), a.width());
        // The box spans one line spacing plus one glyph height. With glyphs 10 high and a spacing
        // of 16 that is 26, more than 2 * 10.
        QVERIFY(b.height() > 2 * a.height());

        // "&" is not shown: it underlines the letter after it, below the glyphs.
        auto plain = captionButton(QStringLiteral("B"));
        auto keyed = captionButton(QStringLiteral("&B"));
        const QRect p = bbox(plain->backBuffer(), kText);
        const QRect k = bbox(keyed->backBuffer(), kText);
        QVERIFY(qAbs(k.left() - p.left()) <= 1); // the underline spans the advance
        QCOMPARE(k.top(), p.top());
        QVERIFY(k.bottom() > p.bottom());
        // A drawn "&" would widen the box well beyond these two pixels.
        QVERIFY(k.width() <= p.width() + 2);
        QCOMPARE(keyed->AccessKey(), QStringLiteral("B"));

        // "&&" shows one "&": the same width as a caption measured with a single "&".
        auto doubled = captionButton(QStringLiteral("A&&B"));
        // Must be the font captionButton() sets, or the widths can't be compared.
        // horizontalAdvance() gives "&" no special meaning, so "A&B" is measured as three
        // characters.
        const QFontMetrics fm(QFont(QStringLiteral("Sans"), 10));
        const QRect d = bbox(doubled->backBuffer(), kText);
        QVERIFY(qAbs(doubled->CaptionRectValue().width() - fm.horizontalAdvance(QStringLiteral("A&B"))) <= 2);
        QVERIFY(d.width() > bbox(captionButton(QStringLiteral("AB"))->backBuffer(), kText).width());
    }

    void pressedOffsets_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QPoint>("offset");
        QTest::newRow("rectangle: right and down") << 0 << QPoint(1, 1);
        QTest::newRow("parallelogram: right and down") << 3 << QPoint(1, 1);
        QTest::newRow("ellipse: down only") << 4 << QPoint(0, 1);
    }
    void pressedOffsets()
    {
        QFETCH(int, shape);
        QFETCH(QPoint, offset);
        auto b = captionButton(QStringLiteral("Go"), shape);
        // Taken before the flags change, as the redraw replaces the pixels. Text at (50, 14) must
        // move to (51, 15) on shapes 0 and 3, and to (50, 15) on shape 4; comparing whole
        // rectangles also proves that its size is unchanged.
        const QRect up = bbox(b->backBuffer(), kText);
        XPButtonTestAccess::setPressed(*b, true);
        b->Refresh();
        const QRect down = bbox(b->backBuffer(), kText);
        QVERIFY(up.isValid());
        QCOMPARE(down, up.translated(offset));
    }

    // Style 1 on white: a (215, 215, 215) copy up-left, a white copy down-right, the text between.
    void shadowedStyleOnWhite()
    {
        auto b = captionButton(QStringLiteral("Go"));
        b->setBackColor(0xFFFFFF);
        // White can't get lighter: the shift stops at 255 in each channel.
        QCOMPARE(show(b->FaceColorValue()), show(0xFFFFFF));
        b->setGradientMode(1); // flat white face: the gradient from white to shifted white
        b->setGradientColor(0xFFFFFF);
        b->setCaptionStyle(1);
        b->Refresh();
        const QRect text = bbox(b->backBuffer(), kText);
        const QRect shadow = bbox(b->backBuffer(), rgbValue(215, 215, 215));
        QVERIFY(text.isValid() && shadow.isValid());
        QCOMPARE(shadow, text.translated(-1, -1));
        // The text one pixel lower than the caption rectangle's top.
        auto plain = captionButton(QStringLiteral("Go"));
        plain->setBackColor(0xFFFFFF);
        plain->setGradientMode(1);
        plain->setGradientColor(0xFFFFFF);
        plain->Refresh();
        const XPRect r0 = plain->CaptionRectValue();
        const XPRect r1 = b->CaptionRectValue();
        // Each top is measured from its own caption rectangle, because the style may move the
        // rectangle too. If plain text starts 4 below its rectangle, styled text starts 5 below.
        QCOMPARE(text.top() - r1.Top, bbox(plain->backBuffer(), kText).top() - r0.Top + 1);
    }

    void disabledText()
    {
        auto b = captionButton(QStringLiteral("Off"));
        b->setEnabled(false);
        // Face (248, 248, 250) darkened by 24: (224, 224, 219); the text 104 darker still.
        const QRect dark = bbox(b->backBuffer(), rgbValue(120, 120, 101));
        QVERIFY(dark.isValid());
        // Together with the check above this shows that the dark text replaces the normal colour
        // and isn't drawn beside it.
        QVERIFY(!bbox(b->backBuffer(), kText).isValid());

        // The button is still disabled. In this gradient mode the text is drawn twice, in grey and
        // in white one pixel right and down of it.
        b->setGradientColor(0x404040);
        b->setGradientMode(3);
        const QRect white = bbox(b->backBuffer(), 0xFFFFFF);
        const QRect grey = bbox(b->backBuffer(), 0x808080);
        QVERIFY(white.isValid() && grey.isValid());
        QCOMPARE(white, grey.translated(1, 1));
    }

    void noCaptionOnShapesFiveAndSix()
    {
        for (int shape : {5, 6}) {
            auto b = captionButton(QStringLiteral("Hidden"), shape, QSize(120, 60));
            QVERIFY(!bbox(b->backBuffer(), kText).isValid());
        }
        // The control case: the same size with shape 4 does show its caption, so the missing text
        // above comes from the shape and not from lack of room.
        auto b = captionButton(QStringLiteral("Shown"), 4, QSize(120, 60));
        QVERIFY(bbox(b->backBuffer(), kText).isValid());
    }

    void picturesOnTheFace()
    {
        auto b = captionButton(QString(), 0, QSize(33, 33));
        b->setPictureSize(3); // 40: the face less 3 on each side
        b->setPicture(solidPicture(QColor(255, 0, 255), QColor(200, 0, 0)));
        QCOMPARE(b->PictureRectValue(), (XPRect{3, 3, 30, 30}));
        // Kept as a reference across the setPicture() calls below, so later reads through it see
        // the new drawing. A copy would go on showing the first picture.
        const QImage &img = b->backBuffer();
        QCOMPARE(show(fromPixel(img.pixel(16, 16))), show(rgbValue(200, 0, 0)));
        // The key pixel shows the face.
        QVERIFY(fromPixel(img.pixel(3, 3)) != rgbValue(255, 0, 255));
        QCOMPARE(XPButtonTestAccess::prepared(*b).size(), QSize(27, 27));

        // A new picture gets a fresh prepared copy; none leaves no copy.
        b->setPicture(nullptr);
        QVERIFY(XPButtonTestAccess::prepared(*b).isNull());
        b->setPicture(solidPicture(QColor(255, 255, 255), QColor(0, 0, 200)));
        QCOMPARE(show(fromPixel(XPButtonTestAccess::prepared(*b).pixel(10, 10))), show(rgbValue(0, 0, 200)));
        QCOMPARE(show(fromPixel(img.pixel(16, 16))), show(rgbValue(0, 0, 200)));

        // An icon has no prepared copy and draws through its own mask.
        QImage icon(27, 27, QImage::Format_ARGB32);
        // Button pixel (3, 3) is icon pixel (0, 0). It must come out green, which shows that an
        // icon's top-left colour isn't taken as a key.
        icon.fill(QColor(0, 150, 0, 255));
        icon.setPixelColor(13, 13, QColor(0, 0, 0, 0));
        b->setPicture(std::make_shared<StdPicture>(icon, StdPicture::Icon));
        QVERIFY(XPButtonTestAccess::prepared(*b).isNull());
        QCOMPARE(show(fromPixel(img.pixel(3, 3))), show(rgbValue(0, 150, 0)));

        // Disabled, black on white (top-left white): face where white, grey where black.
        QImage bw(27, 27, QImage::Format_RGB32);
        bw.fill(Qt::white);
        // The black square covers 10 to 16 in the picture, which is 13 to 19 on the button. So
        // (16, 16) reads black and becomes grey, while (5, 16) is white picture pixel (2, 13) and
        // shows the disabled face.
        for (int y = 10; y < 17; ++y)
            for (int x = 10; x < 17; ++x)
                bw.setPixelColor(x, y, Qt::black);
        b->setPicture(std::make_shared<StdPicture>(bw, StdPicture::Bitmap));
        b->setEnabled(false);
        QCOMPARE(show(fromPixel(img.pixel(16, 16))), show(0x808080));
        QCOMPARE(show(fromPixel(img.pixel(5, 16))), show(rgbValue(224, 224, 219)));
    }
};

QTEST_MAIN(TestXPButtonCaption)
#include "tst_xpbuttoncaption.moc"
