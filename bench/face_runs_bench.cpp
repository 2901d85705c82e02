// SPDX-License-Identifier: Apache-2.0
// What splitting a printed line by glyph coverage costs the printer surface:
// a goods name the mapped face covers whole (every sales-list cell), one with
// a CJK Extension B character, and the plain measuring it replaces.
#include "print/face_runs.h"
#include "fonts/font_mapping.h"

#include <QFontMetricsF>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace zpchj::print;
using zpchj::fonts::mappedFont;

const QString Covered = QStringLiteral("不锈钢六角螺栓M8×20 GB/T 5782");
const QString WithExtB = QStringLiteral("上海") + QString::fromUcs4(U"\U00020000") + QStringLiteral("五金机电有限公司");

void BM_PlainAdvance(benchmark::State &state)
{
    const QFont font = mappedFont(QStringLiteral("宋体"), 9);
    for (auto _ : state)
        benchmark::DoNotOptimize(QFontMetricsF(font).horizontalAdvance(Covered));
}
BENCHMARK(BM_PlainAdvance);

void BM_FaceRunsWidthCovered(benchmark::State &state)
{
    const QFont font = mappedFont(QStringLiteral("宋体"), 9);
    for (auto _ : state)
        benchmark::DoNotOptimize(faceRunsWidth(faceRuns(font, Covered), nullptr));
}
BENCHMARK(BM_FaceRunsWidthCovered);

void BM_FaceRunsWidthExtensionB(benchmark::State &state)
{
    const QFont font = mappedFont(QStringLiteral("宋体"), 9);
    for (auto _ : state)
        benchmark::DoNotOptimize(faceRunsWidth(faceRuns(font, WithExtB), nullptr));
}
BENCHMARK(BM_FaceRunsWidthExtensionB);

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // the font database
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
