/*
 * Converts between the component model's plain values and Qt's: TColor numbers to and from QColor,
 * Qt modifier flags to shift-state bits, and Qt key codes to and from virtual-key codes. System
 * colours are looked up in the application's current palette on each call. Key lookups try the
 * contiguous digit, letter and function-key ranges first, then fall back to one table that is
 * searched in both directions.
 */
#include "platform/vcl/VclTypes.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>
#include <utility>

namespace {

// Maps the low byte of a system colour to a palette role; any index without a case, such as 15 of
// clBtnFace, takes Button.
QPalette::ColorRole systemRole(int index)
{
    switch (index) {
    case 5:
        return QPalette::Base;
    case 8:
        return QPalette::Text;
    case 13:
        return QPalette::Highlight;
    case 17:
        return QPalette::PlaceholderText;
    case 18:
        return QPalette::ButtonText;
    case 24:
        return QPalette::ToolTipBase;
    default:
        return QPalette::Button;
    }
}

// Searched linearly in both directions, so order matters for codes listed twice: QtKeyOf(9)
// answers Key_Tab, not Key_Backtab, and QtKeyOf(13) answers Key_Return.
constexpr std::array<std::pair<int, int>, 20> kKeys{{
    {Qt::Key_Backspace, 8},  {Qt::Key_Tab, 9},       {Qt::Key_Return, 13},  {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},     {Qt::Key_Control, 17},  {Qt::Key_Alt, 18},     {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},     {Qt::Key_PageUp, 33},   {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},
    {Qt::Key_Home, 36},      {Qt::Key_Left, 37},     {Qt::Key_Up, 38},      {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},      {Qt::Key_Insert, 45},   {Qt::Key_Delete, 46},  {Qt::Key_Backtab, 9},
}};

} // namespace

QColor ColorToQColor(TColor color)
{
    // Only a top byte of exactly 0x80 marks a system colour, and the middle two bytes are then
    // ignored; for example, clWindow (0x80000005) reads palette role Base.
    if ((unsigned(color) & 0xFF000000u) == 0x80000000u)
        return QGuiApplication::palette().color(systemRole(color & 0xFF));
    const unsigned c = unsigned(color);
    // Red is the low byte: clRed, 0x0000FF, gives QColor(255, 0, 0).
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

TColor QColorToColor(const QColor& color)
{
    // Alpha is dropped; the result never has the system-colour bit.
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

int ShiftStateOf(Qt::KeyboardModifiers modifiers)
{
    int s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= ssShift;
    if (modifiers & Qt::AltModifier)
        s |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        s |= ssCtrl;
    return s;
}

int VirtualKeyOf(int qtKey)
{
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey;
    // Example: Key_F5 gives VK_F1 + 4, which is 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + (qtKey - Qt::Key_F1);
    for (const auto& [qt, vk] : kKeys)
        if (qt == qtKey)
            return vk;
    return 0;
}

int QtKeyOf(int virtualKey)
{
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z'))
        return virtualKey;
    if (virtualKey >= VK_F1 && virtualKey < VK_F1 + 24)
        return Qt::Key_F1 + (virtualKey - VK_F1);
    for (const auto& [qt, vk] : kKeys)
        if (vk == virtualKey)
            return qt;
    return 0;
}
