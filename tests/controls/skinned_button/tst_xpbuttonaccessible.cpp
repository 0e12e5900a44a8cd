// What a screen reader is told of a skinned button: its role, its name and its press action.

#include "controls/skinned_button/XPButton.h"

#include <QAccessible>
#include <QGroupBox>
#include <QTest>

// Each test builds a button under a local parent, asks Qt for its accessible interface and
// compares what that reports with what the button was given. The naming test runs once per data
// row; the other two follow a press through the action interface and through the Space key. The
// parent owns the button, so the interface pointers are used only while that parent is in scope.
class tst_XPButtonAccessible : public QObject
{
    Q_OBJECT
private slots:
    void name_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("setName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("caption") << "Save" << "Saves the file" << "" << "Save";
        QTest::newRow("access key mark dropped") << "&Save" << "" << "" << "Save";
        // The pair "&&" becomes one shown "&" and the single "&" before "Replace" disappears,
        // which leaves "Find & Replace".
        QTest::newRow("doubled mark is one") << "Find && &Replace" << "" << "" << "Find & Replace";
        QTest::newRow("no caption: tooltip") << "" << "Edit current" << "" << "Edit current";
        QTest::newRow("blank caption: tooltip") << "  " << "Refresh" << "" << "Refresh";
        QTest::newRow("set name first") << "OK" << "tip" << "Confirm" << "Confirm";
        QTest::newRow("nothing") << "" << "" << "" << "";
    }
    void name()
    {
        QFETCH(QString, caption);
        QFETCH(QString, tip);
        QFETCH(QString, setName);
        QFETCH(QString, expected);
        // Inside a titled frame: the frame's title must not become the button's name.
        QGroupBox frame(QStringLiteral("Tools"));
        auto *b = new XPButton(&frame);
        b->setCaption(caption);
        b->setToolTip(tip);
        // Skipped for an empty column, so those rows test the fallback to caption and tooltip with
        // no name ever set.
        if (!setName.isEmpty())
            b->setAccessibleName(setName);
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(b);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::Button);
        QCOMPARE(a->text(QAccessible::Name), expected);
    }

    void pressActionClicks()
    {
        QWidget window;
        auto *b = new XPButton(&window);
        b->setCaption(QStringLiteral("&Go"));
        int clicks = 0;
        connect(b, &XPButton::Click, this, [&]() { ++clicks; });
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(b);
        QVERIFY(a);
        QAccessibleActionInterface *act = a->actionInterface();
        QVERIFY(act);
        QVERIFY(act->actionNames().contains(QAccessibleActionInterface::pressAction()));
        // The caption "&Go" marks G, so the binding reads Alt+G.
        QVERIFY(act->keyBindingsForAction(QAccessibleActionInterface::pressAction())
                    .contains(QStringLiteral("Alt+G")));
        act->doAction(QAccessibleActionInterface::pressAction());
        // No event loop runs in between, so the action has to raise Click before doAction()
        // returns.
        QCOMPARE(clicks, 1);
        QCOMPARE(b->LastButton(), qint16(1));

        // A disabled button offers no press and takes none.
        b->setEnabled(false);
        QVERIFY(a->state().disabled);
        QVERIFY(!act->actionNames().contains(QAccessibleActionInterface::pressAction()));
        // Called although the action is no longer listed: a client may still hold the interface,
        // and the count must stay at 1.
        act->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicks, 1);
    }

    void pressedWhileSpaceIsHeld()
    {
        QWidget window;
        auto *b = new XPButton(&window);
        window.show();
        b->setFocus();
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(b);
        QVERIFY(a);
        QVERIFY(!a->state().pressed);
        // Press and release are sent separately so that the state can be read while the key is
        // down.
        QTest::keyPress(b, Qt::Key_Space);
        QVERIFY(a->state().pressed);
        QTest::keyRelease(b, Qt::Key_Space);
        QVERIFY(!a->state().pressed);
    }
};

QTEST_MAIN(tst_XPButtonAccessible)
#include "tst_xpbuttonaccessible.moc"
