/*
 * Sends simulated key and mouse events to a VEXA_RTBSyntax and checks both the calls that come
 * back and the text left in the box. Host is set as the editor's host and as its event receiver,
 * so commands such as Undo and events such as KeyDown land in one list of strings, which the tests
 * clear after their setup and then filter by prefix. Its two callbacks rewrite a key or character
 * on the way through, which is how cancelled and changed keys are tried. Qt Test runs init and
 * cleanup around every data row, so no row sees another's text or calls.
 */
#include "controls/syntax_editor/VEXA_RTBSyntax.h"
#include "controls/syntax_editor/EditorBox.h"

#include <QClipboard>
#include <QtTest>
#include <stdexcept>

namespace {

// A host that records what the editor calls and raises, and can change or cancel keys.
class Host : public EditorHost, public EditorEvents
{
public:
    void Undo() override { calls << "Undo"; }
    void funCut_Click() override { calls << "Cut"; }
    void funCopy_Click() override { calls << "Copy"; }
    void funPaste_Click() override { calls << "Paste"; }
    SortedTextList &List3() override { return list; }

    void Change() override
    {
        // Recorded before the throw, so a failing handler still leaves its entry in the list.
        calls << "Change";
        if (throwInChange)
            throw std::runtime_error("handler failed");
    }
    void SelChange() override { calls << "SelChange"; }
    void KeyDown(int &k, int &s) override
    {
        // The entry holds the values as the editor passed them, before the callback changes them:
        // Enter turned into Tab is still listed as KeyDown(13,0).
        calls << QStringLiteral("KeyDown(%1,%2)").arg(k).arg(s);
        if (keyDown)
            keyDown(k, s);
    }
    void KeyUp(int &k, int &s) override { calls << QStringLiteral("KeyUp(%1,%2)").arg(k).arg(s); }
    void KeyPress(int &a) override
    {
        calls << QStringLiteral("KeyPress(%1)").arg(a);
        if (keyPress)
            keyPress(a);
    }
    void Click() override { calls << "Click"; }
    void MouseDown(int b, int s, float x, float y) override
    {
        calls << QStringLiteral("MouseDown(%1,%2,%3,%4)").arg(b).arg(s).arg(x).arg(y);
    }

    // The one log shared by host commands and events. Setting text also raises Change, so a test
    // that counts calls clears it after preparing the editor.
    QStringList calls;
    SimpleSortedList list;
    bool throwInChange = false;
    // Gets the key code and shift state by reference. Setting the code to 0 cancels the key;
    // another code makes the editor act on that key instead.
    std::function<void(int &, int &)> keyDown;
    // Gets the character by reference; 0 drops it, another value is inserted in its place.
    std::function<void(int &)> keyPress;

    // Matches the start of an entry, so "KeyDown" finds KeyDown(17,2) whatever its arguments, and
    // "Change" does not pick up SelChange.
    QStringList only(const QString &prefix) const
    {
        QStringList r;
        for (const QString &c : calls)
            if (c.startsWith(prefix))
                r << c;
        return r;
    }
};

} // namespace

class tst_EditorShell : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void ctrlShortcutsCallHostOnce_data();
    void ctrlShortcutsCallHostOnce();
    void ctrlShiftZIsNotAShortcutOnKeyDown();
    void otherClipboardKeys_data();
    void otherClipboardKeys();
    void controlCharactersNeverReachKeyPress_data();
    void controlCharactersNeverReachKeyPress();
    void tabRule_data();
    void tabRule();
    void changedCharacterIsInserted();
    void innerBoxFillsControl();
    void failingHandlerDoesNotEndTheProgram();
    void mouseCoordinatesPassedOn();
    void list3KeepsTextOrder();

private:
    VEXA_RTBSyntax *ed = nullptr;
    // Belongs to the fixture, not the editor, which is only given the pointer; cleanup deletes
    // both.
    Host *host = nullptr;
};

void tst_EditorShell::init()
{
    ed = new VEXA_RTBSyntax;
    host = new Host;
    ed->setHost(host);
    ed->setEvents(host);
    ed->resize(400, 300);
}

void tst_EditorShell::otherClipboardKeys_data()
{
    // The first two columns are fetched by the test; the other three hold expected results that
    // QTEST looks up by name.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<int>("changes");
    // "abc" with "b" selected; the clipboard holds "XY" before the key.
    QTest::newRow("Shift+Del cuts") << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << "ac" << "b" << 1;
    QTest::newRow("Ctrl+Ins copies") << int(Qt::Key_Insert) << int(Qt::ControlModifier) << "abc" << "b" << 0;
    QTest::newRow("Shift+Ins pastes") << int(Qt::Key_Insert) << int(Qt::ShiftModifier) << "aXYc" << "XY" << 1;
}

// The box's own clipboard keys work beside Ctrl+X, Ctrl+C and Ctrl+V, each edit one change.
void tst_EditorShell::otherClipboardKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    ed->show();
    QVERIFY(QTest::qWaitForWindowExposed(ed));
    ed->setText(QStringLiteral("abc"));
    ed->setSelStart(1);
    ed->setSelLength(1);
    QApplication::clipboard()->setText(QStringLiteral("XY"));
    // Drops the Change raised by setText, so the count below belongs to the key alone.
    host->calls.clear();
    QTest::keyClick(boxOf(ed), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTEST(ed->Text(), "text");
    QTEST(QApplication::clipboard()->text(), "clipboard");
    QTEST(int(host->only("Change").size()), "changes");
}

void tst_EditorShell::cleanup()
{
    // The editor goes first because it still points to the host.
    delete ed;
    delete host;
}

void tst_EditorShell::ctrlShortcutsCallHostOnce_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("call");
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << "Undo";
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << "Copy";
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << "Paste";
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << "Cut";
}

void tst_EditorShell::ctrlShortcutsCallHostOnce()
{
    QFETCH(int, key);
    QFETCH(QString, call);
    ed->setText(QStringLiteral("abc"));
    host->calls.clear();
    // QTest presses the modifier as a key of its own before the letter, which is where the KeyDown
    // for code 17 comes from.
    QTest::keyClick(boxOf(ed), Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(host->only(call), QStringList{call});
    // Only the Ctrl key itself is raised, not the letter.
    QCOMPARE(host->only("KeyDown"), QStringList{"KeyDown(17,2)"});
    QVERIFY(host->only("KeyPress").isEmpty());
    // Host's commands only record, so unchanged text shows that the box did not also cut or paste
    // by itself.
    QCOMPARE(ed->Text(), QStringLiteral("abc"));
    // Also when the platform sends the stroke's control character along with it.
    host->calls.clear();
    // Letters map to 1 to 26: Z gives 90 - 65 + 1 = 26 and C gives 3.
    const QChar control(QChar::fromLatin1(char(key - Qt::Key_A + 1)));
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, QString(control));
    QApplication::sendEvent(boxOf(ed), &press);
    QCOMPARE(host->only(call), QStringList{call});
}

void tst_EditorShell::ctrlShiftZIsNotAShortcutOnKeyDown()
{
    QTest::keyClick(boxOf(ed), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    // Shift state 3 is Shift (1) plus Ctrl (2). The list is searched rather than compared, since
    // the two modifier keys raise KeyDown as well.
    QVERIFY(host->only("KeyDown").contains(QStringLiteral("KeyDown(90,3)")));
    // The stroke still makes control character 26, which the key-press route turns into Undo.
    QCOMPARE(host->only("Undo").size(), 1);
    QVERIFY(host->only("KeyPress").isEmpty());
}

void tst_EditorShell::controlCharactersNeverReachKeyPress_data()
{
    QTest::addColumn<int>("ascii");
    QTest::addColumn<QString>("call");
    QTest::newRow("26") << 26 << "Undo";
    QTest::newRow("3") << 3 << "Copy";
    QTest::newRow("24") << 24 << "Cut";
    QTest::newRow("22") << 22 << "Paste";
}

void tst_EditorShell::controlCharactersNeverReachKeyPress()
{
    QFETCH(int, ascii);
    QFETCH(QString, call);
    // A key whose key-down the host turns into another letter, typing the control character.
    host->keyDown = [&](int &k, int &s) { k = 'A' + ascii - 1; s = shiftbits::Ctrl | shiftbits::Shift; };
    // For 26 the callback turns F5 into 'A' + 25, the Z key, with Ctrl and Shift. The added Shift
    // keeps it from matching the key-down shortcut, so the call has to come from the key-press
    // route.
    QTest::keyClick(boxOf(ed), Qt::Key_F5);
    QCOMPARE(host->only(call), QStringList{call});
    QVERIFY(host->only("KeyPress").isEmpty());
    // Every other character reaches KeyPress.
    host->keyDown = nullptr;
    host->calls.clear();
    QTest::keyClick(boxOf(ed), Qt::Key_Q);
    QCOMPARE(host->only("KeyPress"), QStringList{"KeyPress(113)"});
}

void tst_EditorShell::tabRule_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("enterToTab");
    QTest::addColumn<QString>("expected");
    // The key as first raised, before the host cancels or replaces it.
    QTest::addColumn<QString>("keyDown");
    QTest::newRow("Tab replaces selection") << int(Qt::Key_Tab) << 0 << false << false << "a\tc" << "KeyDown(9,0)";
    QTest::newRow("Shift+Tab also") << int(Qt::Key_Tab) << int(Qt::ShiftModifier) << false << false << "a\tc" << "KeyDown(9,1)";
    QTest::newRow("Backtab is Tab with Shift") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << false << false << "a\tc" << "KeyDown(9,1)";
    QTest::newRow("Ctrl+Tab also") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << false << false << "a\tc" << "KeyDown(9,2)";
    QTest::newRow("cancelled Tab") << int(Qt::Key_Tab) << 0 << true << false << "abc" << "KeyDown(9,0)";
    QTest::newRow("Enter turned into Tab") << int(Qt::Key_Return) << 0 << false << true << "a\tc" << "KeyDown(13,0)";
}

void tst_EditorShell::tabRule()
{
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(bool, cancel);
    QFETCH(bool, enterToTab);
    QFETCH(QString, expected);
    QFETCH(QString, keyDown);
    ed->setText(QStringLiteral("abc"));
    // Shown and focused: a Tab, whatever the host makes of it, never moves the focus on.
    ed->show();
    QApplication::setActiveWindow(ed);
    QVERIFY(QTest::qWaitForWindowActive(ed));
    ed->setFocus();
    // Focus arrives through the event loop, so it is waited for; without it the last check would
    // prove nothing.
    QTRY_VERIFY(boxOf(ed)->hasFocus());
    ed->setSelStart(1);
    ed->setSelLength(1);
    host->calls.clear();
    host->keyDown = [&](int &k, int &) {
        if (cancel && k == vk::Tab)
            k = 0;
        if (enterToTab && k == vk::Return)
            k = vk::Tab;
    };
    // Sent directly instead of through keyClick, which would add a KeyDown for the modifier and
    // break the comparison with a single entry.
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(mods));
    QApplication::sendEvent(boxOf(ed), &press);
    QCOMPARE(ed->Text(), expected);
    QCOMPARE(host->only("KeyDown"), QStringList{keyDown});
    QVERIFY(host->only("KeyPress").isEmpty());
    QVERIFY(boxOf(ed)->hasFocus());
}

void tst_EditorShell::changedCharacterIsInserted()
{
    host->keyPress = [](int &a) {
        if (a == '[')
            a = '{';
        else if (a == 'x')
            a = 0;
    };
    // 'a' passes unchanged, '[' becomes '{' and 'x' becomes 0 and is dropped, which leaves "a{".
    QTest::keyClicks(boxOf(ed), QStringLiteral("a[x"));
    QCOMPARE(ed->Text(), QStringLiteral("a{"));
}

void tst_EditorShell::innerBoxFillsControl()
{
    ed->show();
    // Resized after it is shown, so the box has to follow a later change of size and not just the
    // first layout.
    ed->resize(321, 123);
    QCOMPARE(boxOf(ed)->geometry(), QRect(0, 0, 321, 123));
}

void tst_EditorShell::failingHandlerDoesNotEndTheProgram()
{
    host->throwInChange = true;
    // The test also fails if no warning matching "Change" arrives, so the exception has to be
    // reported as well as caught.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Change"));
    QTest::keyClick(boxOf(ed), Qt::Key_A);
    // The typed letter stays: the edit is not undone when its handler throws.
    QCOMPARE(ed->Text(), QStringLiteral("a"));
}

void tst_EditorShell::mouseCoordinatesPassedOn()
{
    ed->show();
    QVERIFY(QTest::qWaitForWindowExposed(ed));
    // Left button and Shift are both passed as 1, and the point (10, 20) becomes 10 * 15 = 150 and
    // 20 * 15 = 300.
    QTest::mousePress(viewOf(ed), Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 20));
    QTest::mouseRelease(viewOf(ed), Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 20));
    // Twips of the box's client area, 15 to a pixel.
    QCOMPARE(host->only("MouseDown"), QStringList{"MouseDown(1,1,150,300)"});
    QCOMPARE(host->only("Click").size(), 1);
}

void tst_EditorShell::list3KeepsTextOrder()
{
    SimpleSortedList l;
    for (const char *s : {"5", "10", "2", "10", "1"})
        l.AddItem(QString::fromLatin1(s));
    QStringList got;
    for (int i = 0; i < l.ListCount(); ++i)
        got << l.List(i);
    // Compared as text, "10" sorts before "2"; the second "10" is kept, not merged.
    QCOMPARE(got, QStringList({"1", "10", "10", "2", "5"}));
}

QTEST_MAIN(tst_EditorShell)
#include "tst_editorshell.moc"
