// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reading a calibration sheet back from its PDF: the outline around a point
// of a page rendered by pdftoppm. Millimetres from the top-left corner of a
// page, as in pdf_tools.h.

#include "tests/print/pdf_tools.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace zpchj::print::pdftest {

// The resolution sheets are rendered at for reading back their outlines.
inline constexpr int kSheetDpi = 300;

// The coordinate in millimetres (x when going across, y when going down) of
// the first dark pixel from (x, y) mm in the direction (dx, dy), within
// maxMm; none when there is none.
inline std::optional<double> darkEdge(const QImage &img, double xMm, double yMm, int dx, int dy, double maxMm = 60)
{
    const double s = kSheetDpi / 25.4;
    const int x = int(std::lround(xMm * s)), y = int(std::lround(yMm * s));
    for (int step = 0; step < maxMm * s; ++step) {
        const int px = x + dx * step, py = y + dy * step;
        if (!img.valid(px, py))
            return std::nullopt;
        if (qGray(img.pixel(px, py)) < 128)
            return (dx != 0 ? px : py) / s;
    }
    return std::nullopt;
}

// Expects the word's centre to lie in an outline of the sheet whose top and
// bottom lie around the word's (within 0.3 mm inside, 1.5 mm outside) and,
// with sides, whose left and right edges are the word's within 0.3 mm.
inline void expectWordInBox(const QImage &sheet, const Word &w, bool sides = true)
{
    SCOPED_TRACE(w.text.toStdString());
    const double cx = (w.xMin + w.xMax) / 2, cy = (w.yMin + w.yMax) / 2;
    const auto left = darkEdge(sheet, cx, cy, -1, 0), right = darkEdge(sheet, cx, cy, 1, 0);
    const auto top = darkEdge(sheet, cx, cy, 0, -1), bottom = darkEdge(sheet, cx, cy, 0, 1);
    ASSERT_TRUE(left && right && top && bottom) << "no box around " << cx << ", " << cy << " mm";
    if (sides) {
        EXPECT_NEAR(*left, w.xMin, 0.3);
        EXPECT_NEAR(*right, w.xMax, 0.3);
    } else {
        EXPECT_LE(*left, w.xMin + 0.3);
        EXPECT_GE(*right, w.xMax - 0.3);
    }
    EXPECT_LE(*top, w.yMin + 0.3);
    EXPECT_GE(*top, w.yMin - 1.5);
    EXPECT_GE(*bottom, w.yMax - 0.3);
    EXPECT_LE(*bottom, w.yMax + 1.5);
}

}  // namespace zpchj::print::pdftest
