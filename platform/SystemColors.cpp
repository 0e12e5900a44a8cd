/*
 * Turns Windows system colour indexes and packed colour numbers into Qt colours. A table pairs
 * each index with a palette group and role, and the row position is the index, so rows must keep
 * their order. colorFromValue splits a number into either an index, looked up through systemColor,
 * or plain red, green and blue. An invalid QColor marks input that is neither.
 */
#include "platform/SystemColors.h"

#include <QGuiApplication>

namespace {

// Windows COLOR_* index -> palette role. Index 25 has no system colour of its own on Windows; it
// takes the window background.
const SystemColorRole kRoles[SystemColorCount] = {
    {QPalette::Active, QPalette::Button},          //  0 COLOR_SCROLLBAR
    {QPalette::Active, QPalette::Dark},            //  1 COLOR_BACKGROUND (desktop)
    {QPalette::Active, QPalette::Highlight},       //  2 COLOR_ACTIVECAPTION
    {QPalette::Inactive, QPalette::Highlight},     //  3 COLOR_INACTIVECAPTION
    {QPalette::Active, QPalette::Window},          //  4 COLOR_MENU
    {QPalette::Active, QPalette::Base},            //  5 COLOR_WINDOW
    {QPalette::Active, QPalette::Shadow},          //  6 COLOR_WINDOWFRAME
    {QPalette::Active, QPalette::WindowText},      //  7 COLOR_MENUTEXT
    {QPalette::Active, QPalette::Text},            //  8 COLOR_WINDOWTEXT
    {QPalette::Active, QPalette::HighlightedText}, //  9 COLOR_CAPTIONTEXT
    {QPalette::Active, QPalette::Window},          // 10 COLOR_ACTIVEBORDER
    {QPalette::Inactive, QPalette::Window},        // 11 COLOR_INACTIVEBORDER
    {QPalette::Active, QPalette::Mid},             // 12 COLOR_APPWORKSPACE
    {QPalette::Active, QPalette::Highlight},       // 13 COLOR_HIGHLIGHT
    {QPalette::Active, QPalette::HighlightedText}, // 14 COLOR_HIGHLIGHTTEXT
    {QPalette::Active, QPalette::Button},          // 15 COLOR_BTNFACE
    {QPalette::Active, QPalette::Dark},            // 16 COLOR_BTNSHADOW
    {QPalette::Disabled, QPalette::Text},          // 17 COLOR_GRAYTEXT
    {QPalette::Active, QPalette::ButtonText},      // 18 COLOR_BTNTEXT
    {QPalette::Inactive, QPalette::WindowText},    // 19 COLOR_INACTIVECAPTIONTEXT
    {QPalette::Active, QPalette::Light},           // 20 COLOR_BTNHIGHLIGHT
    {QPalette::Active, QPalette::Shadow},          // 21 COLOR_3DDKSHADOW
    {QPalette::Active, QPalette::Midlight},        // 22 COLOR_3DLIGHT
    {QPalette::Active, QPalette::ToolTipText},     // 23 COLOR_INFOTEXT
    {QPalette::Active, QPalette::ToolTipBase},     // 24 COLOR_INFOBK
    {QPalette::Active, QPalette::Window},          // 25 (no system colour)
    {QPalette::Active, QPalette::Link},            // 26 COLOR_HOTLIGHT
    {QPalette::Active, QPalette::Highlight},       // 27 COLOR_GRADIENTACTIVECAPTION
    {QPalette::Inactive, QPalette::Highlight},     // 28 COLOR_GRADIENTINACTIVECAPTION
    {QPalette::Active, QPalette::Highlight},       // 29 COLOR_MENUHILIGHT
    {QPalette::Active, QPalette::Window},          // 30 COLOR_MENUBAR
};

} // namespace

bool systemColorRole(int index, SystemColorRole *out)
{
    if (index < 0 || index >= SystemColorCount)
        return false;
    // out may be null when the caller only asks whether the index is valid.
    if (out)
        *out = kRoles[index];
    return true;
}

QColor systemColor(int index, const QPalette &palette)
{
    SystemColorRole r;
    // r is filled only on success, so it must not be read after a false result.
    if (!systemColorRole(index, &r))
        return QColor();
    return palette.color(r.group, r.role);
}

// The palette is read at each call: a later palette change shows in new calls, not in colours
// already returned.
QColor systemColor(int index)
{
    return systemColor(index, QGuiApplication::palette());
}

QColor colorFromValue(quint32 value, const QPalette &palette)
{
    if (isSystemColorValue(value)) {
        // Bits 8 to 30 must be zero, and the low byte is the index: 0x8000000F gives 15, the
        // COLOR_BTNFACE row, while 0x80000110 has bit 8 set and gives an invalid colour. An index
        // of SystemColorCount or more passes this test and is turned away by systemColorRole.
        if ((value & 0x7FFFFF00u) != 0)
            return QColor();
        return systemColor(int(value & 0xFFu), palette);
    }
    // A plain colour uses only the low 24 bits, so anything in the top byte makes it invalid.
    if (value >> 24)
        return QColor();
    // Red sits in the lowest byte, the reverse of QRgb: 0x00FF8000 gives red 0, green 128 and blue
    // 255.
    return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}

QColor colorFromValue(quint32 value)
{
    return colorFromValue(value, QGuiApplication::palette());
}
