#pragma once
// Colour values as the Windows controls store them, and the system colours among them.
//
// A colour value is 0x00BBGGRR. With the high bit set (0x800000nn) the low byte is the index of a
// system colour (the Windows COLOR_* numbers: 5 window background, 8 window text, 13 highlight,
// 15 button face, 18 button text, 24 tooltip background ...). The system colours come from one table
// of QPalette roles, shared by every control that stores colour values.

#include <QColor>
#include <QPalette>
#include <QtGlobal>

// The palette group and role that stand for a Windows system colour.
struct SystemColorRole {
    QPalette::ColorGroup group = QPalette::Active;
    QPalette::ColorRole role = QPalette::Window;
};

// Number of system colour indices known to the table (0 .. count - 1).
constexpr int SystemColorCount = 31;

// True when the value names a system colour (high bit set).
constexpr bool isSystemColorValue(quint32 value) { return (value & 0x80000000u) != 0; }

// The role of a system colour index; false for an index the table does not know.
bool systemColorRole(int index, SystemColorRole *out);

// The system colour of an index, from the application's palette or the given one; an invalid
// QColor for an index the table does not know.
QColor systemColor(int index);
QColor systemColor(int index, const QPalette &palette);

// The colour of a stored colour value: its RGB bytes (high byte 0), or the system colour that a
// value 0x800000nn names. Invalid for any other value and for a system colour index the table does
// not know. The one decoding of colour values for every control and for RTF.
QColor colorFromValue(quint32 value);
QColor colorFromValue(quint32 value, const QPalette &palette);
