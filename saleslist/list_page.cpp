// SPDX-License-Identifier: Apache-2.0
#include "saleslist/list_page.h"

#include "saleslist/list_steps.h"
#include "saleslist/list_view.h"

#include <optional>

namespace zpchj::saleslist {

using namespace detail;

namespace {

const QString Title = QStringLiteral("销售货物或者提供应税劳务清单");
const QString Footnote = QStringLiteral("注：本清单一式两份：第一联，销售方留存；第二联，销售方送交购买方。");

// Column headings; the gaps are U+0020 in 序 号, 单 位 and 备 注, U+3000 in
// 数　量, 单　价 and 金　额, and three U+0020 in 税   额, as on the
// stationery.
const std::array<QString, 9> Headings = {
    QStringLiteral("序 号"),  QStringLiteral("货物(劳务)名称"), QStringLiteral("规格型号"),
    QStringLiteral("单 位"),  QStringLiteral("数　量"),        QStringLiteral("单　价"),
    QStringLiteral("金　额"), QStringLiteral("税率"),          QStringLiteral("税   额"),
};
const QString Remarks = QStringLiteral("备 注");

// The grid of a blank sheet: the outer frame from the heading band's top
// (57) to the remarks band's bottom (235), the rules under the headings and
// over the remarks band, and the column rules. The rule at 18 runs through
// the remarks band to close off its label cell; the others stop at 227.
void drawGrid(print::PrinterSurface &device, const ListJobContext &job)
{
    auto line = [&](double x1, double y1, double x2, double y2, bool box = false) {
        guarded([&] {
            device.Line(single(job.x(x1)), single(job.y(y1)), single(job.x(x2)), single(job.y(y2)), box);
        });
    };
    line(5, 57, 210, 235, true);
    line(5, 65, 210, 65);
    line(5, 227, 210, 227);
    line(18, 57, 18, 235);
    for (int k = 2; k <= 8; ++k)
        line(kColumnEdges[k], 57, kColumnEdges[k], 227);
}

// The title in 华文细黑 18 pt bold, one character at a time at a pitch of
// 1.15 times the width of "翔", so that it spreads evenly whatever the face.
void drawTitle(print::PrinterSurface &device, const ListJobContext &job)
{
    setFont(device, kXiHei, 18, true);
    double pitch = 0;
    guarded([&] { pitch = 1.15 * job.width(device, QStringLiteral("翔")); });
    for (qsizetype i = 0; i < Title.size(); ++i)
        printAt(device, [&] { return job.x(55 + pitch * double(i)); }, [&] { return job.y(15); }, Title.mid(i, 1));
    setFont(device, kSongTi, job.BaseFontSize, false);
}

// A header value stands 5 mm after its label. The label is printed only on
// blank paper, but its width is measured in both modes so that the value
// lands on the same place of the stationery either way.
void labelledValue(print::PrinterSurface &device, const ListJobContext &job, double x, double y,
                   const QString &label, const QString &value)
{
    if (job.FullPrint)
        printAt(device, [&] { return job.x(x); }, [&] { return job.y(y); }, label);
    double labelWidth = 0;
    guarded([&] { labelWidth = job.width(device, label); });
    printAt(device, [&] { return job.x(x + labelWidth + 5); }, [&] { return job.y(y); }, value);
}

}  // namespace

QString paddedPageNumber(int32_t number)
{
    const QString digits = QString::number(number);
    switch (digits.size()) {
    case 1: return u' ' + digits + QStringLiteral("  ");
    case 2: return u' ' + digits + u' ';
    case 3: return digits + u' ';
    default: return digits;
    }
}

QString pageNumberText(int32_t pageCount, int32_t page, bool fullPrint)
{
    const QString n = paddedPageNumber(pageCount), p = paddedPageNumber(page);
    if (fullPrint)
        return QStringLiteral("共") + n + QStringLiteral("页\u3000\u3000第") + p + QStringLiteral("页");
    return QStringLiteral("\u3000 ") + n + QStringLiteral("\u3000 \u3000 ") + p + QStringLiteral("\u3000");
}

void drawPageFurniture(print::PrinterSurface &device, const ListJobContext &job, const SalesListView &list,
                       const QString &pageNumber)
{
    if (job.FullPrint) {
        drawGrid(device, job);
        drawTitle(device, job);
    }

    // Header: buyer, seller, invoice code and number, page number, 宋体 11 pt.
    guarded([&] { device.setFontSize(job.BaseFontSize + 2); });
    labelledValue(device, job, 5, 31, QStringLiteral("购货单位名称："), list.header(0));
    labelledValue(device, job, 5, 40, QStringLiteral("销售单位名称："), list.header(1));
    labelledValue(device, job, 5, 49, QStringLiteral("所属增值税专用发票代码："), list.header(2));
    if (job.FullPrint)
        printAt(device, [&] { return job.x(87); }, [&] { return job.y(49); }, QStringLiteral("号码："));
    printAt(device, [&] { return job.x(100); }, [&] { return job.y(49); }, list.header(3));
    printAt(device, [&] { return job.x(163); }, [&] { return job.y(49); }, pageNumber);

    // Footer. The stationery's date field lies 10 mm lower on the sheet than
    // the date line of the blank-paper layout: at 264 on the lowered offset.
    if (job.FullPrint) {
        labelledValue(device, job, 145, 244, QStringLiteral("填开日期："), list.header(4));
        printAt(device, [&] { return job.x(12); }, [&] { return job.y(244); }, QStringLiteral("销售方（章）："));
    } else {
        printAt(device, [&] { return job.x(116); }, [&] { return job.y(264); }, list.header(4));
    }
    guarded([&] { device.setFontSize(job.BaseFontSize); });
    guarded([&] { device.setFontName(kKaiTi); });
    if (job.FullPrint)
        printAt(device, [&] { return job.x(12); }, [&] { return job.y(252); }, Footnote);
    guarded([&] { device.setFontName(kSongTi); });

    // Column headings, centred in their columns on the heading band (56 to
    // 66 around the band of 57 to 65); "备 注" under "序 号" in the remarks band.
    if (!job.FullPrint)
        return;
    const double headingY = 56 + (10 - job.RefTextHeight) / 2;
    auto centredX = [&](int k, const QString &text) {
        return job.x(kColumnEdges[k] + (kColumnEdges[k + 1] - kColumnEdges[k] - job.width(device, text)) / 2);
    };
    std::optional<double> firstX;  // "备 注" takes the place worked out for "序 号"
    guarded([&] { firstX = centredX(0, Headings[0]); });
    printAt(device, [&] { return firstX.value(); }, [&] { return job.y(headingY); }, Headings[0]);
    printAt(device, [&] { return firstX.value(); }, [&] { return job.y(headingY + 171); }, Remarks);
    for (int k = 1; k < 9; ++k)
        printAt(device, [&] { return centredX(k, Headings[k]); }, [&] { return job.y(headingY); }, Headings[k]);
}

}  // namespace zpchj::saleslist
