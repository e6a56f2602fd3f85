#pragma once
// Plain types of the component model: colours as TColor numbers ($BBGGRR, system colours with
// the high bit), modal results, shift states and virtual-key codes.

#include <QColor>
#include <Qt>

using TColor = int;

inline constexpr TColor clSystemColor = int(0x80000000u);
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clHighlight = clSystemColor | 13;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clGrayText = clSystemColor | 17;
inline constexpr TColor clBtnText = clSystemColor | 18;
inline constexpr TColor clInfoBk = clSystemColor | 24;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;

// The colour a TColor stands for; system colours come from the application palette.
QColor ColorToQColor(TColor color);
// The TColor of an RGB colour ($BBGGRR).
TColor QColorToColor(const QColor& color);

// Results of modal forms and message dialogs.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
};

// Shift state of key and mouse events, as a set of bits.
enum TShiftBit : int { ssShift = 1, ssAlt = 2, ssCtrl = 4 };
int ShiftStateOf(Qt::KeyboardModifiers modifiers);

// Virtual-key code of a Qt key (letters and digits are their upper-case character code);
// 0 for keys without one.
int VirtualKeyOf(int qtKey);
// The Qt key of a virtual-key code (0 when there is none).
int QtKeyOf(int virtualKey);

inline constexpr int VK_BACK = 8;
inline constexpr int VK_TAB = 9;
inline constexpr int VK_RETURN = 13;
inline constexpr int VK_ESCAPE = 27;
inline constexpr int VK_DELETE = 46;
inline constexpr int VK_F1 = 112;
inline constexpr int VK_F2 = 113;
