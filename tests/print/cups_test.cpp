// SPDX-License-Identifier: Apache-2.0
// A real print job through CUPS, on a scheduler (cupsd) of the test's own
// (tests/support/cups_scheduler.h) whose queues write into files.
#include "print/system_printers.h"

#include "core/runtime_error.h"
#include "print/print_job.h"
#include "saleslist/list_print.h"
#include "saleslist/paper_form.h"

#include "output_limits.h"
#include "pdf_tools.h"
#include "destinations/job_watch.h"
#include "settings/settings.h"
#include "tests/support/config_home.h"
#include "tests/support/cups_proxy.h"
#include "tests/support/cups_scheduler.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zpchj::print {

using namespace destinations;
namespace {

using namespace pdftest;

// The scheduler of the test's own (tests/support/cups_scheduler.h).
using Scheduler = tests::CupsScheduler;
QString testPpd()
{
    return tests::CupsScheduler::testPpd();
}

// The completed job's title, or empty once the time is up.
QString completedJobTitle(const QString &queue, int jobId, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        cups_job_t *jobs = nullptr;
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_COMPLETED);
        QString title;
        for (int i = 0; i < n; ++i)
            if (jobs[i].id == jobId && jobs[i].state == IPP_JSTATE_COMPLETED)
                title = QString::fromUtf8(jobs[i].title);
        cupsFreeJobs(n, jobs);
        if (!title.isEmpty())
            return title;
        QThread::msleep(200);
    }
    return {};
}

// One text attribute of a job, as the scheduler holds it.
QString jobAttribute(int jobId, const char *name)
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    QString value;
    if (ipp_attribute_t *a = ippFindAttribute(response, name, IPP_TAG_ZERO))
        value = QString::fromUtf8(ippGetString(a, 0, nullptr));
    ippDelete(response);
    return value;
}

// One integer attribute of a job, -1 when the scheduler has none.
int jobInteger(int jobId, const char *name)
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    int value = -1;
    if (ipp_attribute_t *a = ippFindAttribute(response, name, IPP_TAG_ZERO))
        value = ippGetInteger(a, 0);
    ippDelete(response);
    return value;
}

// One yes-or-no attribute of a job, if it has it.
std::optional<bool> jobBoolean(int jobId, const char *name)
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    std::optional<bool> value;
    if (ipp_attribute_t *a = ippFindAttribute(response, name, IPP_TAG_BOOLEAN))
        value = ippGetBoolean(a, 0) != 0;
    ippDelete(response);
    return value;
}

// The ids of all jobs the scheduler has for the queue, finished or not.
std::vector<int> allJobs(const QString &queue)
{
    cups_job_t *jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    std::vector<int> ids;
    for (int i = 0; i < n; ++i)
        ids.push_back(jobs[i].id);
    cupsFreeJobs(n, jobs);
    return ids;
}

// A job on the sales list's own sheet, through the system's list.
Delivery printOnePage(SystemPrinters &printers, int position, const QString &title, int pages = 1)
{
    if (!printers.setCurrent(position)) {
        ADD_FAILURE() << "printer " << position << " cannot be made current";
        return {};
    }
    SystemPrinterSurface &s = printers.currentSurface();
    s.setJobTitle(title);
    s.setUnit(kUnitMillimetres);
    saleslist::PutPaperForm(s, u"Xshqd"_qs, 0, 2200, 2790);
    s.setFontName(u"宋体"_qs);
    s.setFontSize(12);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            s.newPage();
        for (int line = 0; line < 30; ++line) {
            s.setX(20);
            s.setY(30 + 7 * line);
            s.drawText(line == 0 ? u"第%1页"_qs.arg(page)
                                 : u"第%1页第%2行 货物名称 规格型号 %3"_qs.arg(page).arg(line).arg(line * 7919));
        }
    }
    s.endDocument();
    return s.lastDelivery();
}

class CupsPrinting : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo::exists(testPpd())) << "cups-filters' PDF driver is missing";
        m_cups = std::make_unique<Scheduler>();
        // A scheduler that cannot start is a failure here, never a skip.
        ASSERT_TRUE(m_cups->running()) << "cupsd did not start:\n"
                                       << m_cups->output().toStdString() << "\n"
                                       << m_cups->log().toStdString();
    }
    void TearDown() override { m_cups.reset(); }

    std::unique_ptr<Scheduler> m_cups;
};

TEST_F(CupsPrinting, ListsTheDestinationsInCupsOrderThenThePdfPrinter)
{
    ASSERT_TRUE(m_cups->addQueue(u"Zeta"_qs, u"zeta.pdf"_qs));
    ASSERT_TRUE(m_cups->addQueue(u"Test"_qs, u"test.pdf"_qs));
    ASSERT_TRUE(m_cups->addQueue(u"alpha"_qs, u"alpha.pdf"_qs));
    SystemPrinters printers;
    ASSERT_EQ(printers.count(), 4);
    // cupsGetDests2 sorts by name without regard to case.
    EXPECT_EQ(printers.deviceName(0), u"alpha"_qs);
    EXPECT_EQ(printers.deviceName(1), u"Test"_qs);
    EXPECT_EQ(printers.deviceName(2), u"Zeta"_qs);
    EXPECT_EQ(printers.deviceName(3), u"另存为 PDF"_qs);

    // The host program shows the same list, one name a line.
    int rc = -1;
    const QString listed = run(qEnvironmentVariable("ZPCHJ_BINARY_DIR") + u"/bin/zpchj-host"_qs, {u"printers"_qs}, &rc);
    EXPECT_EQ(rc, 0) << listed.toStdString();
    EXPECT_EQ(listed, u"alpha\nTest\nZeta\n另存为 PDF\n"_qs);
}

TEST_F(CupsPrinting, ATwoPageJobArrivesUnderItsTitleOnTheCustomSheet)
{
    ASSERT_TRUE(m_cups->addQueue(u"Test"_qs, u"out.pdf"_qs));
    SystemPrinters printers;
    ASSERT_EQ(printers.count(), 2);
    ASSERT_EQ(printers.deviceName(0), u"Test"_qs);
    ASSERT_TRUE(printers.setCurrent(0));
    SystemPrinterSurface &s = printers.currentSurface();
    EXPECT_EQ(s.deviceName(), u"Test"_qs);

    s.setJobTitle(u"发票清单"_qs);
    s.setUnit(kUnitMillimetres);
    EXPECT_EQ(saleslist::PutPaperForm(s, u"Xshqd"_qs, 0, 2200, 2790), saleslist::kPaperFormSteps);
    s.setFontName(u"宋体"_qs);
    s.setFontSize(12);
    s.setX(20);
    s.setY(30);
    s.drawText(u"第1页"_qs);
    s.newPage();
    s.setX(20);
    s.setY(30);
    s.drawText(u"第2页"_qs);
    s.endDocument();

    const QString title = completedJobTitle(u"Test"_qs, 1, 30000);
    EXPECT_EQ(title, u"发票清单"_qs) << m_cups->log().toStdString();

    const QString out = m_cups->path(u"out/out.pdf"_qs);
    ASSERT_TRUE(QFileInfo::exists(out)) << m_cups->log().toStdString();
    const auto sizes = pageSizes(out);
    ASSERT_EQ(sizes.size(), 2u);
    for (const QSizeF &z : sizes) {
        EXPECT_NEAR(z.width(), 220, 0.02);
        EXPECT_NEAR(z.height(), 279, 0.02);
    }
    // Positions count from the corner of the printable area the driver
    // reports: 18 pt from the left, 36 pt from the top.
    const double left = 18 * MmPerPoint, top = 36 * MmPerPoint;
    EXPECT_NEAR(s.printableWidth(), 220 - 2 * left, 0.01);
    EXPECT_NEAR(s.printableHeight(), 279 - 2 * top, 0.01);
    const auto all = words(out);
    for (const QString &text : {u"第1页"_qs, u"第2页"_qs}) {
        const Word *w = findWord(all, text);
        ASSERT_NE(w, nullptr) << text.toStdString();
        EXPECT_NEAR(w->xMin, 20 + left, 0.05) << text.toStdString();
        EXPECT_NEAR(w->yMin, 30 + top, 0.05) << text.toStdString();
    }
    EXPECT_EQ(findWord(all, u"第2页"_qs)->page, 1);

    // The job asked CUPS for that sheet by name.
    EXPECT_EQ(jobAttribute(1, "media"), u"Custom.220x279mm"_qs);
}

TEST_F(CupsPrinting, APrinterRemovedAfterListingIsNotUsedAndThePreviousStays)
{
    ASSERT_TRUE(m_cups->addQueue(u"Keep"_qs, u"keep.pdf"_qs));
    ASSERT_TRUE(m_cups->addQueue(u"Gone"_qs, u"gone.pdf"_qs));
    SystemPrinters printers;
    ASSERT_EQ(printers.count(), 3);
    ASSERT_EQ(printers.deviceName(0), u"Gone"_qs);
    ASSERT_TRUE(printers.setCurrent(1));
    ASSERT_TRUE(m_cups->removeQueue(u"Gone"_qs));
    EXPECT_FALSE(printers.setCurrent(0));
    EXPECT_EQ(printers.current().deviceName(), u"Keep"_qs);
    EXPECT_EQ(printers.deviceName(0), u"Gone"_qs);  // the list stays as the dialog showed it
    printers.refresh();
    EXPECT_EQ(printers.count(), 2);
}

TEST_F(CupsPrinting, APrinterRemovedAfterChoosingFailsTheJobLoudly)
{
    ASSERT_TRUE(m_cups->addQueue(u"Gone"_qs, u"gone.pdf"_qs));
    SystemPrinters printers;
    ASSERT_TRUE(printers.setCurrent(0));
    SystemPrinterSurface &s = printers.currentSurface();
    ASSERT_TRUE(m_cups->removeQueue(u"Gone"_qs));
    try {
        s.drawText(u"x"_qs);
        ADD_FAILURE() << "printed on a removed printer";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), errors::kPrinterError);
    }
    EXPECT_FALSE(s.inDocument());
    EXPECT_THROW(s.endDocument(), RuntimeError);  // the job never went out: not a delivered one
    EXPECT_FALSE(QFileInfo::exists(m_cups->path(u"out/gone.pdf"_qs)));
}

// The printer was listed, then CUPS stops answering (stopped) or goes away
// (killed) before the printer is chosen: the failure says what CUPS did, not
// that the printer is gone, and the PDF printer stays current.
TEST_F(CupsPrinting, ACupsThatDoesNotAnswerAtTheChoiceIsNotTakenForAGonePrinter)
{
    ASSERT_TRUE(m_cups->addQueue(u"Test"_qs, u"out.pdf"_qs));
    SystemPrinters printers;
    ASSERT_EQ(printers.count(), 2);
    const struct {
        int signal;
        QString reason;
    } kCases[] = {
        {SIGSTOP, u"打印机“Test”无法使用：CUPS 打印服务没有应答（等了 5 秒）"_qs},
        {SIGKILL, u"打印机“Test”无法使用：CUPS 打印服务没有运行"_qs},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.signal);
        m_cups->signal(c.signal);
        PrintOutcome outcome;
        EXPECT_EQ(useChosenPrinter(printers, 0, u"Test"_qs, outcome), nullptr);
        EXPECT_EQ(outcome.result, PrintResult::Failed);
        EXPECT_EQ(outcome.reason, c.reason);
        EXPECT_EQ(printers.current().deviceName(), u"另存为 PDF"_qs);
        if (c.signal == SIGSTOP)
            m_cups->signal(SIGCONT);
    }
}

TEST_F(CupsPrinting, AJobForAPrinterRemovedWhilePrintingIsRefusedAtTheEnd)
{
    ASSERT_TRUE(m_cups->addQueue(u"Gone"_qs, u"gone.pdf"_qs));
    SystemPrinters printers;
    ASSERT_TRUE(printers.setCurrent(0));
    SystemPrinterSurface &s = printers.currentSurface();
    s.drawText(u"x"_qs);
    ASSERT_TRUE(m_cups->removeQueue(u"Gone"_qs));
    EXPECT_THROW(s.endDocument(), RuntimeError);
    EXPECT_TRUE(s.lastError().contains(u"Gone"_qs)) << s.lastError().toStdString();
    EXPECT_EQ(QDir::tempPath(), m_cups->path(u"tmp"_qs));
    EXPECT_TRUE(QDir::temp().entryList(QDir::Files | QDir::Hidden).isEmpty());  // the job file is not left behind
}

TEST_F(CupsPrinting, CopiesOfTheListAreAskedOfCupsAsCollatedCopiesOfOneSet)
{
    ASSERT_TRUE(m_cups->addQueue(u"Test"_qs, u"copies.pdf"_qs));
    SystemPrinters printers;
    ASSERT_EQ(printers.deviceName(0), u"Test"_qs);
    saleslist::SalesListData list;
    for (int r = 1; r <= 60; ++r)  // three pages
        list.addRow({QStringLiteral("货品%1").arg(r), {}, {}, {}, {}, QStringLiteral("%1.00").arg(r), {}, {}});
    saleslist::SalesListJob job = saleslist::salesListJob(list, 0);
    job.printerName = u"Test"_qs;
    job.FromPage = 2;
    job.ToPage = 3;
    job.Copies = 2;
    const PrintOutcome outcome = saleslist::dyfpqd(job, printers);
    ASSERT_EQ(outcome.result, PrintResult::Printed) << outcome.reason.toStdString();
    ASSERT_GT(outcome.job, 0);
    // Two sets of the two pages come out of the printer.
    EXPECT_EQ(outcome.pages, 4);
    EXPECT_EQ(completedJobTitle(u"Test"_qs, outcome.job, 30000), u"发票清单"_qs) << m_cups->log().toStdString();
    EXPECT_EQ(jobInteger(outcome.job, "copies"), 2);
    EXPECT_EQ(jobBoolean(outcome.job, "collate"), std::optional<bool>(true));

    // The next job makes one copy again.
    job.FromPage = 1;
    job.ToPage = 1;
    job.Copies = 1;
    const PrintOutcome once = saleslist::dyfpqd(job, printers);
    ASSERT_EQ(once.result, PrintResult::Printed) << once.reason.toStdString();
    EXPECT_EQ(once.pages, 1);
    completedJobTitle(u"Test"_qs, once.job, 30000);
    const int copies = jobInteger(once.job, "copies");
    EXPECT_TRUE(copies == -1 || copies == 1) << copies;
}

// Copies of one job end with it: a job that never reached CUPS leaves no
// copies for the next one (the dialog's own 打印 after a failed print from
// the preview).
TEST_F(CupsPrinting, CopiesOfAJobThatNeverReachedCupsDoNotCarryOver)
{
    ASSERT_TRUE(m_cups->addQueue(u"Test"_qs, u"first.pdf"_qs));
    SystemPrinters printers;
    ASSERT_TRUE(printers.setCurrent(0));
    SystemPrinterSurface &s = printers.currentSurface();
    ASSERT_TRUE(s.setCopies(3));
    ASSERT_TRUE(m_cups->removeQueue(u"Test"_qs));
    EXPECT_THROW(s.drawText(u"x"_qs), RuntimeError);
    EXPECT_THROW(s.endDocument(), RuntimeError);

    ASSERT_TRUE(m_cups->addQueue(u"Test"_qs, u"again.pdf"_qs));
    const Delivery d = printOnePage(printers, 0, u"发票清单"_qs);
    ASSERT_GT(d.job, 0);
    completedJobTitle(u"Test"_qs, d.job, 30000);
    EXPECT_EQ(jobInteger(d.job, "copies"), 1);
}

// What a queue's defaults (lpadmin -o name-default=value) would change of a
// job: the job sets each itself. The queue filters through pdftopdf, which
// would make the copies, put two pages to a sheet and fit the page.
TEST_F(CupsPrinting, AQueuesDefaultsNeverChangeWhatComesOut)
{
    ASSERT_TRUE(m_cups->addQueue(u"Defaults"_qs, u"defaults.pdf"_qs, m_cups->ppdVariant(Scheduler::ThroughPdftopdf)));
    ASSERT_TRUE(m_cups->admin(u"lpadmin"_qs,
                              {u"-p"_qs, u"Defaults"_qs, u"-o"_qs, u"copies-default=3"_qs, u"-o"_qs,
                               u"number-up-default=2"_qs, u"-o"_qs, u"sides-default=two-sided-long-edge"_qs, u"-o"_qs,
                               u"print-scaling-default=fit"_qs, u"-o"_qs, u"orientation-requested-default=4"_qs}));
    SystemPrinters printers;
    ASSERT_EQ(printers.deviceName(0), u"Defaults"_qs);
    const Delivery d = printOnePage(printers, 0, u"发票清单"_qs);
    ASSERT_GT(d.job, 0);
    ASSERT_EQ(completedJobTitle(u"Defaults"_qs, d.job, 30000), u"发票清单"_qs) << m_cups->log().toStdString();
    EXPECT_EQ(jobInteger(d.job, "copies"), 1);
    EXPECT_EQ(jobInteger(d.job, "number-up"), 1);
    EXPECT_EQ(jobAttribute(d.job, "sides"), u"one-sided"_qs);
    EXPECT_EQ(jobAttribute(d.job, "print-scaling"), u"none"_qs);
    EXPECT_EQ(jobInteger(d.job, "orientation-requested"), 3);

    // One page of the list's sheet, each text where it was put. (CUPS gives
    // the driver a custom size in whole points, up to 0.3 mm smaller, and
    // pdftopdf centres the page on it: 0.15 mm at most.)
    const QString out = m_cups->path(u"out/defaults.pdf"_qs);
    const auto sizes = pageSizes(out);
    ASSERT_EQ(sizes.size(), 1u) << m_cups->log().toStdString();
    EXPECT_NEAR(sizes[0].width(), 220, 0.35);
    EXPECT_NEAR(sizes[0].height(), 279, 0.35);
    const auto all = words(out);
    const Word *first = findWord(all, u"第1页"_qs);
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->xMin, 20 + 18 * MmPerPoint, 0.2);
    EXPECT_NEAR(first->yMin, 30 + 36 * MmPerPoint, 0.2);
}

// A queue that cannot take the list's 220 x 279 mm sheet gets the pages on
// its own sheet, at full size from its printable corner, and the outcome
// says so: never fitted onto the sheet by a filter, the grid away from the
// stationery's.
TEST_F(CupsPrinting, AQueueWithoutTheListsSheetPrintsItUnscaledOnItsOwnSheet)
{
    ASSERT_TRUE(m_cups->addQueue(u"Custom"_qs, u"custom.pdf"_qs, m_cups->ppdVariant(Scheduler::ThroughPdftopdf)));
    ASSERT_TRUE(m_cups->addQueue(u"Fixed"_qs, u"fixed.pdf"_qs,
                                 m_cups->ppdVariant(Scheduler::ThroughPdftopdf | Scheduler::FixedSizesOnly)));
    ASSERT_TRUE(m_cups->admin(u"lpadmin"_qs, {u"-p"_qs, u"Fixed"_qs, u"-o"_qs, u"PageSize=A4"_qs}));
    SystemPrinters printers;
    ASSERT_EQ(printers.deviceName(0), u"Custom"_qs);
    ASSERT_EQ(printers.deviceName(1), u"Fixed"_qs);
    saleslist::SalesListData list;
    for (int r = 1; r <= 3; ++r)
        list.addRow({QStringLiteral("货品%1").arg(r), {}, {}, {}, {}, QStringLiteral("%1.00").arg(r), {}, {}});
    std::vector<Word> placed[2];
    for (int position : {0, 1}) {
        saleslist::SalesListJob job = saleslist::salesListJob(list, position, 0, 0, true);
        job.printerName = printers.deviceName(position);
        const PrintOutcome outcome = saleslist::dyfpqd(job, printers);
        ASSERT_EQ(outcome.result, PrintResult::Printed) << outcome.reason.toStdString();
        completedJobTitle(job.printerName, outcome.job, 30000);
        const QString out = m_cups->path(position == 0 ? u"out/custom.pdf"_qs : u"out/fixed.pdf"_qs);
        const auto sizes = pageSizes(out);
        ASSERT_EQ(sizes.size(), 1u) << m_cups->log().toStdString();
        if (position == 0) {
            EXPECT_TRUE(outcome.reason.isEmpty()) << outcome.reason.toStdString();
            EXPECT_NEAR(sizes[0].width(), 220, 0.35);
            EXPECT_NEAR(sizes[0].height(), 279, 0.35);
        } else {
            EXPECT_TRUE(outcome.reason.contains(u"不能用 220 × 279 毫米的纸"_qs)) << outcome.reason.toStdString();
            EXPECT_TRUE(outcome.reason.contains(u"210 × 297 毫米"_qs)) << outcome.reason.toStdString();
            EXPECT_NEAR(sizes[0].width(), 210, 0.35);
            EXPECT_NEAR(sizes[0].height(), 297, 0.35);
        }
        placed[position] = words(out);
    }
    // Both drivers keep the same margins: every text lands at the same
    // place from the paper corner, at the same size (but for the custom
    // sheet's centring, above).
    ASSERT_GT(placed[0].size(), 20u);
    for (const QString &text : {u"货品1"_qs, u"货品3"_qs, u"3.00"_qs}) {
        const Word *custom = findWord(placed[0], text), *fixed = findWord(placed[1], text);
        ASSERT_TRUE(custom && fixed) << text.toStdString();
        EXPECT_NEAR(fixed->xMin, custom->xMin, 0.2) << text.toStdString();
        EXPECT_NEAR(fixed->yMin, custom->yMin, 0.2) << text.toStdString();
        EXPECT_NEAR(fixed->xMax - fixed->xMin, custom->xMax - custom->xMin, 0.05) << text.toStdString();
    }
}

// Positions count from the printable corner the driver reports: when CUPS
// cannot say where it is, nothing is placed on a guessed one.
TEST_F(CupsPrinting, APrintableAreaCupsDoesNotReportFailsTheJob)
{
    ASSERT_TRUE(m_cups->addQueue(u"Test"_qs, u"out.pdf"_qs));
    SystemPrinters printers;
    ASSERT_TRUE(printers.setCurrent(0));
    SystemPrinterSurface &s = printers.currentSurface();
    s.setUnit(kUnitMillimetres);
    m_cups->signal(SIGKILL);
    try {
        (void)s.printableWidth();
        ADD_FAILURE() << "a printable area without CUPS";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), errors::kPrinterError);
        EXPECT_NE(std::string(e.what()).find("读不到纸张的可打印区域"), std::string::npos) << e.what();
    }
}

TEST_F(CupsPrinting, ANormalQueueGetsExactlyOnePdfUnderTheJobsTitleAndSheet)
{
    ASSERT_TRUE(m_cups->addQueue(u"Test"_qs, u"out.pdf"_qs));
    SystemPrinters printers;
    const Delivery d = printOnePage(printers, 0, u"销售货物或者提供应税劳务清单"_qs);
    EXPECT_GT(d.job, 0);
    EXPECT_FALSE(d.held) << d.reason.toStdString();
    EXPECT_TRUE(d.reason.isEmpty()) << d.reason.toStdString();
    EXPECT_EQ(d.pages, 1);
    EXPECT_TRUE(d.file.isEmpty());

    EXPECT_EQ(completedJobTitle(u"Test"_qs, d.job, 30000), u"销售货物或者提供应税劳务清单"_qs)
        << m_cups->log().toStdString();
    EXPECT_EQ(allJobs(u"Test"_qs), std::vector<int>{d.job});
    EXPECT_EQ(jobInteger(d.job, "number-of-documents"), 1);
    EXPECT_EQ(jobAttribute(d.job, "document-format-supplied"), u"application/pdf"_qs);
    EXPECT_EQ(jobAttribute(d.job, "media"), u"Custom.220x279mm"_qs);
    // The one document the scheduler kept is the whole PDF we wrote.
    const QString spooled = m_cups->path(u"spool/d%1-001"_qs.arg(d.job, 5, 10, QChar(u'0')));
    EXPECT_TRUE(
        QDir(m_cups->path(u"spool"_qs)).entryList({u"d%1-*"_qs.arg(d.job, 5, 10, QChar(u'0'))}, QDir::Files).size()
        == 1);
    QFile f(spooled);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << spooled.toStdString();
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    // Nothing of the job stays in the temporary folder.
    EXPECT_TRUE(QDir::temp().entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(CupsPrinting, AStoppedQueueHoldsTheJobWithCupsReason)
{
    ASSERT_TRUE(m_cups->addQueue(u"Test"_qs, u"out.pdf"_qs));
    ASSERT_TRUE(m_cups->admin(u"cupsdisable"_qs, {u"-r"_qs, u"缺纸，请加纸"_qs, u"Test"_qs}));
    SystemPrinters printers;
    const Delivery d = printOnePage(printers, 0, u"支票"_qs);
    EXPECT_GT(d.job, 0);
    EXPECT_TRUE(d.held);
    EXPECT_EQ(d.reason, u"打印机 Test 已暂停，打印任务在队列中等待（CUPS：缺纸，请加纸）"_qs);
    // CUPS really keeps it: waiting, not printed.
    EXPECT_EQ(jobInteger(d.job, "job-state"), int(IPP_JSTATE_PENDING));
    EXPECT_EQ(allJobs(u"Test"_qs), std::vector<int>{d.job});
}

TEST_F(CupsPrinting, AStoppedQueueWithoutAMessageSaysItIsPaused)
{
    ASSERT_TRUE(m_cups->addQueue(u"Test"_qs, u"out.pdf"_qs));
    ASSERT_TRUE(m_cups->admin(u"cupsdisable"_qs, {u"Test"_qs}));
    SystemPrinters printers;
    const Delivery d = printOnePage(printers, 0, u"支票"_qs);
    EXPECT_TRUE(d.held);
    // CUPS's own "Paused" says nothing more: the fact is said once.
    EXPECT_EQ(d.reason, u"打印机 Test 已暂停，打印任务在队列中等待"_qs) << d.reason.toStdString();
}

// The list tells of a queue's description and of a paused or refusing queue
// before anything is sent to it.
TEST_F(CupsPrinting, TheListKnowsEachQueuesDescriptionAndState)
{
    ASSERT_TRUE(m_cups->addQueue(u"Front"_qs, u"front.pdf"_qs));
    ASSERT_TRUE(m_cups->addQueue(u"Paused"_qs, u"paused.pdf"_qs));
    ASSERT_TRUE(m_cups->addQueue(u"Shut"_qs, u"shut.pdf"_qs));
    ASSERT_TRUE(m_cups->admin(u"lpadmin"_qs, {u"-p"_qs, u"Front"_qs, u"-D"_qs, u"前台 激光打印机"_qs}));
    ASSERT_TRUE(m_cups->admin(u"cupsdisable"_qs, {u"Paused"_qs}));
    ASSERT_TRUE(m_cups->admin(u"cupsreject"_qs, {u"Shut"_qs}));
    SystemPrinters printers;
    ASSERT_EQ(printers.count(), 4);
    struct Case {
        QString name, description;
        bool paused, rejecting;
    };
    const Case cases[] = {
        {u"Front"_qs, u"前台 激光打印机"_qs, false, false},
        {u"Paused"_qs, {}, true, false},
        {u"Shut"_qs, {}, false, true},
    };
    for (int i = 0; i < 3; ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(printers.deviceName(i), c.name);
        const PrinterState state = printers.state(i);
        if (!c.description.isEmpty()) {
            EXPECT_EQ(state.description, c.description);
        }
        EXPECT_EQ(state.paused, c.paused);
        EXPECT_EQ(state.rejecting, c.rejecting);
    }
    EXPECT_FALSE(printers.state(3).paused);  // 另存为 PDF
}

TEST_F(CupsPrinting, AQueueThatHoldsNewJobsGivesAHeldJob)
{
    ASSERT_TRUE(m_cups->addQueue(u"Test"_qs, u"out.pdf"_qs));
    ASSERT_TRUE(
        m_cups->admin(u"lpadmin"_qs, {u"-p"_qs, u"Test"_qs, u"-o"_qs, u"job-hold-until-default=indefinite"_qs}));
    SystemPrinters printers;
    const Delivery d = printOnePage(printers, 0, u"支票"_qs);
    EXPECT_GT(d.job, 0);
    EXPECT_TRUE(d.held);
    EXPECT_TRUE(d.reason.startsWith(u"打印任务在打印机 Test 的队列中被挂起，等待放行"_qs)) << d.reason.toStdString();
    EXPECT_EQ(jobInteger(d.job, "job-state"), int(IPP_JSTATE_HELD));
}

TEST_F(CupsPrinting, AQueueThatRejectsJobsFailsWithCupsReason)
{
    ASSERT_TRUE(m_cups->addQueue(u"Test"_qs, u"out.pdf"_qs));
    ASSERT_TRUE(m_cups->admin(u"cupsreject"_qs, {u"-r"_qs, u"月底盘点"_qs, u"Test"_qs}));
    SystemPrinters printers;
    try {
        printOnePage(printers, 0, u"支票"_qs);
        ADD_FAILURE() << "a rejecting queue took the job";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), errors::kPrinterError);
        const QString why = QString::fromStdString(e.what());
        // CUPS's own sentence ("Destination "Test" is not accepting jobs.")
        // says only this again, and is left out.
        EXPECT_EQ(why, u"打印机 Test 未接受打印任务：打印机拒绝接收新的打印任务"_qs) << e.what();
    }
    EXPECT_TRUE(allJobs(u"Test"_qs).empty());
    EXPECT_TRUE(QDir::temp().entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A scheduler that stops answering between the choice and the job: the job
// fails within the wait, with the cause, and nothing is left behind.
TEST_F(CupsPrinting, ASchedulerThatStopsAnsweringFailsTheJobWithinTheWait)
{
    ASSERT_TRUE(m_cups->addQueue(u"Test"_qs, u"out.pdf"_qs));
    SystemPrinters printers;
    ASSERT_TRUE(printers.setCurrent(0));
    SystemPrinterSurface &s = printers.currentSurface();
    s.drawText(u"x"_qs);
    m_cups->signal(SIGSTOP);
    try {
        s.endDocument();
        ADD_FAILURE() << "printed on a scheduler that does not answer";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), errors::kPrinterError);
        EXPECT_EQ(QString::fromStdString(e.what()), u"打印机 Test 不可用：CUPS 打印服务没有应答（等了 5 秒）"_qs);
    }
    m_cups->signal(SIGCONT);
    EXPECT_TRUE(allJobs(u"Test"_qs).empty());
    EXPECT_TRUE(QDir::temp().entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(CupsPrinting, ASchedulerKilledBeforeTheJobSaysCupsIsNotRunning)
{
    ASSERT_TRUE(m_cups->addQueue(u"Test"_qs, u"out.pdf"_qs));
    SystemPrinters printers;
    ASSERT_TRUE(printers.setCurrent(0));
    SystemPrinterSurface &s = printers.currentSurface();
    s.drawText(u"x"_qs);
    m_cups->signal(SIGKILL);
    try {
        s.endDocument();
        ADD_FAILURE() << "printed without a scheduler";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), errors::kPrinterError);
        EXPECT_EQ(QString::fromStdString(e.what()), u"打印机 Test 不可用：CUPS 打印服务没有运行"_qs);
    }
    EXPECT_TRUE(QDir::temp().entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A job file cut off in the temporary folder never reaches the queue.
void expectCutOffJobRefused(Scheduler &cups, const QString &cause, int pages = 20)
{
    SystemPrinters printers;
    try {
        printOnePage(printers, 0, u"发票清单"_qs, pages);
        ADD_FAILURE() << "a cut-off job was sent";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), errors::kPrinterError);
        EXPECT_TRUE(QString::fromStdString(e.what()).startsWith(u"打印机 Test：打印文件没有写完整（%1）"_qs.arg(cause)))
            << e.what();
    }
    EXPECT_TRUE(allJobs(u"Test"_qs).empty());
    EXPECT_TRUE(QDir(cups.path(u"spool"_qs)).entryList({u"d*"_qs}, QDir::Files).isEmpty());
}

TEST_F(CupsPrinting, AJobFileCutOffByAFileSizeLimitIsNeverSubmitted)
{
    ASSERT_TRUE(m_cups->addQueue(u"Test"_qs, u"out.pdf"_qs));
    {
        FileSizeLimit limit(16 * 1024);
        expectCutOffJobRefused(*m_cups, u"文件超过了允许的大小"_qs);
    }
    EXPECT_TRUE(QDir::temp().entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(CupsPrinting, AJobFileOnAFullTemporaryFolderIsNeverSubmitted)
{
    TinyDisk disk(32);
    if (!disk.mounted())
        GTEST_SKIP() << "this process may not mount a tmpfs (needs root)";
    ASSERT_TRUE(m_cups->addQueue(u"Test"_qs, u"out.pdf"_qs));
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(disk.path()));
    expectCutOffJobRefused(*m_cups, u"磁盘空间已满"_qs, 200);  // well over the 32 KB
    EXPECT_TRUE(disk.entries().isEmpty()) << disk.entries().join(u' ').toStdString();
    qputenv("TMPDIR", oldTmp);
}

// ---- Following the job to its end --------------------------------------

// The job's state as the scheduler holds it now, on a connection of the
// test's own straight to the scheduler (never through a proxy).
int jobStateAt(const Scheduler &cups, int jobId)
{
    http_t *http = httpConnect2(cups.socket().toUtf8().constData(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1,
                                5000, nullptr);
    if (!http)
        return -1;
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ipp_t *response = cupsDoRequest(http, request, "/");
    int value = -1;
    if (ipp_attribute_t *a = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
        value = ippGetInteger(a, 0);
    ippDelete(response);
    httpClose(http);
    return value;
}

// The printer's state message as the scheduler holds it now.
QString printerMessage(const Scheduler &cups, const char *printer)
{
    http_t *http = httpConnect2(cups.socket().toUtf8().constData(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1,
                                5000, nullptr);
    if (!http)
        return {};
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    const QByteArray uri = "ipp://localhost/printers/" + QByteArray(printer);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ipp_t *response = cupsDoRequest(http, request, "/");
    QString value;
    if (ipp_attribute_t *a = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
        value = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
    ippDelete(response);
    httpClose(http);
    return value;
}

// How a job ended on the surface: the delivery, or the failure's words.
struct Ending {
    std::optional<Delivery> delivery;
    QString failure;
};

Ending printAndSee(const QString &title = u"支票"_qs)
{
    Ending end;
    SystemPrinters printers;
    try {
        end.delivery = printOnePage(printers, 0, title);
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), errors::kPrinterError);
        end.failure = QString::fromStdString(e.what());
    }
    return end;
}

class FollowedJobs : public CupsPrinting {
protected:
    void SetUp() override
    {
        CupsPrinting::SetUp();
        ASSERT_TRUE(m_home.isValid());
        // Short waits: the tests wait for what the wait gives, not its length.
        settings::WriteSetting(u"cups"_qs, u"Wait"_qs, u"3"_qs);
    }
    tests::ScopedConfigHome m_home;
};

// The way to CUPS breaks or stalls once the document has gone out. Each
// request's own answer decides: without one, CUPS is asked again on a new
// connection; only an answer that the job completed says printed.
TEST_F(FollowedJobs, ASchedulerStoppedRightAfterTheDocumentGivesUnknownNeverPrinted)
{
    ASSERT_TRUE(m_cups->addQueue(u"Test"_qs, u"out.pdf"_qs));
    Scheduler *cups = m_cups.get();
    tests::CupsProxy proxy(m_cups->socket(), tests::CupsProxy::After::Call, 0, [cups] { cups->signal(SIGSTOP); });
    ASSERT_TRUE(proxy.listening());
    const Ending end = printAndSee();
    m_cups->signal(SIGCONT);
    EXPECT_TRUE(proxy.documentSeen());
    ASSERT_TRUE(end.delivery) << end.failure.toStdString();
    EXPECT_GT(end.delivery->job, 0);
    // The stop lands right after the last chunk; on a loaded machine cupsd
    // may have acknowledged the document just before it, and then only the
    // questions about the job go unanswered: nobody can tell. Or it answered
    // the first question too (the job is queued) and fell silent after it:
    // the job is held, with the silence said. Never printed.
    if (end.delivery->held) {
        EXPECT_FALSE(end.delivery->unknown);
        EXPECT_TRUE(end.delivery->reason.contains(u"之后 CUPS 没有再回答"_qs)) << end.delivery->reason.toStdString();
    } else {
        EXPECT_TRUE(end.delivery->unknown);
        EXPECT_TRUE(end.delivery->reason.contains(u"CUPS 没有确认收到"_qs)
                    || end.delivery->reason.contains(u"没有应答"_qs))
            << end.delivery->reason.toStdString();
    }
}

TEST_F(FollowedJobs, AReplyHeldForEverGivesUnknownNeverPrinted)
{
    ASSERT_TRUE(m_cups->addQueue(u"Test"_qs, u"out.pdf"_qs));
    tests::CupsProxy proxy(m_cups->socket(), tests::CupsProxy::After::Stall);
    ASSERT_TRUE(proxy.listening());
    const Ending end = printAndSee();
    ASSERT_TRUE(end.delivery) << end.failure.toStdString();
    EXPECT_TRUE(end.delivery->unknown);
    EXPECT_TRUE(end.delivery->reason.contains(u"没有应答"_qs)) << end.delivery->reason.toStdString();
    // The one silence is said once, not for the document and again for the job.
    EXPECT_EQ(end.delivery->reason.count(u"没有应答"_qs), 1) << end.delivery->reason.toStdString();
}

// The reply to the document comes after the connection's wait ran out: CUPS
// is asked again and says the job completed.
TEST_F(FollowedJobs, AReplyHeldForEightSecondsIsSettledByAskingAgain)
{
    ASSERT_TRUE(m_cups->addQueue(u"Test"_qs, u"out.pdf"_qs));
    settings::WriteSetting(u"cups"_qs, u"Wait"_qs, u"20"_qs);
    tests::CupsProxy proxy(m_cups->socket(), tests::CupsProxy::After::Stall, 8000);
    const Ending end = printAndSee();
    ASSERT_TRUE(end.delivery) << end.failure.toStdString();
    EXPECT_FALSE(end.delivery->unknown) << end.delivery->reason.toStdString();
    EXPECT_FALSE(end.delivery->held) << end.delivery->reason.toStdString();
    EXPECT_EQ(jobStateAt(*m_cups, end.delivery->job), int(IPP_JSTATE_COMPLETED));
}

// The connection is cut with the end of the document: CUPS never got it
// whole, so nothing prints, and the job says so.
TEST_F(FollowedJobs, AConnectionCutBeforeTheDocumentsEndFailsAndNothingPrints)
{
    ASSERT_TRUE(m_cups->addQueue(u"Test"_qs, u"out.pdf"_qs));
    tests::CupsProxy proxy(m_cups->socket(), tests::CupsProxy::After::CutBefore);
    const Ending end = printAndSee();
    ASSERT_FALSE(end.delivery) << "reported delivered: " << end.delivery->reason.toStdString();
    // Refused while it was being sent, or found without its document after:
    // either way the job is out of the queue and prints nothing.
    EXPECT_TRUE(end.failure.startsWith(u"打印机 Test 未接受打印任务：与 CUPS 打印服务的连接中断"_qs)
                || end.failure.startsWith(u"打印机 Test 没有收到这份文档"_qs))
        << end.failure.toStdString();
    for (int job : allJobs(u"Test"_qs))
        EXPECT_NE(jobStateAt(*m_cups, job), int(IPP_JSTATE_COMPLETED));
    EXPECT_FALSE(QFileInfo::exists(m_cups->path(u"out/out.pdf"_qs)));
}

// The whole document arrives but its reply is cut: asked again, CUPS tells
// the job's end.
TEST_F(FollowedJobs, AReplyCutAfterTheWholeDocumentIsSettledByAskingAgain)
{
    ASSERT_TRUE(m_cups->addQueue(u"Test"_qs, u"out.pdf"_qs));
    settings::WriteSetting(u"cups"_qs, u"Wait"_qs, u"20"_qs);
    tests::CupsProxy proxy(m_cups->socket(), tests::CupsProxy::After::CutReply);
    const Ending end = printAndSee();
    ASSERT_TRUE(end.delivery) << end.failure.toStdString();
    EXPECT_FALSE(end.delivery->unknown) << end.delivery->reason.toStdString();
    EXPECT_FALSE(end.delivery->held) << end.delivery->reason.toStdString();
    EXPECT_EQ(jobStateAt(*m_cups, end.delivery->job), int(IPP_JSTATE_COMPLETED));
}

// A printer whose device cannot be reached takes the job and keeps trying:
// the job has not come out when the wait ends. Held, with what CUPS says,
// every time - never printed.
TEST_F(FollowedJobs, AnUnreachablePrinterHoldsEveryJobWithCupsWords)
{
    ASSERT_TRUE(m_cups->admin(
        u"lpadmin"_qs, {u"-p"_qs, u"Broken"_qs, u"-v"_qs, u"socket://127.0.0.1:9"_qs, u"-P"_qs, testPpd(), u"-E"_qs}));
    const Ending first = printAndSee();
    ASSERT_TRUE(first.delivery) << first.failure.toStdString();
    EXPECT_TRUE(first.delivery->held);
    EXPECT_FALSE(first.delivery->unknown);
    EXPECT_TRUE(first.delivery->reason.contains(u"还没有打印完（等了 3 秒）"_qs))
        << first.delivery->reason.toStdString();
    // The backend keeps trying; CUPS soon says why the printer is not printing.
    QString message;
    QElapsedTimer t;
    t.start();
    while (message.isEmpty() && t.elapsed() < 30000) {
        QThread::msleep(200);
        message = printerMessage(*m_cups, "Broken");
    }
    ASSERT_FALSE(message.isEmpty());
    const Ending second = printAndSee();
    ASSERT_TRUE(second.delivery) << second.failure.toStdString();
    EXPECT_TRUE(second.delivery->held);
    EXPECT_TRUE(second.delivery->reason.contains(u"（CUPS："_qs + message)) << second.delivery->reason.toStdString();
    for (const Ending *e : {&first, &second})
        EXPECT_NE(jobStateAt(*m_cups, e->delivery->job), int(IPP_JSTATE_COMPLETED));
}

// A job CUPS stopped because its device could not be opened, while the
// printer itself stays enabled: not a paused printer, and the clerk is told
// what to do.
TEST_F(FollowedJobs, AJobStoppedByCupsIsNotCalledAPausedPrinter)
{
    settings::WriteSetting(u"cups"_qs, u"Wait"_qs, u"20"_qs);
    ASSERT_TRUE(m_cups->admin(u"lpadmin"_qs,
                              {u"-p"_qs, u"qbad2"_qs, u"-v"_qs, u"file:///nonexistent-zpchj-folder/out.pdf"_qs,
                               u"-P"_qs, testPpd(), u"-E"_qs}));
    const Ending end = printAndSee();
    ASSERT_TRUE(end.delivery) << end.failure.toStdString();
    EXPECT_TRUE(end.delivery->held);
    const QString why = end.delivery->reason;
    EXPECT_FALSE(why.contains(u"job-printing"_qs)) << why.toStdString();  // CUPS's leftover, untrue here
    EXPECT_FALSE(why.contains(u"已暂停"_qs)) << why.toStdString();
    EXPECT_TRUE(why.contains(u"被 CUPS 停止了，打印机本身并没有暂停"_qs)) << why.toStdString();
    EXPECT_TRUE(why.contains(u"请检查打印机的连接和设备，再在打印队列中重新开始或取消这个任务"_qs))
        << why.toStdString();
}

// The clerk stops waiting (the progress box's button): the job stays in the
// queue and counts as held.
TEST_F(FollowedJobs, AClerkWhoStopsWaitingGetsAHeldJob)
{
    settings::WriteSetting(u"cups"_qs, u"Wait"_qs, u"60"_qs);
    ASSERT_TRUE(m_cups->admin(
        u"lpadmin"_qs, {u"-p"_qs, u"Broken"_qs, u"-v"_qs, u"socket://127.0.0.1:9"_qs, u"-P"_qs, testPpd(), u"-E"_qs}));
    struct StopAtOnce : JobWatch {
        QStringList states;
        bool over = false;
        void jobState(const QString &, int, const QString &state, int) override { states << state; }
        bool pause(int) override { return states.size() < 2; }
        void finished() override { over = true; }
    } watch;
    ScopedJobWatch watching(&watch);
    const Ending end = printAndSee();
    ASSERT_TRUE(end.delivery) << end.failure.toStdString();
    EXPECT_TRUE(end.delivery->held);
    EXPECT_TRUE(end.delivery->reason.contains(u"已停止等待"_qs)) << end.delivery->reason.toStdString();
    EXPECT_EQ(watch.states.size(), 2);
    EXPECT_TRUE(watch.over);
}

}  // namespace
}  // namespace zpchj::print
