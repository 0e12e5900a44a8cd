#pragma once
// XPButton: an owner-drawn push button with shapes, two-colour gradients, three-ring bevels,
// pictures with a transparent key colour, hover colours and a default-button border colour.
//
// Colours are colour values (0x00BBGGRR, or 0x800000nn for system colour nn). The button reads
// the ambient properties of the form that hosts it through XPButtonHost, stores its properties in
// a PropertyBag, reports every stored property it changes (propertyChanged, with the bag key) and
// raises its events as signals whose arguments are passed by reference (connect directly).
//
// Files: XPButton.cpp (properties, persistence, lifecycle), XPButton_Paint.cpp (painting, colour
// shifting, shapes and regions, layout, pictures, caption drawing and drawing resources),
// XPButton_Input.cpp (mouse, keys, access keys, ambient changes and hover tracking).

#include "platform/StdFont.h"
#include "platform/StdPicture.h"

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QVector>
#include <QWidget>
#include <QtGlobal>

#include <memory>
#include <optional>

class PropertyBag;
class QShortcut;
namespace SkinnedButton {
class Raster;
struct Box;
}
class QTimer;

// The ambient properties the button reads from the form (or window) that hosts it.
class XPButtonHost
{
public:
    virtual ~XPButtonHost() = default;
    // False while the host form is being designed; design-time messages show only then.
    virtual bool UserMode() const = 0;
    // The name the host gives the instance (a new instance's caption).
    virtual QString DisplayName() const = 0;
    // The host's ambient back colour (a colour value).
    virtual quint32 BackColor() const = 0;
    // The host form's own BackColor: the default of a stored back colour that is missing.
    virtual quint32 FormBackColor() const { return BackColor(); }
    // The host form's Font (a new instance takes it, unless the form is an MDI form).
    virtual QFont Font() const = 0;
    // True when the host form is an MDI form (it has no font and no scale mode of its own).
    virtual bool IsMDIForm() const { return false; }
    // The host form's ScaleMode: 1 twips, 2 points, 3 pixels, 4 characters, 5 inches,
    // 6 millimetres, 7 centimetres.
    virtual int ScaleMode() const { return 1; }
    // True when the host shows this button as its default button.
    virtual bool DisplayAsDefault() const { return false; }
    // The window that contains the button (arrow keys are forwarded to it).
    virtual QWidget *ContainerWindow() const = 0;
};

// The host a button has when none is given: its parent widget in run mode, the parent's palette
// button face as back colour, the parent's font and the button's object name as display name.
class XPButtonParentHost : public XPButtonHost
{
public:
    explicit XPButtonParentHost(QWidget *button) : m_button(button) {}
    bool UserMode() const override { return true; }
    QString DisplayName() const override;
    quint32 BackColor() const override { return 0x8000000Fu; }
    QFont Font() const override;
    QWidget *ContainerWindow() const override;
private:
    QWidget *m_button;
};

// A rectangle (left, top, right, bottom) that covers left to right - 1 and top to bottom - 1.
struct XPRect {
    qint32 Left = 0, Top = 0, Right = 0, Bottom = 0;
    qint32 width() const { return Right - Left; }
    qint32 height() const { return Bottom - Top; }
    void offset(qint32 dx, qint32 dy) { Left += dx; Right += dx; Top += dy; Bottom += dy; }
    bool operator==(const XPRect &o) const
    {
        return Left == o.Left && Top == o.Top && Right == o.Right && Bottom == o.Bottom;
    }
    QRect toQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
};

class XPButton : public QWidget
{
    Q_OBJECT
public:
    explicit XPButton(QWidget *parent = nullptr, XPButtonHost *host = nullptr);
    ~XPButton() override;

    // ---- Host wiring ----
    XPButtonHost *host() const { return m_host; }
    void setHost(XPButtonHost *host);

    // ---- Properties, in slot order ----
    QString Caption() const;
    void setCaption(const QString &sCaption);
    qint32 CaptionAlign() const;          // 0 left, 1 right, 2 centre
    void setCaptionAlign(qint32 nAlign);
    qint32 CaptionStyle() const;          // 0 plain, 1 and 2 shadowed
    void setCaptionStyle(qint32 nStyle);
    qint32 ButtonShape() const;           // 0 to 6
    void setButtonShape(qint32 nShape);
    StdPicturePtr Picture() const;
    void setPicture(const StdPicturePtr &xPic);
    qint32 PictureAlign() const;          // 0, 1 left; 2, 3 right; 4 top; 5 bottom
    void setPictureAlign(qint32 ImgAlign);
    bool Enabled() const;
    void setEnabled(bool Value);
    bool ShowFocusRect() const;
    void setShowFocusRect(bool bShow);
    qint32 PictureSize() const;           // 0 to 4: a box of (value + 2) x 8 pixels
    void setPictureSize(qint32 nSize);
    qint16 MousePointer() const;
    void setMousePointer(qint16 nPointer);
    StdPicturePtr MouseIcon() const;
    void setMouseIcon(const StdPicturePtr &nIcon);
    std::shared_ptr<StdFont> Font() const;
    void setFont(const std::shared_ptr<StdFont> &nFont);
    quint32 ForeColor() const;
    void setForeColor(quint32 nColor);
    quint32 BackColor() const;
    void setBackColor(quint32 nColor);
    quint32 GradientColor() const;
    void setGradientColor(quint32 nColor);
    quint32 GotFocusBorderColor() const;
    void setGotFocusBorderColor(quint32 nColor);
    quint32 HoverBorderColor() const;
    void setHoverBorderColor(quint32 nColor);
    qint32 GradientMode() const;          // 0 none, 1 and 2 horizontal, 3 and 4 vertical
    void setGradientMode(qint32 nOpt);
    bool ResetDefaultColors() const;      // always False
    void setResetDefaultColors(bool nDefault);
    qint32 HoverColorLocks() const;       // 1 hover back colour, 2 hover fore colour is the user's
    void setHoverColorLocks(qint32 nLock);
    quint32 HoverForeColor() const;
    void setHoverForeColor(quint32 nColor);
    quint32 HoverBackColor() const;
    void setHoverBackColor(quint32 nColor);
    qint32 hDC() const;
    qint32 hWnd() const;

    // ---- Methods ----
    void Refresh();
    void DelayDrawing(bool bDelay);

    // ---- Lifecycle entry points of the host ----
    // A newly placed instance.
    void UserControl_InitProperties();
    // An instance created from a stored description. A stored value that does not convert fails
    // the read (ControlError or the bag's error); the steps after the last key never fail.
    void UserControl_ReadProperties(const PropertyBag &PropBag);
    void UserControl_WriteProperties(PropertyBag &PropBag) const;
    // The host's ambient property of that name changed (names compared without regard to case).
    void UserControl_AmbientChanged(const QString &PropertyName);

    // ---- State read by tests and the button's own parts ----
    // The registered access key (empty: none); pressing it with Alt clicks the button.
    QString AccessKey() const { return m_accessKey; }
    bool DefaultLook() const { return m_flags & FlagDefaultLook; }
    bool ButtonDown() const { return m_flags & FlagButtonDown; }
    bool CursorOver() const { return m_flags & FlagCursorOver; }
    bool Hovering() const { return m_Hovering; }
    bool DrawingDelayed() const { return m_DrawingDelayed; }
    qint16 LastButton() const { return LastButtonValue; }
    qint16 PicturePixelsValue() const { return PicturePixels; }
    quint32 FaceColorValue() const { return FaceColor; }
    quint32 PressedFaceColorValue() const { return PressedFaceColor; }
    quint32 HoverFaceColorValue() const { return HoverFaceColor; }
    XPRect CaptionRectValue() const { return CaptionRect; }
    XPRect PictureRectValue() const { return PictureRect; }
    qint32 LeftInsetValue() const { return LeftInset; }
    qint32 RightEdgeValue() const { return RightEdge; }
    const QImage &backBuffer() const { return MemoryDC; }
    // How many times the button was drawn (RedrawButton that painted).
    int redrawCount() const { return m_redrawCount; }

    // ---- Colour helpers (shared by the painting parts) ----
    // A system colour value as RGB through the shared palette table; any other value unchanged.
    static quint32 TranslateColor(quint32 color);
    // Moves red and green by delta; blue by delta too, or with scaleBlue by delta x blue / 192.
    // Each channel clamped to 0 .. 255. colour is RGB.
    static quint32 ShiftColor(quint32 color, qint16 delta, bool scaleBlue = true);
    // A ramp of ramp.size() colours from first to second.
    static void CalcGradientColors(QVector<quint32> &ramp, quint32 first, quint32 second);

signals:
    // Events, in their declared order. Arguments by reference: connect directly.
    void MouseDown(qint16 &Button, qint16 &Shift, float &X, float &Y);
    void MouseUp(qint16 &Button, qint16 &Shift, float &X, float &Y);
    void MouseMove(qint16 &Button, qint16 &Shift, float &X, float &Y);
    void KeyDown(qint16 &KeyCode, qint16 &Shift);
    void KeyPress(qint16 &KeyAscii);
    void KeyUp(qint16 &KeyCode, qint16 &Shift);
    void Click();
    void DblClick(qint16 &Button);
    void MouseEnter();
    void MouseLeave();
    // A stored property changed; its bag key.
    void propertyChanged(const QString &key);

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    bool event(QEvent *e) override;

private:
    friend class XPButtonTestAccess;
    friend class XPButtonAccessible; // its press action clicks as an access key does

    // ---- XPButton.cpp: properties, persistence, lifecycle ----
    void PropertyChanged(const QString &key) { emit propertyChanged(key); }
    bool designMode() const { return m_host && !m_host->UserMode(); }
    // An information box with OK and the program's title (or the given one).
    void designMessage(const QString &text, const QString &title = QString());
    // Registers the access key of a caption ("&" rules); leaves it when the caption names none.
    void RegisterAccessKey(const QString &caption);
    void setAccessKey(const QString &key);
    void applyMousePointer();
    void connectFont();
    // The resize handling: a new back buffer, then unless drawing is delayed the region, the
    // layout and a redraw.
    void UserControl_Resize();
    void UserControl_Show();
    void UserControl_Terminate();
    // Hover colour rules: a lock value other than 0 to 3 counts as both bits set.
    bool hoverBackFollows() const { return HoverLocks == 0 || HoverLocks == 2; }
    bool hoverForeFollows() const { return HoverLocks == 0 || HoverLocks == 1; }

    // ---- XPButton_Paint.cpp: painting pipeline, colours, shapes, layout, pictures, caption ----
public:
    void RedrawButton();
    void CreateButtonRegion();
    void CalcLayout(bool PreparePicture);
    void DrawGradient(quint32 first, quint32 second);
    void FitPicture(qint32 boxWidth, qint32 boxHeight, qint32 &width, qint32 &height) const;
    void PrepareMaskedPicture(qint32 width, qint32 height);
    void UpdateResources(const QString &name);
private:
    // Makes the back buffer where it is missing (True) or presents it on the control (False).
    void ManageMemoryDC(bool create);
    // Drops the back-buffer bitmap (the resize handling makes a new one of the new size).
    void ReleaseBackBuffer();
    // Frees every drawing resource (termination).
    void ReleaseDrawingResources();
    // The window was shown: its next paint event is the platform's paint, which draws.
    void markShownAnew();
    // Draws the picture into the back buffer at the rectangle (DrawPicture).
    void drawButtonPicture(SkinnedButton::Raster &memory, SkinnedButton::Box rect, bool pressed);

    // ---- XPButton_Input.cpp: mouse, keys, access keys, hover tracking ----
public:
    // One poll of the hover timer with the cursor at the given screen position.
    void HoverTick(const QPoint &globalCursor);
    // True when the given screen position lies on this button's own window (inside its outline,
    // shown and enabled).
    bool isOwnWindowAt(const QPoint &globalPos) const;
private:
    // A press whose release will not come (focus lost, hidden, disabled): the button comes up
    // without a Click.
    void CancelPress();
    void mouseDownHandling(qint16 Button, qint16 Shift, float X, float Y);
    bool m_pressCancelled = false;   // the release of a cancelled press gives no Click
    bool m_settingEnabled = false;   // inside the Enabled setter
    bool m_doubleClickPress = false; // the press of a double-click: its release gives no Click
    void StartHoverTimer();
    void StopHoverTimer();
    void CheckMouseLeave();
    void UserControl_AccessKeyPress(qint16 KeyAscii);
    void UserControl_Click();

    // ---- Property fields ----
    XPButtonHost *m_host = nullptr;
    std::unique_ptr<XPButtonHost> m_ownHost;
    QString m_Caption;
    qint32 CapAlign = 2;
    qint32 CapStyle = 0;
    qint32 Shape = 0;
    StdPicturePtr m_Picture;
    qint32 ImgAlign = 0;
    bool m_ShowFocusRect = true;
    qint16 m_MousePointer = 0;
    StdPicturePtr m_MouseIcon;
    std::shared_ptr<StdFont> m_Font;
    QMetaObject::Connection m_fontConnection;
    quint32 m_ForeColor = 0x80000012u;
    quint32 m_BackColor = 0x8000000Fu;
    quint32 m_GradientColor = 0;
    quint32 m_GotFocusBorderColor = 0xEF826Bu;
    quint32 m_HoverBorderColor = 0x96E7u;
    qint32 Gradient = 0;
    qint32 HoverLocks = 0;
    quint32 m_HoverForeColor = 0x80000012u;
    quint32 m_HoverBackColor = 0x8000000Fu;
    QString m_accessKey;
    QShortcut *m_accessShortcut = nullptr;
    qint32 m_handle = 0;

    // ---- Instance state shared by the button's parts ----
    enum : quint16 { FlagDefaultLook = 1, FlagButtonDown = 2, FlagCursorOver = 4 };
    quint16 m_flags = 0;                  // DefaultLook, ButtonDown, CursorOver (bits 0, 1, 2)
    void setFlag(quint16 flag, bool on) { m_flags = on ? quint16(m_flags | flag) : quint16(m_flags & ~flag); }
    bool m_Hovering = false;
    qint16 LastButtonValue = 0;           // 1 = left
    bool m_DrawingDelayed = false;
    quint32 ContainerColor = 0;           // RGB
    QPointer<QWidget> ContainerWindow;
    qint16 PicturePixels = 16;            // 16, 24, 32, 40 or 48; 0 is read as 16
    qint32 PictureWidth = 0;
    qint32 PictureHeight = 0;
    bool PictureIsIcon = false;
    // Shapes and regions.
    qint32 LeftInset = 0;
    qint32 RightEdge = 0;
    std::optional<QRegion> FaceRegion;
    std::optional<QRegion> InnerFaceRegion;
    // Layout.
    XPRect CaptionRect;
    XPRect PictureRect;
    // Back buffer and drawing resources.
    QImage MemoryDC;                      // null until first made
    QFont CaptionFont;
    // Derived face colours (RGB).
    quint32 FaceColor = 0;
    quint32 PressedFaceColor = 0;
    quint32 HoverFaceColor = 0;
    // Picture drawing.
    QImage PreparedPicture;               // null: none
    qint32 PreparedWidth = 0;
    qint32 PreparedHeight = 0;
    // Hover tracking.
    QTimer *tmrHover = nullptr;
    int m_redrawCount = 0;
    // Further drawing state of the painting parts.
    struct PaintState;
    struct PaintStateDeleter { void operator()(PaintState *p) const; };
    std::unique_ptr<PaintState, PaintStateDeleter> m_paint;
};
