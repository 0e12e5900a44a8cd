#pragma once
// The stored descriptions of the program's windows: one property bag per control instance,
// kept as data (data/forms/<window>/<instance>.bag) and built into the program, as a form's
// stored properties are part of the program.

#include <QString>

#include <functional>

class PropertyBag;

namespace storedinstances {

// Reads the stored bag of a window's control instance; false, with the reason, when it is missing
// or is not a bag.
bool read(const QString &window, const QString &instance, PropertyBag *bag, QString *error = nullptr);

// Gives a control instance its stored properties through readProperties (the control's
// UserControl_ReadProperties). When the bag is missing or damaged, or the control refuses one of
// its values, the control takes the defaults of every property (an empty bag) and the reason is
// returned; empty when the stored properties were read.
QString readInto(const QString &window, const QString &instance,
                 const std::function<void(const PropertyBag &)> &readProperties);

// The same for a control named by its object name.
template <typename Control>
QString readInto(const QString &window, Control *control)
{
    return readInto(window, control->objectName(),
                    [control](const PropertyBag &bag) { control->UserControl_ReadProperties(bag); });
}

// The folder that holds the stored descriptions (a folder per window); empty: the built-in ones.
// Tests point it at a folder of their own.
void setFolder(const QString &folder);
QString folder();

} // namespace storedinstances
