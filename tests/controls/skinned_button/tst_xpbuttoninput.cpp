// Input of the skinned button: synthesised mouse, key and focus events on the real widget, and
// the events the button raises for them, in order.

#include "controls/skinned_button/XPButton.h"
#include "controls/skinned_button/ButtonTestSupport.h"

#include <QtTest>

class XPButtonTestAccess {
public:
    // Calls the handler directly with a character code, so no shortcut handling of the window is
    // involved.
    static void accessKey(XPButton &b, qint16 ascii) { b.UserControl_AccessKeyPress(ascii); }
};

namespace {

// Records the key-down messages the container receives.
class KeyRecorder : public QObject {
public:
    QStringList keys;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            // Scan code in the high word and repeat count in the low word, as in the lParam of a
            // Windows key message. Left with scan code 4B and count 1 is recorded as "37
            // &H4B0001".
            keys << QStringLiteral("%1 &H%2").arg(k->nativeVirtualKey())
                        .arg(QString::number((k->nativeScanCode() << 16) | quint32(k->count()), 16).toUpper());
        }
        // False lets the event go on to the host, so recording doesn't change what happens.
        return false;
    }
};

// A shown host window with one button, whose events are written to trace as text. run() turns a
// short action word into input. Everything is sent synchronously, so trace is complete when run()
// returns.
struct Rig {
    QWidget host;
    XPButton *button = nullptr;
    QStringList trace;
    KeyRecorder recorder;

    Rig()
    {
        host.resize(200, 120);
        button = new XPButton(&host);
        // The inside point (20, 15) lies in this 80 by 30 area. The outside point (-30, -30) is
        // (10, 10) in the host, off the button but still within the window.
        button->setGeometry(40, 40, 80, 30);
        button->setCaption(QStringLiteral("&Save"));
        host.installEventFilter(&recorder);
        XPButton *b = button;
        // These strings are the vocabulary of the events column in sequences_data(); changing a
        // format here means changing the rows too.
        QObject::connect(b, &XPButton::MouseDown, b, [this](qint16 &bt, qint16 &, float &, float &) { trace << QStringLiteral("MouseDown %1").arg(bt); });
        QObject::connect(b, &XPButton::MouseUp, b, [this](qint16 &bt, qint16 &, float &, float &) { trace << QStringLiteral("MouseUp %1").arg(bt); });
        QObject::connect(b, &XPButton::MouseMove, b, [this](qint16 &, qint16 &, float &, float &) { trace << QStringLiteral("MouseMove"); });
        QObject::connect(b, &XPButton::KeyDown, b, [this](qint16 &k, qint16 &) { trace << QStringLiteral("KeyDown %1").arg(k); });
        QObject::connect(b, &XPButton::KeyPress, b, [this](qint16 &k) { trace << QStringLiteral("KeyPress %1").arg(k); });
        QObject::connect(b, &XPButton::KeyUp, b, [this](qint16 &k, qint16 &) { trace << QStringLiteral("KeyUp %1").arg(k); });
        QObject::connect(b, &XPButton::Click, b, [this]() { trace << QStringLiteral("Click"); });
        QObject::connect(b, &XPButton::DblClick, b, [this](qint16 &bt) { trace << QStringLiteral("DblClick %1").arg(bt); });
        QObject::connect(b, &XPButton::MouseEnter, b, [this]() { trace << QStringLiteral("MouseEnter"); });
        QObject::connect(b, &XPButton::MouseLeave, b, [this]() { trace << QStringLiteral("MouseLeave"); });
        host.show();
    }

    // The held argument is the button state after the event: a press includes its own button, a
    // release passes none.
    void mouse(QEvent::Type type, Qt::MouseButton bt, QPoint local, Qt::MouseButtons held)
    {
        QMouseEvent e(type, QPointF(local), QPointF(button->mapToGlobal(local)), bt, held,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(button, &e);
    }
    // No native codes are given, so the event carries zero for scan code and virtual key. Codes
    // that reach the host must have been made by the button.
    void key(QEvent::Type type, Qt::Key k, const QString &text, bool repeat = false)
    {
        QKeyEvent e(type, k, Qt::NoModifier, text, repeat);
        QCoreApplication::sendEvent(button, &e);
    }

    // An action is a verb with an optional argument, such as "down:L" or "hide". A missing
    // argument reads as an empty string, and any mouse argument other than R means the left
    // button.
    void run(const QString &action)
    {
        const QPoint in(20, 15), out(-30, -30);
        const QStringList p = action.split(QLatin1Char(':'));
        const QString what = p.value(0), arg = p.value(1);
        const Qt::MouseButton bt = arg == QLatin1String("R") ? Qt::RightButton : Qt::LeftButton;
        // A key has to be listed here before a row can use it: looking up an unknown name gives a
        // default pair and not a failure.
        static const QHash<QString, QPair<Qt::Key, QString>> keys = {
            {"Space", {Qt::Key_Space, " "}}, {"Left", {Qt::Key_Left, ""}},
            {"Up", {Qt::Key_Up, ""}}, {"Right", {Qt::Key_Right, ""}}, {"Down", {Qt::Key_Down, ""}},
            {"Shift", {Qt::Key_Shift, ""}}, {"A", {Qt::Key_A, "a"}},
            {"Return", {Qt::Key_Return, "\r"}}, {"Escape", {Qt::Key_Escape, "\x1b"}}};
        // Moves take their held button from ButtonDown(), so a move after "down:L" counts as a
        // drag. "tick" hands HoverTick() a position of its own instead of waiting for the timer
        // and the real cursor.
        if (what == QLatin1String("down"))
            mouse(QEvent::MouseButtonPress, bt, in, bt);
        else if (what == QLatin1String("up"))
            mouse(QEvent::MouseButtonRelease, bt, in, Qt::NoButton);
        else if (what == QLatin1String("upout"))
            mouse(QEvent::MouseButtonRelease, bt, out, Qt::NoButton);
        else if (what == QLatin1String("dbl"))
            mouse(QEvent::MouseButtonDblClick, bt, in, bt);
        else if (what == QLatin1String("move"))
            mouse(QEvent::MouseMove, Qt::NoButton, arg == QLatin1String("out") ? out : in,
                  button->ButtonDown() ? Qt::LeftButton : Qt::NoButton);
        else if (what == QLatin1String("tick"))
            button->HoverTick(button->mapToGlobal(arg == QLatin1String("out") ? out : in));
        else if (what == QLatin1String("key"))
            key(QEvent::KeyPress, keys[arg].first, keys[arg].second);
        else if (what == QLatin1String("rep"))
            key(QEvent::KeyPress, keys[arg].first, keys[arg].second, true);
        else if (what == QLatin1String("rel"))
            key(QEvent::KeyRelease, keys[arg].first, keys[arg].second);
        else if (what == QLatin1String("focusout")) {
            // Sent straight to the button, so the result doesn't depend on whether the window
            // really had the focus.
            QFocusEvent e(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QCoreApplication::sendEvent(button, &e);
        } else if (what == QLatin1String("hide"))
            button->hide();
        else if (what == QLatin1String("disable"))
            button->setEnabled(false);
        else if (what == QLatin1String("access"))
            XPButtonTestAccess::accessKey(*button, qint16(arg.toInt()));
        else
            QFAIL(qPrintable(QStringLiteral("unknown action ") + action));
    }
};

} // namespace

class TestXPButtonInput : public QObject {
    Q_OBJECT
private slots:
    void sequences_data()
    {
        // Actions are separated by spaces and run in order; the expected events are joined by "|"
        // in the order they were raised.
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QString>("events");
        QTest::newRow("left click") << "down:L up:L" << "MouseDown 1|MouseUp 1|Click";
        QTest::newRow("right click: no Click") << "down:R up:R" << "MouseDown 2|MouseUp 2";
        QTest::newRow("released outside: no Click") << "down:L upout:L" << "MouseDown 1|MouseUp 1";
        // The second press raises DblClick before its MouseDown, and its release brings MouseUp
        // but no second Click.
        QTest::newRow("left double-click") << "down:L up:L dbl:L up:L"
            << "MouseDown 1|MouseUp 1|Click|DblClick 1|MouseDown 1|MouseUp 1";
        QTest::newRow("right double-click reports the right button") << "down:R up:R dbl:R up:R"
            << "MouseDown 2|MouseUp 2|DblClick 2|MouseDown 2|MouseUp 2";
        QTest::newRow("Space") << "key:Space rel:Space" << "KeyDown 32|KeyPress 32|Click|KeyUp 32";
        // Every repeat raises its own KeyDown and KeyPress, but Click comes once, at the release
        // and ahead of KeyUp.
        QTest::newRow("Space held") << "key:Space rep:Space rep:Space rel:Space"
            << "KeyDown 32|KeyPress 32|KeyDown 32|KeyPress 32|KeyDown 32|KeyPress 32|Click|KeyUp 32";
        QTest::newRow("arrow keys raise nothing") << "key:Left rel:Left key:Down rel:Down" << "";
        QTest::newRow("Shift: KeyDown only") << "key:Shift rel:Shift" << "KeyDown 16";
        // KeyDown and KeyUp carry the key code 65, KeyPress the character code 97 of the
        // lower-case letter.
        QTest::newRow("a letter") << "key:A rel:A" << "KeyDown 65|KeyPress 97|KeyUp 65";
        QTest::newRow("Enter and Escape are plain keys") << "key:Return rel:Return key:Escape rel:Escape"
            << "KeyDown 13|KeyPress 13|KeyUp 13|KeyDown 27|KeyPress 27|KeyUp 27";
        // 83 is the code of "S", the letter marked in the rig's caption "&Save".
        QTest::newRow("access key") << "access:83" << "Click";
        QTest::newRow("Enter routed by the host") << "access:13" << "Click";
        QTest::newRow("Escape routed by the host") << "access:27" << "Click";
        // Only the first move enters. The tick inside raises nothing, and the tick outside raises
        // the MouseLeave.
        QTest::newRow("moving in, over, out") << "move:in move:in tick:in tick:out"
            << "MouseEnter|MouseMove|MouseMove|MouseLeave";
        // Leaving keeps the press: moves outside are still reported, coming back raises MouseEnter
        // again, and the release inside still clicks.
        QTest::newRow("dragging out and back") << "move:in down:L tick:out move:out move:in up:L"
            << "MouseEnter|MouseMove|MouseDown 1|MouseLeave|MouseMove|MouseEnter|MouseMove|MouseUp 1|Click";
        // Losing the focus cancels the press without an event. The later release is still reported
        // as MouseUp, but it no longer clicks.
        QTest::newRow("focus lost while held: no Click") << "down:L focusout up:L"
            << "MouseDown 1|MouseUp 1";
        QTest::newRow("focus lost while Space is held") << "key:Space focusout rel:Space"
            << "KeyDown 32|KeyPress 32|KeyUp 32";
        QTest::newRow("hidden while held") << "down:L hide" << "MouseDown 1";
        // Neither the cancelled press nor the lost hover is announced: there is no MouseUp and no
        // MouseLeave.
        QTest::newRow("disabled while held") << "move:in down:L disable"
            << "MouseEnter|MouseMove|MouseDown 1";
    }
    void sequences()
    {
        QFETCH(QString, actions);
        QFETCH(QString, events);
        Rig rig;
        QVERIFY(QTest::qWaitForWindowExposed(&rig.host));
        for (const QString &a : actions.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            rig.run(a);
        QCOMPARE(rig.trace.join(QLatin1Char('|')), events);
        // None of the rows ends in "down:L", so the button must be up after each of them. For the
        // "hide" and "disable" rows this is the proof that the press was cancelled.
        QVERIFY(!rig.button->ButtonDown() || actions.endsWith(QLatin1String("down:L")));
    }

    void pressedLookFollowsTheFlags()
    {
        Rig rig;
        QVERIFY(QTest::qWaitForWindowExposed(&rig.host));
        rig.run("move:in");
        QVERIFY(rig.button->Hovering() && rig.button->CursorOver());
        rig.run("down:L");
        QVERIFY(rig.button->ButtonDown() && rig.button->CursorOver());
        rig.run("tick:out"); // armed outside
        // Leaving clears both cursor flags but not ButtonDown(), so moving back in restores the
        // pressed state without a new press.
        QVERIFY(rig.button->ButtonDown() && !rig.button->CursorOver() && !rig.button->Hovering());
        rig.run("move:in");
        QVERIFY(rig.button->ButtonDown() && rig.button->CursorOver());
        rig.run("up:L");
        QVERIFY(!rig.button->ButtonDown());
        QCOMPARE(rig.button->LastButton(), qint16(1));

        // Space without hovering: pressed look drawn once, then armed.
        Rig keys;
        QVERIFY(QTest::qWaitForWindowExposed(&keys.host));
        // Redraws are counted from here: Space down adds one, the two repeats add none, and the
        // release adds the second.
        const int before = keys.button->redrawCount();
        keys.run("key:Space");
        QVERIFY(keys.button->ButtonDown() && !keys.button->CursorOver());
        keys.run("rep:Space");
        keys.run("rep:Space");
        QCOMPARE(keys.button->redrawCount(), before + 1);
        keys.run("rel:Space");
        QCOMPARE(keys.button->redrawCount(), before + 2);

        // A press that was cancelled draws the button up again.
        Rig lost;
        QVERIFY(QTest::qWaitForWindowExposed(&lost.host));
        lost.run("down:L");
        // Read after the press has been drawn, so the single redraw counted below belongs to the
        // lost focus.
        const int drawn = lost.button->redrawCount();
        lost.run("focusout");
        QVERIFY(!lost.button->ButtonDown());
        QCOMPARE(lost.button->redrawCount(), drawn + 1);
    }

    // Every input that redraws ends a delay of drawing and draws once.
    void redrawingInputEndsADelay_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("input");
        QTest::newRow("left press") << "" << "down:L";
        QTest::newRow("left release") << "down:L" << "up:L";
        QTest::newRow("moving in") << "" << "move:in";
        QTest::newRow("leaving") << "move:in" << "tick:out";
        QTest::newRow("Space down") << "" << "key:Space";
        QTest::newRow("Space up") << "key:Space" << "rel:Space";
        QTest::newRow("access key") << "" << "access:83";
    }
    void redrawingInputEndsADelay()
    {
        QFETCH(QString, before);
        QFETCH(QString, input);
        Rig rig;
        QVERIFY(QTest::qWaitForWindowExposed(&rig.host));
        // An empty string can't go to run(), which would fail it as an unknown action.
        if (!before.isEmpty())
            rig.run(before);
        // Set after the preparing input, which would itself end the delay. The count is then read
        // after this call, so that just the tested input is measured.
        rig.button->DelayDrawing(true);
        const int count = rig.button->redrawCount();
        rig.run(input);
        QVERIFY(!rig.button->DrawingDelayed());
        QCOMPARE(rig.button->redrawCount(), count + 1);
    }

    void arrowsGoToTheContainer()
    {
        Rig rig;
        QVERIFY(QTest::qWaitForWindowExposed(&rig.host));
        for (const char *k : {"Left", "Up", "Right", "Down"}) {
            rig.run(QStringLiteral("key:%1").arg(QLatin1String(k)));
            rig.run(QStringLiteral("rel:%1").arg(QLatin1String(k)));
        }
        // Lets key messages that the button may have queued reach the host before the recorder is
        // read.
        QCoreApplication::processEvents();
        // One entry for each press and none for the releases. The codes show that the button
        // passes on messages of its own making, since the events sent by the rig had no native
        // codes.
        QCOMPARE(rig.recorder.keys, (QStringList{"37 &H4B0001", "38 &H480001", "39 &H4D0001",
                                                 "40 &H500001"}));
        QVERIFY(rig.trace.isEmpty());
    }

    void disabledButtonIsNotHovered()
    {
        Rig rig;
        QVERIFY(QTest::qWaitForWindowExposed(&rig.host));
        rig.run("move:in");
        QVERIFY(rig.button->Hovering());
        rig.button->setEnabled(false);
        // The cursor hasn't moved, so disabling alone must end the hover. The next check makes
        // sure a disabled button doesn't claim the point (20, 15) inside it, which would let
        // hovering start again.
        QVERIFY(!rig.button->Hovering());
        QVERIFY(!rig.button->isOwnWindowAt(rig.button->mapToGlobal(QPoint(20, 15))));
    }

    void hoverTimerPolls()
    {
        Rig rig;
        QVERIFY(QTest::qWaitForWindowExposed(&rig.host));
        // Found by its object name, which therefore has to stay "tmrHover". The timer runs only
        // between entering and leaving.
        QTimer *timer = rig.button->findChild<QTimer *>(QStringLiteral("tmrHover"));
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 50);
        QVERIFY(!timer->isActive());
        rig.run("move:in");
        QVERIFY(timer->isActive());
        rig.run("tick:out");
        QVERIFY(!timer->isActive());
    }

    // The rows follow one rule: the default look needs the host to display the button as default,
    // and in run mode also needs the focus rectangle to be on. Design mode ignores that setting.
    void ambientDefaultLook_data()
    {
        QTest::addColumn<bool>("userMode");
        QTest::addColumn<bool>("asDefault");
        QTest::addColumn<bool>("showFocusRect");
        QTest::addColumn<bool>("defaultLook");
        QTest::newRow("run mode, default, focus rectangle on") << true << true << true << true;
        QTest::newRow("run mode, focus rectangle off") << true << true << false << false;
        QTest::newRow("design mode, focus rectangle off") << false << true << false << true;
        QTest::newRow("not the default") << true << false << true << false;
    }
    void ambientDefaultLook()
    {
        QFETCH(bool, userMode);
        QFETCH(bool, asDefault);
        QFETCH(bool, showFocusRect);
        QFETCH(bool, defaultLook);
        // Declared before the button, which gets its address, so that it is destroyed after the
        // button.
        buttontest::TestHost host;
        host.userMode = userMode;
        host.displayAsDefault = asDefault;
        XPButton b(nullptr, &host);
        b.resize(60, 24);
        b.setShowFocusRect(showFocusRect);
        const int before = b.redrawCount();
        b.UserControl_AmbientChanged(QStringLiteral("displayasdefault"));
        QCOMPARE(b.DefaultLook(), defaultLook);
        // One redraw is expected in every row, including those where the look comes out as not
        // default.
        QCOMPARE(b.redrawCount(), before + 1);
    }

    // A change of the host's back colour redraws an elliptic button only.
    void ambientBackColour()
    {
        Rig rig;
        QVERIFY(QTest::qWaitForWindowExposed(&rig.host));
        int before = rig.button->redrawCount();
        rig.button->UserControl_AmbientChanged(QStringLiteral("backcolor"));
        QCOMPARE(rig.button->redrawCount(), before);
        rig.button->setButtonShape(4);
        // Read again because changing the shape may redraw as well. The two spellings of the
        // property name show that its case doesn't matter.
        before = rig.button->redrawCount();
        rig.button->UserControl_AmbientChanged(QStringLiteral("BackColor"));
        QCOMPARE(rig.button->redrawCount(), before + 1);
        // A property that doesn't affect the drawing here leaves the count where the back colour
        // change put it.
        rig.button->UserControl_AmbientChanged(QStringLiteral("Font"));
        QCOMPARE(rig.button->redrawCount(), before + 1);
    }
};

QTEST_MAIN(TestXPButtonInput)
#include "tst_xpbuttoninput.moc"
