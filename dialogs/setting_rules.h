// SPDX-License-Identifier: Apache-2.0
#pragma once
// How both dialogs restore what they remembered in their settings sections:
// the print shifts "Tl" and "Tt", the window position "L" and "T", and the
// printer "Cb1". Stored texts are read as numbers with LeadingNumber, so a
// hand-edited or foreign value never fails, it only reads as something.
//
// Units: window positions are twips (1/1440 inch); the shifts are the
// dialog's own (hundredths of a centimetre on the cheque, millimetres on the
// sales list).

#include <QString>
#include <QStringView>

#include <optional>

namespace zpchj::dialogs {

// The text a shift box ("Tl", "Tt") shows for a stored value: its numeric
// reading written back as plain decimal text ("-59" stays "-59", "3.50"
// gives "3.5", "abc" gives "0"). A value too large for a double gives "0".
// An empty stored value gives std::nullopt: the box keeps its layout text.
std::optional<QString> shiftTextFromSetting(QStringView stored);

// The farthest a print shift may move the print, either way: 1000 mm. A
// shift beyond it would move every field off any sheet these layouts print
// on (the sales list's 220 x 279 mm, a cheque on A4 or Letter; 1000 mm is
// more than even an A3 sheet's long side, 420 mm, twice over), so it can
// only be a slip of the keyboard ("1e18"); and at such sizes the positions
// outgrow what a PDF page or a printer driver can hold. Every shift that
// leaves any of the print on the paper stays well within it.
inline constexpr double kMaxShiftMillimetres = 1000;

// A typed or stored shift (Tl, Tt) as the print job takes it: its numeric
// reading (LeadingNumber) in the dialog's unit, of which unitsPerMillimetre
// make a millimetre (1 on the sales list, 10 for the cheque's hundredths of
// a centimetre). std::nullopt when it moves the print farther than
// kMaxShiftMillimetres either way, or does not read as a finite number
// ("9e99", "1e18"): the job then refuses to print.
std::optional<double> boundedShift(QStringView typed, double unitsPerMillimetre);

// What the dialog says of such a shift (the print-failed message and the
// calibration sheet's error), caption being the box's label: on the sales
// list "垂直调整“1e18”不是可用的毫米数（最多移动 1000 毫米）", on the cheque
// "垂直调整“1e18”不是可用的调整值（单位 0.01 厘米，最多移动 10000，即 1000 毫米）".
QString refusedShiftText(const QString &caption, const QString &typed, double unitsPerMillimetre);

// The tip of a shift box, caption being its label ("水平调整", "垂直调整"):
// its unit, which way a positive and a negative number move the print, and
// the bound of refusedShiftText. On the sales list "水平调整：单位为毫米。正数把
// 打印内容向右移，负数向左移。最多移动 1000 毫米。"; on the cheque the unit is
// 0.01 厘米 (100 make 1 厘米) and the bound 10000.
QString shiftTipText(const QString &caption, bool vertical, double unitsPerMillimetre);

// A window position as stored: the decimal text of the single-precision
// value, no decimals when it is whole (1234 gives "1234", -500 gives "-500",
// 12.5 gives "12.5").
QString positionText(float twips);

// The left position to restore from a stored "L", or std::nullopt when it
// would put the dialog off the screen: applied when v + dialogWidth > 0 and
// v < screenWidth. An absent key reads as 0 (the screen's left edge).
std::optional<double> restoredLeft(QStringView stored, double dialogWidth, double screenWidth);

// The top position from a stored "T": applied when 0 < v < screenHeight.
std::optional<double> restoredTop(QStringView stored, double screenHeight);

// The printer entry index a stored "Cb1" selects in a list of entryCount
// entries: its numeric reading as a whole number (rounded, a tie to even);
// -1 (nothing) when outside 0 … entryCount - 1. An absent key reads as 0,
// the "无" entry.
int printerIndexFromSetting(QStringView stored, int entryCount);

}  // namespace zpchj::dialogs
