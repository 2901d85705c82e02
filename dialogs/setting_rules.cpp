// SPDX-License-Identifier: Apache-2.0
#include "dialogs/setting_rules.h"

#include "numerals/leading_number.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace zpchj::dialogs {

namespace {

// The shortest fixed-notation text that reads back as the same double.
// std::to_chars is locale-independent.
QString plainDecimalText(double value)
{
    // Enough for any finite double in fixed notation (309 integer digits,
    // sign and point).
    char buffer[400];
    std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (r.ec != std::errc())
        return QString();
    return QString::fromLatin1(buffer, r.ptr - buffer);
}

}  // namespace

std::optional<QString> shiftTextFromSetting(QStringView stored)
{
    if (stored.isEmpty())
        return std::nullopt;
    const double value = numerals::LeadingNumber(stored);
    if (!std::isfinite(value) || value == 0)
        return QStringLiteral("0");
    return plainDecimalText(value);
}

std::optional<double> boundedShift(QStringView typed, double unitsPerMillimetre)
{
    const double value = numerals::LeadingNumber(typed);
    if (!std::isfinite(value) || std::fabs(value) > kMaxShiftMillimetres * unitsPerMillimetre)
        return std::nullopt;
    return value;
}

QString refusedShiftText(const QString &caption, const QString &typed, double unitsPerMillimetre)
{
    const QString bound = QString::number(kMaxShiftMillimetres * unitsPerMillimetre, 'f', 0);
    if (unitsPerMillimetre == 1)
        return QStringLiteral("%1“%2”不是可用的毫米数（最多移动 %3 毫米）").arg(caption, typed, bound);
    return QStringLiteral("%1“%2”不是可用的调整值（单位 0.01 厘米，最多移动 %3，即 %4 毫米）")
        .arg(caption, typed, bound, QString::number(kMaxShiftMillimetres, 'f', 0));
}

QString shiftTipText(const QString &caption, bool vertical, double unitsPerMillimetre)
{
    const QString unit = unitsPerMillimetre == 1 ? QStringLiteral("单位为毫米")
                                                 : QStringLiteral("单位为 0.01 厘米（100 即 1 厘米）");
    const QString way = vertical ? QStringLiteral("正数把打印内容向下移，负数向上移")
                                 : QStringLiteral("正数把打印内容向右移，负数向左移");
    const QString bound = unitsPerMillimetre == 1
        ? QStringLiteral("最多移动 %1 毫米").arg(kMaxShiftMillimetres, 0, 'f', 0)
        : QStringLiteral("最多移动 %1（即 %2 毫米）")
              .arg(kMaxShiftMillimetres * unitsPerMillimetre, 0, 'f', 0)
              .arg(kMaxShiftMillimetres, 0, 'f', 0);
    return caption + QStringLiteral("：") + unit + QStringLiteral("。") + way + QStringLiteral("。") + bound
        + QStringLiteral("。");
}

QString positionText(float twips)
{
    if (!std::isfinite(twips))
        return QStringLiteral("0");
    if (twips == 0)
        return QStringLiteral("0");
    char buffer[64];
    std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, twips, std::chars_format::fixed);
    if (r.ec != std::errc())
        return QStringLiteral("0");
    return QString::fromLatin1(buffer, r.ptr - buffer);
}

std::optional<double> restoredLeft(QStringView stored, double dialogWidth, double screenWidth)
{
    const double v = numerals::LeadingNumber(stored);
    if (std::isfinite(v) && v + dialogWidth > 0 && v < screenWidth)
        return v;
    return std::nullopt;
}

std::optional<double> restoredTop(QStringView stored, double screenHeight)
{
    const double v = numerals::LeadingNumber(stored);
    if (std::isfinite(v) && v > 0 && v < screenHeight)
        return v;
    return std::nullopt;
}

int printerIndexFromSetting(QStringView stored, int entryCount)
{
    const double v = numerals::LeadingNumber(stored);
    if (!std::isfinite(v))
        return -1;
    const double whole = std::nearbyint(v);  // default rounding: a tie to even
    if (whole < 0 || whole >= entryCount)
        return -1;
    return static_cast<int>(whole);
}

}  // namespace zpchj::dialogs
