// SPDX-License-Identifier: Apache-2.0
#include "saleslist/list_page.h"

#include "saleslist/list_steps.h"
#include "saleslist/list_view.h"

#include <optional>

namespace zpchj::saleslist {

using namespace detail;

namespace {

// The grid of a blank sheet: the outer frame from the heading band's top
// (57) to the remarks band's bottom (235), the rules under the headings and
// over the remarks band, and the column rules. The rule at 18 runs through
// the remarks band to close off its label cell; the others stop at 227.
void drawGrid(print::PrinterSurface &device, const ListJobContext &job)
{
    const QString item = QStringLiteral("表格");
    auto line = [&](double x1, double y1, double x2, double y2, bool box = false) {
        guarded(job.log, item, QStringLiteral("划线"), [&] {
            device.drawLine(single(job.x(x1)), single(job.y(y1)), single(job.x(x2)), single(job.y(y2)), box);
        });
    };
    const double left = kColumnEdges[kColumnNumber], right = kColumnEdges[kGridColumns];
    line(left, kGridTop, right, kGridBottom, true);
    line(left, kBodyTop, right, kBodyTop);
    line(left, kRemarksTop, right, kRemarksTop);
    line(kColumnEdges[kColumnName], kGridTop, kColumnEdges[kColumnName], kGridBottom);
    for (int k = kColumnSpecification; k < kGridColumns; ++k)
        line(kColumnEdges[k], kGridTop, kColumnEdges[k], kRemarksTop);
}

// The font a run of page texts prints in, set only where it changes. On
// entry and on leaving: 宋体, the base size, not bold.
class PageFont {
public:
    PageFont(print::PrinterSurface &device, const ListJobContext &job) : m_device(device), m_job(job) {}
    void use(const QString &item, ListFace face, float sizeStep, bool bold)
    {
        if (face != m_face)
            guarded(m_job.log, item, QStringLiteral("字体"), [&] { m_device.setFontName(faceName(face)); });
        if (sizeStep != m_sizeStep)
            guarded(m_job.log, item, QStringLiteral("字号"),
                    [&] { m_device.setFontSize(m_job.BaseFontSize + sizeStep); });
        if (bold != m_bold)
            guarded(m_job.log, item, QStringLiteral("粗体"), [&] { m_device.setFontBold(bold); });
        m_face = face;
        m_sizeStep = sizeStep;
        m_bold = bold;
    }
    ~PageFont() { use(QStringLiteral("清单"), ListFace::SongTi, 0, false); }

private:
    print::PrinterSurface &m_device;
    const ListJobContext &m_job;
    ListFace m_face = ListFace::SongTi;
    float m_sizeStep = 0;
    bool m_bold = false;
};

bool printedIn(const PageText &t, bool fullPrint)
{
    return t.on == PrintedOn::Both || (t.on == PrintedOn::BlankPaper) == fullPrint;
}

// The text a page item prints.
QString textOf(const PageText &t, const SalesListView &list, const QString &pageNumber)
{
    switch (t.value) {
    case PageValue::Header: return list.header(t.header);
    case PageValue::PageNumber: return pageNumber;
    case PageValue::Fixed: break;
    }
    return t.text;
}

// The title, one character at a time at a pitch of 1.15 times the width of
// "翔", so that it spreads evenly whatever the face.
void printSpread(print::PrinterSurface &device, const ListJobContext &job, const PageText &t, const QString &text)
{
    double pitch = 0;
    guarded(job.log, t.field, QStringLiteral("量宽"),
            [&] { pitch = kTitlePitch * job.width(device, QStringLiteral("翔")); });
    for (qsizetype i = 0; i < text.size(); ++i)
        printAt(
            job.log, t.field, device, [&] { return job.x(t.x + pitch * double(i)); }, [&] { return job.y(t.y); },
            text.mid(i, 1));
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
    if (job.FullPrint)
        drawGrid(device, job);

    PageFont font(device, job);
    // Column headings stand centred in their columns on the heading band (56
    // to 66 around the band of 57 to 65); "备 注" takes the x worked out for
    // "序 号".
    const double headingY = kHeadingTextTop + (kHeadingTextHeight - job.RefTextHeight) / 2;
    std::optional<double> firstHeadingX;
    for (const PageText &t : pageTexts()) {
        if (!printedIn(t, job.FullPrint))
            continue;
        font.use(t.field, t.face, t.sizeStep, t.bold);
        const QString text = textOf(t, list, pageNumber);
        switch (t.rule) {
        case PageTextRule::At:
            printAt(
                job.log, t.field, device, [&] { return job.x(t.x); }, [&] { return job.y(t.y); }, text);
            break;
        case PageTextRule::AfterLabel: {
            // Measured in both modes, so that the value lands on the same
            // place of the stationery either way.
            double labelWidth = 0;
            guarded(job.log, t.field, QStringLiteral("量宽"), [&] { labelWidth = job.width(device, t.label); });
            printAt(
                job.log, t.field, device, [&] { return job.x(t.x + labelWidth + kLabelGap); },
                [&] { return job.y(t.y); }, text);
            break;
        }
        case PageTextRule::Spread: printSpread(device, job, t, text); break;
        case PageTextRule::Heading: {
            const int k = t.column;
            auto x = [&] {
                const double at = job.x(kColumnEdges[k]
                                        + (kColumnEdges[k + 1] - kColumnEdges[k] - job.width(device, text)) / 2);
                if (k == kColumnNumber)
                    firstHeadingX = at;
                return at;
            };
            printAt(
                job.log, t.field, device, x, [&] { return job.y(headingY); }, text);
            break;
        }
        case PageTextRule::Remarks:
            printAt(
                job.log, t.field, device, [&] { return firstHeadingX.value(); },
                [&] { return job.y(headingY + kRemarksBelowHeadings); }, text);
            break;
        }
    }
}

}  // namespace zpchj::saleslist
