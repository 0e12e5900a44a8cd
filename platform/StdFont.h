#pragma once
// A font object shared by reference, as controls hand out their font: whoever holds it may change
// its name, size or styles, and the control that uses it follows at once.

#include <QFont>
#include <QObject>

class StdFont : public QObject
{
    Q_OBJECT
public:
    explicit StdFont(const QFont &font = QFont(), QObject *parent = nullptr) : QObject(parent), m_font(font) {}

    QString Name() const { return m_font.family(); }
    void setName(const QString &name) { m_font.setFamily(name); emit changed(); }
    double Size() const { return m_font.pointSizeF(); }
    void setSize(double points) { if (points > 0) { m_font.setPointSizeF(points); emit changed(); } }
    bool Bold() const { return m_font.bold(); }
    void setBold(bool on) { m_font.setBold(on); emit changed(); }
    bool Italic() const { return m_font.italic(); }
    void setItalic(bool on) { m_font.setItalic(on); emit changed(); }
    bool Underline() const { return m_font.underline(); }
    void setUnderline(bool on) { m_font.setUnderline(on); emit changed(); }
    bool Strikethrough() const { return m_font.strikeOut(); }
    void setStrikethrough(bool on) { m_font.setStrikeOut(on); emit changed(); }

    QFont font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; emit changed(); }

signals:
    void changed();

private:
    QFont m_font;
};
