// SPDX-License-Identifier: Apache-2.0
// End to end on the built-in PDF printer: the sample cheque printed through
// the cheque print job with shifts stored in the settings, and the
// calibration sheet printed by `zpchj-host calibrate cheque` with the same
// settings. Every field's text in the cheque's PDF (pdftotext -bbox) lies in
// an outline of the sheet's PDF (rendered with pdftoppm), whose edges are
// those of the text.

#include "cheque/cheque_calibration.h"
#include "cheque/cheque_print.h"
#include "print/system_printers.h"
#include "settings/settings.h"
#include "tests/print/sheet_tools.h"
#include "tests/support/host_runner.h"
#include "tests/support/calibration_pdf_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace zpchj::cheque {
namespace {

namespace pdftest = print::pdftest;
using tools::HostRun;

class ChequeCalibrationPdf : public testsupport::CalibrationPdfTest {
protected:
    // The sheet needs no display: the host runs without one.
    HostRun host(const QStringList &arguments) const
    {
        return tools::runHost(QStringList{"calibrate"} + arguments,
                              tools::HostOptions().config(path("config")).set("HOME", m_home.path()).withoutDisplay());
    }
};

TEST_F(ChequeCalibrationPdf, EveryFieldOfTheChequeLiesInItsBoxOnTheSheet)
{
    settings::WriteSetting("zhpdy", "Tl", "23");
    settings::WriteSetting("zhpdy", "Tt", "-41");
    settings::WriteSetting("pdf", "Dir", path("cheque"));
    QDir().mkpath(path("cheque"));

    // The cheque, through its print job, on the PDF printer.
    print::SystemPrinters printers;
    const int pdf = printers.count() - 1;
    ASSERT_EQ(printers.deviceName(pdf), destinations::pdfPrinterName());
    const ChequeJob sample = sampleCheque(storedChequeShifts(), pdf);
    ASSERT_EQ(printCheque(sample, printers).result, print::PrintResult::Printed);
    const QStringList cheques = pdfs(path("cheque"));
    ASSERT_EQ(cheques.size(), 1);

    // The sheet, by the host program, with the same settings.
    const HostRun r = host({"cheque", "--pdf-dir", path("sheet")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("另存为 PDF"))) << r.out.toStdString();
    const QStringList sheets = pdfs(path("sheet"));
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_TRUE(QRegularExpression(u"^校准 支票 \\d{4}-\\d{2}-\\d{2} \\d{6}\\.pdf$"_qs).match(sheets[0]).hasMatch())
        << sheets[0].toStdString();

    const auto words = pdftest::words(path("cheque/") + cheques[0]);
    const QImage sheet = pdftest::render(path("sheet/") + sheets[0], 0, pdftest::kSheetDpi);
    ASSERT_FALSE(sheet.isNull());

    // The fields whose text reads back as one word of its own ("￥" and the
    // leading digit read as one, the diagonal payee in pieces).
    QStringList fields;
    for (const char *c : {"Tdn", "Tdy", "Tdr", "Tskr", "Trmb", "Txn", "Txy", "Txr", "Tsk", "Tje", "Tytu"})
        fields << sample.field(QString::fromLatin1(c))->text;
    for (const char *c : {"L(6)", "L(5)", "L(4)", "L(3)", "L(2)", "L(1)", "L1", "L2"})
        fields << sample.field(QString::fromLatin1(c))->text;
    int checked = 0;
    for (const pdftest::Word &w : words) {
        if (!fields.contains(w.text))
            continue;
        ++checked;
        pdftest::expectWordInBox(sheet, w);
    }
    // Each field once, the purpose on the face and on the stub.
    EXPECT_EQ(checked, fields.size() + 1);
}

TEST_F(ChequeCalibrationPdf, WrongUseAndUnknownPrinters)
{
    struct Case {
        QStringList arguments;
        int exitCode;
        const char *message;
    };
    const Case cases[] = {
        {{}, 2, "which document"},
        {{"voucher"}, 2, "unknown document"},
        {{"cheque", "--printer"}, 2, "--printer needs a value"},
        {{"cheque", "--copies", "2"}, 2, "unknown argument"},
        {{"cheque", "--printer", "没有这台打印机"}, 1, "no printer \"没有这台打印机\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const HostRun r = host(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
    }
}

}  // namespace
}  // namespace zpchj::cheque
