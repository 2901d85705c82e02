// SPDX-License-Identifier: Apache-2.0
#pragma once
// The key codes, shift states and mouse buttons that the dialog toolkit's key
// and mouse handlers receive (dialog_controls.h): the classic virtual-key
// numbers and state bits, whatever the keyboard layout, so that a handler
// written for Enter (13) or the Down arrow (40) reads as its key numbers say.

namespace zpchj::forms {

// Key codes passed to key handlers: the classic virtual-key numbers.
namespace keys {
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kReturn = 13;
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
inline constexpr int kPageUp = 33;
inline constexpr int kPageDown = 34;
inline constexpr int kEnd = 35;
inline constexpr int kHome = 36;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kInsert = 45;
inline constexpr int kDelete = 46;
// '0'..'9' are 48..57, 'A'..'Z' 65..90, F1..F12 112..123.
}  // namespace keys

// Shift state bits passed with key and mouse events.
inline constexpr int kShiftMask = 1;
inline constexpr int kCtrlMask = 2;
inline constexpr int kAltMask = 4;

// Mouse button bits passed with mouse events.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;

}  // namespace zpchj::forms
