#pragma once
// The frame that the window manager puts around a top-level window (title bar and borders).
// The saved window placement is the outer rectangle, frame included; Qt places a window by its
// inner rectangle, and learns the frame only once the window manager has framed the window. One
// replaceable service, so that the placement logic can be tested with a frame of any size.

#include <QMargins>

class QWidget;

class WindowFrame
{
public:
    virtual ~WindowFrame() = default;
    // The frame's widths on each side, in pixels; zero while the window is not framed (not shown
    // yet, or no window manager).
    virtual QMargins margins(const QWidget *window) const = 0;

    static WindowFrame &instance();
    // Makes the given service the one in use (nullptr: the platform's own again).
    static void install(WindowFrame *frame);
};
