#include "controls/skinned_button/XPButton.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <exception>

// Input of the skinned button: mouse, keys, access keys, ambient changes and hover tracking.

namespace {

qint16 shiftBits(Qt::KeyboardModifiers m)
{
    qint16 s = 0;
    if (m & Qt::ShiftModifier)
        s |= 1;
    if (m & Qt::ControlModifier)
        s |= 2;
    if (m & Qt::AltModifier)
        s |= 4;
    return s;
}

// The mouse button numbers of a button, or the sum of those held: 1 left, 2 right, 4 middle.
qint16 mouseButtons(Qt::MouseButtons b)
{
    qint16 v = 0;
    if (b & Qt::LeftButton)
        v |= 1;
    if (b & Qt::RightButton)
        v |= 2;
    if (b & Qt::MiddleButton)
        v |= 4;
    return v;
}

// The key code a key event stands for (the platform's virtual-key numbers).
qint16 keyCodeOf(const QKeyEvent *e)
{
    const int k = e->key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return qint16('A' + (k - Qt::Key_A));
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return qint16((e->modifiers() & Qt::KeypadModifier) ? 96 + (k - Qt::Key_0) : '0' + (k - Qt::Key_0));
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return qint16(112 + (k - Qt::Key_F1));
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

// The arrow keys as the container receives them: key, key code and scan code.
struct ArrowKey {
    int code;
    Qt::Key key;
    quint32 scanCode;
};
const ArrowKey kArrows[] = {
    {37, Qt::Key_Left, 0x4B},
    {38, Qt::Key_Up, 0x48},
    {39, Qt::Key_Right, 0x4D},
    {40, Qt::Key_Down, 0x50},
};

} // namespace

// ---- Hover tracking ---------------------------------------------------------------------------

void XPButton::StartHoverTimer()
{
    tmrHover->start();
    m_Hovering = true;
}

void XPButton::StopHoverTimer()
{
    tmrHover->stop();
    m_Hovering = false;
}

bool XPButton::isOwnWindowAt(const QPoint &globalPos) const
{
    if (!isVisible() || !isEnabled())
        return false;
    return QApplication::widgetAt(globalPos) == this;
}

void XPButton::CheckMouseLeave()
{
    HoverTick(QCursor::pos());
}

void XPButton::HoverTick(const QPoint &globalCursor)
{
    if (isOwnWindowAt(globalCursor))
        return;
    StopHoverTimer();
    setFlag(FlagCursorOver, false);
    m_DrawingDelayed = false;
    emit MouseLeave();
    Refresh();
}

// ---- Ambient changes and access keys ----------------------------------------------------------

void XPButton::UserControl_AmbientChanged(const QString &PropertyName)
{
    try {
        if (PropertyName.compare(QLatin1String("DisplayAsDefault"), Qt::CaseInsensitive) == 0) {
            setFlag(FlagDefaultLook, m_host->DisplayAsDefault() && (m_ShowFocusRect || designMode()));
            RedrawButton();
        } else if (PropertyName.compare(QLatin1String("BackColor"), Qt::CaseInsensitive) == 0) {
            ContainerColor = TranslateColor(m_host->BackColor());
            if (Shape > 3)
                RedrawButton();
        }
    } catch (const std::exception &) {
    } catch (...) {
    }
}

void XPButton::UserControl_AccessKeyPress(qint16 KeyAscii)
{
    if (KeyAscii != 13 && KeyAscii != 27 && !DefaultLook()) {
        m_DrawingDelayed = false;
        RedrawButton();
    }
    LastButtonValue = 1;
    UserControl_Click();
}

void XPButton::UserControl_Click()
{
    if (LastButtonValue == 1)
        emit Click();
}

// ---- Mouse ------------------------------------------------------------------------------------

void XPButton::mouseDownHandling(qint16 Button, qint16 Shift, float X, float Y)
{
    LastButtonValue = Button;
    if (Button == 1) {
        m_pressCancelled = false;
        setFlag(FlagButtonDown, true);
        m_DrawingDelayed = false;
        RedrawButton();
        // The press holds the mouse: Qt sends the moves and the release to this widget.
    }
    emit MouseDown(Button, Shift, X, Y);
}

void XPButton::mousePressEvent(QMouseEvent *e)
{
    m_doubleClickPress = false;
    mouseDownHandling(mouseButtons(e->button()), shiftBits(e->modifiers()),
                      float(e->position().x()), float(e->position().y()));
}

void XPButton::mouseReleaseEvent(QMouseEvent *e)
{
    qint16 button = mouseButtons(e->button());
    qint16 shift = shiftBits(e->modifiers());
    float x = float(e->position().x());
    float y = float(e->position().y());
    const bool cancelled = button == 1 && m_pressCancelled;
    if (button == 1) {
        m_pressCancelled = false;
        setFlag(FlagButtonDown, false);
        m_DrawingDelayed = false;
        RedrawButton();
    }
    emit MouseUp(button, shift, x, y);
    LastButtonValue = button;
    // The platform's click: a release over the button that ends a single press.
    const bool afterDoubleClick = m_doubleClickPress;
    m_doubleClickPress = false;
    if (!afterDoubleClick && !cancelled && isOwnWindowAt(e->globalPosition().toPoint()))
        UserControl_Click();
}

void XPButton::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_Hovering && isOwnWindowAt(e->globalPosition().toPoint())) {
        setFlag(FlagCursorOver, true);
        emit MouseEnter();
        StartHoverTimer();
        m_DrawingDelayed = false;
        RedrawButton();
    }
    qint16 button = mouseButtons(e->buttons());
    qint16 shift = shiftBits(e->modifiers());
    float x = float(e->position().x());
    float y = float(e->position().y());
    emit MouseMove(button, shift, x, y);
}

void XPButton::mouseDoubleClickEvent(QMouseEvent *e)
{
    // Qt sends the double-click in place of the second press.
    m_doubleClickPress = true;
    const QPointF pos = e->position();
    qint16 last = LastButtonValue;
    emit DblClick(last);
    if (LastButtonValue == 1 && e->button() == Qt::LeftButton) {
        mouseDownHandling(1, 0, float(pos.x()), float(pos.y()));
        LastButtonValue = -1;
    } else {
        // Only the event, for the button that was pressed (a right double-click reports 2).
        qint16 button = mouseButtons(e->button());
        qint16 shift = 0;
        float x = float(pos.x());
        float y = float(pos.y());
        emit MouseDown(button, shift, x, y);
    }
}

// ---- Keys -------------------------------------------------------------------------------------

void XPButton::keyPressEvent(QKeyEvent *e)
{
    qint16 code = keyCodeOf(e);
    qint16 shift = shiftBits(e->modifiers());
    for (const ArrowKey &a : kArrows) {
        if (code != a.code)
            continue;
        // Handed on to the container as a key-down of its own: key code, one repeat and the
        // key's scan code.
        code = 0;
        if (QWidget *target = ContainerWindow.data()) {
            QCoreApplication::postEvent(
                target, new QKeyEvent(QEvent::KeyPress, a.key, e->modifiers(), a.scanCode,
                                      quint32(a.code), 0, QString(), false, 1));
        }
        break;
    }
    if (code == 32 && !ButtonDown()) {
        setFlag(FlagCursorOver, true);
        setFlag(FlagButtonDown, true);
        m_pressCancelled = false;
        m_DrawingDelayed = false;
        RedrawButton();
        if (!m_Hovering)
            setFlag(FlagCursorOver, false);
    }
    if (code != 0)
        emit KeyDown(code, shift);
    if (!e->text().isEmpty()) {
        qint16 ascii = qint16(e->text().at(0).unicode());
        emit KeyPress(ascii);
    }
}

void XPButton::keyReleaseEvent(QKeyEvent *e)
{
    // Held keys repeat as press and release pairs; only the real release counts.
    if (e->isAutoRepeat())
        return;
    qint16 code = keyCodeOf(e);
    qint16 shift = shiftBits(e->modifiers());
    if (code == 32 && ButtonDown()) {
        LastButtonValue = 1;
        setFlag(FlagButtonDown, false);
        const bool cancelled = m_pressCancelled;
        m_pressCancelled = false;
        m_DrawingDelayed = false;
        RedrawButton();
        if (!cancelled)
            UserControl_Click();
    } else if ((code >= 37 && code <= 40) || code == 16) {
        code = 0;
    }
    if (code > 0)
        emit KeyUp(code, shift);
}

// ---- Presses that never end -------------------------------------------------------------------

void XPButton::CancelPress()
{
    if (!ButtonDown())
        return;
    setFlag(FlagButtonDown, false);
    m_pressCancelled = true;
    m_DrawingDelayed = false;
    RedrawButton();
}

bool XPButton::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::FocusOut:
    case QEvent::Hide:
        CancelPress();
        break;
    case QEvent::EnabledChange:
        if (!isEnabled()) {
            CancelPress();
            if (m_Hovering) {
                StopHoverTimer();
                setFlag(FlagCursorOver, false);
            }
        }
        // Also when the state was set on the widget itself rather than through Enabled (which
        // redraws on its own).
        if (!m_settingEnabled)
            RedrawButton();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}
