// SPDX-License-Identifier: Apache-2.0
#include "cheque/cheque_calibration.h"

#include "cheque/cheque_items.h"
#include "cheque/cheque_print.h"
#include "cheque/field_rules.h"
#include "core/runtime_error.h"
#include "dialogs/calibration_run.h"
#include "numerals/capital_date.h"

#include <utility>

namespace zpchj::cheque {

ChequeShifts storedChequeShifts()
{
    return dialogs::storedShifts<ChequeShifts>(QStringLiteral("zhpdy"));
}

QString sampleChequePayee()
{
    return QStringLiteral("北京某某商贸有限责任公司");
}

ChequeJob sampleCheque(const ChequeShifts &shifts, int printerPosition, bool noStub)
{
    ChequeJob v;
    const numerals::DatePair year = numerals::yearRule(u"2024");
    const numerals::DatePair month = numerals::monthRule(u"11");
    const numerals::DatePair day = numerals::dayRule(u"28");
    v.Tdn = {year.capital};
    v.Tdy = {month.capital};
    v.Tdr = {day.capital};
    v.Txn = {year.lowercase};
    v.Txy = {month.lowercase};
    v.Txr = {day.lowercase};

    const QString payee = sampleChequePayee();
    v.Tskr = {payee};
    v.Tsk = {payeeRule(payee).stub};

    const AmountFields amount = amountRule(u"9876543.21");
    v.Trmb = {amount.capital};
    v.Tje = {amount.stub};
    for (int i = 1; i <= 8; ++i)
        v.L[size_t(i - 1)] = {amount.L[size_t(i - 1)]};
    v.L1 = {amount.L1};
    v.L2 = {amount.L2};

    v.Tytu = {QStringLiteral("货款")};
    v.Tyt = {QStringLiteral("货款")};
    v.H = chequeShift(shifts.Tl);
    v.V = chequeShift(shifts.Tt);
    v.noStub = noStub;    // the stub is printed, unless asked for the form without
    v.circleMark = true;  // and the payee written across it
    v.chequePayee = payee;
    v.printer = printerPosition;
    return v;
}

QString chequeFieldName(const QString &control, bool angled)
{
    const ChequeItem *item = chequeItem(control, angled);
    return item ? item->sheetLabel : QString();
}

std::vector<print::LaidOutItem> recordSampleCheque(print::Printers &printers, int position, const ChequeShifts &shifts,
                                                   bool noStub)
{
    // The shifts as the dialog hands them over, refused where the dialog
    // refuses them: a sheet off the paper would calibrate nothing.
    if (!shiftCentimetres(shifts.Tl))
        throw RuntimeError(errors::kInvalidArgument,
                           refusedChequeShift(QStringLiteral("水平调整"), shifts.Tl).toStdString());
    if (!shiftCentimetres(shifts.Tt))
        throw RuntimeError(errors::kInvalidArgument,
                           refusedChequeShift(QStringLiteral("垂直调整"), shifts.Tt).toStdString());
    const ChequeJob sample = sampleCheque(shifts, position, noStub);
    // The job names each item of the cheque before it prints it, so at each
    // printed text the item named last is the one it shows; the recorder
    // asks at every text and the answer is taken, so a text printed from no
    // field (the firm's fixed name) gets none.
    QString last;
    return dialogs::recordSampleJob(printers, [&](print::LayoutRecorderPrinters &recording) {
        recording.setSourceProbe([&last] { return std::exchange(last, QString()); });
        printCheque(sample, recording, [&last](const ChequeItem &item) { last = item.control; });
    });
}

print::CalibrationSheet chequeCalibrationSheet(const std::vector<print::LaidOutItem> &items, double twipsPerPixel,
                                               const ChequeShifts &shifts, const QString &printerName)
{
    print::CalibrationSheet sheet;
    sheet.jobTitle = QStringLiteral("校准 支票");
    sheet.boxes = print::sheetBoxes(items, twipsPerPixel, [](const print::LaidOutItem &item) {
        if (item.text == QStringView(u"￥"))
            return item.text;
        return chequeFieldName(item.source, item.kind == print::LaidOutItem::Kind::AngledText);
    });
    sheet.notes = {
        QStringLiteral(
            "校准 支票　打印机：%1　水平调整 %2　垂直调整 %3（支票打印窗口“打印设置”中的两个框，单位 0.01 厘米）")
            .arg(printerName, shifts.Tl, shifts.Tt),
        QStringLiteral("每个框是支票该栏文字打印的位置。在白纸上打印本页，叠在空白支票上对着光看，用标尺（毫米）量出票"
                       "面栏目离框多远："),
        QStringLiteral(
            "栏目在框右边 d 毫米，水平调整加 10×d，在左边则减；栏目在框下边 d 毫米，垂直调整加 10×d，在上边则减。"),
    };
    return sheet;
}

print::PrintOutcome printChequeCalibration(print::Printers &printers, int position)
{
    const ChequeShifts shifts = storedChequeShifts();
    return dialogs::printSampleCalibration(
        printers, position, [&](print::Printers &p, int at) { return recordSampleCheque(p, at, shifts); },
        [&](const std::vector<print::LaidOutItem> &items, double twipsPerPixel, const QString &printerName) {
            return chequeCalibrationSheet(items, twipsPerPixel, shifts, printerName);
        });
}

}  // namespace zpchj::cheque
