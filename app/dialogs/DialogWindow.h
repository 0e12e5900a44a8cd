#pragma once
// The frame of the program's small dialogs: a window of its own (owned by another window or by
// none), laid out in twips, in the dialogs' font, with no default or cancel button (Escape closes
// nothing, Enter runs only what a dialog's own key handler runs). A closed dialog is unloaded: it
// gives up its window name at once, so that it is no longer found among the loaded windows, and is
// destroyed later; opening it again builds it afresh.

#include <QHash>
#include <QRect>
#include <QWidget>

#include <functional>

class frmMain;
class QKeyEvent;
class QLabel;
class QPushButton;

class DialogWindow : public QWidget
{
    Q_OBJECT
public:
    // owner: the window it stays above, or nullptr.
    DialogWindow(frmMain *form, QWidget *owner, const QString &name, const QString &caption);

    // False once the dialog has been closed (it waits to be destroyed).
    bool IsLoaded() const { return m_loaded; }

    // The dialogs' font: Tahoma 8.25 pt, or the nearest this machine has.
    static QFont DialogFont(qreal pointSize = 8.25, bool bold = false);

    // Twips of the dialogs' layout in pixels of this screen.
    int toPixels(int twips) const;
    // Places a control at a rectangle in twips inside its parent.
    void place(QWidget *w, int left, int top, int width, int height) const;
    // The client area in twips; fixed: the user cannot resize it.
    void setClientSize(int width, int height, bool fixed);
    // The window's outer top-left corner at a screen position in twips.
    void moveToScreen(int left, int top);
    // Brings the window to the front and makes it the active one.
    static void Activate(QWidget *w);
    // The character code a key press types (13 Enter, 8 Backspace, 3 Ctrl+C, 22 Ctrl+V ...), or
    // 0 for a key that types none (arrows, Delete, function keys).
    static int KeyAsciiOf(const QKeyEvent *e);

signals:
    // The dialog was closed (it is no longer loaded).
    void Unloaded();

protected:
    // Runs at every accepted close (its close box, Close or Cancel, or code).
    virtual void Form_Unload() {}
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // A control of the dialog with its name, at a rectangle in twips. Controls are made in the
    // order of their tab index: the first made that takes the focus is the one that gets it.
    template <typename T> T *add(T *w, const char *name, int left, int top, int width, int height)
    {
        w->setObjectName(QString::fromLatin1(name));
        place(w, left, top, width, height);
        return w;
    }
    // A label whose caption is shown as it stands, at its top left.
    QLabel *label(const QString &caption);
    // A button that is neither a default nor a cancel button.
    QPushButton *button(const QString &caption);
    // Captions wider than their places in this font (where Tahoma is missing) take the room up to
    // the next control on their right; a frame or picture box that its captions then overrun
    // grows the same way. Called once the controls are made.
    void fitCaptions();
    // The box's key handler gets the character code of each key press that types one (see
    // KeyAsciiOf); a handler that sets it to 0 cancels the key.
    void onKeyPress(QWidget *box, std::function<void(int &KeyAscii)> handler);

    frmMain *m_form;

private:
    bool m_loaded = true;
    QHash<QObject *, std::function<void(int &)>> m_keyHandlers;
};
