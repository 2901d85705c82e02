#pragma once
// The key codes, shift states and mouse buttons that the dialog toolkit's key
// and mouse handlers receive (dialog_controls.h): the classic virtual-key
// numbers and state bits, whatever the keyboard layout, so that a handler
// written for Enter (13) or the Down arrow (40) reads as the design has it.

namespace zpchj::forms {

// Key codes passed to key handlers: the classic virtual-key numbers.
namespace keys {
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
// '0'..'9' are 48..57, 'A'..'Z' 65..90, F1..F12 112..123.
}  // namespace keys

// Shift state bits passed with key and mouse events.
inline constexpr int ShiftMask = 1;
inline constexpr int CtrlMask = 2;
inline constexpr int AltMask = 4;

// Mouse button bits passed with mouse events.
inline constexpr int LeftButton = 1;
inline constexpr int RightButton = 2;
inline constexpr int MiddleButton = 4;

}  // namespace zpchj::forms
