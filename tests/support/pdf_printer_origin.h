// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where the built-in PDF printer's printable corner lies on its paper: a
// quarter inch in from the left edge and from the top edge, as on a common
// desk printer. Every position a job gives counts from that corner, so a
// test that reads positions back from the PDF, where they count from the
// paper's corner, adds it on both axes.

namespace zpchj::tests {

inline constexpr double kPdfOriginMm = 6.35;
inline constexpr double kPdfOriginCm = kPdfOriginMm / 10;
inline constexpr double kPdfOriginPt = kPdfOriginMm / 25.4 * 72;  // 18

}  // namespace zpchj::tests
