// SPDX-License-Identifier: Apache-2.0
// Both documents from the host to a CUPS queue and back, on a scheduler of
// the test's own (tests/support/cups_scheduler.h): what zpchj-host reports
// (result line, --result-json, exit status) against what the scheduler holds,
// and, through the C interface with the dialog driven as a user would, a
// printer deleted while the dialog is open and a CUPS that is not running.
#include <zpchj.h>

#include "forms/dialog_controls.h"
#include "forms/dialog_script.h"
#include "forms/dialog_toolkit.h"
#include "tests/support/config_home.h"
#include "tests/support/cups_proxy.h"
#include "tests/support/cups_scheduler.h"
#include "tests/support/host_runner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <vector>

#include <sys/stat.h>

namespace {

using zpchj::forms::ControlName;
using zpchj::forms::Form;
using zpchj::forms::MessageBox;
using zpchj::tests::CupsScheduler;
using zpchj::tools::HostRun;
using zpchj::tools::runHost;

// One document as zpchj-host prints it on a printer of the list.
struct HostDocument {
    const char *name;
    QStringList arguments;   // up to the actions
    QString settingsButton;  // 打印设置
    QString title;           // of the CUPS job
};

std::vector<HostDocument> hostDocuments()
{
    const QString examples = qEnvironmentVariable("ZPCHJ_SOURCE_DIR") + QStringLiteral("/examples/");
    return {
        {"cheque",
         {QStringLiteral("cheque"), QStringLiteral("--payee"), QStringLiteral("上海商贸"), QStringLiteral("--amount"),
          QStringLiteral("1234.5")},
         QStringLiteral("Cm5"),
         QStringLiteral("支票")},
        {"sales list",
         {QStringLiteral("saleslist"), examples + QStringLiteral("saleslist.json")},
         QStringLiteral("Cm1"),
         QStringLiteral("发票清单")},
    };
}

struct Job {
    int id = 0;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    QString title;
};

// Every job the scheduler has for the queue, finished or not.
std::vector<Job> jobsOf(const QString &queue)
{
    cups_job_t *jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    std::vector<Job> all;
    for (int i = 0; i < n; ++i)
        all.push_back({jobs[i].id, jobs[i].state, QString::fromUtf8(jobs[i].title)});
    cupsFreeJobs(n, jobs);
    return all;
}

// The job once it reached the state (or the time is up).
Job waitForJob(const QString &queue, int id, ipp_jstate_t state, int timeoutMs = 30000)
{
    QElapsedTimer t;
    t.start();
    Job last;
    while (t.elapsed() < timeoutMs) {
        for (const Job &j : jobsOf(queue))
            if (j.id == id)
                last = j;
        if (last.state == state)
            break;
        QThread::msleep(200);
    }
    return last;
}

// The pages of a PDF as pdfinfo counts them, -1 when it cannot read it.
int pdfPages(const QString &file)
{
    int rc = -1;
    const QString info = CupsScheduler::run(QStringLiteral("pdfinfo"), {file}, &rc);
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return rc == 0 && m.hasMatch() ? m.captured(1).toInt() : -1;
}

QJsonObject readJson(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

class HostOnCups : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo::exists(CupsScheduler::testPpd())) << "cups-filters' PDF driver is missing";
        ASSERT_TRUE(m_config.isValid());
        ASSERT_TRUE(m_files.isValid());
        m_cups = std::make_unique<CupsScheduler>();
        // A scheduler that cannot start is a failure here, never a skip.
        ASSERT_TRUE(m_cups->running()) << "cupsd did not start:\n"
                                       << m_cups->output().toStdString() << "\n"
                                       << m_cups->log().toStdString();
        QDir(m_files.path()).mkpath(QStringLiteral("pdf"));
    }
    void TearDown() override { m_cups.reset(); }

    QString pdfFolder() const { return m_files.filePath(QStringLiteral("pdf")); }
    QString resultFile() const { return m_files.filePath(QStringLiteral("result.json")); }
    // Nothing went to "另存为 PDF" and no job file stayed behind.
    void expectNothingElsewhere() const
    {
        EXPECT_TRUE(QDir(pdfFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_TRUE(QDir(m_cups->path(QStringLiteral("tmp"))).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // zpchj-host prints the document on the printer, answering the
    // confirmation with OK.
    HostRun printWithHost(const HostDocument &document, const QString &printer) const
    {
        QFile::remove(resultFile());
        return runHost(document.arguments
                       + QStringList{QStringLiteral("--pdf-dir"), pdfFolder(), QStringLiteral("--result-json"),
                                     resultFile(), QStringLiteral("--click"), document.settingsButton,
                                     QStringLiteral("--printer"), printer, QStringLiteral("--answer"),
                                     QStringLiteral("ok"), QStringLiteral("--click"), QStringLiteral("Cm2")});
    }

    zpchj::tests::ScopedConfigHome m_config;
    QTemporaryDir m_files;
    std::unique_ptr<CupsScheduler> m_cups;
};

TEST_F(HostOnCups, ANormalQueuePrintsBothDocumentsUnderTheirJobIds)
{
    ASSERT_TRUE(m_cups->addQueue(QStringLiteral("Test"), QStringLiteral("test.pdf")));
    std::vector<int> ids;
    for (const HostDocument &d : hostDocuments()) {
        SCOPED_TRACE(d.name);
        const HostRun run = printWithHost(d, QStringLiteral("Test"));
        ASSERT_FALSE(run.crashed) << run.output().toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.output().toStdString();
        const QJsonObject r = readJson(resultFile());
        EXPECT_EQ(r.value(QStringLiteral("outcome")).toString(), QStringLiteral("printed"));
        EXPECT_EQ(r.value(QStringLiteral("printer")).toString(), QStringLiteral("Test"));
        EXPECT_TRUE(r.value(QStringLiteral("file")).isNull());
        EXPECT_TRUE(r.value(QStringLiteral("reason")).isNull());
        const int job = r.value(QStringLiteral("job")).toInt();
        const int pages = r.value(QStringLiteral("pages")).toInt();
        ASSERT_GT(job, 0) << run.output().toStdString();
        ASSERT_GT(pages, 0);
        EXPECT_EQ(run.out,
                  QStringLiteral("printed: Test: job %1 (%2)\n")
                      .arg(job)
                      .arg(pages == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(pages)));

        // The scheduler got that job under the document's title and printed
        // every page of it.
        const Job done = waitForJob(QStringLiteral("Test"), job, IPP_JSTATE_COMPLETED);
        EXPECT_EQ(done.state, IPP_JSTATE_COMPLETED) << m_cups->log().toStdString();
        EXPECT_EQ(done.title, d.title);
        EXPECT_EQ(pdfPages(m_cups->path(QStringLiteral("out/test.pdf"))), pages);
        ids.push_back(job);
        expectNothingElsewhere();
    }
    // One job for each document, no more.
    std::vector<int> all;
    for (const Job &j : jobsOf(QStringLiteral("Test")))
        all.push_back(j.id);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, ids);
}

// A cheque is one cheque, whatever copies the queue (lpadmin -o
// copies-default) or the user (~/.cups/lpoptions) would have by default; the
// queues filter through pdftopdf, which makes the copies.
TEST_F(HostOnCups, AChequeComesOutOnceWhateverTheQueueOrTheUserDefaults)
{
    const QString ppd = m_cups->ppdVariant(CupsScheduler::ThroughPdftopdf);
    ASSERT_TRUE(m_cups->addQueue(QStringLiteral("Queue3"), QStringLiteral("queue3.pdf"), ppd));
    ASSERT_TRUE(m_cups->addQueue(QStringLiteral("User2"), QStringLiteral("user2.pdf"), ppd));
    ASSERT_TRUE(m_cups->admin(
        QStringLiteral("lpadmin"),
        {QStringLiteral("-p"), QStringLiteral("Queue3"), QStringLiteral("-o"), QStringLiteral("copies-default=3")}));
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral(".cups")));
    QFile lpoptions(home.filePath(QStringLiteral(".cups/lpoptions")));
    ASSERT_TRUE(lpoptions.open(QIODevice::WriteOnly));
    lpoptions.write("Dest User2 copies=2 number-up=2\n");
    lpoptions.close();

    const HostDocument cheque = hostDocuments().front();
    for (const QString &queue : {QStringLiteral("Queue3"), QStringLiteral("User2")}) {
        SCOPED_TRACE(queue.toStdString());
        QFile::remove(resultFile());
        const HostRun run = runHost(
            cheque.arguments
                + QStringList{QStringLiteral("--pdf-dir"), pdfFolder(), QStringLiteral("--result-json"), resultFile(),
                              QStringLiteral("--click"), cheque.settingsButton, QStringLiteral("--printer"), queue,
                              QStringLiteral("--answer"), QStringLiteral("ok"), QStringLiteral("--click"),
                              QStringLiteral("Cm2")},
            zpchj::tools::HostOptions().set(QStringLiteral("HOME"), home.path()));
        ASSERT_EQ(run.exitCode, 0) << run.output().toStdString();
        const QJsonObject r = readJson(resultFile());
        EXPECT_EQ(r.value(QStringLiteral("outcome")).toString(), QStringLiteral("printed"));
        EXPECT_EQ(r.value(QStringLiteral("pages")).toInt(), 1);
        const int job = r.value(QStringLiteral("job")).toInt();
        ASSERT_GT(job, 0);
        EXPECT_EQ(waitForJob(queue, job, IPP_JSTATE_COMPLETED).state, IPP_JSTATE_COMPLETED)
            << m_cups->log().toStdString();
        EXPECT_EQ(pdfPages(m_cups->path(QStringLiteral("out/%1.pdf").arg(queue.toLower()))), 1);
    }
}

TEST_F(HostOnCups, AStoppedQueueHoldsBothDocumentsWithCupsReasonAndExitStatus3)
{
    ASSERT_TRUE(m_cups->addQueue(QStringLiteral("Test"), QStringLiteral("test.pdf")));
    ASSERT_TRUE(m_cups->admin(QStringLiteral("cupsdisable"),
                              {QStringLiteral("-r"), QStringLiteral("缺纸，请加纸"), QStringLiteral("Test")}));
    const QString reason = QStringLiteral("打印机 Test 已暂停，打印任务在队列中等待（CUPS：缺纸，请加纸）");
    for (const HostDocument &d : hostDocuments()) {
        SCOPED_TRACE(d.name);
        const HostRun run = printWithHost(d, QStringLiteral("Test"));
        ASSERT_FALSE(run.crashed) << run.output().toStdString();
        EXPECT_EQ(run.exitCode, 3) << run.output().toStdString();
        const QJsonObject r = readJson(resultFile());
        EXPECT_EQ(r.value(QStringLiteral("outcome")).toString(), QStringLiteral("held"));
        EXPECT_EQ(r.value(QStringLiteral("printer")).toString(), QStringLiteral("Test"));
        EXPECT_TRUE(r.value(QStringLiteral("file")).isNull());
        EXPECT_EQ(r.value(QStringLiteral("reason")).toString(), reason);
        const int job = r.value(QStringLiteral("job")).toInt();
        const int pages = r.value(QStringLiteral("pages")).toInt();
        ASSERT_GT(job, 0) << run.output().toStdString();
        EXPECT_TRUE(run.out.startsWith(QStringLiteral("held: Test: job %1 (").arg(job))) << run.out.toStdString();
        EXPECT_TRUE(run.out.endsWith(QStringLiteral("): ") + reason + u'\n')) << run.out.toStdString();
        EXPECT_GT(pages, 0);
        // CUPS keeps it waiting: nothing was printed yet.
        const std::vector<Job> jobs = jobsOf(QStringLiteral("Test"));
        ASSERT_FALSE(jobs.empty());
        EXPECT_EQ(jobs.back().id, job);
        EXPECT_EQ(jobs.back().state, IPP_JSTATE_PENDING);
        EXPECT_EQ(jobs.back().title, d.title);
        expectNothingElsewhere();
    }
    EXPECT_FALSE(QFileInfo::exists(m_cups->path(QStringLiteral("out/test.pdf"))));
}

// A printer whose device cannot be reached, and a CUPS that stops answering
// once the cheque has gone out: never "printed", never exit 0. Held (exit 3)
// while the job waits in the queue, unknown (exit 4) when nobody can tell.
TEST_F(HostOnCups, AnUnreachablePrinterIsHeldAndASilentCupsIsUnknownNeverPrinted)
{
    ASSERT_EQ(zpchj_setting_write("cups", "Wait", "3"), 0);
    ASSERT_TRUE(m_cups->admin(QStringLiteral("lpadmin"),
                              {QStringLiteral("-p"), QStringLiteral("Broken"), QStringLiteral("-v"),
                               QStringLiteral("socket://127.0.0.1:9"), QStringLiteral("-P"), CupsScheduler::testPpd(),
                               QStringLiteral("-E")}));
    for (const HostDocument &d : hostDocuments()) {
        SCOPED_TRACE(d.name);
        const HostRun run = printWithHost(d, QStringLiteral("Broken"));
        ASSERT_FALSE(run.crashed) << run.output().toStdString();
        EXPECT_EQ(run.exitCode, 3) << run.output().toStdString();
        EXPECT_TRUE(run.out.startsWith(QStringLiteral("held: Broken: job "))) << run.out.toStdString();
        EXPECT_EQ(readJson(resultFile()).value(QStringLiteral("outcome")).toString(), QStringLiteral("held"));
    }
    for (const Job &j : jobsOf(QStringLiteral("Broken")))
        EXPECT_NE(j.state, IPP_JSTATE_COMPLETED);

    ASSERT_TRUE(m_cups->addQueue(QStringLiteral("Test"), QStringLiteral("test.pdf")));
    zpchj::tests::CupsProxy silent(m_cups->socket(), zpchj::tests::CupsProxy::After::Stall);
    ASSERT_TRUE(silent.listening());
    const HostRun run = printWithHost(hostDocuments().front(), QStringLiteral("Test"));
    ASSERT_FALSE(run.crashed) << run.output().toStdString();
    EXPECT_EQ(run.exitCode, 4) << run.output().toStdString();
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("unknown: Test: job "))) << run.out.toStdString();
    const QJsonObject r = readJson(resultFile());
    EXPECT_EQ(r.value(QStringLiteral("outcome")).toString(), QStringLiteral("unknown"));
    EXPECT_GT(r.value(QStringLiteral("job")).toInt(), 0);
    EXPECT_TRUE(r.value(QStringLiteral("reason")).toString().contains(QStringLiteral("没有确认收到")))
        << run.out.toStdString();
}

// A queue that refuses new jobs (cupsreject): nothing was printed; the host
// learns why and exits 1, and the dialog said so before it was closed.
TEST_F(HostOnCups, AQueueThatRejectsJobsFailsBothDocumentsWithExitStatus1)
{
    ASSERT_TRUE(m_cups->addQueue(QStringLiteral("Test"), QStringLiteral("test.pdf")));
    ASSERT_TRUE(m_cups->admin(QStringLiteral("cupsreject"),
                              {QStringLiteral("-r"), QStringLiteral("月底盘点"), QStringLiteral("Test")}));
    for (const HostDocument &d : hostDocuments()) {
        SCOPED_TRACE(d.name);
        const HostRun run = printWithHost(d, QStringLiteral("Test"));
        ASSERT_FALSE(run.crashed) << run.output().toStdString();
        EXPECT_EQ(run.exitCode, 1) << run.output().toStdString();
        const QJsonObject r = readJson(resultFile());
        EXPECT_EQ(r.value(QStringLiteral("outcome")).toString(), QStringLiteral("failed"));
        EXPECT_EQ(r.value(QStringLiteral("printer")).toString(), QStringLiteral("Test"));
        EXPECT_TRUE(r.value(QStringLiteral("job")).isNull());
        EXPECT_TRUE(r.value(QStringLiteral("pages")).isNull());
        const QString reason = r.value(QStringLiteral("reason")).toString();
        EXPECT_EQ(reason, QStringLiteral("打印机 Test 未接受打印任务：打印机拒绝接收新的打印任务"))
            << reason.toStdString();
        EXPECT_EQ(run.out, QStringLiteral("failed: ") + reason + u'\n');  // the reason names the printer
        EXPECT_TRUE(run.err.contains(QStringLiteral("was not printed: ") + reason)) << run.err.toStdString();
        EXPECT_TRUE(jobsOf(QStringLiteral("Test")).empty());
        expectNothingElsewhere();
    }
}

// `calibrate` said "printed" of a sheet that a stopped queue held. It gives
// the result line of the dialog commands: the job when printed (exit 0),
// held with CUPS's reason when the queue holds it (exit 3).
TEST_F(HostOnCups, TheCalibrationSheetNamesItsJobAndIsHeldOnAStoppedQueue)
{
    ASSERT_TRUE(m_cups->addQueue(QStringLiteral("q1"), QStringLiteral("q1.pdf")));
    const auto calibrate = [](const char *document) {
        return runHost({QStringLiteral("calibrate"), QString::fromLatin1(document), QStringLiteral("--printer"),
                        QStringLiteral("q1")});
    };
    const QRegularExpression printed(QStringLiteral("^printed: q1: job (\\d+) \\(1 page\\)\n$"));
    const QRegularExpression held(QStringLiteral("^held: q1: job (\\d+) \\(1 page\\): (.*)\n$"));
    for (const char *document : {"cheque", "saleslist"}) {
        SCOPED_TRACE(document);
        HostRun run = calibrate(document);
        ASSERT_FALSE(run.crashed) << run.output().toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.output().toStdString();
        QRegularExpressionMatch m = printed.match(run.out);
        ASSERT_TRUE(m.hasMatch()) << run.out.toStdString();
        EXPECT_EQ(waitForJob(QStringLiteral("q1"), m.captured(1).toInt(), IPP_JSTATE_COMPLETED).state,
                  IPP_JSTATE_COMPLETED);

        ASSERT_TRUE(m_cups->admin(QStringLiteral("cupsdisable"), {QStringLiteral("q1")}));
        run = calibrate(document);
        ASSERT_FALSE(run.crashed) << run.output().toStdString();
        EXPECT_EQ(run.exitCode, 3) << run.output().toStdString();
        m = held.match(run.out);
        ASSERT_TRUE(m.hasMatch()) << run.out.toStdString();
        EXPECT_TRUE(m.captured(2).contains(QStringLiteral("q1"))) << run.out.toStdString();
        const std::vector<Job> jobs = jobsOf(QStringLiteral("q1"));
        ASSERT_FALSE(jobs.empty());
        EXPECT_EQ(jobs.back().id, m.captured(1).toInt());
        EXPECT_EQ(jobs.back().state, IPP_JSTATE_PENDING);
        ASSERT_TRUE(m_cups->admin(QStringLiteral("cancel"), {QStringLiteral("-a"), QStringLiteral("q1")}));
        ASSERT_TRUE(m_cups->admin(QStringLiteral("cupsenable"), {QStringLiteral("q1")}));
    }
}

// The result file passed the check, then a FIFO took its place while the
// cheque printed. The cheque is out: the result line says so, the FIFO is
// left alone, and the exit status is neither 1 ("not printed", which a script
// would print again after) nor success, but 5. The scheduler is stopped
// while the host opens the dialog (which reads the printer list from it), so
// the FIFO comes after the check and before the print.
TEST_F(HostOnCups, AResultThatCannotBeWrittenAfterThePrintExits5WithTheResultLine)
{
    const QString folder = m_files.filePath(QStringLiteral("pdf-5"));
    const QString settings = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(QStringLiteral("Xshst.jx"));
    m_cups->signal(SIGSTOP);
    QProcess host;
    host.start(zpchj::tools::hostProgram(),
               hostDocuments()[0].arguments
                   + QStringList{QStringLiteral("--pdf-dir"), folder, QStringLiteral("--result-json"), resultFile(),
                                 QStringLiteral("--click"), QStringLiteral("Cm5"), QStringLiteral("--printer"),
                                 QStringLiteral("另存为 PDF"), QStringLiteral("--answer"), QStringLiteral("ok"),
                                 QStringLiteral("--click"), QStringLiteral("Cm2")});
    // --pdf-dir is stored after the result file's check.
    QElapsedTimer t;
    t.start();
    const auto stored = [&] {
        QFile f(settings);
        return f.open(QIODevice::ReadOnly) && QString::fromUtf8(f.readAll()).contains(folder);
    };
    while (!stored() && t.elapsed() < 20000 && host.state() != QProcess::NotRunning)
        QThread::msleep(5);
    const bool mkfifoOk = ::mkfifo(QFile::encodeName(resultFile()).constData(), 0644) == 0;
    m_cups->signal(SIGCONT);
    ASSERT_TRUE(host.waitForFinished(60000));
    ASSERT_TRUE(mkfifoOk);
    const QString out = QString::fromUtf8(host.readAllStandardOutput());
    const QString err = QString::fromUtf8(host.readAllStandardError());
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 5) << (out + err).toStdString();
    const QStringList pdfs = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1) << (out + err).toStdString();
    EXPECT_EQ(out, QStringLiteral("printed: 另存为 PDF: %1/%2 (1 page)\n").arg(folder, pdfs[0]));
    EXPECT_TRUE(err.contains(QStringLiteral("the result was not written: \"%1\" is a FIFO").arg(resultFile())))
        << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("do not print the cheque again"))) << err.toStdString();
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(resultFile()).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// ---- through the C interface, the dialog driven while it is open ----------

// One document as a host opens it through the C interface.
struct CDocument {
    const char *name;
    void (*fill)(zpchj_object *);
    int (*open)(zpchj_object *);
    QString settingsButton;
};

void fillCheque(zpchj_object *o)
{
    EXPECT_EQ(zpchj_Zptt(o, "上海商贸"), 0);
    EXPECT_EQ(zpchj_Je_put(o, "1234.5"), 0);
}

void fillList(zpchj_object *o)
{
    EXPECT_EQ(zpchj_Fpqds(o, 1), 0);
    const char *line[8] = {"A4复印纸", "70g", "包", "40", "23.00", "920.00", "13%", "119.60"};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(zpchj_Fpqd1(o, 1, c, line[c]), 0);
    EXPECT_EQ(zpchj_Zje1(o, "920.00"), 0);
    EXPECT_EQ(zpchj_Zshe1(o, "119.60"), 0);
}

const CDocument kCDocuments[] = {
    {"cheque", &fillCheque, &zpchj_zpdy, QStringLiteral("Cm5")},
    {"sales list", &fillList, &zpchj_fpqddy, QStringLiteral("Cm1")},
};

class DialogOnCups : public HostOnCups {
protected:
    void SetUp() override
    {
        HostOnCups::SetUp();
        if (HasFatalFailure())
            return;
        qputenv("QT_QPA_PLATFORM", "offscreen");
        ASSERT_EQ(zpchj_setting_write("pdf", "Dir", QFile::encodeName(pdfFolder()).constData()), 0);
        MessageBox::clearQueue();
        MessageBox::clearLog();
        MessageBox::setFallbackAnswer(MessageBox::Answer::Ok);
        m_object = zpchj_create();
        ASSERT_NE(m_object, nullptr);
    }
    void TearDown() override
    {
        zpchj_release(m_object);
        MessageBox::setFallbackAnswer(std::nullopt);
        MessageBox::clearLog();
        Form::setNextShownHook(nullptr);
        HostOnCups::TearDown();
    }

    // Runs the actions, then between (while the dialog is open) and the
    // actions after; closes with 退出 if the dialog stayed open.
    zpchj_print_outcome run(const CDocument &d, const QStringList &before, const std::function<void(Form &)> &between,
                            const QStringList &after)
    {
        d.fill(m_object);
        Form::setNextShownHook([&](Form &form) {
            QString error;
            EXPECT_TRUE(zpchj::forms::runScriptActions(form, zpchj::forms::parseScriptActions(before), &error))
                << error.toStdString();
            between(form);
            EXPECT_TRUE(zpchj::forms::runScriptActions(form, zpchj::forms::parseScriptActions(after), &error))
                << error.toStdString();
            m_openAfterActions = form.isOpen();
            if (form.isOpen())
                zpchj::forms::runScriptActions(
                    form, zpchj::forms::parseScriptActions({QStringLiteral("--click"), QStringLiteral("Cm3")}), &error);
        });
        EXPECT_EQ(d.open(m_object), 0) << zpchj_last_error_message();
        zpchj_print_outcome outcome;
        EXPECT_EQ(zpchj_last_print(m_object, &outcome), 0);
        return outcome;
    }

    zpchj_object *m_object = nullptr;
    bool m_openAfterActions = false;
};

std::string text(const char *value)
{
    return value ? value : "(null)";
}

// The book-keeper chose a printer, then somebody deleted it (lpadmin -x)
// before 打印: the print fails and names it, the failure box says so, and
// neither the other queue nor "另存为 PDF" gets the document.
TEST_F(DialogOnCups, APrinterDeletedBetweenOpeningAndPrintFailsAndNothingGoesElsewhere)
{
    ASSERT_TRUE(m_cups->addQueue(QStringLiteral("Keep"), QStringLiteral("keep.pdf")));
    for (const CDocument &d : kCDocuments) {
        SCOPED_TRACE(d.name);
        ASSERT_TRUE(m_cups->addQueue(QStringLiteral("Gone"), QStringLiteral("gone.pdf")));
        MessageBox::clearLog();
        const zpchj_print_outcome o = run(
            d, {QStringLiteral("--click"), d.settingsButton, QStringLiteral("--printer"), QStringLiteral("Gone")},
            [this](Form &) { EXPECT_TRUE(m_cups->removeQueue(QStringLiteral("Gone"))); },
            {QStringLiteral("--click"), QStringLiteral("Cm2")});
        EXPECT_EQ(o.outcome, ZPCHJ_PRINT_FAILED);
        EXPECT_EQ(text(o.printer), "Gone");
        EXPECT_EQ(text(o.reason), "打印机“Gone”已不存在或无法使用");
        EXPECT_EQ(o.job, 0);
        EXPECT_EQ(o.file, nullptr);
        // The confirmation, then the failure box naming the printer; the
        // dialog stays open for another choice.
        ASSERT_EQ(MessageBox::log().size(), 2u);
        EXPECT_TRUE(MessageBox::log()[1].text.contains(QStringLiteral("没有打印出来：打印机“Gone”已不存在或无法使用")))
            << MessageBox::log()[1].text.toStdString();
        EXPECT_TRUE(m_openAfterActions);
        EXPECT_TRUE(jobsOf(QStringLiteral("Keep")).empty());
        EXPECT_FALSE(QFileInfo::exists(m_cups->path(QStringLiteral("out/keep.pdf"))));
        EXPECT_FALSE(QFileInfo::exists(m_cups->path(QStringLiteral("out/gone.pdf"))));
        expectNothingElsewhere();
    }
}

// The printer was listed and chosen, then CUPS stopped answering before
// 打印: the box says that CUPS did not answer, not that the printer is gone.
TEST_F(DialogOnCups, ACupsThatStopsAnsweringBeforePrintingIsSaidSo)
{
    ASSERT_TRUE(m_cups->addQueue(QStringLiteral("q1"), QStringLiteral("q1.pdf")));
    const CDocument &d = kCDocuments[0];
    MessageBox::clearLog();
    const zpchj_print_outcome o = run(
        d, {QStringLiteral("--click"), d.settingsButton, QStringLiteral("--printer"), QStringLiteral("q1")},
        [this](Form &) { m_cups->signal(SIGSTOP); }, {QStringLiteral("--click"), QStringLiteral("Cm2")});
    m_cups->signal(SIGCONT);
    EXPECT_EQ(o.outcome, ZPCHJ_PRINT_FAILED);
    EXPECT_EQ(text(o.reason), "打印机“q1”无法使用：CUPS 打印服务没有应答（等了 5 秒）");
    ASSERT_EQ(MessageBox::log().size(), 2u);
    EXPECT_TRUE(MessageBox::log()[1].text.contains(QStringLiteral("CUPS 打印服务没有应答")))
        << MessageBox::log()[1].text.toStdString();
    EXPECT_FALSE(MessageBox::log()[1].text.contains(QStringLiteral("已不存在")))
        << MessageBox::log()[1].text.toStdString();
    EXPECT_TRUE(jobsOf(QStringLiteral("q1")).empty());
    expectNothingElsewhere();
}

// CUPS stopped before the dialog opens: the list holds "另存为 PDF" alone and
// says why on Cb1, and 打印 with "无" chosen explains it in a box.
TEST_F(DialogOnCups, ACupsThatIsNotRunningIsExplainedInBothDialogs)
{
    ASSERT_TRUE(m_cups->addQueue(QStringLiteral("Test"), QStringLiteral("test.pdf")));
    m_cups->signal(SIGKILL);
    const QString why = QStringLiteral("没有读到 CUPS 打印机：CUPS 打印服务没有运行。只能另存为 PDF。");
    for (const CDocument &d : kCDocuments) {
        SCOPED_TRACE(d.name);
        MessageBox::clearLog();
        QString toolTip;
        QStringList entries;
        const zpchj_print_outcome o = run(d, {},
                                          [&](Form &form) {
                                              auto *cb1 = form.find<zpchj::forms::ComboBox>(
                                                  ControlName::parse(QStringLiteral("Cb1")));
                                              toolTip = cb1->toolTipText();
                                              entries = cb1->items();
                                          },
                                          {QStringLiteral("--click"), QStringLiteral("Cm2")});
        EXPECT_EQ(entries, QStringList({QStringLiteral("无"), QStringLiteral("另存为 PDF")}));
        EXPECT_EQ(toolTip, why);
        ASSERT_EQ(MessageBox::log().size(), 1u);
        EXPECT_TRUE(MessageBox::log()[0].text.startsWith(why + QStringLiteral("\r\r")))
            << MessageBox::log()[0].text.toStdString();
        EXPECT_EQ(o.outcome, ZPCHJ_NOT_PRINTED);
        EXPECT_TRUE(m_openAfterActions);
        expectNothingElsewhere();
    }
}

}  // namespace
