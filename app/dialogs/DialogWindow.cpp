#include "app/dialogs/DialogWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFont>
#include <QFontInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <climits>
#include <cmath>

namespace {

// A one-line caption: a label that does not wrap, a check box or an option button.
bool isCaption(const QWidget *w)
{
    if (auto *l = qobject_cast<const QLabel *>(w))
        return !l->wordWrap();
    return qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w);
}

// A frame or a picture box that holds controls of its own.
bool isHolder(const QWidget *w)
{
    return qobject_cast<const QGroupBox *>(w) || w->metaObject() == &QWidget::staticMetaObject;
}

// The left edge of the nearest control right of w that shares rows with it.
int nextOnTheRight(const QWidget *w)
{
    int limit = INT_MAX;
    const QRect g = w->geometry();
    for (const QWidget *s : w->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QRect o = s->geometry();
        if (s != w && !s->isWindow() && o.left() > g.left() && o.top() <= g.bottom() && o.bottom() >= g.top())
            limit = qMin(limit, o.left());
    }
    return limit;
}

// Widens the captions inside holder; bound: the right edge they may not pass (INT_MAX: only the
// controls beside them bound them, the holder itself grows after).
void fitCaptionsIn(QWidget *holder, int bound)
{
    for (QWidget *c : holder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (c->isWindow())
            continue;
        int want = 0;
        if (isCaption(c)) {
            want = c->sizeHint().width();
        } else if (isHolder(c)) {
            fitCaptionsIn(c, INT_MAX);
            // The holder keeps the margin on the right that it has on the left.
            int left = INT_MAX, right = 0;
            for (const QWidget *k : c->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                if (k->isWindow())
                    continue;
                left = qMin(left, k->x());
                right = qMax(right, k->geometry().right() + 1);
            }
            if (right > 0)
                want = right + qMax(0, left);
        }
        if (want <= c->width())
            continue;
        const int room = qMin(nextOnTheRight(c), bound) - c->x();
        c->resize(qMax(c->width(), qMin(want, room)), c->height());
    }
}

} // namespace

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

QLabel *DialogWindow::label(const QString &caption)
{
    auto *l = new QLabel(caption, this);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

QPushButton *DialogWindow::button(const QString &caption)
{
    auto *b = new QPushButton(caption, this);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

void DialogWindow::fitCaptions()
{
    fitCaptionsIn(this, width());
}

void DialogWindow::onKeyPress(QWidget *box, std::function<void(int &)> handler)
{
    m_keyHandlers.insert(box, std::move(handler));
    box->installEventFilter(this);
}

bool DialogWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto handler = m_keyHandlers.constFind(watched);
        if (handler != m_keyHandlers.constEnd()) {
            int KeyAscii = KeyAsciiOf(static_cast<QKeyEvent *>(event));
            if (KeyAscii != 0) {
                (*handler)(KeyAscii);
                if (KeyAscii == 0)
                    return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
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
