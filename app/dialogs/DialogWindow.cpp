#include "app/dialogs/DialogWindow.h"

#include <QCloseEvent>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QKeyEvent>

#include <cmath>

DialogWindow::DialogWindow(frmMain *form, QWidget *owner, const QString &name, const QString &caption)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_form(form)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    setFont(DialogFont());
}

QFont DialogWindow::DialogFont(qreal pointSize, bool bold)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    // Where Tahoma is missing, a semi-condensed face of the stand-in keeps the captions within
    // the places laid out for Tahoma (as the options dialog does).
    if (QFontInfo(f).family().compare(QLatin1String("Tahoma"), Qt::CaseInsensitive) != 0)
        f.setStretch(QFont::SemiCondensed);
    return f;
}

int DialogWindow::toPixels(int twips) const
{
    return int(std::lround(twips * qMax(1, logicalDpiX()) / 1440.0));
}

void DialogWindow::place(QWidget *w, int left, int top, int width, int height) const
{
    w->setGeometry(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

void DialogWindow::setClientSize(int width, int height, bool fixed)
{
    const QSize s(toPixels(width), toPixels(height));
    if (fixed)
        setFixedSize(s);
    else
        resize(s);
}

void DialogWindow::moveToScreen(int left, int top)
{
    move(toPixels(left), toPixels(top));
}

void DialogWindow::Activate(QWidget *w)
{
    if (!w)
        return;
    if (w->isMinimized())
        w->showNormal();
    // (The offscreen platform used by the tests cannot raise windows.)
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        w->raise();
    w->activateWindow();
}

void DialogWindow::closeEvent(QCloseEvent *e)
{
    if (!m_loaded) {
        e->accept();
        return;
    }
    Form_Unload();
    m_loaded = false;
    // No longer among the loaded windows (the caption updates and the openers look for the name).
    setObjectName(QString());
    e->accept();
    emit Unloaded();
}

int DialogWindow::KeyAsciiOf(const QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 0; // moves the focus; no character reaches the box
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    const Qt::KeyboardModifiers mods = e->modifiers();
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
        return e->key() - Qt::Key_A + 1;
    const QString t = e->text();
    return t.isEmpty() ? 0 : int(t.at(0).unicode());
}
