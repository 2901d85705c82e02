#pragma once
// Reading a calibration sheet back from its PDF: the outline around a point
// of a page rendered by pdftoppm, and the host program that prints sheets.
// Millimetres from the top-left corner of a page, as in pdf_tools.h.

#include "tests/print/pdf_tools.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace zpchj::print::pdftest {

// The resolution sheets are rendered at for reading back their outlines.
inline constexpr int SheetDpi = 300;

// The coordinate in millimetres (x when going across, y when going down) of
// the first dark pixel from (x, y) mm in the direction (dx, dy), within
// maxMm; none when there is none.
inline std::optional<double> darkEdge(const QImage &img, double xMm, double yMm, int dx, int dy, double maxMm = 60)
{
    const double s = SheetDpi / 25.4;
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

struct HostRun {
    int exitCode = -1;
    QString out, err;
};

// Runs bin/zpchj-host with the given settings folder and home, offscreen.
inline HostRun runHost(const QStringList &arguments, const QString &home)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("HOME", home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("ZPCHJ_BINARY_DIR") + "/bin/zpchj-host", arguments);
    HostRun r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "zpchj-host did not finish";
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

}  // namespace zpchj::print::pdftest
