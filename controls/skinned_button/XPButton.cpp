/*
 * Holds the button's properties, their storage in a PropertyBag, and its creation, showing,
 * resizing and end. A typical setter checks its value, stores it, refreshes the resources or
 * layout that depend on it, redraws and reports the change through PropertyChanged under the
 * stored key name. Loading instead writes most fields directly while m_DrawingDelayed is set, then
 * rebuilds resources, caption and region in one closing sequence. The hover colours follow the
 * normal colours or stand alone according to HoverLocks, which several colour setters read and
 * change. Surroundings such as the container's colour and font come from a host object, by default
 * one that looks at the parent widget.
 */
#include "controls/skinned_button/XPButton.h"

#include "controls/skinned_button/XPButtonAccessible.h"
#include "controls/syntax_editor/ControlError.h"
#include "platform/Dialogs.h"
#include "platform/PropertyBag.h"

#include <QAccessible>
#include <QCursor>
#include <QKeySequence>
#include <QResizeEvent>
#include <QShortcut>
#include <QShowEvent>
#include <QTimer>

#include <cmath>
#include <exception>

// Properties, persistence and lifecycle of the skinned button.

namespace {

// The top bit marks a system colour and the low byte is its index: 0x0F is 15, 0x12 is 18.
const quint32 ButtonFace = 0x8000000Fu;   // system colour 15
const quint32 ButtonText = 0x80000012u;   // system colour 18
const quint32 DefaultFocusBorder = 0xEF826Bu;
const quint32 DefaultHoverBorder = 0x96E7u;

int nextHandle()
{
    // Steps of 4 leave room for hDC, which returns the handle plus 1, so it can't equal another
    // button's hWnd. The counter has no lock and relies on buttons being created on the GUI
    // thread, as Qt requires of widgets.
    static int handle = 0x20000;
    handle += 4;
    return handle;
}

// Runs one step of a sequence whose failures are skipped.
template <typename F> void skipOnFailure(F &&f)
{
    // Both handlers log and swallow the exception, so the caller goes on to its next step.
    // Whatever the failed step had already changed stays changed.
    try {
        f();
    } catch (const std::exception &ex) {
        qWarning("XPButton: a step after reading the stored properties failed: %s", ex.what());
    } catch (...) {
        qWarning("XPButton: a step after reading the stored properties failed");
    }
}

} // namespace

// ---- Default host ---------------------------------------------------------------------------

QString XPButtonParentHost::DisplayName() const
{
    return m_button->objectName();
}

QFont XPButtonParentHost::Font() const
{
    QWidget *p = m_button->parentWidget();
    return p ? p->font() : m_button->font();
}

QWidget *XPButtonParentHost::ContainerWindow() const
{
    return m_button->parentWidget();
}

// ---- Construction -----------------------------------------------------------------------------

XPButton::XPButton(QWidget *parent, XPButtonHost *host)
    : QWidget(parent)
{
    XPButtonAccessible::install();
    m_ownHost = std::make_unique<XPButtonParentHost>(this);
    // The button's own host is made first because m_host falls back to it when none is passed,
    // here and in setHost.
    m_host = host ? host : m_ownHost.get();
    m_handle = nextHandle();
    setFocusPolicy(Qt::StrongFocus);
    // With WA_Hover on, Qt would repaint the widget each time the mouse enters or leaves. Hovering
    // is followed through mouse tracking and tmrHover instead, which calls CheckMouseLeave every
    // 50 ms while it runs.
    setAttribute(Qt::WA_Hover, false);
    setMouseTracking(true);
    m_Font = std::make_shared<StdFont>(QWidget::font());
    connectFont();
    tmrHover = new QTimer(this);
    tmrHover->setObjectName(QStringLiteral("tmrHover"));
    tmrHover->setInterval(50);
    connect(tmrHover, &QTimer::timeout, this, [this]() { CheckMouseLeave(); });
    ContainerWindow = m_host->ContainerWindow();
    ContainerColor = TranslateColor(m_host->BackColor());
    UpdateResources(QStringLiteral("BackColor"));
}

XPButton::~XPButton()
{
    UserControl_Terminate();
}

void XPButton::setHost(XPButtonHost *host)
{
    // The container's window and colour are not read again here. UserControl_InitProperties and
    // UserControl_ReadProperties fetch them, so set the host before calling either.
    m_host = host ? host : m_ownHost.get();
}

void XPButton::designMessage(const QString &text, const QString &title)
{
    MsgBox(text, mb::OKOnly | mb::Information, title, this);
}

void XPButton::connectFont()
{
    // Call this after every assignment to m_Font. Dropping the old connection first keeps a font
    // object that is still in use elsewhere from redrawing this button.
    disconnect(m_fontConnection);
    if (!m_Font)
        return;
    QWidget::setFont(m_Font->font());
    // A change made through the font object shows at once, like a new font.
    m_fontConnection = connect(m_Font.get(), &StdFont::changed, this, [this]() {
        QWidget::setFont(m_Font->font());
        UpdateResources(QStringLiteral("Font"));
        CalcLayout(false);
        RedrawButton();
    });
}

// ---- Access key -------------------------------------------------------------------------------

void XPButton::RegisterAccessKey(const QString &caption)
{
    // The search runs from the right, so the last single "&" decides: "&Open && E&xit" gives "x".
    // In "A&&B" the pair is skipped and no key is found.
    int i = caption.lastIndexOf(QLatin1Char('&'));
    while (i >= 0) {
        // When the pair starts the caption, i is 1 and the search has to end here: lastIndexOf
        // takes a negative start as counting from the end, so i - 2 = -1 would find the same pair
        // again without end.
        if (i > 0 && caption.at(i - 1) == QLatin1Char('&')) {
            // A doubled "&&" shows one "&": look further left, before the pair.
            i = i >= 2 ? caption.lastIndexOf(QLatin1Char('&'), i - 2) : -1;
            continue;
        }
        setAccessKey(caption.mid(i + 1, 1));
        return;
    }
}

void XPButton::setAccessKey(const QString &key)
{
    m_accessKey = key;
    // The old shortcut goes before the empty test, so an empty key leaves the button without one.
    delete m_accessShortcut;
    m_accessShortcut = nullptr;
    if (key.isEmpty())
        return;
    // Qt's letter key codes equal the upper-case characters, so "x" must become "X" to form Alt+X.
    // The handler below still passes on the character as it was written in the caption.
    const QChar c = key.at(0).toUpper();
    m_accessShortcut = new QShortcut(QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(c.unicode()))), this);
    m_accessShortcut->setContext(Qt::WindowShortcut);
    connect(m_accessShortcut, &QShortcut::activated, this, [this]() {
        if (!m_accessKey.isEmpty())
            UserControl_AccessKeyPress(qint16(m_accessKey.at(0).unicode()));
    });
}

// ---- Properties -------------------------------------------------------------------------------

QString XPButton::Caption() const
{
    return m_Caption;
}

void XPButton::setCaption(const QString &sCaption)
{
    RegisterAccessKey(sCaption);
    m_Caption = sCaption;
    CalcLayout(false);
    RedrawButton();
    // Building the event is worthwhile only while an accessibility client is active. m_Caption is
    // already set, so a client asking for the name at once can get the new one.
    if (QAccessible::isActive()) {
        QAccessibleEvent named(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
    }
    PropertyChanged(QStringLiteral("Caption"));
}

qint32 XPButton::CaptionAlign() const
{
    return CapAlign;
}

void XPButton::setCaptionAlign(qint32 nAlign)
{
    if (nAlign < 0 || nAlign > 2)
        return;
    // A picture placed at 4 or 5 allows only caption alignment 2. Any other value is refused, with
    // a message in design mode and silently at run time.
    if (PictureWidth + PictureHeight > 0 && (ImgAlign == 4 || ImgAlign == 5) && nAlign != 2) {
        if (designMode())
            designMessage(QStringLiteral("When button images are aligned top/bottom center, \n"
                                         "button captions can only be center aligned"));
        return;
    }
    CapAlign = nAlign;
    CalcLayout(false);
    RedrawButton();
    PropertyChanged(QStringLiteral("CapAlign"));
}

qint32 XPButton::CaptionStyle() const
{
    return CapStyle;
}

void XPButton::setCaptionStyle(qint32 nStyle)
{
    if (nStyle < 0 || nStyle > 2)
        return;
    CapStyle = nStyle;
    PropertyChanged(QStringLiteral("CapStyle"));
    if (!m_Caption.isEmpty()) {
        CalcLayout(false);
        RedrawButton();
    }
}

qint32 XPButton::ButtonShape() const
{
    return Shape;
}

void XPButton::setButtonShape(qint32 nShape)
{
    if (nShape < 0 || nShape > 6)
        return;
    Shape = nShape;
    // Choosing a shape, even the current one, sets the caption alignment back to 2.
    CapAlign = 2;
    UserControl_Resize();
    DelayDrawing(false);
    PropertyChanged(QStringLiteral("Shape"));
}

StdPicturePtr XPButton::Picture() const
{
    return m_Picture;
}

void XPButton::setPicture(const StdPicturePtr &xPic)
{
    m_Picture = xPic;
    // Zero means no size has been set; PictureSize makes the same replacement.
    if (PicturePixels == 0)
        PicturePixels = 16;
    UpdateResources(QStringLiteral("Picture"));
    CalcLayout(true);
    RedrawButton();
    PropertyChanged(QStringLiteral("Image"));
}

qint32 XPButton::PictureAlign() const
{
    return ImgAlign;
}

void XPButton::setPictureAlign(qint32 nImgAlign)
{
    if (nImgAlign < 0 || nImgAlign > 5)
        return;
    ImgAlign = nImgAlign;
    // Alignment 2 is the one value setCaptionAlign accepts for these two positions when there is a
    // picture.
    if (nImgAlign == 4 || nImgAlign == 5)
        setCaptionAlign(2);
    CalcLayout(false);
    RedrawButton();
    PropertyChanged(QStringLiteral("ImgAlign"));
}

bool XPButton::Enabled() const
{
    // Qt sets this attribute when the widget itself is disabled, not when a parent is. The
    // property, and the value stored for it, therefore keep the button's own state inside a
    // disabled container.
    return !testAttribute(Qt::WA_ForceDisabled);
}

void XPButton::setEnabled(bool Value)
{
    if (Value == Enabled())
        return;
    // The state change redraws here, not in the widget's own enabled-change handling as well.
    m_settingEnabled = true;
    QWidget::setEnabled(Value);
    m_settingEnabled = false;
    RedrawButton();
    PropertyChanged(QStringLiteral("Enabled"));
}

bool XPButton::ShowFocusRect() const
{
    return m_ShowFocusRect;
}

void XPButton::setShowFocusRect(bool bShow)
{
    m_ShowFocusRect = bShow;
    // The default look is dropped only at run time. In design mode it stays and a message explains
    // the difference.
    if (DefaultLook()) {
        if (!designMode()) {
            setFlag(FlagDefaultLook, false);
            RedrawButton();
        } else {
            designMessage(QStringLiteral("The focus rectangle may appear on default buttons ONLY while in design mode, \n"
                                         "but will not appear when the form is running."));
        }
    } else {
        RedrawButton();
    }
    PropertyChanged(QStringLiteral("Focus"));
}

qint32 XPButton::PictureSize() const
{
    // Steps 0 to 4 stand for 16, 24, 32, 40 and 48 pixels. A stored 20 gives 0.5 and reads as 0, a
    // stored 28 gives 1.5 and reads as 2. A zero size is replaced in the field itself, although
    // this is a getter.
    if (PicturePixels == 0)
        const_cast<XPButton *>(this)->PicturePixels = 16;
    // A stored pixel size between the steps reads as the nearest step (halves to the even one).
    return qint32(std::nearbyint(PicturePixels / 8.0 - 2.0));
}

void XPButton::setPictureSize(qint32 nSize)
{
    if (nSize < 0 || nSize > 4)
        return;
    PicturePixels = qint16((nSize + 2) * 8);
    // The argument is true here and in setPicture, where the picture or its size changes; the
    // setters that leave the picture alone pass false.
    CalcLayout(true);
    RedrawButton();
    PropertyChanged(QStringLiteral("ImgSize"));
}

qint16 XPButton::MousePointer() const
{
    return m_MousePointer;
}

void XPButton::setMousePointer(qint16 nPointer)
{
    // 99 selects the picture in m_MouseIcon as the pointer. Other values outside 0 to 15 throw,
    // unlike the setters that ignore a value out of range.
    if ((nPointer < 0 || nPointer > 15) && nPointer != 99)
        throw ControlError(ControlError::InvalidPropertyValue, "Invalid property value");
    m_MousePointer = nPointer;
    applyMousePointer();
    PropertyChanged(QStringLiteral("mPointer"));
}

void XPButton::applyMousePointer()
{
    // Indexed by the pointer number, so the order and the 16 entries must match the range
    // setMousePointer accepts. Entry 0 only keeps the index aligned, because pointer 0 unsets the
    // cursor and lets the parent's show.
    static const Qt::CursorShape shapes[] = {
        Qt::ArrowCursor,        // 0 default
        Qt::ArrowCursor,        // 1 arrow
        Qt::CrossCursor,        // 2 cross
        Qt::IBeamCursor,        // 3 I-beam
        Qt::ArrowCursor,        // 4 icon
        Qt::SizeAllCursor,      // 5 size
        Qt::SizeBDiagCursor,    // 6 size NE SW
        Qt::SizeVerCursor,      // 7 size N S
        Qt::SizeFDiagCursor,    // 8 size NW SE
        Qt::SizeHorCursor,      // 9 size W E
        Qt::UpArrowCursor,      // 10 up arrow
        Qt::WaitCursor,         // 11 hourglass
        Qt::ForbiddenCursor,    // 12 no drop
        Qt::BusyCursor,         // 13 arrow and hourglass
        Qt::WhatsThisCursor,    // 14 arrow and question mark
        Qt::SizeAllCursor,      // 15 size all
    };
    if (m_MousePointer == 0) {
        unsetCursor();
    } else if (m_MousePointer == 99) {
        QCursor c;
        if (m_MouseIcon && pictureToCursor(*m_MouseIcon, &c, nullptr))
            setCursor(c);
        else
            unsetCursor();
    } else if (m_MousePointer > 0 && m_MousePointer <= 15) {
        setCursor(shapes[m_MousePointer]);
    }
}

StdPicturePtr XPButton::MouseIcon() const
{
    return m_MouseIcon;
}

void XPButton::setMouseIcon(const StdPicturePtr &nIcon)
{
    if (nIcon && !nIcon->isEmpty()) {
        QString error;
        // The conversion is run only for its verdict. A picture that can't become a cursor leaves
        // the previous icon and pointer in place.
        if (!pictureToCursor(*nIcon, nullptr, &error)) {
            if (designMode())
                designMessage(error, QStringLiteral("Select .ico Or .cur Files Only"));
            return;
        }
    }
    m_MouseIcon = nIcon;
    if (nIcon) {
        // m_MouseIcon has to be assigned before this call, because applyMousePointer builds the
        // cursor from it.
        setMousePointer(99);
        PropertyChanged(QStringLiteral("mIcon"));
    } else {
        // A custom pointer without its picture is the default pointer.
        applyMousePointer();
    }
}

std::shared_ptr<StdFont> XPButton::Font() const
{
    return m_Font;
}

void XPButton::setFont(const std::shared_ptr<StdFont> &nFont)
{
    // A null font is ignored, as in UserControl_ReadProperties, so m_Font keeps its current
    // object.
    if (!nFont)
        return;
    m_Font = nFont;
    connectFont();
    UpdateResources(QStringLiteral("Font"));
    CalcLayout(false);
    RedrawButton();
    PropertyChanged(QStringLiteral("Font"));
}

quint32 XPButton::ForeColor() const
{
    return m_ForeColor;
}

void XPButton::setForeColor(quint32 nColor)
{
    if (nColor == m_ForeColor)
        return;
    m_ForeColor = nColor;
    // With locks 0 and 1 the hover text colour follows this one. m_ForeColor is set first because
    // setHoverForeColor compares against it: an equal colour leaves HoverLocks alone, a different
    // one would cut the link.
    if (HoverLocks == 0 || HoverLocks == 1)
        setHoverForeColor(nColor);
    // A new text colour also ends a drawing delay; setting the same colour again returns earlier
    // and leaves the delay on.
    m_DrawingDelayed = false;
    RedrawButton();
    PropertyChanged(QStringLiteral("cFore"));
}

quint32 XPButton::BackColor() const
{
    return m_BackColor;
}

void XPButton::setBackColor(quint32 nColor)
{
    m_BackColor = nColor;
    // While a gradient is on, the hover background takes the gradient colour rather than the new
    // one. m_BackColor is stored beforehand so that, without a gradient, setHoverBackColor sees
    // equal colours and leaves HoverLocks alone.
    if (hoverBackFollows())
        setHoverBackColor(Gradient != 0 ? m_GradientColor : nColor);
    UpdateResources(QStringLiteral("BackColor"));
    RedrawButton();
    PropertyChanged(QStringLiteral("cBack"));
}

quint32 XPButton::GradientColor() const
{
    return m_GradientColor;
}

void XPButton::setGradientColor(quint32 nColor)
{
    // The field is written directly because setHoverBackColor would take a gradient colour that
    // differs from m_BackColor for a separate hover colour and move HoverLocks from 0 to 1.
    if (hoverBackFollows() && Gradient > 0)
        m_HoverBackColor = nColor;
    m_GradientColor = nColor;
    UpdateResources(QStringLiteral("BackColor"));
    if (Gradient != 0)
        RedrawButton();
    PropertyChanged(QStringLiteral("cGradient"));
}

quint32 XPButton::GotFocusBorderColor() const
{
    return m_GotFocusBorderColor;
}

void XPButton::setGotFocusBorderColor(quint32 nColor)
{
    m_GotFocusBorderColor = nColor;
    UpdateResources(QStringLiteral("BackColor"));
    RedrawButton();
    PropertyChanged(QStringLiteral("GotFocusBorderColor"));
}

quint32 XPButton::HoverBorderColor() const
{
    return m_HoverBorderColor;
}

void XPButton::setHoverBorderColor(quint32 nColor)
{
    m_HoverBorderColor = nColor;
    UpdateResources(QStringLiteral("BackColor"));
    RedrawButton();
    PropertyChanged(QStringLiteral("HoverBorderColor"));
}

qint32 XPButton::GradientMode() const
{
    return Gradient;
}

void XPButton::setGradientMode(qint32 nOpt)
{
    if (nOpt < 0 || nOpt > 4)
        return;
    Gradient = nOpt;
    if (hoverBackFollows()) {
        // Written directly for the same reason as in setGradientColor, so that switching the
        // gradient doesn't change the locks.
        m_HoverBackColor = nOpt >= 1 ? m_GradientColor : m_BackColor;
        UpdateResources(QStringLiteral("BackColor"));
    }
    RedrawButton();
    PropertyChanged(QStringLiteral("Gradient"));
}

bool XPButton::ResetDefaultColors() const
{
    return false;
}

void XPButton::setResetDefaultColors(bool nDefault)
{
    // Works as a command: only true in design mode has an effect, and the property reads as false
    // at all times.
    if (!nDefault || !designMode())
        return;
    DelayDrawing(true);
    m_BackColor = ButtonFace;
    setForeColor(ButtonText);
    setGradientColor(ButtonFace);
    setGradientMode(0);
    // Has to follow the other colours and the gradient mode, since lock 0 copies their current
    // values into both hover colours.
    setHoverColorLocks(0);
    UpdateResources(QStringLiteral("BackColor"));
    DelayDrawing(false);
    PropertyChanged(QStringLiteral("cGradient"));
    PropertyChanged(QStringLiteral("cBack"));
}

qint32 XPButton::HoverColorLocks() const
{
    return HoverLocks;
}

void XPButton::setHoverColorLocks(qint32 nLock)
{
    // 0 lets both hover colours follow, 1 only the text, 2 only the background, and 3 neither.
    // Changing to a lock that follows a colour overwrites that hover colour at once.
    HoverLocks = nLock;
    if (nLock == 0 || nLock == 2) {
        m_HoverBackColor = Gradient != 0 ? m_GradientColor : m_BackColor;
        PropertyChanged(QStringLiteral("cBHover"));
    }
    if (nLock == 0 || nLock == 1) {
        m_HoverForeColor = m_ForeColor;
        PropertyChanged(QStringLiteral("cFHover"));
    }
    UpdateResources(QStringLiteral("BackColor"));
    PropertyChanged(QStringLiteral("LockHover"));
}

quint32 XPButton::HoverForeColor() const
{
    return m_HoverForeColor;
}

void XPButton::setHoverForeColor(quint32 nColor)
{
    if (nColor == m_HoverForeColor)
        return;
    m_HoverForeColor = nColor;
    PropertyChanged(QStringLiteral("cFHover"));
    // A text colour of its own ends the following: lock 0 becomes 2, and 1 becomes 3 because the
    // background was already separate.
    if (nColor != m_ForeColor) {
        if (HoverLocks == 0)
            HoverLocks = 2;
        else if (HoverLocks == 1)
            HoverLocks = 3;
    }
    PropertyChanged(QStringLiteral("cFHover"));
}

quint32 XPButton::HoverBackColor() const
{
    return m_HoverBackColor;
}

void XPButton::setHoverBackColor(quint32 nColor)
{
    if (nColor == m_HoverBackColor)
        return;
    m_HoverBackColor = nColor;
    // The counterpart for the background: lock 0 becomes 1, and 2 becomes 3.
    if (nColor != m_BackColor) {
        if (HoverLocks == 0)
            HoverLocks = 1;
        else if (HoverLocks == 2)
            HoverLocks = 3;
    }
    UpdateResources(QStringLiteral("BackColor"));
    PropertyChanged(QStringLiteral("cBHover"));
}

qint32 XPButton::hDC() const
{
    return m_handle + 1;
}

qint32 XPButton::hWnd() const
{
    return m_handle;
}

// ---- Methods ----------------------------------------------------------------------------------

void XPButton::Refresh()
{
    // Ends a delay for good rather than drawing once in spite of it.
    m_DrawingDelayed = false;
    RedrawButton();
}

void XPButton::DelayDrawing(bool bDelay)
{
    // Passing true only sets the flag. Passing false redraws immediately, even when no delay was
    // on.
    m_DrawingDelayed = bDelay;
    if (!bDelay)
        Refresh();
}

// ---- Persistence ------------------------------------------------------------------------------

void XPButton::UserControl_InitProperties()
{
    ContainerWindow = m_host->ContainerWindow();
    m_Caption = m_host->DisplayName();
    CapAlign = 2;
    m_ShowFocusRect = true;
    m_HoverForeColor = ButtonText;
    m_HoverBackColor = ButtonFace;
    m_GotFocusBorderColor = DefaultFocusBorder;
    m_HoverBorderColor = DefaultHoverBorder;
    // On an MDI form the font made in the constructor stays. Otherwise the button gets a font
    // object of its own built from the host's font, which has to be connected anew.
    if (!m_host->IsMDIForm()) {
        m_Font = std::make_shared<StdFont>(m_host->Font());
        connectFont();
    }
    ContainerColor = TranslateColor(m_host->BackColor());
    m_BackColor = ButtonFace;
    UpdateResources(QStringLiteral("BackColor"));
    PropertyChanged(QStringLiteral("Caption"));
    PropertyChanged(QStringLiteral("CapAlign"));
    PropertyChanged(QStringLiteral("Focus"));
    PropertyChanged(QStringLiteral("cFHover"));
    PropertyChanged(QStringLiteral("cBHover"));
    PropertyChanged(QStringLiteral("Font"));
}

void XPButton::UserControl_ReadProperties(const PropertyBag &PropBag)
{
    ContainerWindow = m_host->ContainerWindow();
    ContainerColor = TranslateColor(m_host->BackColor());
    DelayDrawing(true);

    // Every key straight into its field: no setter, no range check.
    m_Caption = PropBag.ReadText(QStringLiteral("Caption"), QString());
    CapAlign = PropBag.ReadLong(QStringLiteral("CapAlign"), 2);
    Shape = PropBag.ReadLong(QStringLiteral("Shape"), 0);
    Gradient = PropBag.ReadLong(QStringLiteral("Gradient"), 0);
    m_GradientColor = PropBag.ReadColor(QStringLiteral("cGradient"), ButtonFace);
    m_ForeColor = PropBag.ReadColor(QStringLiteral("cFore"), ButtonText);
    {
        const std::shared_ptr<StdFont> font = PropBag.ReadFont(QStringLiteral("Font"), m_Font);
        // The current font is the default, so getting the same object back means there is nothing
        // to reconnect.
        if (font && font != m_Font) {
            m_Font = font;
            connectFont();
        }
    }
    m_ShowFocusRect = PropBag.ReadBool(QStringLiteral("Focus"), true);
    m_Picture = PropBag.ReadPicture(QStringLiteral("Image"), nullptr);
    PicturePixels = PropBag.ReadInteger(QStringLiteral("ImgSize"), 16);
    ImgAlign = PropBag.ReadLong(QStringLiteral("ImgAlign"), 0);
    m_HoverForeColor = PropBag.ReadColor(QStringLiteral("cFHover"), ButtonText);
    // Calls the base class to avoid this class's setEnabled, which would redraw and report a
    // change in the middle of loading.
    QWidget::setEnabled(PropBag.ReadBool(QStringLiteral("Enabled"), true));
    // Must be read before cBHover, which uses m_BackColor as its default.
    m_BackColor = PropBag.ReadColor(QStringLiteral("cBack"), m_host->FormBackColor());
    m_HoverBackColor = PropBag.ReadColor(QStringLiteral("cBHover"), m_BackColor);
    HoverLocks = PropBag.ReadLong(QStringLiteral("LockHover"), 0);
    CapStyle = PropBag.ReadLong(QStringLiteral("CapStyle"), 0);
    m_GotFocusBorderColor = PropBag.ReadColor(QStringLiteral("GotFocusBorderColor"), DefaultFocusBorder);
    m_HoverBorderColor = PropBag.ReadColor(QStringLiteral("HoverBorderColor"), DefaultHoverBorder);
    // The icon comes before the pointer because setMouseIcon switches the pointer to 99; the
    // stored pointer then has the last word. Both calls lie outside skipOnFailure, so a pointer
    // value that setMousePointer rejects ends the loading with its exception.
    setMouseIcon(PropBag.ReadPicture(QStringLiteral("mIcon"), nullptr));
    setMousePointer(PropBag.ReadInteger(QStringLiteral("mPointer"), 0));

    // From here on a failing step is skipped.
    skipOnFailure([this]() { UpdateResources(QStringLiteral("Picture")); });
    skipOnFailure([this]() { UpdateResources(QStringLiteral("BackColor")); });
    // The caption is already in its field; running the setter on it registers the access key,
    // which the direct assignment left out.
    skipOnFailure([this]() { setCaption(m_Caption); });
    // The flag must be cleared first, or UserControl_Resize would skip the region, the layout and
    // the redraw.
    m_DrawingDelayed = false;
    skipOnFailure([this]() { UserControl_Resize(); });
}

void XPButton::UserControl_WriteProperties(PropertyBag &PropBag) const
{
    // The last argument is the key's default. Keep the constant ones equal to those in
    // UserControl_ReadProperties, so that a key missing from the bag reads back as the value it
    // stood for.
    PropBag.WriteText(QStringLiteral("Caption"), m_Caption, QString());
    PropBag.WriteLong(QStringLiteral("CapAlign"), CapAlign, 2);
    PropBag.WriteLong(QStringLiteral("Shape"), Shape, 0);
    PropBag.WriteFont(QStringLiteral("Font"), m_Font, nullptr);
    PropBag.WriteColor(QStringLiteral("cFore"), m_ForeColor, ButtonText);
    PropBag.WriteColor(QStringLiteral("cFHover"), m_HoverForeColor, ButtonText);
    PropBag.WriteColor(QStringLiteral("cBhover"), m_HoverBackColor, m_BackColor);
    PropBag.WriteBool(QStringLiteral("Focus"), m_ShowFocusRect, true);
    PropBag.WriteLong(QStringLiteral("LockHover"), HoverLocks, 0);
    PropBag.WriteColor(QStringLiteral("cGradient"), m_GradientColor, ButtonFace);
    PropBag.WriteLong(QStringLiteral("Gradient"), Gradient, 0);
    PropBag.WriteLong(QStringLiteral("CapStyle"), CapStyle, 0);
    PropBag.WriteLong(QStringLiteral("ImgAlign"), ImgAlign, 0);
    PropBag.WritePicture(QStringLiteral("Image"), m_Picture, nullptr);
    // Stores the size in pixels, not the step that PictureSize returns.
    PropBag.WriteInteger(QStringLiteral("ImgSize"), PicturePixels, 16);
    PropBag.WriteBool(QStringLiteral("Enabled"), Enabled(), true);
    // No default is given here: the one used for reading is the host's form colour, which can
    // differ from one host to another.
    PropBag.WriteColor(QStringLiteral("cBack"), m_BackColor);
    PropBag.WriteInteger(QStringLiteral("mPointer"), m_MousePointer, 0);
    PropBag.WritePicture(QStringLiteral("mIcon"), m_MouseIcon, nullptr);
    PropBag.WriteColor(QStringLiteral("GotFocusBorderColor"), m_GotFocusBorderColor, DefaultFocusBorder);
    PropBag.WriteColor(QStringLiteral("HoverBorderColor"), m_HoverBorderColor, DefaultHoverBorder);
}

// ---- Lifecycle --------------------------------------------------------------------------------

void XPButton::UserControl_Show()
{
    // The default look is shown only in design mode, and only if the host treats the button as its
    // default and the focus rectangle is wanted.
    if (designMode() && m_ShowFocusRect && m_host->DisplayAsDefault()) {
        setFlag(FlagDefaultLook, true);
        RedrawButton();
    }
}

void XPButton::UserControl_Resize()
{
    // The buffer is replaced even while drawing is delayed; only the region, layout and redraw
    // wait. They run in that order so that the drawing finds the outline and layout of the new
    // size.
    ReleaseBackBuffer();
    ManageMemoryDC(true);
    if (!m_DrawingDelayed) {
        CreateButtonRegion();
        CalcLayout(false);
        RedrawButton();
    }
}

void XPButton::UserControl_Terminate()
{
    // Stops the hover polling before the drawing resources go, so that no tick finds them
    // released.
    if (m_Hovering)
        StopHoverTimer();
    ReleaseDrawingResources();
}

void XPButton::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    UserControl_Resize();
}

void XPButton::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    markShownAnew();
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored, and don't count as the control being shown. markShownAnew runs for both kinds.
    if (!e->spontaneous())
        UserControl_Show();
}
