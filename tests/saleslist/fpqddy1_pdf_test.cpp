// SPDX-License-Identifier: Apache-2.0
// The sales-list dialog end to end on the built-in PDF printer: a confirmed
// print of the corrected header, as a host program runs it (zpchj-host) and
// in-process through the automation class, read back with poppler
// (pdfinfo, pdftotext).

#include "automation/zpchj.h"
#include "document/document_store.h"
#include "forms/dialog_toolkit.h"
#include "forms/dialog_script.h"
#include "settings/settings.h"
#include "tests/support/settings_section_lines.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

QString q(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000))
        p.kill();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The page sizes of a PDF in millimetres, rounded to tenths.
QStringList pageSizes(const QString &pdf)
{
    const QString info = runTool(QStringLiteral("pdfinfo"), {"-f", "1", "-l", "99", pdf});
    static const QRegularExpression size(QStringLiteral("Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"));
    QStringList sizes;
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const auto mm = [](const QString &pts) { return QString::number(pts.toDouble() * 25.4 / 72, 'f', 1); };
        sizes << mm(m.captured(1)) + QStringLiteral(" x ") + mm(m.captured(2));
    }
    return sizes;
}

// The text of one page (1-based).
QString pageText(const QString &pdf, int page)
{
    return runTool(QStringLiteral("pdftotext"),
                   {"-f", QString::number(page), "-l", QString::number(page), "-layout", pdf, "-"});
}

QStringList pdfsIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
}

// The lines of section "fpqddy" of a settings file, in file order.
QStringList salesListSection(const QString &file)
{
    return zpchj::testsupport::sectionLines(file, QStringLiteral("fpqddy"));
}

const QStringList kCorrections = {
    QStringLiteral("--type"),
    q("T1(0)=杭州某某电子有限公司"),
    QStringLiteral("--type"),
    QStringLiteral("T1(3)=08123457"),
};
const QStringList kPrintOnPdf = {
    QStringLiteral("--click"), QStringLiteral("Cm1"),   QStringLiteral("--printer"), q("另存为 PDF"),
    QStringLiteral("--click"), QStringLiteral("Op(1)"), QStringLiteral("--answer"),  QStringLiteral("ok"),
    QStringLiteral("--click"), QStringLiteral("Cm2"),
};

// Both pages carry the corrected header: buyer and number, not the host's.
void expectCorrectedList(const QString &pdf)
{
    EXPECT_EQ(pageSizes(pdf), (QStringList{"220.0 x 279.0", "220.0 x 279.0"}));
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        const QString text = pageText(pdf, page);
        EXPECT_TRUE(text.contains(q("杭州某某电子有限公司"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("08123457")));
        EXPECT_FALSE(text.contains(QStringLiteral("08123456")));
        EXPECT_FALSE(text.contains(q("上海某某科技有限公司")));
        EXPECT_TRUE(text.contains(QStringLiteral("1100231130")));
        // Full print: the title and the column headings are on the paper.
        EXPECT_TRUE(text.contains(q("销售货物或者提供应税劳务清单")));
    }
    EXPECT_TRUE(pageText(pdf, 1).contains(q("A4复印纸")));
    EXPECT_TRUE(pageText(pdf, 2).contains(q("饮水机")));  // line 30
}

TEST(SalesListDialogOnPdf, HostProgramPrintsTheCorrectedListAndTheDialogCloses)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString config = home.filePath(QStringLiteral("config"));
    const QString out = home.filePath(QStringLiteral("out"));
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR"})
        env.remove(QString::fromUtf8(name));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("HOME"), home.path());
    host.setProcessEnvironment(env);
    QStringList arguments = {QStringLiteral("saleslist"),
                             qEnvironmentVariable("ZPCHJ_SOURCE_DIR") + QStringLiteral("/examples/saleslist.json"),
                             QStringLiteral("--pdf-dir"), out};
    arguments << kCorrections << kPrintOnPdf;
    host.start(qEnvironmentVariable("ZPCHJ_BINARY_DIR") + QStringLiteral("/bin/zpchj-host"), arguments);
    ASSERT_TRUE(host.waitForFinished(120000));
    const QString err = QString::fromUtf8(host.readAllStandardError());
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0) << err.toStdString();
    // Not a word from the host or from Qt but the result line: the dialog
    // closed itself after the print (a dialog still open after the last
    // action would be reported).
    EXPECT_EQ(err.toStdString(), "");
    const QString result = QString::fromUtf8(host.readAllStandardOutput());
    EXPECT_TRUE(result.startsWith(QStringLiteral("printed: 另存为 PDF: ") + out)) << result.toStdString();
    EXPECT_TRUE(result.endsWith(QStringLiteral(" (2 pages)\n"))) << result.toStdString();

    const QStringList pdfs = pdfsIn(out);
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(pdfs[0].startsWith(q("发票清单 "))) << pdfs[0].toStdString();
    expectCorrectedList(QDir(out).filePath(pdfs[0]));

    const QStringList keys = salesListSection(config + QStringLiteral("/Xshst.jx"));
    ASSERT_EQ(keys.size(), 11) << keys.join(u' ').toStdString();
    const QStringList expectedStart = {"Tl=0", "Tt=0", "L=0"};
    EXPECT_EQ(keys.mid(0, 3), expectedStart);
    EXPECT_TRUE(keys[3].startsWith(QStringLiteral("T="))) << keys[3].toStdString();
    const QStringList expectedEnd = {"Qd=1", "Dm=1100231130", "Hm=08123457", q("Kp=王丽"), q("Cb1t=另存为 PDF")};
    EXPECT_EQ(keys.mid(4, 5), expectedEnd);
    EXPECT_TRUE(keys[9].startsWith(QStringLiteral("Cb1="))) << keys[9].toStdString();
    EXPECT_NE(keys[9], QStringLiteral("Cb1=0"));
    // 打印 in the dialog prints one copy and leaves the copies as they were.
    EXPECT_EQ(keys[10], QStringLiteral("Fs=1"));
}

// In-process, as a host calls fpqddy: after the print the store holds the
// corrections.
TEST(SalesListDialogOnPdf, FpqddyWritesTheCorrectionsIntoTheStore)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    const QString out = home.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    ASSERT_EQ(zpchj::settings::writeSettingChecked(QStringLiteral("pdf"), QStringLiteral("Dir"), out),
              zpchj::settings::WriteStatus::Stored);

    zpchj::automation::Zpchj host;
    const char *const header[6] = {
        "上海某某科技有限公司", "北京某某商贸有限公司", "1100231130", "08123456", "2024年05月20日", "王丽"};
    host.Fpqds(30);
    for (int r = 1; r <= 30; ++r) {
        host.Fpqd1(r, 0, r == 1 ? q("A4复印纸") : r == 30 ? q("饮水机") : QStringLiteral("item %1").arg(r));
        host.Fpqd1(r, 5, QStringLiteral("10.00"));
    }
    for (int i = 0; i < 6; ++i)
        host.Ts11(i, q(header[i]));
    host.Zje1(QStringLiteral("300.00"));
    host.Zshe1(QStringLiteral("39.00"));

    const std::vector<zpchj::forms::ScriptAction> actions = zpchj::forms::parseScriptActions(QStringList(kCorrections)
                                                                                             << kPrintOnPdf);
    bool ran = false;
    QString error;
    zpchj::forms::MessageBox::setFallbackAnswer(zpchj::forms::MessageBox::Answer::Cancel);
    zpchj::forms::Form::setNextShownHook([&](zpchj::forms::Form &form) {
        ran = zpchj::forms::runScriptActions(form, actions, &error);
        if (form.isOpen()) {
            ADD_FAILURE() << "the dialog stayed open after the print";
            form.close();
        }
    });
    host.fpqddy();
    zpchj::forms::MessageBox::setFallbackAnswer(std::nullopt);
    EXPECT_TRUE(ran) << error.toStdString();

    const auto &stored = zpchj::document::documentStore().ListHeader;
    EXPECT_EQ(stored[0], q("杭州某某电子有限公司"));
    EXPECT_EQ(stored[3], QStringLiteral("08123457"));
    EXPECT_EQ(stored[2], QStringLiteral("1100231130"));
    const QStringList pdfs = pdfsIn(out);
    ASSERT_EQ(pdfs.size(), 1);
    expectCorrectedList(QDir(out).filePath(pdfs[0]));
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

}  // namespace
