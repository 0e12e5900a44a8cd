// A window with a row of skinned buttons in every shape and state. Run under a real display with
// TORVALE_BUTTON_SCREENSHOT=<file.png> it saves a screenshot of itself there; headless it checks
// that the window shows its buttons, with the host's colour outside the elliptic ones.

#include "controls/skinned_button/ButtonColor.h"
#include "controls/skinned_button/XPButton.h"

#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QtTest>

#include "platform/StdPicture.h"

using namespace SkinnedButton;

// Shows real skinned buttons in a window and checks them by their pixels and by their reaction to
// the mouse. The gallery builds one button for each pair of shape and state, forcing the pointer
// states through the access class so that no cursor is needed, and the first test samples pixels
// of the rendered window. The second test drives the real cursor over a row of picture buttons and
// skips itself unless it runs on xcb with the screenshot variable set.
class XPButtonTestAccess {
public:
    // Clears all flags and the hover first, so the result doesn't depend on what the button was
    // before. A name it doesn't know, such as "normal", therefore leaves the plain look.
    static void setState(XPButton &b, const QString &state)
    {
        b.m_flags = 0;
        b.m_Hovering = false;
        if (state == QLatin1String("default"))
            b.setFlag(XPButton::FlagDefaultLook, true);
        // A pressed button is also a hovered one: "pressed" ends with the cursor-over and
        // button-down flags and m_Hovering all set.
        if (state == QLatin1String("hover") || state == QLatin1String("pressed")) {
            b.setFlag(XPButton::FlagCursorOver, true);
            b.m_Hovering = true;
        }
        if (state == QLatin1String("pressed"))
            b.setFlag(XPButton::FlagButtonDown, true);
    }
};

namespace {

// The pixel checks compare with this exact colour, so it must differ from every face colour that
// can appear at a button's centre.
const QColor kHostColour(40, 110, 90);
// The position gives the grid column, and the text selects the branch in Gallery's constructor.
const QStringList kStates = {"normal", "default", "hover", "pressed", "disabled", "gradient",
                             "vertical"};
// The position is the number passed to setButtonShape, so the order matters. Entries from 4 on are
// the ellipses, which the constructor and the pixel checks both rely on.
const QStringList kShapes = {"Cut corners", "Trapezoid", "Mirrored", "Parallelogram", "Ellipse",
                             "Ellipse, no caption", "Ellipse, framed"};

class Gallery : public QWidget {
public:
    Gallery()
    {
        setObjectName(QStringLiteral("frmButtonGallery"));
        setWindowTitle(QStringLiteral("Skinned buttons"));
        QPalette pal = palette();
        pal.setColor(QPalette::Window, kHostColour);
        pal.setColor(QPalette::WindowText, Qt::white);
        setPalette(pal);
        setAutoFillBackground(true);
        auto *grid = new QGridLayout(this);
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(8);
        // Row 0 holds the state names and column 0 the shape names, hence the + 1 on the buttons'
        // cells.
        for (int c = 0; c < kStates.size(); ++c)
            grid->addWidget(new QLabel(kStates[c], this), 0, c + 1, Qt::AlignCenter);
        for (int shape = 0; shape < kShapes.size(); ++shape) {
            grid->addWidget(new QLabel(kShapes[shape], this), shape + 1, 0);
            for (int c = 0; c < kStates.size(); ++c) {
                auto *b = new XPButton(this);
                // The name identifies the button in a failure message, for example btn4_hover for
                // the first ellipse in its hover state.
                b->setObjectName(QStringLiteral("btn%1_%2").arg(shape).arg(kStates[c]));
                b->resize(shape >= 4 ? QSize(64, 40) : QSize(96, 26));
                b->setCaption(QStringLiteral("&Button"));
                b->setButtonShape(shape);
                // Pins the size chosen above, since the layout would otherwise be free to resize
                // the button.
                b->setFixedSize(b->size());
                const QString state = kStates[c];
                // The gradient and disabled columns are set up through the button's own setters;
                // only the remaining states go through the test access.
                if (state == QLatin1String("gradient")) {
                    b->setGradientColor(rgbValue(60, 90, 200));
                    b->setGradientMode(1);
                } else if (state == QLatin1String("vertical")) {
                    b->setGradientColor(rgbValue(200, 120, 40));
                    b->setGradientMode(3);
                } else if (state == QLatin1String("disabled")) {
                    b->setEnabled(false);
                } else {
                    XPButtonTestAccess::setState(*b, state);
                }
                // Comes after the state is in place, because setState writes members directly.
                b->Refresh();
                grid->addWidget(b, shape + 1, c + 1, Qt::AlignCenter);
                buttons << b;
            }
        }
    }
    // Filled row by row, shape after shape. The buttons are children of the gallery, which deletes
    // them, so the pointers are valid only while it lives.
    QList<XPButton *> buttons;
};

} // namespace

class TestButtonGallery : public QObject {
    Q_OBJECT
private slots:
    void everyShapeAndState()
    {
        Gallery g;
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QCoreApplication::processEvents();
        // Seven shapes times seven states make 49 buttons; an empty list would let the loop below
        // pass without checking anything.
        QCOMPARE(g.buttons.size(), kShapes.size() * kStates.size());

        // grab() renders the widgets into a pixmap without reading the screen, so this part also
        // works headless. RGB32 has no alpha, which leaves plain opaque colours to compare.
        const QImage shot = g.grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (XPButton *b : std::as_const(g.buttons)) {
            // Maps the button's corner into window coordinates, which are the ones used to sample
            // the image.
            const QPoint tl = b->mapTo(&g, QPoint(0, 0));
            const QPoint centre = tl + QPoint(b->width() / 2, b->height() / 2);
            // The button shows its own face, not the host.
            QVERIFY2(shot.pixelColor(centre) != kHostColour, qPrintable(b->objectName()));
            // Only shapes 0 and 4 upwards have their outline checked; shapes 1 to 3 get just the
            // centre check.
            if (b->ButtonShape() >= 4) {
                // Outside the ellipse the host's colour shows.
                QCOMPARE(shot.pixelColor(tl), kHostColour);
                // The last pixel is at width - 1 and height - 1; one further would already lie
                // outside the button.
                QCOMPARE(shot.pixelColor(tl + QPoint(b->width() - 1, b->height() - 1)), kHostColour);
            } else if (b->ButtonShape() == 0 && b->Enabled()) {
                QCOMPARE(shot.pixelColor(tl), kHostColour); // cut corner
                // Halfway down the left edge the cut corners are out of reach, so the border
                // colour itself is expected, the same one for each enabled state.
                QCOMPARE(shot.pixelColor(tl + QPoint(0, b->height() / 2)), QColor(0, 60, 115));
            }
        }

        const QString path = qEnvironmentVariable("TORVALE_BUTTON_SCREENSHOT");
        if (!path.isEmpty()) {
            QTest::qWait(200);
            // Unlike grab(), this reads what the display really shows, so the window gets 200 ms
            // beforehand to appear there.
            const QPixmap screen = g.screen()->grabWindow(g.winId());
            QVERIFY(screen.save(path));
        }
    }

    // On a real display: the cursor over a picture button lights it up, a press sinks it, the
    // release clicks it and leaving ends the hover within the poll.
    void liveHoverAndPress()
    {
        const QString path = qEnvironmentVariable("TORVALE_BUTTON_SCREENSHOT");
        if (path.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs a real display and TORVALE_BUTTON_SCREENSHOT");
        QWidget w;
        w.resize(160, 60);
        QList<XPButton *> buttons;
        const char *pictures[] = {"edit", "save", "cancel", "refresh"};
        for (int i = 0; i < 4; ++i) {
            auto *b = new XPButton(&w);
            // The buttons start at x = 8, 46, 84 and 122 and are 33 wide, which leaves 5 pixels
            // between neighbours and ends the row inside the 160-pixel window.
            b->setGeometry(8 + i * 38, 12, 33, 33);
            b->setCaption(QString());
            b->setPictureSize(3);
            const QString file = QFINDTESTDATA(QStringLiteral("../../../data/forms/frmEditScriptRef/%1.png")
                                                   .arg(QLatin1String(pictures[i])));
            b->setPicture(StdPicture::load(file));
            buttons << b;
        }
        int clicks = 0;
        QObject::connect(buttons[1], &XPButton::Click, buttons[1], [&clicks] { ++clicks; });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Moves the real pointer; (16, 16) is the middle of a 33-pixel button. The hover arrives
        // through the event loop, so the QTRY macros keep processing events until it is seen.
        QCursor::setPos(buttons[0]->mapToGlobal(QPoint(16, 16)));
        QTRY_VERIFY(buttons[0]->Hovering());
        QCursor::setPos(buttons[1]->mapToGlobal(QPoint(16, 16)));
        QTRY_VERIFY(buttons[1]->Hovering());
        // Waited for separately, because the old button may lose its hover slightly later than the
        // new one gains it.
        QTRY_VERIFY(!buttons[0]->Hovering());
        // The press goes to the native window rather than to the button, so Qt itself has to find
        // the widget under the point. The position is therefore in window coordinates, here (62,
        // 28).
        QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, buttons[1]->mapTo(&w, QPoint(16, 16)));
        QVERIFY(buttons[1]->ButtonDown() && buttons[1]->CursorOver());
        QTest::qWait(100);
        QString pressedShot = path;
        // With shot.png as the path this gives shot-pressed.png, so the gallery's picture is kept.
        pressedShot.replace(QLatin1String(".png"), QLatin1String("-pressed.png"));
        QVERIFY(w.screen()->grabWindow(w.winId()).save(pressedShot));
        QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, buttons[1]->mapTo(&w, QPoint(16, 16)));
        QCOMPARE(clicks, 1);
        // The buttons end at y = 44, so (80, 55) is still inside the window but over none of them.
        QCursor::setPos(w.mapToGlobal(QPoint(80, 55)));
        QTRY_VERIFY_WITH_TIMEOUT(!buttons[1]->Hovering(), 500);
    }
};

// Creates a full QApplication, which widgets need before they can be constructed.
QTEST_MAIN(TestButtonGallery)
#include "tst_buttongallery.moc"
