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
#include "core/runtime_error.h"
#include "tests/support/cheque_snapshot.h"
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

// The dialog after opening with payee 上海某某公司 and amount 12345.67 on
// 15 March 2024, every option ticked, shifts -59 / -18, printer 1 chosen.
inline ChequeSnapshot defaultCheque()
{
    ChequeSnapshot s;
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

inline bool alwaysOk(const QString &, const QString &) { return true; }

// Runs the job on a list of two recording printers and answers OK.
struct Job {
    print::RecordingPrinters printers{{QStringLiteral("甲"), QStringLiteral("乙")}};
    dialogs::PrintOutcome run(const ChequeView &view, const QString &chequePayee = QStringLiteral("某人"))
    {
        return printCheque(view, printers, chequePayee, alwaysOk);
    }
    RecordingSurface &first() { return printers.surface(0); }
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
    EXPECT_EQ(item->scaleMode, print::kScaleCentimetres);
}

}  // namespace zpchj::cheque::printtest
