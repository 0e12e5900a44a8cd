#pragma once

#include <QAccessibleWidget>

class XPButton;

// What a screen reader learns of a skinned button: a push button named by its caption (without
// the access-key "&"), or by its tooltip when it has no caption, whose press action clicks it.
// A name set on the widget (setAccessibleName) comes first.
class XPButtonAccessible : public QAccessibleWidget
{
public:
    explicit XPButtonAccessible(QWidget *widget);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

    // Makes the interface above the one of every XPButton; once per program, more calls do nothing.
    static void install();

private:
    XPButton *button() const;
};
