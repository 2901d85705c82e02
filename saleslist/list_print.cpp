// SPDX-License-Identifier: Apache-2.0
#include "saleslist/list_print.h"

#include "numerals/currency.h"
#include "numerals/leading_number.h"
#include "print/preview_pages.h"
#include "print/layout_recorder.h"
#include "print/print_job.h"
#include "print/printable_text.h"
#include "saleslist/list_page.h"
#include "saleslist/list_items.h"
#include "saleslist/list_rows.h"
#include "saleslist/list_steps.h"
#include "saleslist/list_view.h"
#include "saleslist/paper_form.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <optional>

namespace zpchj::saleslist {

using namespace detail;

namespace {

// Adds a cell to a page subtotal: the number the text begins with (0 for
// one that does not begin with a number), to the nearest ten-thousandth. A
// value the currency cannot hold, or a sum beyond its range, leaves the
// subtotal without this line.
void addToSubtotal(numerals::Currency &subtotal, const QString &cell)
{
    guarded([&] { subtotal += numerals::Currency::fromDouble(numerals::LeadingNumber(cell)); });
}

// Runs one step and keeps the reason it failed for, as the printer gave it.
template <class Step> bool stepWithReason(Step &&step, QString &reason)
{
    return guarded([&] {
        try {
            step();
        } catch (const std::exception &e) {
            reason = QString::fromUtf8(e.what());
            throw;
        }
    });
}

// The list as the job prints it: the header fields the dialog handed over,
// the goods lines and totals of the host's view.
class JobListView : public SalesListView {
public:
    explicit JobListView(const SalesListJob &job) : m_job(job) {}
    QString header(int field) const override { return m_job.header.at(size_t(field)); }
    int32_t rowCount() const override { return m_job.lines ? m_job.lines->rowCount() : 0; }
    QString cell(int32_t row, int column) const override
    {
        return m_job.lines ? m_job.lines->cell(row, column) : QString();
    }
    QString totalAmount() const override { return m_job.lines ? m_job.lines->totalAmount() : QString(); }
    QString totalTax() const override { return m_job.lines ? m_job.lines->totalTax() : QString(); }

private:
    const SalesListJob &m_job;
};

// The header fields as the dialog names them; the drawer is not printed.
const QString kHeaderLabels[] = {QStringLiteral("购货单位名称"), QStringLiteral("销售单位名称"),
                                 QStringLiteral("所属增值税专用发票代码"), QStringLiteral("号码"),
                                 QStringLiteral("填开日期")};
// The cells of a goods line as their headings name them.
const QString kCellLabels[kListColumns] = {
    QStringLiteral("货物(劳务)名称"), QStringLiteral("规格型号"), QStringLiteral("单位"), QStringLiteral("数量"),
    QStringLiteral("单价"),           QStringLiteral("金额"),     QStringLiteral("税率"), QStringLiteral("税额")};

void addUnprintable(QList<print::UnprintableField> &found, const QString &field, const QList<char32_t> &characters)
{
    if (!characters.isEmpty())
        found.append({field, characters});
}

}  // namespace

QString emptyListReason()
{
    return QStringLiteral("发票清单没有货物行，没有可打印的内容");
}

QString listUnprintableText(const SalesListJob &listJob)
{
    const JobListView list(listJob);
    int32_t lines = 0;
    guarded([&] { lines = list.rowCount(); });
    const int32_t pageCount = PageCount(lines);
    const int32_t fromPage = std::max(listJob.FromPage, 1);
    const int32_t toPage = std::min(listJob.ToPage == 0 ? pageCount : listJob.ToPage, pageCount);

    // Every text of the list prints in 宋体 but the fixed ones: those are
    // found by drawing a page's furniture and closing lines on a surface
    // that prints nowhere, without the list's own texts.
    QList<print::UnprintableField> found;
    {
        print::DrySurface dry;
        print::LayoutRecorder recorder(dry);
        guarded([&] { recorder.setUnit(print::kUnitMillimetres); });
        ListJobContext job;
        job.FullPrint = listJob.FullPrint;
        setFont(job.log, QStringLiteral("清单"), recorder, kSongTi, job.BaseFontSize, false);
        const SalesListData none;
        guarded([&] { drawPageFurniture(recorder, job, none, pageNumberText(pageCount, 1, job.FullPrint)); });
        guarded([&] { printClosingLines(recorder, job, none, {}, {}); });
        QList<char32_t> fixed;
        for (const print::LaidOutItem &item : recorder.items())
            if (item.kind == print::LaidOutItem::Kind::Text)
                for (const char32_t c : print::unprintableCharacters(item.fontName, item.bold, item.text))
                    if (!fixed.contains(c))
                        fixed.append(c);
        addUnprintable(found, QStringLiteral("清单的固定文字"), fixed);
    }

    const print::PrintableCheck song(kSongTi);
    for (int field = kHeaderBuyer; field <= kHeaderIssueDate; ++field) {
        QString text;
        guarded([&] { text = list.header(field); });
        addUnprintable(found, kHeaderLabels[field], song.unprintable(text));
    }
    // The goods lines of the pages printed, as they print.
    const int64_t firstRow = int64_t(fromPage - 1) * kLinesPerPage + 1;
    const int64_t lastRow = std::min<int64_t>(int64_t(toPage) * kLinesPerPage, lines);
    for (int64_t row = firstRow; row <= lastRow; ++row)
        for (int column = 0; column < kListColumns; ++column) {
            QString text;
            guarded([&] {
                text = list.cell(int32_t(row), column);
                if (column == kCellAmount || column == kCellTax)
                    text = amountText(text);
            });
            const QList<char32_t> characters = song.unprintable(text);
            if (!characters.isEmpty())
                addUnprintable(found, QStringLiteral("第 %1 行的%2").arg(row).arg(kCellLabels[column]), characters);
        }
    if (lastRow >= firstRow) {
        QString amount, tax;
        guarded([&] { amount = amountText(list.totalAmount()); });
        guarded([&] { tax = amountText(list.totalTax()); });
        addUnprintable(found, QStringLiteral("总计金额"), song.unprintable(amount));
        addUnprintable(found, QStringLiteral("总计税额"), song.unprintable(tax));
    }
    return print::unprintableReason(found);
}

int32_t PageCount(int32_t lines)
{
    if (lines <= 0)
        return 0;
    return lines / kLinesPerPage + (lines % kLinesPerPage > 0 ? 1 : 0);
}

namespace {

// Why the job prints nothing at all: no printer chosen (an empty outcome),
// a list without goods lines, a range or a number of copies the list cannot
// give, a text with a character that cannot print. Asks no printer.
std::optional<print::PrintOutcome> refusal(const SalesListJob &listJob, int32_t pageCount)
{
    print::PrintOutcome outcome;
    if (listJob.printer < 0)
        return outcome;
    outcome.printer = listJob.printerName;
    // A list without goods lines has no page to print. Nothing goes to the
    // printer (not even an empty document), and the outcome says why, so
    // that neither the clerk nor the host takes it for a printed list.
    if (pageCount == 0) {
        outcome.reason = emptyListReason();
        return outcome;
    }
    // The whole list is the default; a range or a number of copies the list
    // cannot give prints nothing.
    const bool wholeList = listJob.FromPage == 1 && listJob.ToPage == 0;
    if (!wholeList || !print::copiesAllowed(listJob.Copies)) {
        std::optional<QString> refused = print::pageRangeRefusal(
            listJob.FromPage, listJob.ToPage == 0 ? pageCount : listJob.ToPage, pageCount);
        if (!print::copiesAllowed(listJob.Copies))
            refused = QStringLiteral("份数 %1 不在 1 至 %2 之间").arg(listJob.Copies).arg(print::kMaxCopies);
        if (refused) {
            print::recordFailure(outcome, *refused);
            return outcome;
        }
    }
    // A text with a character that cannot print goes nowhere.
    QString unprintable;
    guarded([&] { unprintable = listUnprintableText(listJob); });
    if (!unprintable.isEmpty()) {
        print::recordFailure(outcome, unprintable);
        return outcome;
    }
    return std::nullopt;
}

// Row height and the overlay shift: the pre-printed stationery's body and
// fields lie 10 mm higher than the blank-paper layout's, so in overlay print
// everything moves up by 10 mm.
void placeFor(ListJobContext &job, const SalesListJob &listJob)
{
    job.FullPrint = listJob.FullPrint;
    job.RowHeight = listJob.FullPrint ? kFullPrintRowHeight : kOverlayRowHeight;
    job.OffsetTop = listJob.FullPrint ? listJob.OffsetTop : listJob.OffsetTop - kOverlayLift;
    job.OffsetLeft = listJob.OffsetLeft;
}

// The job's name in the printer queue, millimetres (Printer.ScaleMode = 6),
// the list's own paper (PutPaperForm "Xshqd", 2200 x 2790 tenths of a
// millimetre), the base font and the height every text is centred on. A paper the printer
// refuses is recorded: the list still prints, on the printer's own sheet, but
// not as laid out.
void setUp(print::PrinterSurface &device, ListJobContext &job, const SalesListJob &listJob)
{
    StepLog &log = job.log;
    const QString list = QStringLiteral("清单");
    guarded(log, list, QStringLiteral("任务名"), [&] { device.setJobTitle(QStringLiteral("发票清单")); });
    guarded(log, list, QStringLiteral("单位"), [&] { device.setUnit(print::kUnitMillimetres); });
    guarded(log, QStringLiteral("纸张"), QStringLiteral("纸张"), [&] {
        if (PutPaperForm(device, QStringLiteral("Xshqd"), listJob.window, 2200, 2790) == kPaperFormNotOpened)
            throw std::runtime_error("the printer did not take the paper Xshqd");
    });
    setFont(log, list, device, kSongTi, job.BaseFontSize, false);
    guarded(log, list, QStringLiteral("量高"),
            [&] { job.RefTextHeight = float(device.textHeight(QStringLiteral("翔"))); });
}

// Copies: made by the printer where it can, else set after set in the
// document. The copies belong to this job alone: its endDocument ends them, and a
// job left by any other way gives them up, so that the next job (a cheque,
// the dialog's own 打印) makes one.
class CopiesOfThisJob {
public:
    CopiesOfThisJob(print::PrinterSurface &device, int copies, StepLog &log) : m_device(device)
    {
        if (copies <= 1)
            return;
        guarded(log, QStringLiteral("份数"), QStringLiteral("份数"), [&] { m_byPrinter = device.setCopies(copies); });
        m_sets = m_byPrinter ? 1 : copies;
    }
    ~CopiesOfThisJob()
    {
        // Giving them up after the job is no step of the list's paper.
        if (!m_ended)
            guarded([&] { m_device.setCopies(1); });
    }
    CopiesOfThisJob(const CopiesOfThisJob &) = delete;
    CopiesOfThisJob &operator=(const CopiesOfThisJob &) = delete;

    int sets() const { return m_sets; }  // sets the document holds
    bool byPrinter() const { return m_byPrinter; }
    void end() { m_ended = true; }  // endDocument took them

private:
    print::PrinterSurface &m_device;
    int m_sets = 1;
    bool m_byPrinter = false;
    bool m_ended = false;
};

// One page of the list: its furniture, its goods lines from rowNumber + 1 on
// and its closing lines with the page's own sums.
void printPage(print::PrinterSurface &device, const ListJobContext &job, const SalesListView &list,
               const QString &pageNumber, int32_t &rowNumber, int32_t onThisPage)
{
    drawPageFurniture(device, job, list, pageNumber);
    numerals::Currency subtotalAmount, subtotalTax;
    for (int slot = 1; slot <= onThisPage; ++slot) {
        ++rowNumber;
        printGoodsLine(device, job, list, slot, rowNumber);
        addToSubtotal(subtotalAmount, list.cell(rowNumber, kCellAmount));
        addToSubtotal(subtotalTax, list.cell(rowNumber, kCellTax));
    }
    printClosingLines(device, job, list, subtotalAmount, subtotalTax);
}

// The pages fromPage to toPage of the list, sets times over. False when a
// page could not be started (the rest would have printed over the page
// before): the job stops there, failure saying why.
bool printPages(print::PrinterSurface &device, const ListJobContext &job, const SalesListView &list, int32_t lines,
                int32_t fromPage, int32_t toPage, int sets, QString &failure)
{
    const int32_t pageCount = PageCount(lines);
    bool pageStarted = false;  // a page of this document is drawn on
    for (int set = 1; set <= sets; ++set) {
        int32_t rowNumber = 0;
        for (int32_t page = 1; page <= pageCount; ++page) {
            const int32_t onThisPage = int32_t(std::min<int64_t>(int64_t(rowNumber) + kLinesPerPage, lines)
                                               - rowNumber);
            // A page outside the range is passed over: its lines still
            // count, so the pages printed keep their running numbers.
            if (page < fromPage || page > toPage) {
                rowNumber += onThisPage;
                continue;
            }
            // Printer.NewPage between two pages printed.
            if (pageStarted && !stepWithReason([&] { device.newPage(); }, failure))
                return false;
            pageStarted = true;
            printPage(device, job, list, pageNumberText(pageCount, page, job.FullPrint), rowNumber, onThisPage);
        }
    }
    return true;
}

}  // namespace

print::PrintOutcome dyfpqd(const SalesListJob &listJob, print::Printers &printers)
{
    const JobListView list(listJob);
    int32_t lines = 0;
    guarded([&] { lines = list.rowCount(); });
    const int32_t pageCount = PageCount(lines);
    if (std::optional<print::PrintOutcome> refused = refusal(listJob, pageCount))
        return *refused;

    // The chosen printer. One that cannot be made current (a position
    // past the end of the list, a printer removed since the list was read)
    // prints nothing: the list must not land on whatever printer happens to
    // be current, perhaps one loaded with cheques.
    print::PrintOutcome outcome;
    print::PrinterSurface *current = print::useChosenPrinter(printers, listJob.printer, listJob.printerName, outcome);
    if (!current)
        return outcome;
    print::PrinterSurface &device = *current;

    detail::TextWidths widths;
    ListJobContext job;
    job.widths = &widths;
    placeFor(job, listJob);
    setUp(device, job, listJob);

    CopiesOfThisJob copies(device, listJob.Copies, job.log);
    QString failure;
    const int32_t toPage = listJob.ToPage == 0 ? pageCount : listJob.ToPage;
    const bool whole = printPages(device, job, list, lines, listJob.FromPage, toPage, copies.sets(), failure);

    // The end of the document (Printer.EndDoc): it goes to the printer, which may still
    // refuse it. After a page that could not be started the reason is that
    // page's; the part printed still goes out.
    QString endFailure;
    const bool delivered = stepWithReason([&] { device.endDocument(); }, endFailure);
    copies.end();
    if (delivered && whole) {
        print::recordDelivery(device, outcome);
        if (copies.byPrinter())
            outcome.pages *= listJob.Copies;  // the printer makes each set
    } else
        print::recordFailure(outcome, whole ? endFailure : failure);
    print::recordSkipped(job.log, outcome);
    return outcome;
}

}  // namespace zpchj::saleslist
