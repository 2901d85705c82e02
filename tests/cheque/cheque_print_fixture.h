// SPDX-License-Identifier: Apache-2.0
#pragma once
// A cheque as the dialog shows it by default, printers to print it on, and
// helpers to find the printed items.
//
// Expected positions are worked out by hand with the recording surface's
// metrics: one em is the size in points at 20 twips a point, 566.929 twips a
// centimetre, so one em is 0.352778 cm at 10 points, 0.3175 at 9, 0.388056
// at 11, 0.423333 at 12, 0.564444 at 16; a Chinese character is one em wide,
// a Latin one half; every text is one em high.

#include "cheque/cheque_print.h"
#include "cheque/field_rules.h"
#include "core/runtime_error.h"
#include "tests/support/recorded_items.h"
#include "tests/support/recording_surface.h"

#include <gtest/gtest.h>

#include <QString>

#include <optional>
#include <vector>

namespace zpchj::cheque::printtest {

using print::RecordedItem;
using print::RecordingSurface;
using print::recorded::findText;
using print::recorded::textsOf;

// A cheque job with the fields set by their controls' names, as a test
// reads most naturally: "Tl" and "Tt" set the shifts as the dialog reads its
// boxes, "Pcg" the no-stub mode, "Sh1" the circle mark, setCb1 the printer
// as the dialog picks it from its list.
struct ChequeDraft : ChequeJob {
    void set(const QString &control, const QString &text, bool shown = true)
    {
        if (control == u"Tl")
            H = chequeShift(text);
        else if (control == u"Tt")
            V = chequeShift(text);
        else if (control == u"Pcg")
            noStub = shown;
        else if (control == u"Sh1")
            circleMark = shown;
        else
            *must(control) = ChequeField{text, shown};
    }
    void setText(const QString &control, const QString &text)
    {
        if (control == u"Tl" || control == u"Tt")
            set(control, text);
        else
            must(control)->text = text;
    }
    void setVisible(const QString &control, bool shown)
    {
        if (control == u"Pcg" || control == u"Sh1")
            set(control, {}, shown);
        else
            must(control)->shown = shown;
    }
    // Cb1 of count entries with index selected: printer index - 1, none for "无".
    void setCb1(int count, int index) { printer = count > 1 && index >= 1 ? index - 1 : -1; }

private:
    ChequeField *must(const QString &control)
    {
        ChequeField *f = field(control);
        if (!f)
            throw RuntimeError(errors::kSubscriptOutOfRange, "no such cheque field");
        return f;
    }
};

// The dialog after opening with payee 上海某某公司 and amount 12345.67 on
// 15 March 2024, every option ticked, shifts -59 / -18, printer 1 chosen.
inline ChequeDraft defaultCheque()
{
    ChequeDraft s;
    s.set("Tdn", "贰零贰肆");
    s.set("Tdy", "零叁");
    s.set("Tdr", "壹拾伍");
    s.set("Tskr", "上海某某公司");
    s.set("Trmb", "壹万贰仟叁佰肆拾伍元陆角柒分");
    s.set("Tytu", "货款");
    s.set("Txn", "2024");
    s.set("Txy", "03");
    s.set("Txr", "15");
    s.set("Tsk", "上海某某公司");
    s.set("Tje", "12345.67");
    s.set("Tyt", "货款");
    s.set("Tl", "-59");
    s.set("Tt", "-18");
    s.set("Pcg", "", false);
    s.set("Sh1", "", false);
    const char *cells[] = {"", "", "￥", "1", "2", "3", "4", "5"};  // L(8) ... L(1)
    for (int k = 0; k < 8; ++k)
        s.set(QStringLiteral("L(%1)").arg(8 - k), QString::fromUtf8(cells[k]));
    s.set("L1", "6");
    s.set("L2", "7");
    s.setCb1(3, 1);
    return s;
}

// Runs the job on a list of two recording printers.
struct Job {
    print::RecordingPrinters printers{{QStringLiteral("甲"), QStringLiteral("乙")}};
    print::PrintResult run(ChequeJob cheque, const QString &chequePayee = QStringLiteral("某人"))
    {
        cheque.chequePayee = chequePayee;
        last = printCheque(cheque, printers);
        return last.result;
    }
    RecordingSurface &first() { return printers.surface(0); }
    print::PrintOutcome last;
};

// Compares one printed item with its expected place, face and size
// (centimetres; the surface got single-precision values).
inline void expectItem(const std::vector<RecordedItem> &items, const QString &text, const char *face, float size,
                       double x, double y)
{
    SCOPED_TRACE(text.toStdString());
    auto item = findText(items, text);
    ASSERT_TRUE(item) << "not printed";
    EXPECT_EQ(item->fontName, QString::fromUtf8(face));
    EXPECT_EQ(item->fontSize, size);
    EXPECT_NEAR(item->x, x, 1e-5);
    EXPECT_NEAR(item->y, y, 1e-5);
    EXPECT_EQ(item->unit, print::kUnitCentimetres);
}

}  // namespace zpchj::cheque::printtest
