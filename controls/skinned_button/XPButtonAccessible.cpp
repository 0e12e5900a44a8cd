/*
 * Answers accessibility queries for a skinned button by reading the live widget on each call, so
 * it keeps no copy of the caption or the button state. The installed factory lets Qt create the
 * interface for a matching object. A press action goes back into the button along its access-key
 * path and ends in the Click signal.
 */
#include "controls/skinned_button/XPButtonAccessible.h"

#include "controls/skinned_button/XPButton.h"

namespace {

// The caption as read aloud: "&&" is one "&", a single "&" marks the access key and goes.
QString withoutAccessMark(const QString &caption)
{
    // "Save && E&xit" gives "Save & Exit"; a lone "&" at the end is dropped too.
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        if (c == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&')) {
                out += c;
                ++i;
            }
            continue;
        }
        out += c;
    }
    return out;
}

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    // The widget check must precede the cast; a null result lets Qt try other factories.
    if (className == QLatin1String("XPButton") && object && object->isWidgetType())
        return new XPButtonAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

XPButtonAccessible::XPButtonAccessible(QWidget *widget)
    : QAccessibleWidget(widget, QAccessible::Button)
{
}

XPButton *XPButtonAccessible::button() const
{
    return static_cast<XPButton *>(widget());
}

QString XPButtonAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name)
        return QAccessibleWidget::text(t);
    if (!widget()->accessibleName().isEmpty())
        return widget()->accessibleName();
    const QString caption = withoutAccessMark(button()->Caption());
    // A caption of blanks only counts as none, but one with text is returned untrimmed.
    if (!caption.trimmed().isEmpty())
        return caption;
    return widget()->toolTip();
}

QAccessible::State XPButtonAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.pressed = button()->ButtonDown();
    s.defaultButton = button()->DefaultLook();
    return s;
}

QStringList XPButtonAccessible::actionNames() const
{
    QStringList names;
    if (widget()->isEnabled())
        names << pressAction();
    return names + QAccessibleWidget::actionNames();
}

void XPButtonAccessible::doAction(const QString &actionName)
{
    if (actionName == pressAction()) {
        // A click that comes from no mouse, as its access key gives one.
        if (widget()->isEnabled())
            button()->UserControl_AccessKeyPress(32);
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

QStringList XPButtonAccessible::keyBindingsForAction(const QString &actionName) const
{
    if (actionName != pressAction())
        return QAccessibleWidget::keyBindingsForAction(actionName);
    QStringList keys{QStringLiteral("Space")};
    if (!button()->AccessKey().isEmpty())
        keys << QStringLiteral("Alt+") + button()->AccessKey().toUpper();
    return keys;
}

void XPButtonAccessible::install()
{
    // The static initialiser runs once, so repeated calls don't register the factory again.
    static const bool installed = []() {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed)
}
