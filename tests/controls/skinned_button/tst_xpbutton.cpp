// The skinned button's interface: property values, setters (range checks, interlocks, redraws,
// change reports), design-time messages, access keys and the property bag.

#include "controls/skinned_button/XPButton.h"
#include "controls/skinned_button/ButtonTestSupport.h"
#include "controls/syntax_editor/ControlError.h"
#include "platform/Dialogs.h"
#include "support/ScriptedDialogs.h"
#include "platform/PropertyBag.h"
#include "platform/StoredInstances.h"

#include <QBuffer>
#include <QShortcut>
#include <QTest>

namespace {

using buttontest::TestHost;

// Builds a solid picture of type Bitmap. The default 27 pixels square is the size
// referenceEditorButtons expects of the stored pictures; roundTrip passes 20 by 10 so that its
// picture can be told from the default one after the read.
StdPicturePtr bitmap(int w = 27, int h = 27)
{
    // A QImage made from a size holds undefined pixels until it is filled, so the fill must come
    // before the image is shared.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(255, 0, 255));
    return std::make_shared<StdPicture>(img, StdPicture::Bitmap);
}

// The Icon type is what matters here: setMouseIcon accepts this picture and refuses the one from
// bitmap().
StdPicturePtr icon()
{
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(QColor(0, 0, 0, 255));
    return std::make_shared<StdPicture>(img, StdPicture::Icon);
}

// Records the change reports of a button.
struct Reports {
    // The keys stay in the order they were sent, duplicates included, so a comparison checks order
    // and count as well as names.
    QStringList keys;
    // Recording starts here, so tests create the object after their setup calls. The connected
    // lambda holds this object's address: it must not be copied or moved, and it has to stay alive
    // as long as the button can still report.
    explicit Reports(XPButton &b)
    {
        QObject::connect(&b, &XPButton::propertyChanged, &b, [this](const QString &k) { keys << k; });
    }
};

// The tests compare the whole text, so the space before the line break is part of what is
// expected.
const QString kPictureRule = QStringLiteral("When button images are aligned top/bottom center, \n"
                                            "button captions can only be center aligned");
const QString kFocusRule = QStringLiteral("The focus rectangle may appear on default buttons ONLY while in design mode, \n"
                                          "but will not appear when the form is running.");

} // namespace

// Qt Test finds the private slots through the meta-object and runs them one by one; a slot ending
// in _data fills the rows for the slot of the same name without that ending. Tests make their own
// buttons and hosts, so none depends on another having run first.
class tst_XPButton : public QObject
{
    Q_OBJECT
private slots:
    void valuesAtConstruction();
    void newInstance();
    void newInstanceOnMdiForm();
    void accessKey_data();
    void accessKey();
    void accessKeyClicks();
    void captionAlignAgainstPictureAlign_data();
    void captionAlignAgainstPictureAlign();
    void pictureAlignCentresTheCaption();
    void shapeChangeCentresTheCaption();
    void pictureSize_data();
    void pictureSize();
    void storedImgSizeZero();
    void outOfRangeIgnored_data();
    void outOfRangeIgnored();
    void changeReports_data();
    void changeReports();
    void hoverBackColorLocks();
    void hoverForeColorLocks();
    void hoverColorsWithGradient();
    void lockValuesOutsideTheBits();
    void resetDefaultColors();
    void showFocusRectOnDefaultLook_data();
    void showFocusRectOnDefaultLook();
    void mouseIcon_data();
    void mouseIcon();
    void mousePointerRefusesUnknownValues();
    void enabledOnlyOnChange();
    void delayedDrawing();
    void captionAlignThroughTheBag_data();
    void captionAlignThroughTheBag();
    void writeOrderAndDefaults();
    void roundTrip();
    void readDefaultsFromTheHost();
    void damagedBagFailsTheRead();
    void leftClickClicks();
    void referenceEditorButtons_data();
    void referenceEditorButtons();
};

// Covers the state the constructor leaves, before UserControl_InitProperties or
// UserControl_ReadProperties has run. Those two give some properties other values: Init takes the
// caption from the host, and a read from an empty bag gives GradientColor 0x8000000F instead of 0.
void tst_XPButton::valuesAtConstruction()
{
    XPButton b;
    QCOMPARE(b.Caption(), QString());
    QCOMPARE(b.CaptionAlign(), 2);
    QCOMPARE(b.CaptionStyle(), 0);
    QCOMPARE(b.ButtonShape(), 0);
    QVERIFY(!b.Picture());
    QCOMPARE(b.PictureAlign(), 0);
    QVERIFY(b.Enabled());
    QVERIFY(b.ShowFocusRect());
    QCOMPARE(b.PictureSize(), 0);
    // The cast gives both sides of QCOMPARE the same type, since the pointer is a 16-bit value.
    QCOMPARE(b.MousePointer(), qint16(0));
    QVERIFY(!b.MouseIcon());
    QCOMPARE(b.ForeColor(), 0x80000012u);
    QCOMPARE(b.BackColor(), 0x8000000Fu);
    QCOMPARE(b.GradientColor(), 0u);
    QCOMPARE(b.GotFocusBorderColor(), 0xEF826Bu);
    QCOMPARE(b.HoverBorderColor(), 0x96E7u);
    QCOMPARE(b.GradientMode(), 0);
    QVERIFY(!b.ResetDefaultColors());
    QCOMPARE(b.HoverColorLocks(), 0);
    QCOMPARE(b.HoverForeColor(), 0x80000012u);
    QCOMPARE(b.HoverBackColor(), 0x8000000Fu);
    QVERIFY(b.hWnd() != 0);
    // The second button is made while the first still exists, so a handle cannot simply have been
    // reused.
    XPButton other;
    QVERIFY(other.hWnd() != b.hWnd());
}

// Init has to overwrite what is already there, so the alignment and the hover text colour are
// first moved away from their defaults. The display name contains an & to show that the caption is
// taken over without the parsing setCaption does.
void tst_XPButton::newInstance()
{
    TestHost host;
    host.displayName = QStringLiteral("cmd&Open");
    XPButton b(nullptr, &host);
    b.setCaptionAlign(0);
    b.setHoverForeColor(0xFF);
    Reports r(b);
    b.UserControl_InitProperties();
    QCOMPARE(b.Caption(), QStringLiteral("cmd&Open"));
    QCOMPARE(b.AccessKey(), QString());   // set directly: no access key
    QCOMPARE(b.CaptionAlign(), 2);
    QCOMPARE(b.HoverForeColor(), 0x80000012u);
    QCOMPARE(b.HoverBackColor(), 0x8000000Fu);
    QCOMPARE(b.BackColor(), 0x8000000Fu);
    QCOMPARE(b.Font()->Name(), QStringLiteral("Tahoma"));
    QCOMPARE(b.Font()->Size(), 8.0);
    // Init reports a property even when its value stays the same: HoverBackColor is 0x8000000F
    // before and after, yet cBHover is in the list. BackColor is not reported.
    QCOMPARE(r.keys, (QStringList{QStringLiteral("Caption"), QStringLiteral("CapAlign"), QStringLiteral("Focus"),
                                  QStringLiteral("cFHover"), QStringLiteral("cBHover"), QStringLiteral("Font")}));
}

// On an MDI host Init keeps the font the button already had, where newInstance gets Tahoma 8. The
// name is read beforehand, so the test does not depend on which font construction picks.
void tst_XPButton::newInstanceOnMdiForm()
{
    TestHost host;
    host.mdi = true;
    XPButton b(nullptr, &host);
    const QString before = b.Font()->Name();
    b.UserControl_InitProperties();
    QCOMPARE(b.Font()->Name(), before);
}

// The captions of a row are set one after another on the same button, and key is what must remain
// after the last. Rows with two captions show what an earlier key survives: a caption without a
// single & leaves it alone, while one ending in & clears it.
void tst_XPButton::accessKey_data()
{
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("key");
    QTest::newRow("single & before S") << QStringList{QStringLiteral("&Save")} << QStringLiteral("S");
    QTest::newRow("then no &: stays") << QStringList{QStringLiteral("&Save"), QStringLiteral("Load")} << QStringLiteral("S");
    // The && is a literal ampersand and not a key mark, so this caption counts as having none and
    // S remains.
    QTest::newRow("then only &&: stays") << QStringList{QStringLiteral("&Save"), QStringLiteral("Fish && Chips")}
                                        << QStringLiteral("S");
    QTest::newRow("ending in &: cleared") << QStringList{QStringLiteral("&Save"), QStringLiteral("Save&")} << QString();
    QTest::newRow("the last single & counts") << QStringList{QStringLiteral("&A&B")} << QStringLiteral("B");
    QTest::newRow("&& after the key") << QStringList{QStringLiteral("&Rock && Roll")} << QStringLiteral("R");
    // The pair after X is skipped as a unit, which leaves the & before Z as the single one.
    // Pairing the characters wrongly would give Y.
    QTest::newRow("&& between") << QStringList{QStringLiteral("X&&Y&Z")} << QStringLiteral("Z");
    QTest::newRow("lower case letter") << QStringList{QStringLiteral("E&xit")} << QStringLiteral("x");
    QTest::newRow("none yet") << QStringList{QStringLiteral("Plain")} << QString();
}

void tst_XPButton::accessKey()
{
    QFETCH(QStringList, captions);
    QFETCH(QString, key);
    XPButton b;
    // One button takes all the captions, because the carry-over from one caption to the next is
    // what some rows check.
    for (const QString &c : captions)
        b.setCaption(c);
    QCOMPARE(b.AccessKey(), key);
    QCOMPARE(b.Caption(), captions.last());
    // At most one shortcut may exist, however many captions were set; a leftover from an earlier
    // caption would show up as a second child.
    const QList<QShortcut *> shortcuts = b.findChildren<QShortcut *>();
    QCOMPARE(shortcuts.size(), key.isEmpty() ? 0 : 1);
    // Qt's key codes for letters are the upper case ones, so the x of E&xit has to become X for
    // Alt+X, while AccessKey itself still returns the lower case letter.
    if (!key.isEmpty())
        QCOMPARE(shortcuts.first()->key(), QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(key.at(0).toUpper().unicode()))));
}

// Sends real key events to the window instead of the button, so the button has to be reached
// through its shortcut.
void tst_XPButton::accessKeyClicks()
{
    QWidget window;
    auto *b = new XPButton(&window);
    b->setCaption(QStringLiteral("&Save"));
    int clicks = 0;
    connect(b, &XPButton::Click, this, [&]() { ++clicks; });
    window.show();
    window.activateWindow();
    // Qt delivers a shortcut only in the active window, so the keys must wait until the window
    // system has activated it.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier);
    QCOMPARE(clicks, 1);
    // A click by access key counts as one with the left button, which MouseDown also reports as 1.
    QCOMPARE(b->LastButton(), qint16(1));
    // A disabled or hidden button takes no access key.
    b->setEnabled(false);
    QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier);
    // Enabled again before it is hidden, so that in the second attempt being hidden is the only
    // reason for the key to have no effect.
    b->setEnabled(true);
    b->hide();
    QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier);
    QCOMPARE(clicks, 1);
}

// Picture alignments 4 (top) and 5 (bottom) allow only caption alignment 2. The last row shows
// that the rule needs a picture as well: with alignment 4 and no picture, 0 is accepted. The
// refusal is the same in both modes; only the message is limited to design mode.
void tst_XPButton::captionAlignAgainstPictureAlign_data()
{
    QTest::addColumn<bool>("designMode");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<int>("pictureAlign");
    QTest::addColumn<int>("newAlign");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("message");
    QTest::newRow("top, design mode") << true << true << 4 << 0 << 2 << true;
    QTest::newRow("top, run mode") << false << true << 4 << 0 << 2 << false;
    QTest::newRow("bottom, design mode") << true << true << 5 << 1 << 2 << true;
    QTest::newRow("bottom, run mode") << false << true << 5 << 1 << 2 << false;
    QTest::newRow("top, centre allowed") << true << true << 4 << 2 << 2 << false;
    QTest::newRow("left picture") << true << true << 0 << 0 << 0 << false;
    QTest::newRow("right picture") << true << true << 3 << 1 << 1 << false;
    QTest::newRow("top without a picture") << true << false << 4 << 0 << 0 << false;
}

void tst_XPButton::captionAlignAgainstPictureAlign()
{
    QFETCH(bool, designMode);
    QFETCH(bool, picture);
    QFETCH(int, pictureAlign);
    QFETCH(int, newAlign);
    QFETCH(int, expected);
    QFETCH(bool, message);
    TestHost host;
    // The host's user mode is run mode, so design mode is its opposite.
    host.userMode = !designMode;
    XPButton b(nullptr, &host);
    b.resize(60, 50);
    if (picture)
        b.setPicture(bitmap());
    b.setPictureAlign(pictureAlign);
    // The answer is prepared before the setter runs, because the message is asked and answered
    // inside that call.
    ScriptedDialogs dialogs;
    if (message)
        dialogs.answer(mb::OK);
    // Created after the setup, since setPicture and setPictureAlign send reports of their own.
    Reports r(b);
    b.setCaptionAlign(newAlign);
    QCOMPARE(b.CaptionAlign(), expected);
    QCOMPARE(dialogs.messages.size(), message ? 1 : 0);
    if (message) {
        QCOMPARE(dialogs.messages.first().prompt, kPictureRule);
        QCOMPARE(dialogs.messages.first().title, QStringLiteral("Torvale"));
        QCOMPARE(dialogs.messages.first().buttons, int(mb::OKOnly | mb::Information));
    }
    // A refused value sends no report. In the row where centre is allowed, 2 is set over 2:
    // expected equals newAlign, so it counts as accepted and CapAlign is reported although nothing
    // changed.
    const bool refused = expected != newAlign;
    QCOMPARE(r.keys, refused ? QStringList() : QStringList{QStringLiteral("CapAlign")});
}

// The interlock seen from the other side: moving the picture to the bottom turns caption alignment
// 0 into 2 instead of refusing the move. No picture is set here, so the centring does not wait for
// one. CapAlign is reported before ImgAlign.
void tst_XPButton::pictureAlignCentresTheCaption()
{
    XPButton b;
    b.setCaptionAlign(0);
    Reports r(b);
    b.setPictureAlign(5);
    QCOMPARE(b.PictureAlign(), 5);
    QCOMPARE(b.CaptionAlign(), 2);
    QCOMPARE(r.keys, (QStringList{QStringLiteral("CapAlign"), QStringLiteral("ImgAlign")}));
}

// A new button for each shape makes each start from alignment 1. Shape 0 is the value at
// construction, so even setting the shape a button already has centres the caption and sends a
// report. Code that wants another alignment must therefore set it after the shape, as roundTrip
// does.
void tst_XPButton::shapeChangeCentresTheCaption()
{
    for (int shape = 0; shape <= 6; ++shape) {
        XPButton b;
        b.setCaptionAlign(1);
        Reports r(b);
        b.setButtonShape(shape);
        QCOMPARE(b.ButtonShape(), shape);
        QCOMPARE(b.CaptionAlign(), 2);
        QCOMPARE(r.keys, QStringList{QStringLiteral("Shape")});   // the alignment is not reported
        // The setter may not leave drawing switched off once it returns.
        QVERIFY(!b.DrawingDelayed());
    }
}

// The property is an index, kept inside as pixels: 16 + 8 * index, so 3 gives 40 and 4 gives 48. A
// refused index leaves the 24 pixels of the index 1 set beforehand.
void tst_XPButton::pictureSize_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("readBack");
    QTest::newRow("0") << 0 << 16 << 0;
    QTest::newRow("1") << 1 << 24 << 1;
    QTest::newRow("3") << 3 << 40 << 3;
    QTest::newRow("4") << 4 << 48 << 4;
    QTest::newRow("5 ignored") << 5 << 24 << 1;
    QTest::newRow("-1 ignored") << -1 << 24 << 1;
}

void tst_XPButton::pictureSize()
{
    QFETCH(int, value);
    QFETCH(int, pixels);
    QFETCH(int, readBack);
    XPButton b;
    // Starting from 1 instead of the default 0 lets a refused value be told from one that was
    // reset to the default.
    b.setPictureSize(1);
    Reports r(b);
    b.setPictureSize(value);
    QCOMPARE(int(b.PicturePixelsValue()), pixels);
    QCOMPARE(b.PictureSize(), readBack);
    const bool accepted = value >= 0 && value <= 4;
    QCOMPARE(r.keys, accepted ? QStringList{QStringLiteral("ImgSize")} : QStringList());
}

// The bag stores pixels, not the index, so a stored 0 is no valid size. The read takes it over as
// it is, and it becomes 16 only on the first use of the size.
void tst_XPButton::storedImgSizeZero()
{
    PropertyBag bag;
    bag.setStoredText(QStringLiteral("ImgSize"), QStringLiteral("0"));
    XPButton b;
    b.UserControl_ReadProperties(bag);
    // The order of these three checks matters. The pixel value must be looked at first, because
    // calling PictureSize replaces the 0 with 16, as the third check shows.
    QCOMPARE(int(b.PicturePixelsValue()), 0);
    QCOMPARE(b.PictureSize(), 0);
    QCOMPARE(int(b.PicturePixelsValue()), 16);
    // A picture set on a button whose size was stored as 0 gets the 16-pixel box too.
    XPButton c;
    // A second button is needed because asking b for its PictureSize has already changed its 0 to
    // 16.
    c.UserControl_ReadProperties(bag);
    c.setPicture(bitmap());
    QCOMPARE(int(c.PicturePixelsValue()), 16);
}

// The values lie on both sides of each range, mostly right at its edge. The accepted ranges are 0
// to 2 for CaptionAlign and CaptionStyle, 0 to 6 for ButtonShape, 0 to 5 for PictureAlign and 0 to
// 4 for PictureSize and GradientMode. The 16 for PictureSize is a valid pixel count but no valid
// index.
void tst_XPButton::outOfRangeIgnored_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<int>("value");
    const QList<QPair<QString, QList<int>>> cases = {
        {QStringLiteral("CaptionAlign"), {-1, 3, 100}},
        {QStringLiteral("CaptionStyle"), {-1, 3}},
        {QStringLiteral("ButtonShape"), {-1, 7, 99}},
        {QStringLiteral("PictureAlign"), {-1, 6}},
        {QStringLiteral("PictureSize"), {-1, 5, 16}},
        {QStringLiteral("GradientMode"), {-1, 5}},
    };
    // The row name carries the property and the value, for example "ButtonShape 99", so a failure
    // shows which pair it was.
    for (const auto &c : cases)
        for (int v : c.second)
            QTest::addRow("%s %d", qPrintable(c.first), v) << c.first << v;
}

// A refused value must leave no trace: no stored property changed, no report, no redraw and no
// message. Comparing the text of two bags covers the stored properties together, so a side effect
// on a neighbouring property would be noticed too.
void tst_XPButton::outOfRangeIgnored()
{
    QFETCH(QString, property);
    QFETCH(int, value);
    TestHost host;
    host.userMode = false;   // refusals of a range are silent even in design mode
    XPButton b(nullptr, &host);
    b.resize(50, 24);
    b.setCaption(QStringLiteral("x"));
    ScriptedDialogs dialogs;
    PropertyBag before;
    b.UserControl_WriteProperties(before);
    // Counted after the first write and compared after the second, so writing the properties may
    // not redraw the button either.
    const int redraws = b.redrawCount();
    Reports r(b);
    if (property == QLatin1String("CaptionAlign"))
        b.setCaptionAlign(value);
    else if (property == QLatin1String("CaptionStyle"))
        b.setCaptionStyle(value);
    else if (property == QLatin1String("ButtonShape"))
        b.setButtonShape(value);
    else if (property == QLatin1String("PictureAlign"))
        b.setPictureAlign(value);
    else if (property == QLatin1String("PictureSize"))
        b.setPictureSize(value);
    else
        b.setGradientMode(value);
    PropertyBag after;
    b.UserControl_WriteProperties(after);
    QCOMPARE(after.toText(), before.toText());
    QCOMPARE(r.keys, QStringList());
    QCOMPARE(b.redrawCount(), redraws);
    QCOMPARE(dialogs.messages.size(), 0);
}

// Each row names a setter, the reports it sends in order, and its redraws. Setters that call
// others show the inner reports first: ForeColor passes through the hover text colour, whose
// setter reports cFHover twice, and then reports cFore. The GradientColor row has no redraw on a
// button whose gradient mode is 0.
void tst_XPButton::changeReports_data()
{
    QTest::addColumn<QString>("setter");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("redraws");
    QTest::newRow("Caption") << "Caption" << QStringList{"Caption"} << 1;
    QTest::newRow("CaptionStyle") << "CaptionStyle" << QStringList{"CapStyle"} << 1;
    QTest::newRow("Picture") << "Picture" << QStringList{"Image"} << 1;
    QTest::newRow("Enabled") << "Enabled" << QStringList{"Enabled"} << 1;
    QTest::newRow("ShowFocusRect") << "ShowFocusRect" << QStringList{"Focus"} << 1;
    QTest::newRow("MousePointer") << "MousePointer" << QStringList{"mPointer"} << 0;
    QTest::newRow("Font") << "Font" << QStringList{"Font"} << 1;
    QTest::newRow("ForeColor") << "ForeColor" << QStringList{"cFHover", "cFHover", "cFore"} << 1;
    QTest::newRow("BackColor") << "BackColor" << QStringList{"cBHover", "cBack"} << 1;
    QTest::newRow("GradientColor") << "GradientColor" << QStringList{"cGradient"} << 0;
    QTest::newRow("GotFocusBorderColor") << "GotFocusBorderColor" << QStringList{"GotFocusBorderColor"} << 1;
    QTest::newRow("HoverBorderColor") << "HoverBorderColor" << QStringList{"HoverBorderColor"} << 1;
    QTest::newRow("GradientMode") << "GradientMode" << QStringList{"Gradient"} << 1;
    // The value set is 0, which it already was, and still all three keys are reported.
    QTest::newRow("HoverColorLocks") << "HoverColorLocks" << QStringList{"cBHover", "cFHover", "LockHover"} << 0;
    QTest::newRow("HoverForeColor") << "HoverForeColor" << QStringList{"cFHover", "cFHover"} << 0;
    QTest::newRow("HoverBackColor") << "HoverBackColor" << QStringList{"cBHover"} << 0;
}

void tst_XPButton::changeReports()
{
    QFETCH(QString, setter);
    QFETCH(QStringList, keys);
    QFETCH(int, redraws);
    XPButton b;
    b.resize(40, 20);
    // The caption is needed for the CaptionStyle row, because that setter redraws only a button
    // that has one.
    b.setCaption(QStringLiteral("Go"));
    Reports r(b);
    // The size and the caption set above may have drawn the button already, so only the difference
    // from here on counts.
    const int before = b.redrawCount();
    if (setter == QLatin1String("Caption"))
        b.setCaption(QStringLiteral("Stop"));
    else if (setter == QLatin1String("CaptionStyle"))
        b.setCaptionStyle(1);
    else if (setter == QLatin1String("Picture"))
        b.setPicture(bitmap());
    else if (setter == QLatin1String("Enabled"))
        b.setEnabled(false);
    else if (setter == QLatin1String("ShowFocusRect"))
        b.setShowFocusRect(false);
    else if (setter == QLatin1String("MousePointer"))
        b.setMousePointer(11);
    else if (setter == QLatin1String("Font"))
        b.setFont(std::make_shared<StdFont>(QFont(QStringLiteral("Arial"), 12)));
    else if (setter == QLatin1String("ForeColor"))
        b.setForeColor(0xFF);
    else if (setter == QLatin1String("BackColor"))
        b.setBackColor(0xC8C8C8);
    else if (setter == QLatin1String("GradientColor"))
        b.setGradientColor(0xFF0000);
    else if (setter == QLatin1String("GotFocusBorderColor"))
        b.setGotFocusBorderColor(0x123456);
    else if (setter == QLatin1String("HoverBorderColor"))
        b.setHoverBorderColor(0x123456);
    else if (setter == QLatin1String("GradientMode"))
        b.setGradientMode(3);
    else if (setter == QLatin1String("HoverColorLocks"))
        b.setHoverColorLocks(0);
    else if (setter == QLatin1String("HoverForeColor"))
        b.setHoverForeColor(0xFF);
    else if (setter == QLatin1String("HoverBackColor"))
        b.setHoverBackColor(0xFF);
    QCOMPARE(r.keys, keys);
    // Each setter that redraws draws the button once.
    QCOMPARE(b.redrawCount() - before, redraws);
}

// Bit 1 of HoverColorLocks says that the hover back colour was chosen by the user. While it is
// clear, the hover colour follows BackColor; a hover colour of its own sets it, and from then on
// BackColor changes alone.
void tst_XPButton::hoverBackColorLocks()
{
    XPButton b;
    b.setBackColor(0xC8C8C8);
    QCOMPARE(b.HoverBackColor(), 0xC8C8C8u);   // follows while not the user's own
    QCOMPARE(b.HoverColorLocks(), 0);
    b.setHoverBackColor(0x00FF00);
    QCOMPARE(b.HoverColorLocks(), 1);
    b.setBackColor(0x0000FF);
    QCOMPARE(b.HoverBackColor(), 0x00FF00u);
    // Clearing the bit makes the hover colour catch up at once with the BackColor set while it was
    // locked, 0x0000FF, without another call to setBackColor.
    b.setHoverColorLocks(0);
    QCOMPARE(b.HoverBackColor(), 0x0000FFu);
    // The derived hover face follows at once.
    QCOMPARE(b.HoverFaceColorValue(), b.FaceColorValue());
    // A hover colour equal to the back colour is no lock of the user's.
    b.setHoverBackColor(0x00FF00);
    // Cleared again first, because the 0x00FF00 just set has locked the colour and the next call
    // must start from no lock.
    b.setHoverColorLocks(0);
    b.setHoverBackColor(0x0000FF);
    QCOMPARE(b.HoverColorLocks(), 0);
}

// The same rule for the text colour, with bit 2. The bits add up, so both colours chosen by the
// user give 3, and setting 1 releases only the text colour.
void tst_XPButton::hoverForeColorLocks()
{
    XPButton b;
    b.setForeColor(0x000080);
    QCOMPARE(b.HoverForeColor(), 0x000080u);
    QCOMPARE(b.HoverColorLocks(), 0);
    b.setHoverForeColor(0x008000);
    QCOMPARE(b.HoverColorLocks(), 2);
    b.setHoverBackColor(0x00FF00);
    QCOMPARE(b.HoverColorLocks(), 3);
    b.setForeColor(0x800000);
    QCOMPARE(b.HoverForeColor(), 0x008000u);
    b.setHoverColorLocks(1);   // the fore colour follows again, the back colour stays the user's
    QCOMPARE(b.HoverForeColor(), 0x800000u);
    QCOMPARE(b.HoverBackColor(), 0x00FF00u);
    // ForeColor set to its own value changes nothing and reports nothing.
    Reports r(b);
    b.setForeColor(0x800000);
    QCOMPARE(r.keys, QStringList());
}

// With a gradient on, an unlocked hover back colour follows GradientColor in place of BackColor.
// Switching the mode on or off moves it to the other source at once, as the steps from 0x8000000F
// to 0x00FFFF and at the end to 0x808080 show.
void tst_XPButton::hoverColorsWithGradient()
{
    XPButton b;
    b.setGradientColor(0x00FFFF);
    QCOMPARE(b.HoverBackColor(), 0x8000000Fu);   // no gradient yet
    b.setGradientMode(3);
    QCOMPARE(b.HoverBackColor(), 0x00FFFFu);
    QCOMPARE(b.HoverColorLocks(), 0);
    b.setGradientColor(0x0000FF);
    QCOMPARE(b.HoverBackColor(), 0x0000FFu);
    QCOMPARE(b.HoverColorLocks(), 0);
    // BackColor hands the gradient colour to the hover setter; an unchanged hover colour stores
    // nothing and sets no lock.
    b.setBackColor(0xC8C8C8);
    QCOMPARE(b.HoverBackColor(), 0x0000FFu);
    QCOMPARE(b.HoverColorLocks(), 0);
    // The gradient colour is already the hover colour when BackColor changes next, so the hover
    // setter is handed the value it has and the lock stays 0.
    b.setGradientColor(0x00FF00);
    b.setBackColor(0x808080);
    QCOMPARE(b.HoverColorLocks(), 0);
    QCOMPARE(b.HoverBackColor(), 0x00FF00u);
    b.setGradientMode(0);
    QCOMPARE(b.HoverBackColor(), 0x808080u);
    // With a gradient on, BackColor passes the gradient colour through the hover setter: when that
    // is a new hover colour that differs from the new back colour, the back bit becomes set.
    XPButton c;
    c.setGradientMode(1);
    c.setGradientColor(0x111111);
    c.setBackColor(0x333333);
    c.setHoverBackColor(0x333333);   // equal to BackColor: no lock
    QCOMPARE(c.HoverColorLocks(), 0);
    // Here the hover colour is 0x333333 and the gradient colour 0x111111. Setting BackColor to
    // 0x444444 hands 0x111111 to the hover setter, which differs from both the old hover colour
    // and the new back colour, so it is stored and bit 1 is set.
    c.setBackColor(0x444444);
    QCOMPARE(c.HoverBackColor(), 0x111111u);
    QCOMPARE(c.HoverColorLocks(), 1);
    c.setGradientColor(0x555555);    // the back bit is set now: the hover colour stays
    QCOMPARE(c.HoverBackColor(), 0x111111u);
}

// The value is stored whole and not cut down to the two known bits. In 7 both of them are set, so
// neither hover colour follows its source.
void tst_XPButton::lockValuesOutsideTheBits()
{
    XPButton b;
    b.setHoverColorLocks(7);
    QCOMPARE(b.HoverColorLocks(), 7);
    const quint32 back = b.HoverBackColor();
    const quint32 fore = b.HoverForeColor();
    b.setBackColor(0x123456);
    b.setForeColor(0x654321);
    // An unlocked hover back colour would move to the gradient colour here, which is still 0 from
    // construction.
    b.setGradientMode(1);
    QCOMPARE(b.HoverBackColor(), back);
    QCOMPARE(b.HoverForeColor(), fore);
    // Choosing a hover text colour adds bit 2 to the value that is there. It is set already, so 7
    // stays 7 and the extra bit is not lost.
    b.setHoverForeColor(0x1);
    QCOMPARE(b.HoverColorLocks(), 7);
}

// The property works as a command: setting it to true in design mode resets the colours, and
// reading it gives false even right afterwards. The same button is tried in run mode first and
// then, after the host is switched, in design mode.
void tst_XPButton::resetDefaultColors()
{
    TestHost host;
    XPButton b(nullptr, &host);
    b.resize(40, 20);
    // The hover colours come after the back, text and gradient colours, so they differ from their
    // sources and both lock bits are set. The reset then has locks to clear as well as colours.
    const auto colour = [&]() {
        b.setBackColor(0x112233);
        b.setForeColor(0x445566);
        b.setGradientColor(0x778899);
        b.setGradientMode(4);
        b.setHoverBackColor(0xABCDEF);
        b.setHoverForeColor(0xFEDCBA);
        b.setGotFocusBorderColor(0x010203);
        b.setHoverBorderColor(0x040506);
    };
    colour();
    PropertyBag before;
    b.UserControl_WriteProperties(before);
    Reports r(b);
    b.setResetDefaultColors(true);   // run mode: nothing
    PropertyBag after;
    b.UserControl_WriteProperties(after);
    QCOMPARE(after.toText(), before.toText());
    QCOMPARE(r.keys, QStringList());
    QVERIFY(!b.ResetDefaultColors());

    host.userMode = false;
    b.setResetDefaultColors(false);   // False: nothing
    QCOMPARE(r.keys, QStringList());
    b.setResetDefaultColors(true);
    QCOMPARE(b.BackColor(), 0x8000000Fu);
    QCOMPARE(b.ForeColor(), 0x80000012u);
    // The reset gives the default used by the property bag, not the 0 the constructor leaves.
    QCOMPARE(b.GradientColor(), 0x8000000Fu);
    QCOMPARE(b.GradientMode(), 0);
    QCOMPARE(b.HoverColorLocks(), 0);
    QCOMPARE(b.HoverBackColor(), 0x8000000Fu);
    QCOMPARE(b.HoverForeColor(), 0x80000012u);
    QCOMPARE(b.GotFocusBorderColor(), 0x010203u);   // the border colours are not reset
    QCOMPARE(b.HoverBorderColor(), 0x040506u);
    QVERIFY(!b.DrawingDelayed());
    QVERIFY(!b.ResetDefaultColors());
    // Only the last two reports are tied to an order; for the text colour and the locks it is
    // enough that they were reported at all.
    QCOMPARE(r.keys.mid(r.keys.size() - 2), (QStringList{QStringLiteral("cGradient"), QStringLiteral("cBack")}));
    QVERIFY(r.keys.contains(QStringLiteral("cFore")));
    QVERIFY(r.keys.contains(QStringLiteral("LockHover")));
}

void tst_XPButton::showFocusRectOnDefaultLook_data()
{
    QTest::addColumn<bool>("newValue");
    QTest::addColumn<bool>("designMode");
    QTest::newRow("run mode, True") << true << false;
    QTest::newRow("run mode, False") << false << false;
    QTest::newRow("design mode, True") << true << true;
    QTest::newRow("design mode, False") << false << true;
}

// A button drawn as the form's default reacts to the setter differently by mode. In run mode it
// gives up the default look and redraws; in design mode it keeps the look, does not redraw and
// explains the rule in a message. The new value is stored and reported either way.
void tst_XPButton::showFocusRectOnDefaultLook()
{
    QFETCH(bool, newValue);
    QFETCH(bool, designMode);
    TestHost host;
    // Both host settings must be in place before show, since showing the button is what gives it
    // the default look.
    host.userMode = false;
    host.displayAsDefault = true;
    XPButton b(nullptr, &host);
    b.resize(40, 20);
    b.show();   // shown in design mode as the host's default button
    QVERIFY(b.DefaultLook());
    // The mode is switched only now, so the run mode rows also start from a button that has the
    // default look.
    host.userMode = !designMode;
    ScriptedDialogs dialogs;
    if (designMode)
        dialogs.answer(mb::OK);
    Reports r(b);
    const int redraws = b.redrawCount();
    b.setShowFocusRect(newValue);
    QCOMPARE(b.ShowFocusRect(), newValue);
    QCOMPARE(b.DefaultLook(), designMode);
    QCOMPARE(b.redrawCount() > redraws, !designMode);
    QCOMPARE(dialogs.messages.size(), designMode ? 1 : 0);
    if (designMode) {
        QCOMPARE(dialogs.messages.first().prompt, kFocusRule);
        QCOMPARE(dialogs.messages.first().buttons, int(mb::OKOnly | mb::Information));
    }
    QCOMPARE(r.keys, QStringList{QStringLiteral("Focus")});

    // Without the default look the setter only redraws.
    XPButton plain;
    plain.show();
    QVERIFY(!plain.DefaultLook());
    const int before = plain.redrawCount();
    plain.setShowFocusRect(newValue);
    QVERIFY(plain.redrawCount() > before);
}

void tst_XPButton::mouseIcon_data()
{
    QTest::addColumn<bool>("designMode");
    QTest::newRow("run mode") << false;
    QTest::newRow("design mode") << true;
}

// Follows one button through a refused bitmap, an accepted icon and the removal of that icon. The
// bitmap is refused in both modes, and only design mode says so in a message.
void tst_XPButton::mouseIcon()
{
    QFETCH(bool, designMode);
    TestHost host;
    host.userMode = !designMode;
    XPButton b(nullptr, &host);
    // Pointer 2 is the cross cursor, a value that can be told from the default arrow if the
    // refusal were to reset it.
    b.setMousePointer(2);
    ScriptedDialogs dialogs;
    if (designMode)
        dialogs.answer(mb::OK);
    Reports r(b);
    // A bitmap is no pointer: the previous pointer stays.
    b.setMouseIcon(bitmap());
    QVERIFY(!b.MouseIcon());
    QCOMPARE(b.MousePointer(), qint16(2));
    QCOMPARE(b.cursor().shape(), Qt::CrossCursor);
    QCOMPARE(r.keys, QStringList());
    QCOMPARE(dialogs.messages.size(), designMode ? 1 : 0);
    if (designMode) {
        QCOMPARE(dialogs.messages.first().prompt, QStringLiteral("Invalid picture"));
        QCOMPARE(dialogs.messages.first().title, QStringLiteral("Select .ico Or .cur Files Only"));
        QCOMPARE(dialogs.messages.first().buttons, int(mb::OKOnly | mb::Information));
    }
    // An icon becomes the custom pointer.
    const StdPicturePtr i = icon();
    // Comparing the shared pointers shows that the button holds this very picture and not a copy.
    // The setter also changes the pointer to 99, the value for a custom one, and reports that
    // before the icon.
    b.setMouseIcon(i);
    QCOMPARE(b.MouseIcon(), i);
    QCOMPARE(b.MousePointer(), qint16(99));
    QCOMPARE(b.cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(r.keys, (QStringList{QStringLiteral("mPointer"), QStringLiteral("mIcon")}));
    // None clears the picture without a report.
    r.keys.clear();
    // Only the picture goes; MousePointer stays at 99, so the cursor has to fall back by itself.
    b.setMouseIcon(nullptr);
    QVERIFY(!b.MouseIcon());
    QCOMPARE(r.keys, QStringList());
    // The custom pointer without its picture is the default pointer, not the old picture.
    QCOMPARE(b.MousePointer(), qint16(99));
    QCOMPARE(b.cursor().shape(), Qt::ArrowCursor);
}

// An unknown value is answered with an exception, unlike the silent refusals in outOfRangeIgnored.
// Pointer 11 is set first so that there is a value to keep.
void tst_XPButton::mousePointerRefusesUnknownValues()
{
    XPButton b;
    b.setMousePointer(11);
    QCOMPARE(b.cursor().shape(), Qt::WaitCursor);
    QVERIFY_THROWS_EXCEPTION(ControlError, b.setMousePointer(16));
    QCOMPARE(b.MousePointer(), qint16(11));
    b.setMousePointer(0);
    QCOMPARE(b.cursor().shape(), Qt::ArrowCursor);
}

// Setting the state the button already has sends no report, both for true at the start and for
// false the second time.
void tst_XPButton::enabledOnlyOnChange()
{
    XPButton b;
    Reports r(b);
    b.setEnabled(true);
    QCOMPARE(r.keys, QStringList());
    b.setEnabled(false);
    QVERIFY(!b.Enabled());
    QVERIFY(!b.isEnabled());
    b.setEnabled(false);
    QCOMPARE(r.keys, QStringList{QStringLiteral("Enabled")});
    // The control's own state, not its container's.
    QWidget parent;
    // The parent owns this button and deletes it. Qt's own isEnabled is false for a child of a
    // disabled widget, so Enabled cannot simply return it.
    auto *c = new XPButton(&parent);
    parent.setEnabled(false);
    QVERIFY(c->Enabled());
}

// Counts redraws from one baseline through three ways of ending a delay: Refresh,
// DelayDrawing(false) and setForeColor. Each draws the button exactly once.
void tst_XPButton::delayedDrawing()
{
    XPButton b;
    b.resize(40, 20);
    b.setCaption(QStringLiteral("x"));
    const int before = b.redrawCount();
    // The three setters after this would each draw at once without the delay; now their changes
    // wait for Refresh, which draws them together.
    b.DelayDrawing(true);
    b.setCaption(QStringLiteral("y"));
    b.setBackColor(0xFF);
    b.setPictureSize(2);
    QCOMPARE(b.redrawCount(), before);
    QVERIFY(b.DrawingDelayed());
    b.Refresh();
    QVERIFY(!b.DrawingDelayed());
    QCOMPARE(b.redrawCount(), before + 1);
    // Nothing is changed between the two calls, so the redraw comes from ending the delay and not
    // from a pending change.
    b.DelayDrawing(true);
    b.DelayDrawing(false);
    QCOMPARE(b.redrawCount(), before + 2);
    // ForeColor clears the delay itself.
    b.DelayDrawing(true);
    b.setForeColor(0x00FF00);
    QVERIFY(!b.DrawingDelayed());
    QCOMPARE(b.redrawCount(), before + 3);
    // CaptionStyle redraws only a button with a caption.
    XPButton empty;
    empty.resize(40, 20);
    const int e = empty.redrawCount();
    empty.setCaptionStyle(2);
    QCOMPARE(empty.redrawCount(), e);
}

void tst_XPButton::captionAlignThroughTheBag_data()
{
    QTest::addColumn<int>("align");
    QTest::addColumn<bool>("stored");
    QTest::newRow("2, the default") << 2 << false;
    QTest::newRow("0") << 0 << true;
    QTest::newRow("1") << 1 << true;
}

// The default 2 is left out of the bag and the read has to supply it; 0 and 1 must be stored. A
// read with another default than the write would change the alignment of buttons saved without the
// key.
void tst_XPButton::captionAlignThroughTheBag()
{
    QFETCH(int, align);
    QFETCH(bool, stored);
    TestHost host;
    XPButton a(nullptr, &host);
    a.UserControl_InitProperties();
    a.setCaptionAlign(align);
    PropertyBag bag;
    a.UserControl_WriteProperties(bag);
    QCOMPARE(bag.contains(QStringLiteral("CapAlign")), stored);
    // Passing the bag through its text form also checks that the value survives as text, the way
    // it lies in a file.
    PropertyBag file;
    QVERIFY(file.fromText(bag.toText()));
    XPButton b(nullptr, &host);
    b.UserControl_ReadProperties(file);
    QCOMPARE(b.CaptionAlign(), align);
}

// A bag lists its keys in the order they were written, in lower case. The first half shows which
// keys even a new button stores; the second changes enough properties that all 21 keys appear.
void tst_XPButton::writeOrderAndDefaults()
{
    TestHost host;
    XPButton fresh(nullptr, &host);
    fresh.UserControl_InitProperties();
    PropertyBag bag;
    fresh.UserControl_WriteProperties(bag);
    // Caption (the display name), the font (no default), the gradient colour (0 at initialisation,
    // &H8000000F the stored default) and the back colour (always written).
    QCOMPARE(bag.keys().join(QLatin1Char(' ')), QStringLiteral("caption font cgradient cback"));

    XPButton b(nullptr, &host);
    b.resize(60, 40);
    b.setCaption(QStringLiteral("&Go"));
    b.setPicture(bitmap());
    b.setCaptionAlign(1);
    b.setButtonShape(3);
    // Needed after the shape, which has just set the alignment back to 2. With 2 the capalign key
    // would be left out as a default. Picture alignment 2 further down does not centre the caption
    // again.
    b.setCaptionAlign(0);
    b.setForeColor(0x1);
    b.setHoverForeColor(0x2);
    b.setHoverBackColor(0x3);
    b.setShowFocusRect(false);
    // Both bits are set already by the two hover colours, so this call keeps the colours as they
    // are.
    b.setHoverColorLocks(3);
    b.setHoverForeColor(0x2);
    b.setHoverBackColor(0x3);
    b.setGradientColor(0x4);
    b.setGradientMode(2);
    b.setCaptionStyle(1);
    b.setPictureAlign(2);
    b.setPictureSize(4);
    b.setEnabled(false);
    b.setBackColor(0x5);
    // Setting the icon changes the pointer to 99. The 5 set next replaces that value but not the
    // picture, so both the mpointer and the micon key are written.
    b.setMouseIcon(icon());
    b.setMousePointer(5);
    b.setGotFocusBorderColor(0x6);
    b.setHoverBorderColor(0x7);
    PropertyBag all;
    b.UserControl_WriteProperties(all);
    QCOMPARE(all.keys(), (QStringList{"caption", "capalign", "shape", "font", "cfore", "cfhover", "cbhover", "focus",
                                      "lockhover", "cgradient", "gradient", "capstyle", "imgalign", "image", "imgsize",
                                      "enabled", "cback", "mpointer", "micon", "gotfocusbordercolor",
                                      "hoverbordercolor"}));
    // PictureSize 4 stands for 16 + 4 * 8 = 48 pixels. A stored index would be taken for a pixel
    // count by the read.
    QCOMPARE(all.ReadInteger(QStringLiteral("ImgSize"), 0), qint16(48));   // stored in pixels
    // The key is found although the case differs from the lower case names in the list above.
    QCOMPARE(all.ReadColor(QStringLiteral("cBHover"), 0), 0x3u);
}

// Writes a button with no property at its default where possible, reads it into a second one and
// writes that again. The individual checks say which property was lost; the comparison of the two
// texts at the end covers the rest.
void tst_XPButton::roundTrip()
{
    TestHost host;
    XPButton a(nullptr, &host);
    a.resize(60, 40);
    a.setCaption(QStringLiteral("Save &All"));
    // The shape comes before the caption alignment because its setter centres the caption. Picture
    // alignment 3 further down allows alignment 1, so that value survives the remaining setters.
    a.setButtonShape(4);
    a.setCaptionAlign(1);
    a.setCaptionStyle(2);
    a.setPicture(bitmap(20, 10));
    a.setPictureAlign(3);
    a.setPictureSize(2);
    a.setFont(std::make_shared<StdFont>(QFont(QStringLiteral("Verdana"), 10, QFont::Bold)));
    a.setForeColor(0x102030);
    a.setBackColor(0x405060);
    a.setGradientColor(0x708090);
    a.setGradientMode(3);
    a.setHoverForeColor(0x0A0B0C);
    a.setHoverBackColor(0x0D0E0F);
    a.setGotFocusBorderColor(0x111111);
    a.setHoverBorderColor(0x222222);
    a.setMousePointer(3);
    a.setShowFocusRect(false);
    a.setEnabled(false);
    PropertyBag first;
    a.UserControl_WriteProperties(first);
    PropertyBag file;
    QVERIFY(file.fromText(first.toText()));
    XPButton b(nullptr, &host);
    b.resize(60, 40);
    b.UserControl_ReadProperties(file);
    QCOMPARE(b.Caption(), a.Caption());
    // The access key has no key of its own in the bag; the read works it out from the & in the
    // caption.
    QCOMPARE(b.AccessKey(), QStringLiteral("A"));
    QCOMPARE(b.ButtonShape(), 4);
    QCOMPARE(b.CaptionAlign(), 1);
    QCOMPARE(b.CaptionStyle(), 2);
    QVERIFY(b.Picture());
    QCOMPARE(b.Picture()->width(), 20);
    QCOMPARE(b.PictureAlign(), 3);
    QCOMPARE(b.PictureSize(), 2);
    QCOMPARE(b.Font()->Name(), QStringLiteral("Verdana"));
    QVERIFY(b.Font()->Bold());
    QCOMPARE(b.ForeColor(), 0x102030u);
    QCOMPARE(b.BackColor(), 0x405060u);
    QCOMPARE(b.GradientColor(), 0x708090u);
    QCOMPARE(b.GradientMode(), 3);
    QCOMPARE(b.HoverForeColor(), 0x0A0B0Cu);
    QCOMPARE(b.HoverBackColor(), 0x0D0E0Fu);
    QCOMPARE(b.HoverColorLocks(), a.HoverColorLocks());
    QCOMPARE(b.GotFocusBorderColor(), 0x111111u);
    QCOMPARE(b.HoverBorderColor(), 0x222222u);
    QCOMPARE(b.MousePointer(), qint16(3));
    QVERIFY(!b.ShowFocusRect());
    QVERIFY(!b.Enabled());
    QVERIFY(!b.DrawingDelayed());
    // The face colour is derived and not stored, so equal values show that the read has
    // recalculated it from the colours just loaded.
    QCOMPARE(b.FaceColorValue(), a.FaceColorValue());
    PropertyBag second;
    b.UserControl_WriteProperties(second);
    QCOMPARE(second.toText(), first.toText());
}

// The first part reads an empty bag, where each property falls back to its default, some of them
// taken from the host or from a value read earlier. The second part reads values the setters would
// not accept.
void tst_XPButton::readDefaultsFromTheHost()
{
    TestHost host;
    host.formBackColor = 0x00336699;
    XPButton b(nullptr, &host);
    // Gives the button an access key that can be seen to survive the read.
    b.setCaption(QStringLiteral("&Old"));
    b.UserControl_ReadProperties(PropertyBag());
    QCOMPARE(b.Caption(), QString());
    QCOMPARE(b.AccessKey(), QStringLiteral("O"));   // an empty caption names no new key
    QCOMPARE(b.BackColor(), 0x00336699u);            // the form's back colour
    QCOMPARE(b.HoverBackColor(), 0x00336699u);       // the back colour just read
    QCOMPARE(b.CaptionAlign(), 2);
    QCOMPARE(int(b.PicturePixelsValue()), 16);
    QCOMPARE(b.GradientColor(), 0x8000000Fu);

    // Stored values go straight into the fields, without the setters' checks.
    PropertyBag bag;
    // Shape 9 is beyond the setter's range, caption alignment 0 with a picture at the top is the
    // pair setCaptionAlign refuses, and a hover colour unlike the back colour would set a lock if
    // it went through its setter.
    QVERIFY(bag.fromText(QStringLiteral("shape=9\ncapalign=0\nimgalign=4\nimage=bitmap:") +
                         [] {
                             // Encodes the picture as PNG and then as Base64, the form of the
                             // image entry. QByteArray's Base64 has no line breaks, so the entry
                             // stays on one line of the bag text.
                             QByteArray bytes;
                             QBuffer buf(&bytes);
                             buf.open(QIODevice::WriteOnly);
                             bitmap()->image().save(&buf, "PNG");
                             return QString::fromLatin1(bytes.toBase64());
                         }() + QStringLiteral("\ncbhover=&HFF\nlockhover=0\n")));
    XPButton c(nullptr, &host);
    c.UserControl_ReadProperties(bag);
    QCOMPARE(c.ButtonShape(), 9);
    QCOMPARE(c.CaptionAlign(), 0);
    QCOMPARE(c.PictureAlign(), 4);
    QCOMPARE(c.HoverBackColor(), 0xFFu);
    QCOMPARE(c.HoverColorLocks(), 0);
}

// A value of the wrong type stops the read with an exception that names the key, instead of
// falling back to the default. The caption before it is valid, so the error comes from the second
// entry.
void tst_XPButton::damagedBagFailsTheRead()
{
    PropertyBag bag;
    QVERIFY(bag.fromText(QStringLiteral("caption=Ok\ncapalign=centre\n")));
    XPButton b;
    // A try block is used instead of the exception macro because the error's number and key are
    // examined too.
    try {
        b.UserControl_ReadProperties(bag);
        QFAIL("the damaged value was read");
    } catch (const PropertyBagError &ex) {
        QCOMPARE(ex.Number, int(PropertyBagError::TypeMismatch));
        QCOMPARE(ex.Key, QStringLiteral("capalign"));
    }
    // A stored pointer the control refuses fails the read too.
    PropertyBag pointer;
    // The stored pointer is checked on reading, unlike the out-of-range shape that
    // readDefaultsFromTheHost loads.
    QVERIFY(pointer.fromText(QStringLiteral("mpointer=50\n")));
    XPButton c;
    QVERIFY_THROWS_EXCEPTION(ControlError, c.UserControl_ReadProperties(pointer));
}

// Both buttons send MouseDown and MouseUp, but only the left one is followed by a Click, and that
// comes after MouseUp.
void tst_XPButton::leftClickClicks()
{
    XPButton b;
    b.resize(40, 20);
    b.show();
    QStringList events;
    // The signal passes its arguments by reference, so the lambda has to take non-const references
    // to be connected.
    connect(&b, &XPButton::MouseDown, this, [&](qint16 &button, qint16 &, float &, float &) {
        events << QStringLiteral("MouseDown %1").arg(button);
    });
    connect(&b, &XPButton::MouseUp, this, [&](qint16 &button, qint16 &, float &, float &) {
        events << QStringLiteral("MouseUp %1").arg(button);
    });
    connect(&b, &XPButton::Click, this, [&]() { events << QStringLiteral("Click"); });
    QTest::mouseClick(&b, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseClick(&b, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(events, (QStringList{"MouseDown 1", "MouseUp 1", "Click", "MouseDown 2", "MouseUp 2"}));
}

void tst_XPButton::referenceEditorButtons_data()
{
    QTest::addColumn<QString>("name");
    for (const char *n : {"btnEDIT", "btnOK", "btnCancel", "btnREFRESH"})
        QTest::newRow(n) << QString::fromLatin1(n);
}

// Reads the properties stored for four buttons of a form instead of ones made by the test, and
// checks the values they share.
void tst_XPButton::referenceEditorButtons()
{
    QFETCH(QString, name);
    PropertyBag bag;
    QString error;
    // A failed read ends the test here with the text of the error; the checks below would mean
    // nothing with an empty bag.
    QVERIFY2(storedinstances::read(QStringLiteral("frmEditScriptRef"), name, &bag, &error), qPrintable(error));
    TestHost host;
    QWidget form;
    host.container = &form;
    auto *b = new XPButton(&form, &host);
    // Sized before the read, since the position of the picture checked below depends on the
    // button's 33 pixels.
    b->resize(33, 33);
    b->UserControl_ReadProperties(bag);
    QCOMPARE(b->Caption(), QString());
    QCOMPARE(b->CaptionAlign(), 2);
    QCOMPARE(b->ButtonShape(), 0);
    QCOMPARE(b->GradientMode(), 0);
    // The 0 must come from the bag: without a stored value the read would give 0x8000000F.
    QCOMPARE(b->GradientColor(), 0u);
    QCOMPARE(b->BackColor(), 0x8000000Fu);
    QCOMPARE(b->PictureSize(), 3);
    QCOMPARE(b->Font()->Name(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(b->Font()->Size(), 8.25);
    QVERIFY(b->Enabled());
    QVERIFY(b->Picture());
    QCOMPARE(b->Picture()->type(), StdPicture::Bitmap);
    QCOMPARE(b->Picture()->width(), 27);
    QCOMPARE(b->Picture()->height(), 27);
    // The picture fills the face 3 pixels inside the edge of a 33-pixel button.
    QCOMPARE(b->PictureRectValue(), (XPRect{3, 3, 30, 30}));
    // Written back, the same keys are stored.
    PropertyBag written;
    b->UserControl_WriteProperties(written);
    // Compares the names and order of the keys, not their values, so defaults must be left out in
    // the same places as in the stored form.
    QCOMPARE(written.keys(), bag.keys());
}

// Supplies main with the application object that widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(tst_XPButton)
#include "tst_xpbutton.moc"
