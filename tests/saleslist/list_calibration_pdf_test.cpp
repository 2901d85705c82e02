// SPDX-License-Identifier: Apache-2.0
// End to end on the built-in PDF printer: the sample list printed in
// overlay print through the sales-list print job with shifts stored in the
// settings, and the calibration sheet printed by `zpchj-host calibrate
// saleslist` with the same settings. Every field's text in the list's PDF
// (pdftotext -bbox) lies in an outline of the sheet's PDF (rendered with
// pdftoppm), whose edges are those of the text; both are on the list's own
// 220 x 279 mm paper.

#include "numerals/amount_format.h"
#include "print/system_printers.h"
#include "saleslist/list_calibration.h"
#include "saleslist/list_dialog_rules.h"
#include "saleslist/list_print.h"
#include "settings/settings.h"
#include "tests/print/sheet_tools.h"
#include "tests/support/host_runner.h"
#include "tests/support/calibration_pdf_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace zpchj::saleslist {
namespace {

namespace pdftest = print::pdftest;

using SalesListCalibrationPdf = testsupport::CalibrationPdfTest;

TEST_F(SalesListCalibrationPdf, EveryFieldOfTheListLiesInItsBoxOnTheSheet)
{
    settings::WriteSetting("fpqddy", "Tl", "-4");
    settings::WriteSetting("fpqddy", "Tt", "7.5");
    settings::WriteSetting("pdf", "Dir", path("list"));
    QDir().mkpath(path("list"));

    // The list, through its print job, in overlay print on the PDF printer,
    // with the shifts as the dialog hands them over.
    print::SystemPrinters printers;
    const int pdf = printers.count() - 1;
    ASSERT_EQ(printers.deviceName(pdf), destinations::pdfPrinterName());
    const SalesListShifts shifts = storedSalesListShifts();
    const SalesListData sample = sampleSalesList();
    ASSERT_EQ(dyfpqd(salesListJob(sample, int16_t(pdf), shiftMillimetres(shifts.Tt).value(),
                                  shiftMillimetres(shifts.Tl).value(), false),
                     printers)
                  .result,
              print::PrintResult::Printed);
    const QStringList lists = pdfs(path("list"));
    ASSERT_EQ(lists.size(), 1);

    const tools::HostRun r = tools::runHost({"calibrate", "saleslist", "--pdf-dir", path("sheet")},
                                            tools::HostOptions().config(path("config")).set("HOME", m_home.path()));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList sheets = pdfs(path("sheet"));
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_TRUE(QRegularExpression(u"^校准 发票清单 \\d{4}-\\d{2}-\\d{2} \\d{6}\\.pdf$"_qs).match(sheets[0]).hasMatch())
        << sheets[0].toStdString();
    // The list's paper for both.
    for (const QString &file : {path("list/") + lists[0], path("sheet/") + sheets[0]}) {
        const auto sizes = pdftest::pageSizes(file);
        ASSERT_EQ(sizes.size(), 1u) << file.toStdString();
        EXPECT_NEAR(sizes[0].width(), 220, 0.1);
        EXPECT_NEAR(sizes[0].height(), 279, 0.1);
    }

    const auto words = pdftest::words(path("list/") + lists[0]);
    const QImage sheet = pdftest::render(path("sheet/") + sheets[0], 0, pdftest::kSheetDpi);
    ASSERT_FALSE(sheet.isNull());

    // Every text the list prints, each a word of its own. The page-number
    // text reads back as its digits alone, "1" and "1" inside its box, like
    // line 1's number, which has a box of its own.
    QSet<QString> texts = {"小计", "总计", numerals::formatAmount(sample.totalAmount()),
                           numerals::formatAmount(sample.totalTax())};
    for (int f = 0; f < 5; ++f)
        texts << sample.header(f);
    for (int32_t row = 1; row <= sample.rowCount(); ++row) {
        texts << QString::number(row);
        for (int c = 0; c < kListColumns; ++c)
            texts << (c == 5 || c == 7 ? numerals::formatAmount(sample.cell(row, c)) : sample.cell(row, c));
    }
    int checked = 0;
    for (const pdftest::Word &w : words) {
        if (!texts.contains(w.text))
            continue;
        ++checked;
        pdftest::expectWordInBox(sheet, w, w.text != u"1"_qs);
    }
    // 5 header fields, the page number's two digits, 26 lines of 9 cells and
    // the two closing lines of 3.
    EXPECT_EQ(checked, 5 + 2 + 26 * 9 + 6);
}

}  // namespace
}  // namespace zpchj::saleslist
