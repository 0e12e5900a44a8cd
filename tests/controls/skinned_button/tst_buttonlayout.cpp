// Caption and picture layout of the skinned button, with a measuring stand-in of fixed metrics
// (6 pixels a character, 13 pixels a line) so that every rectangle can be worked out by hand.

#include "controls/skinned_button/ButtonLayout.h"

#include <QtTest>

using namespace SkinnedButton;

// Checks calcLayout and fitPicture against rectangles computed by hand. The helpers button() and
// withPicture() build a LayoutInput, calcLayout receives it together with a measuring function,
// and str() turns the resulting boxes into text so that a failed comparison prints all four edges.
// Since the text size comes from a function passed in, the expected numbers do not hang on a font,
// and a spy put in its place records the size the layout asks for. LayoutInput is declared as a
// metatype so that it can be a column of the data table.
Q_DECLARE_METATYPE(SkinnedButton::LayoutInput)

namespace {

// Ignores the width and height it is offered, so nothing wraps: the widest line gives the width
// and the line count the height. "Top\nBot" measures 18 x 26, and an empty text would still count
// as one line, 0 x 13.
QSize fixedMeasure(const QString &text, int, int)
{
    int widest = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &l : lines)
        widest = std::max(widest, int(l.size()) * 6);
    return QSize(widest, int(lines.size()) * 13);
}

LayoutInput button(int w, int h, const QString &caption)
{
    LayoutInput in;
    in.width = w;
    in.height = h;
    in.rightEdge = w;
    in.caption = caption;
    return in;
}

// Takes the input by value and returns the changed copy, so calls can be nested around button().
// The picture is 27 x 27 unless a row needs other proportions.
LayoutInput withPicture(LayoutInput in, int pixels, int align, int pw = 27, int ph = 27)
{
    in.picturePixels = pixels;
    in.pictureAlign = align;
    in.pictureWidth = pw;
    in.pictureHeight = ph;
    return in;
}

QString str(const Box &b)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(b.left).arg(b.top).arg(b.right).arg(b.bottom);
}

} // namespace

class TestButtonLayout : public QObject {
    Q_OBJECT
private slots:
    void layout_data()
    {
        QTest::addColumn<LayoutInput>("in");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("picture");

        QTest::newRow("33 x 33 picture only, 40-pixel box")
            << withPicture(button(33, 33, QString()), 40, 0) << QString() << "(3, 3, 30, 30)";
        // "OK" measures 12 x 13, so left is (100 - 12) / 2 = 44 and top is (30 - 13) / 2 = 8.5,
        // cut to 8.
        QTest::newRow("centred caption, no picture")
            << button(100, 30, "OK") << "(44, 8, 56, 21)" << "(0, 0, 0, 0)";
        QTest::newRow("two lines joined by ||")
            << button(100, 40, "Top||Bot") << "(41, 7, 59, 33)" << "(0, 0, 0, 0)";
        {
            LayoutInput in = button(100, 30, "OK");
            in.captionStyle = 1;
            QTest::newRow("caption style 1: 2 pixels more") << in << "(43, 7, 57, 22)" << "(0, 0, 0, 0)";
        }
        QTest::newRow("picture align 0, no caption")
            << withPicture(button(100, 30, QString()), 16, 0) << QString() << "(4, 7, 20, 23)";
        QTest::newRow("picture align 1, no caption: the same")
            << withPicture(button(100, 30, QString()), 16, 1) << QString() << "(4, 7, 20, 23)";
        // The picture takes 16 pixels from the left, which moves the centred caption by half of
        // that: 44 + 8 = 52. With align 2 it moves the other way, to 36.
        QTest::newRow("picture align 0, centred caption")
            << withPicture(button(100, 30, "OK"), 16, 0) << "(52, 8, 64, 21)" << "(4, 7, 20, 23)";
        // Picture, gap and caption are centred as one group: 16 + 4 + 12 = 32, so it starts at
        // (100 - 32) / 2 = 34 and the caption at 34 + 16 + 4 = 54.
        QTest::newRow("picture align 1: 4 pixels before the caption")
            << withPicture(button(100, 30, "OK"), 16, 1) << "(54, 8, 66, 21)" << "(34, 7, 50, 23)";
        QTest::newRow("picture align 2, right edge")
            << withPicture(button(100, 30, "OK"), 16, 2) << "(36, 8, 48, 21)" << "(80, 7, 96, 23)";
        QTest::newRow("picture align 3, 4 pixels after the caption")
            << withPicture(button(100, 30, "OK"), 16, 3) << "(34, 8, 46, 21)" << "(50, 7, 66, 23)";
        {
            LayoutInput in = withPicture(button(100, 30, "OK"), 16, 0);
            in.captionAlign = 0;
            QTest::newRow("left caption after a left picture") << in << "(24, 8, 36, 21)" << "(4, 7, 20, 23)";
            in = withPicture(button(100, 30, "OK"), 16, 2);
            in.captionAlign = 1;
            QTest::newRow("right caption before a right picture") << in << "(64, 8, 76, 21)" << "(80, 7, 96, 23)";
        }
        QTest::newRow("picture on top, 44 high")
            << withPicture(button(100, 44, "Go"), 16, 4) << "(44, 25, 56, 38)" << "(42, 7, 58, 23)";
        // Two pixels separate picture and caption. The caption would run from 23 to 36, but its
        // bottom stops 5 above the button's height, at 35.
        QTest::newRow("picture on top, 40 high: bottom cut to 35")
            << withPicture(button(100, 40, "Go"), 16, 4) << "(44, 23, 56, 35)" << "(42, 5, 58, 21)";
        // Here the limit falls on the picture: 24 + 16 = 40 is cut to 44 - 5 = 39.
        QTest::newRow("picture below, 44 high")
            << withPicture(button(100, 44, "Go"), 16, 5) << "(44, 9, 56, 22)" << "(42, 24, 58, 39)";
        // Five lines are 65 high, so the box is held between top 4 and bottom 30 - 5 = 25 instead
        // of starting above the button.
        QTest::newRow("caption too tall for the face")
            << button(100, 30, "a||b||c||d||e") << "(47, 4, 53, 25)" << "(0, 0, 0, 0)";
        QTest::newRow("48-pixel box fits the picture")
            << withPicture(button(100, 60, QString()), 48, 0) << QString() << "(26, 6, 74, 54)";
        // The picture may take the button less 6 pixels on each side, 88 x 48, and keeps its
        // proportions: 88 x 30 / 60 = 44 high, centred at top 8.
        QTest::newRow("48-pixel box, wide picture")
            << withPicture(button(100, 60, QString()), 48, 0, 60, 30) << QString() << "(6, 8, 94, 52)";
        {
            LayoutInput in = button(50, 30, QString());
            in.picturePixels = 40;
            QTest::newRow("40-pixel box without a picture") << in << QString() << "(3, 3, 47, 27)";
        }
        {
            LayoutInput in = button(100, 20, "OK");
            in.shape = 3;
            in.leftInset = 21;
            in.rightEdge = 79;
            // The 12-pixel caption is centred between 17 and 86: (69 - 12) / 2 = 28.5, cut to 28,
            // gives left 45. Its top is held at 4 and its bottom at 20 - 5 = 15.
            QTest::newRow("parallelogram: usable face 17 to 86") << in << "(45, 4, 57, 15)" << "(0, 0, 0, 0)";
            in = button(33, 23, "OK");
            in.shape = 1;
            in.leftInset = 24;
            QTest::newRow("narrow trapezoid: caption clamped to the face") << in << "(23, 5, 29, 18)" << "(0, 0, 0, 0)";
        }
        {
            LayoutInput in = withPicture(button(60, 40, QString()), 40, 0);
            in.shape = 6;
            // Shape 6 gets a margin of 1 where the rectangle has 3, and the square picture is
            // stretched over the whole 58 x 38 box.
            QTest::newRow("40-pixel box on shape 6") << in << QString() << "(1, 1, 59, 39)";
        }
    }
    void layout()
    {
        QFETCH(LayoutInput, in);
        QFETCH(QString, caption);
        QFETCH(QString, picture);
        const LayoutResult r = calcLayout(in, fixedMeasure, false);
        // Rows with an empty caption leave the caption rectangle unchecked; the picture rectangle
        // is compared for every row.
        if (!caption.isEmpty())
            QCOMPARE(str(r.caption), caption);
        QCOMPARE(str(r.picture), picture);
    }

    void measuredWithinTheFace()
    {
        // The measuring rectangle: CW - 8 (less a side picture), H - 8 (less a picture above).
        QList<QSize> asked;
        QString text;
        auto spy = [&](const QString &t, int w, int h) {
            asked << QSize(w, h);
            text = t;
            return QSize(12, 13);
        };
        calcLayout(button(100, 30, "A||B"), spy, false);
        calcLayout(withPicture(button(100, 30, "A"), 16, 2), spy, false);
        calcLayout(withPicture(button(100, 44, "A"), 24, 5), spy, false);
        calcLayout(withPicture(button(100, 44, "A"), 40, 5), spy, false);
        // One request per call, in call order: 100 - 8 = 92 by 30 - 8 = 22; 92 - 16 = 76 beside a
        // picture; 44 - 8 - 24 = 12 with a picture below. The 40-pixel box takes nothing off, so
        // the full 36 remains.
        QCOMPARE(asked, (QList<QSize>{QSize(92, 22), QSize(76, 22), QSize(92, 12), QSize(92, 36)}));
        // Laid out again because the calls in between overwrote text with "A".
        calcLayout(button(100, 30, "A||B"), spy, false);
        QCOMPARE(text, QStringLiteral("A\nB"));
        // Cleared so that the check below sees the empty caption alone, which must not be
        // measured.
        asked.clear();
        calcLayout(button(100, 30, QString()), spy, false);
        QVERIFY(asked.isEmpty());
    }

    void preparesLargePictures()
    {
        QVERIFY(!calcLayout(withPicture(button(100, 30, "A"), 16, 0), fixedMeasure, false).preparePicture);
        QVERIFY(calcLayout(withPicture(button(100, 30, "A"), 16, 0), fixedMeasure, true).preparePicture);
        // Boxes of 40 and 48 need the prepared picture even when the last argument is false; a
        // 16-pixel one needs it just when that argument is true.
        QVERIFY(calcLayout(withPicture(button(100, 60, "A"), 40, 0), fixedMeasure, false).preparePicture);
        QVERIFY(calcLayout(withPicture(button(100, 60, "A"), 48, 0), fixedMeasure, false).preparePicture);
        QVERIFY(!calcLayout(button(100, 60, "A"), fixedMeasure, false).preparePicture);
    }

    void fit_data()
    {
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("27 x 27 grows to 40 x 40") << QSize(40, 40) << QSize(27, 27) << QSize(40, 40);
        QTest::newRow("60 x 30 into 40 x 40") << QSize(40, 40) << QSize(60, 30) << QSize(40, 20);
        // The height is rounded, not cut: 20 x 16 / 27 = 11.85 gives 12.
        QTest::newRow("27 x 20 into 16 x 16, 11.85 -> 12") << QSize(16, 16) << QSize(27, 20) << QSize(16, 12);
        // A picture without size must come back as 0 x 0 and not lead to a division by zero.
        QTest::newRow("no picture") << QSize(16, 16) << QSize(0, 0) << QSize(0, 0);
    }
    void fit()
    {
        QFETCH(QSize, box);
        QFETCH(QSize, picture);
        QFETCH(QSize, expected);
        QCOMPARE(fitPicture(box.width(), box.height(), picture.width(), picture.height()), expected);
    }
};

QTEST_APPLESS_MAIN(TestButtonLayout)
#include "tst_buttonlayout.moc"
