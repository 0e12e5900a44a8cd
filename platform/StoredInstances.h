#pragma once
// The stored descriptions of the program's windows: one property bag per control instance,
// kept as data (data/forms/<window>/<instance>.bag) and built into the program, as a form's
// stored properties are part of the program.

#include <QString>

class PropertyBag;

namespace storedinstances {

// Reads the stored bag of a window's control instance; false, with the reason, when it is missing
// or is not a bag.
bool read(const QString &window, const QString &instance, PropertyBag *bag, QString *error = nullptr);

// The folder that holds the stored descriptions (a folder per window); empty: the built-in ones.
// Tests point it at a folder of their own.
void setFolder(const QString &folder);
QString folder();

} // namespace storedinstances
