#pragma once
// One picture button of the main window's toolbar: a picture box that reports the press, the
// release and the click after the release, and shows the picture the toolbar's tick gives it.

#include <QLabel>
#include <functional>

class ToolbarButton : public QLabel
{
    Q_OBJECT
public:
    // Which picture the button shows.
    enum Shown { BuiltIn, Normal, Lit };

    ToolbarButton(const QString &name, const QString &picture, QWidget *parent);

    QString PictureName() const { return m_picture; }
    // True from a press of a mouse button on it until the release.
    bool Pressed = false;
    Shown ShownPicture() const { return m_shown; }
    // The pictures read from the Resources folder (null: missing or unreadable).
    QPixmap NormalPicture, LitPicture;
    // Shows a picture; a null pixmap changes nothing (a missing or unreadable file).
    void ShowPicture(Shown which, const QPixmap &pixmap);

    std::function<void()> MouseDown;
    std::function<void()> MouseUp;
    std::function<void()> Click;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QString m_picture;
    Shown m_shown = BuiltIn;
    bool m_tracking = false;   // a press of ours is waiting for its release
};
