// SPDX-License-Identifier: Apache-2.0
#include "cheque/cheque_calibration.h"

#include "cheque/cheque_print.h"
#include "cheque/field_rules.h"
#include "core/runtime_error.h"
#include "dialogs/calibration_run.h"
#include "numerals/capital_date.h"

#include <utility>

namespace zpchj::cheque {


ChequeShifts storedChequeShifts() { return dialogs::storedShifts<ChequeShifts>(QStringLiteral("zhpdy")); }

QString sampleChequePayee()
{
    return QStringLiteral("北京某某商贸有限责任公司");
}

ChequeJob sampleCheque(const ChequeShifts &shifts, int printerPosition)
{
    using namespace fields;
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
    v.noStub = false;     // the stub is printed
    v.circleMark = true;  // and the payee written across it
    v.chequePayee = payee;
    v.printer = printerPosition;
    return v;
}

QString chequeFieldName(const QString &control, bool angled)
{
    using namespace fields;
    if (control == Tskr)
        return angled ? QStringLiteral("存根 收款人（斜写）") : QStringLiteral("收款人");
    static const std::pair<QString, QString> names[] = {
        {Tdn, QStringLiteral("出票日期 年")},
        {Tdy, QStringLiteral("月")},
        {Tdr, QStringLiteral("日")},
        {Trmb, QStringLiteral("人民币（大写）")},
        {Tytu, QStringLiteral("用途")},
        {Txn, QStringLiteral("存根 年")},
        {Txy, QStringLiteral("存根 月")},
        {Txr, QStringLiteral("存根 日")},
        {Tsk, QStringLiteral("存根 收款人")},
        {Tje, QStringLiteral("存根 金额")},
        {Tyt, QStringLiteral("存根 用途")},
        // The digit cells under the captions 千百十万千百十元角分.
        {L(8), QStringLiteral("千")},
        {L(7), QStringLiteral("百")},
        {L(6), QStringLiteral("十")},
        {L(5), QStringLiteral("万")},
        {L(4), QStringLiteral("千")},
        {L(3), QStringLiteral("百")},
        {L(2), QStringLiteral("十")},
        {L(1), QStringLiteral("元")},
        {L1, QStringLiteral("角")},
        {L2, QStringLiteral("分")},
    };
    for (const auto &[name, field] : names)
        if (name == control)
            return field;
    return {};
}

std::vector<print::LaidOutItem> recordSampleCheque(print::Printers &printers, int position, const ChequeShifts &shifts)
{
    // The shifts as the dialog hands them over, refused where the dialog
    // refuses them: a sheet off the paper would calibrate nothing.
    if (!shiftCentimetres(shifts.Tl))
        throw RuntimeError(errors::kInvalidArgument,
                           refusedChequeShift(QStringLiteral("水平调整"), shifts.Tl).toStdString());
    if (!shiftCentimetres(shifts.Tt))
        throw RuntimeError(errors::kInvalidArgument,
                           refusedChequeShift(QStringLiteral("垂直调整"), shifts.Tt).toStdString());
    const ChequeJob sample = sampleCheque(shifts, position);
    // The job reads a field's text as the argument of the call that prints
    // it, so at each printed item the field read last is the one the item
    // shows; the recorder asks at every item and the answer is taken, so an
    // item printed from no field (a fixed text) gets none.
    QString last;
    return dialogs::recordSampleJob(printers, [&](print::LayoutRecorderPrinters &recording) {
        recording.setSourceProbe([&last] { return std::exchange(last, QString()); });
        printCheque(sample, recording, [&last](const QString &control) { last = control; });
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
        QStringLiteral("校准 支票　打印机：%1　水平调整 %2　垂直调整 %3（单位 0.01 厘米，设置文件 [zhpdy] 的 Tl、Tt）")
            .arg(printerName, shifts.Tl, shifts.Tt),
        QStringLiteral("每个框是支票该栏文字打印的位置。在白纸上打印本页，叠在空白支票上对着光看，用标尺（毫米）量出票面栏目离框多远："),
        QStringLiteral("栏目在框右边 d 毫米，水平调整加 10×d，在左边则减；栏目在框下边 d 毫米，垂直调整加 10×d，在上边则减。"),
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
