// SPDX-License-Identifier: Apache-2.0
// The stub: its six items, the firm-name block and the diagonal inscription.
#include "cheque/cheque_stub.h"

#include "cheque_print_fixture.h"

#include <gtest/gtest.h>

namespace zpchj::cheque {
namespace {

using namespace printtest;

// The stub alone on a surface in centimetres.
struct Stub {
    RecordingSurface surface;
    Stub() { surface.setUnit(print::kUnitCentimetres); }
    void print(ChequeJob cheque, const QString &chequePayee, double h, double v)
    {
        cheque.chequePayee = chequePayee;
        printChequeStub(cheque, surface, h, v);
    }
};

TEST(ChequeStub, SixItemsAtTheirPlaces)
{
    Stub stub;
    stub.print(defaultCheque(), "某人", -0.59, -0.18);
    const auto texts = stub.surface.texts();
    EXPECT_EQ(textsOf(texts), QStringList({"2024", "03", "15", "上海某某公司", "12345.67", "货款"}));
    expectItem(texts, "2024", "宋体", 10, 0.86, 4.32);
    expectItem(texts, "03", "宋体", 10, 2.11, 4.32);
    expectItem(texts, "15", "宋体", 10, 2.91, 4.32);
    expectItem(texts, "上海某某公司", "宋体", 9, 0.56, 4.90);
    expectItem(texts, "12345.67", "宋体", 9, 0.56, 5.43);
    expectItem(texts, "货款", "宋体", 9, 0.56, 5.90);
    EXPECT_TRUE(stub.surface.angledTexts().empty());  // Sh1 hidden
}

TEST(ChequeStub, HiddenFieldsAreLeftOffButTheInscriptionStays)
{
    auto noDate = defaultCheque();
    for (const char *c : {"Txn", "Txy", "Txr"})
        noDate.setVisible(c, false);
    Stub a;
    a.print(noDate, "某人", 0, 0);
    EXPECT_EQ(textsOf(a.surface.texts()), QStringList({"上海某某公司", "12345.67", "货款"}));

    auto noStubFields = noDate;
    for (const char *c : {"Tsk", "Tje", "Tyt"})
        noStubFields.setVisible(c, false);
    noStubFields.setVisible("Sh1", true);
    Stub b;
    b.print(noStubFields, "上海某某公司", 0, 0);
    EXPECT_TRUE(b.surface.texts().empty());
    ASSERT_EQ(b.surface.angledTexts().size(), 1u);
    EXPECT_EQ(b.surface.angledTexts()[0].text, "上海某某公司");
}

TEST(ChequeStub, FirmNameBlockStandsAboveThePayeeLine)
{
    auto view = defaultCheque();
    view.setText("Tskr", "上海云柏达五金机电有限公司");
    view.setText("Tsk", "上海云柏达五金机电");
    view.setVisible("Sh1", true);
    Stub stub;
    stub.print(view, "上海云柏达五金机电有限公司", -0.59, -0.18);  // inscription conditions hold, yet none
    const auto texts = stub.surface.texts();
    EXPECT_EQ(textsOf(texts),
              QStringList({"2024", "03", "15", "上海云柏达五金机电", "机电有限公司", "金", "上海云柏达五", "12345.67",
                           "货款"}));
    expectItem(texts, "上海云柏达五金机电", "宋体", 9, 0.56, 4.90);
    // 楷体 10: a = 3 em = 1.058333, b = 0.352778, c = 1.411111, f = 0.352778;
    // 隶书 16: d = e = 0.564444. Left edge H + 0.95 = 0.36.
    expectItem(texts, "机电有限公司", "楷体_GB2312", 10, 1.418333, 3.60);
    expectItem(texts, "金", "隶书", 16, 1.665278, 3.035556);               // 0.36 + c - (d - b) / 2, 3.60 - e
    expectItem(texts, "上海云柏达五", "楷体_GB2312", 10, 0.36, 2.682778);  // 3.60 - (e + f)
    expectItem(texts, "12345.67", "宋体", 9, 0.56, 5.43);                  // font set afresh after the block
    EXPECT_TRUE(stub.surface.angledTexts().empty());
}

TEST(ChequeStub, FirmPayeeRowFollowsTheStubPayee)
{
    auto view = defaultCheque();
    view.setText("Tskr", "上海云柏达五金机电有限公司");
    view.setText("Tsk", "上海云柏达五金机电");
    view.setVisible("Tsk", false);
    view.setVisible("Sh1", true);
    Stub hidden;
    hidden.print(view, "上海云柏达五金机电有限公司", 0, 0);
    EXPECT_EQ(textsOf(hidden.surface.texts()), QStringList({"2024", "03", "15", "12345.67", "货款"}));
    EXPECT_TRUE(hidden.surface.angledTexts().empty());

    // Stub payee edited: an ordinary payee row, inscribed as usual.
    view.setVisible("Tsk", true);
    view.setText("Tsk", "上海云柏达");
    Stub edited;
    edited.print(view, "上海云柏达五金机电有限公司", 0, 0);
    EXPECT_EQ(textsOf(edited.surface.texts()), QStringList({"2024", "03", "15", "上海云柏达", "12345.67", "货款"}));
    ASSERT_EQ(edited.surface.angledTexts().size(), 1u);
}

TEST(ChequeStub, InscriptionOnlyForTheHostsPayeeWithTheCircleShown)
{
    struct Case {
        const char *name;
        const char *chequePayee;
        bool circle;
        bool inscribed;
    };
    const Case cases[] = {
        {"host's payee, circle shown", "上海某某公司", true, true},
        {"payee edited in the dialog", "上海某某", true, false},
        {"circle hidden", "上海某某公司", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto view = defaultCheque();
        view.setVisible("Sh1", c.circle);
        Stub stub;
        stub.print(view, QString::fromUtf8(c.chequePayee), 0, 0);
        EXPECT_EQ(stub.surface.angledTexts().size(), c.inscribed ? 1u : 0u);
        EXPECT_EQ(stub.surface.texts().size(), 6u);
    }
}

TEST(ChequeStub, InscriptionPointSizeAndFont)
{
    // 600 dpi: 236.220472 pixels a centimetre (11906 twips over 21.000771 cm,
    // 2.4 twips a pixel); 300 dpi: 118.110236.
    struct Case {
        double twipsPerPixel;
        int chars;
        double h, v;
        int x, y;
        float size;
        int pixelHeight;
    };
    const Case cases[] = {
        {2.4, 6, 0, 0, 24, 945, 10, 83},            // 23.62, 944.88
        {2.4, 6, -0.59, -0.18, -116, 902, 10, 83},  // -115.75, 902.36
        {2.4, 13, 0, 0, 24, 945, 10, 83},           // 4.586 cm at 10 fits in 4.6
        {2.4, 14, 0, 0, 24, 945, 9, 75},            // 4.939 at 10, 4.445 at 9
        {2.4, 30, 0, 0, 24, 945, 5, 42},            // 5.292 even at 5: drawn at 5
        {4.8, 6, 0, 0, 12, 472, 10, 42},            // 11.81, 472.44; 41.67
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.twipsPerPixel << " " << c.chars << " " << c.h);
        auto view = defaultCheque();
        const QString payee(c.chars, QChar(0x67D0));  // 某...
        view.setText("Tskr", payee);
        view.setVisible("Sh1", true);
        Stub stub;
        stub.surface.setTwipsPerPixel(c.twipsPerPixel);
        stub.print(view, payee, c.h, c.v);
        const auto dc = stub.surface.angledTexts();
        ASSERT_EQ(dc.size(), 1u);
        EXPECT_EQ(dc[0].x, c.x);
        EXPECT_EQ(dc[0].y, c.y);
        EXPECT_EQ(dc[0].text, payee);
        EXPECT_EQ(dc[0].angle, 26);
        EXPECT_EQ(dc[0].pixelHeight, c.pixelHeight);
        EXPECT_FALSE(dc[0].bold);
        EXPECT_EQ(dc[0].fontName, "楷体_GB2312");
        EXPECT_EQ(stub.surface.fontSize(), 9);  // the purpose, the last item, set its own size
    }
}

TEST(ChequeStub, InscriptionCountsFromThePrintableCornerInThePrintersOwnDots)
{
    // On a printer with margins the inscription keeps its place among the
    // stub's rows: H + 0.1 cm across and V + 4.0 cm down from the printable
    // corner, the rows' own origin, in the printer's dots (236.22 a
    // centimetre at 600 dpi, 118.11 at 300), whatever the margins.
    struct Case {
        QMarginsF margins;
        double twipsPerPixel;
        double h, v;
        int x, y;
    };
    const Case cases[] = {
        {{6.35, 12.7, 6.35, 12.7}, 2.4, 0, 0, 24, 945},            // the CUPS test queue's A4
        {{6.35, 6.35, 6.35, 6.35}, 2.4, -0.59, -0.18, -116, 902},  // a quarter inch all round
        {{3.4, 4.2, 3.4, 16.9}, 4.8, -0.59, -0.18, -58, 451},      // an inkjet at 300 dpi
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.margins.top() << " " << c.margins.bottom() << " " << c.twipsPerPixel);
        auto view = defaultCheque();
        view.setVisible("Sh1", true);
        Stub stub;
        stub.surface.setTwipsPerPixel(c.twipsPerPixel);
        stub.surface.setPrintableMargins(c.margins);
        stub.print(view, view.Tskr.text, c.h, c.v);
        const auto dc = stub.surface.angledTexts();
        ASSERT_EQ(dc.size(), 1u);
        EXPECT_EQ(dc[0].x, c.x);
        EXPECT_EQ(dc[0].y, c.y);
        // The same place in the rows' centimetres, within half a dot.
        const double cmPerDot = c.twipsPerPixel / (1440 / 2.54);
        EXPECT_NEAR(dc[0].y * cmPerDot, c.v + 4.0, cmPerDot / 2);
        EXPECT_NEAR(dc[0].x * cmPerDot, c.h + 0.1, cmPerDot / 2);
    }
}

}  // namespace
}  // namespace zpchj::cheque
