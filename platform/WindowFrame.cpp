/*
 * Supplies the frame margins Qt reports for a window's native handle, or those of an installed
 * replacement service.
 */
#include "platform/WindowFrame.h"

#include <QWidget>
#include <QWindow>

namespace {

class PlatformFrame : public WindowFrame
{
public:
    QMargins margins(const QWidget *window) const override
    {
        if (!window)
            return {};
        if (const QWindow *handle = window->windowHandle())
            return handle->frameMargins();
        return {};
    }
};

WindowFrame *&current()
{
    // Not owned: install() only stores the pointer, so a replacement must outlive its use.
    static WindowFrame *frame = nullptr;
    return frame;
}

} // namespace

WindowFrame &WindowFrame::instance()
{
    static PlatformFrame platform;
    return current() ? *current() : platform;
}

void WindowFrame::install(WindowFrame *frame)
{
    current() = frame;
}
