#include "controls/skinned_button/XPButton.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

// Input of the skinned button: mouse, keys, access keys, ambient changes and hover tracking.
// For now: a left press and release over the button clicks it, Space clicks it, and the access
// key clicks it; the full event sequence and hover tracking replace this.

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

qint16 mouseButton(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

} // namespace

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

void XPButton::CheckMouseLeave()
{
}

void XPButton::UserControl_AmbientChanged(const QString &PropertyName)
{
    Q_UNUSED(PropertyName)
}

void XPButton::UserControl_AccessKeyPress(qint16 KeyAscii)
{
    if (KeyAscii != 13 && KeyAscii != 27 && !DefaultLook())
        RedrawButton();
    LastButtonValue = 1;
    UserControl_Click();
}

void XPButton::UserControl_Click()
{
    if (LastButtonValue == 1)
        emit Click();
}

void XPButton::mousePressEvent(QMouseEvent *e)
{
    qint16 button = mouseButton(e->button());
    qint16 shift = shiftBits(e->modifiers());
    float x = float(e->position().x());
    float y = float(e->position().y());
    LastButtonValue = button;
    if (button == 1) {
        setFlag(FlagButtonDown, true);
        setFlag(FlagCursorOver, true);
        m_DrawingDelayed = false;
        RedrawButton();
    }
    emit MouseDown(button, shift, x, y);
}

void XPButton::mouseReleaseEvent(QMouseEvent *e)
{
    qint16 button = mouseButton(e->button());
    qint16 shift = shiftBits(e->modifiers());
    float x = float(e->position().x());
    float y = float(e->position().y());
    const bool inside = rect().contains(e->position().toPoint());
    if (button == 1) {
        setFlag(FlagButtonDown, false);
        setFlag(FlagCursorOver, false);
        m_DrawingDelayed = false;
        RedrawButton();
    }
    emit MouseUp(button, shift, x, y);
    LastButtonValue = button;
    if (button == 1 && inside)
        UserControl_Click();
}

void XPButton::mouseMoveEvent(QMouseEvent *e)
{
    qint16 button = 0;
    if (e->buttons() & Qt::LeftButton)
        button |= 1;
    if (e->buttons() & Qt::RightButton)
        button |= 2;
    qint16 shift = shiftBits(e->modifiers());
    float x = float(e->position().x());
    float y = float(e->position().y());
    emit MouseMove(button, shift, x, y);
}

void XPButton::mouseDoubleClickEvent(QMouseEvent *e)
{
    qint16 button = LastButtonValue;
    emit DblClick(button);
    mousePressEvent(e);
}

void XPButton::keyPressEvent(QKeyEvent *e)
{
    qint16 code = qint16(e->key() == Qt::Key_Space ? 32 : (e->key() & 0xFFFF));
    qint16 shift = shiftBits(e->modifiers());
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat() && !ButtonDown()) {
        setFlag(FlagButtonDown, true);
        setFlag(FlagCursorOver, true);
        RedrawButton();
        if (!m_Hovering)
            setFlag(FlagCursorOver, false);
    }
    emit KeyDown(code, shift);
    if (!e->text().isEmpty()) {
        qint16 ascii = qint16(e->text().at(0).unicode());
        emit KeyPress(ascii);
    }
}

void XPButton::keyReleaseEvent(QKeyEvent *e)
{
    if (e->isAutoRepeat())
        return;
    qint16 code = qint16(e->key() == Qt::Key_Space ? 32 : (e->key() & 0xFFFF));
    qint16 shift = shiftBits(e->modifiers());
    if (e->key() == Qt::Key_Space && ButtonDown()) {
        LastButtonValue = 1;
        setFlag(FlagButtonDown, false);
        RedrawButton();
        UserControl_Click();
    }
    emit KeyUp(code, shift);
}

bool XPButton::event(QEvent *e)
{
    return QWidget::event(e);
}
