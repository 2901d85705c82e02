#include "cheque/cheque_calibration.h"

#include "cheque/cheque_print.h"
#include "cheque/field_rules.h"
#include "core/runtime_error.h"
#include "dialogs/print_outcome.h"
#include "dialogs/setting_rules.h"
#include "dialogs/settings_section.h"
#include "numerals/capital_date.h"

#include <utility>

namespace zpchj::cheque {

namespace {

// A view in front of the sample that remembers which control's text was
// read last. The print job reads a control's text as the argument of the
// call that prints it, so at each printed item the control read last is the
// one the item shows; the recorder asks at every item and the answer is
// taken, so an item printed from no control (a fixed text) gets none.
class TracingView : public ChequeView {
public:
    explicit TracingView(const ChequeView &inner) : m_inner(inner) {}
    bool visible(const QString &control) const override { return m_inner.visible(control); }
    QString text(const QString &control) const override
    {
        m_last = control;
        return m_inner.text(control);
    }
    int cb1Count() const override { return m_inner.cb1Count(); }
    int cb1Index() const override { return m_inner.cb1Index(); }
    QString takeLast() const { return std::exchange(m_last, QString()); }

private:
    const ChequeView &m_inner;
    mutable QString m_last;
};

}  // namespace

ChequeShifts storedChequeShifts()
{
    const dialogs::SettingsSection section(QStringLiteral("zhpdy"));
    ChequeShifts shifts;
    if (const auto text = dialogs::shiftTextFromSetting(section.read(QStringLiteral("Tl"))))
        shifts.Tl = *text;
    if (const auto text = dialogs::shiftTextFromSetting(section.read(QStringLiteral("Tt"))))
        shifts.Tt = *text;
    return shifts;
}

QString sampleChequePayee()
{
    return QStringLiteral("北京某某商贸有限责任公司");
}

ChequeValues sampleCheque(const ChequeShifts &shifts, int printerCount, int printerPosition)
{
    using namespace fields;
    ChequeValues v;
    const numerals::DatePair year = numerals::yearRule(u"2024");
    const numerals::DatePair month = numerals::monthRule(u"11");
    const numerals::DatePair day = numerals::dayRule(u"28");
    v.set(Tdn, year.capital);
    v.set(Tdy, month.capital);
    v.set(Tdr, day.capital);
    v.set(Txn, year.lowercase);
    v.set(Txy, month.lowercase);
    v.set(Txr, day.lowercase);

    const QString payee = sampleChequePayee();
    v.set(Tskr, payee);
    v.set(Tsk, payeeRule(payee).stub);

    const AmountFields amount = amountRule(u"9876543.21");
    v.set(Trmb, amount.capital);
    v.set(Tje, amount.stub);
    for (int i = 1; i <= 8; ++i)
        v.set(L(i), amount.L[size_t(i - 1)]);
    v.set(L1, amount.L1);
    v.set(L2, amount.L2);

    v.set(Tytu, QStringLiteral("货款"));
    v.set(Tyt, QStringLiteral("货款"));
    v.set(fields::Tl, shifts.Tl);
    v.set(fields::Tt, shifts.Tt);
    v.set(Pcg, QString(), false);  // the stub is printed
    v.set(Sh1, QString(), true);   // and the payee written across it
    // Entry 0 of Cb1 is "无".
    v.setCb1(printerCount + 1, printerPosition + 1);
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
    // The shifts as the dialog hands them over, refused where the cheque's
    // print refuses them: a sheet without its boxes would calibrate nothing.
    if (!shiftCentimetres(shifts.Tl))
        throw RuntimeError(errors::kInvalidArgument,
                           refusedChequeShift(QStringLiteral("水平调整"), shifts.Tl).toStdString());
    if (!shiftCentimetres(shifts.Tt))
        throw RuntimeError(errors::kInvalidArgument,
                           refusedChequeShift(QStringLiteral("垂直调整"), shifts.Tt).toStdString());
    const ChequeValues sample = sampleCheque(shifts, printers.count(), position);
    const TracingView view(sample);
    print::LayoutRecorderPrinters recording(printers);
    recording.setSourceProbe([&view] { return view.takeLast(); });

    // The job ends by recording its outcome for the host; this run printed
    // nothing, so the record is put back as it was.
    const dialogs::LastPrint before = dialogs::lastPrintOutcome();
    printCheque(view, recording, sampleChequePayee(), [](const QString &, const QString &) { return true; });
    dialogs::resetPrintOutcome();
    if (before.outcome)
        dialogs::recordPrintOutcome(*before.outcome, before.reason);

    if (!recording.recorder())
        return {};
    return recording.recorder()->items();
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

void printChequeCalibration(print::Printers &printers, int position)
{
    print::useSheetPrinter(printers, position);
    const ChequeShifts shifts = storedChequeShifts();
    const std::vector<print::LaidOutItem> items = recordSampleCheque(printers, position, shifts);
    print::PrinterSurface &device = printers.current();
    print::printCalibrationSheet(device,
                                 chequeCalibrationSheet(items, device.TwipsPerPixelX(), shifts, printers.deviceName(position)));
}

}  // namespace zpchj::cheque
