// SPDX-License-Identifier: Apache-2.0
#pragma once
// The system's printers: the CUPS destinations in the order CUPS gives them
// (cupsGetDests2: sorted by name, instances as "name/instance"), then the
// built-in printer "另存为 PDF", always last, so that a machine without any
// printer can still print and a layout can be checked on screen first.
//
// The list itself, with a printer surface for each printer, is
// print/system_printers.h; this is what it is made of: the printers' names,
// and the destinations that take each one's finished documents.
//
// The PDF printer writes each job to a new file in the folder named by key
// "Dir" of section "pdf" of the settings file (default: the documents folder,
// else the home folder), named after the job title and the time, e.g.
// "发票清单 2026-12-30 153000.pdf", with " (2)", " (3)" ... added rather than
// overwriting a file. The job is written under a hidden temporary name in
// that folder (destinations/job_file.h) and renamed when whole; a folder that cannot
// be written, a full disk, a file that did not reach the disk fail the job
// with errors::kPrinterError and the cause, and leave nothing behind.
//
// The PDF printer places the print as a common desk printer does: such a
// printer cannot print up to the paper's edge, and counts every position
// from the corner of its printable area, a quarter inch (kPdfPrinterMarginMm)
// in from each edge. The stationery layouts and their default shifts were
// made for that (the cheque's -59 / -18 pull the print back towards the
// paper corner), so a PDF printed at 100 % puts every item where a desk
// printer would, and nothing of the stub's diagonal payee lies off the
// sheet. The page itself is the whole paper asked for.
//
// A CUPS printer gets the job as one PDF document, submitted through libcups
// once the whole file is written: Create-Job under the job title with the
// page size the job asked for ("media" option), then Send-Document. Margins
// are the printable area its driver reports for that size. The delivery
// names CUPS's job id. CUPS's own answer to the document decides whether it
// arrived (when none comes, CUPS is asked about the job again on a new
// connection), and the job is then followed to its end (destinations/job_watch.h):
// completed is delivered; aborted or cancelled throws; still waiting, held,
// stopped or on a paused printer when the wait ends is "held" with CUPS's
// reason; no answer at all about the job is "unknown". Every single wait on
// CUPS ends after kCupsWaitSeconds.

#include "destinations/job_file.h"
#include "destinations/print_destination.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace zpchj::destinations {

// The name of the built-in PDF printer.
QString pdfPrinterName();

// The PDF printer's margin on each side of every paper: a quarter inch, the
// unprintable border of a common desk printer.
inline constexpr double kPdfPrinterMarginMm = 6.35;

// How long any one wait on CUPS may last: a scheduler that does not answer
// (stopped, hung) gives "CUPS 打印服务没有应答" after this.
inline constexpr int kCupsWaitSeconds = 5;

// The CUPS destinations, in CUPS's order; empty when CUPS is not reachable,
// and then *problem says why in Chinese ("CUPS 打印服务没有运行", "CUPS
// 打印服务没有应答（等了 5 秒）"); empty when CUPS answered.
QStringList cupsPrinterNames(QString *problem = nullptr);
// The same destinations with what CUPS says of each before a job is sent:
// its description (printer-info), whether it is paused (stopped) and
// whether it refuses new jobs.
struct CupsQueue {
    QString name;
    QString info;
    bool paused = false;
    bool rejecting = false;
};
std::vector<CupsQueue> cupsQueues(QString *problem = nullptr);
// True when CUPS knows the destination now; otherwise *problem says why.
bool cupsPrinterExists(const QString &name, QString *problem = nullptr);
// What CUPS says of the destination now: it knows it, it answered that it
// does not, or it gave no answer (not running, not answering, the connection
// cut); for the last two *problem says why.
enum class CupsPresence { Present, Absent, Unknown };
CupsPresence cupsPrinterPresence(const QString &name, QString *problem = nullptr);
// An IPP status of CUPS (ipp_status_t) in Chinese, followed by CUPS's own
// message where there is one.
QString cupsStatusText(int status, const QString &message);
// True for the PDF printer, and for a CUPS destination CUPS knows now.
bool printerExists(const QString &name);

// The folder the PDF printer writes into: setting "Dir" of section "pdf",
// else the documents folder, else the home folder.
QString pdfOutputFolder();
// The file name of a job: title and time, a characters a file name cannot
// hold replaced by "_", an empty title as "打印".
QString pdfFileName(const QString &title, const QDateTime &time, int copyNumber = 1);

// The file the next PDF job is written to, as the clerk chose it when asked
// where to save: its folder instead of pdfOutputFolder(), its name instead
// of pdfFileName() (with " (2)", " (3)" ... put before ".pdf" rather than
// overwriting a file of that name). It holds for the next job that begins
// on a PdfDestination without a folder of its own; choosePdfFile({}) drops
// it. Per thread, as the dialogs are.
void choosePdfFile(const QString &path);

// Writes finished jobs as PDF files into a folder.
class PdfDestination : public PrintDestination {
public:
    // folder: where to write; empty means pdfOutputFolder() at each job.
    // clock: the time the file is named after (tests fix it).
    explicit PdfDestination(QString folder = {}, std::function<QDateTime()> clock = {});
    void check() override;
    // kPdfPrinterMarginMm on every side.
    QMarginsF printableMargins(const QPageSize &) override;
    QString beginJob(const QString &title) override;
    Delivery finishJob(const QString &file, const QString &title, const QPageSize &page, int copies) override;
    void abortJob(const QString &file) override;
    QString jobFileFailure(const QString &file, const QString &cause) const override;
    // The full path of the last file written.
    QString lastFile() const { return m_lastFile; }

private:
    QString folder() const;
    QString m_folder;
    QString m_chosenName;  // the job's file name chosen by the clerk, else empty
    std::function<QDateTime()> m_clock;
    QDateTime m_jobTime;
    QString m_lastFile;
    JobFile m_job;
};

// Hands finished jobs to a CUPS destination.
class CupsDestination : public PrintDestination {
public:
    explicit CupsDestination(QString name) : m_name(std::move(name)) {}
    void check() override;
    QMarginsF printableMargins(const QPageSize &page) override;
    PaperChoice paperFor(const QPageSize &page) override;
    QString beginJob(const QString &title) override;
    Delivery finishJob(const QString &file, const QString &title, const QPageSize &page, int copies) override;
    void abortJob(const QString &file) override;
    QString jobFileFailure(const QString &file, const QString &cause) const override;
    // CUPS makes the copies: options copies and collate of the job.
    bool makesCopies() const override { return true; }
    int lastJobId() const { return m_lastJobId; }

private:
    Delivery submit(const QString &file, const QString &title, const QPageSize &page, int copies);
    QString m_name;
    int m_lastJobId = 0;
    JobFile m_job;
};

// The media name CUPS takes for a page size: the standard name where there
// is one (A4, Letter ...), else "Custom.<w>x<h>mm".
QString cupsMediaName(const QPageSize &page);

}  // namespace zpchj::destinations
