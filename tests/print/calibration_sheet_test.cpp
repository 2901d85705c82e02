// SPDX-License-Identifier: Apache-2.0
// The layout recorder in front of a measuring surface, and the calibration
// sheet drawn from what it recorded, both on the recording surface: one em
// is the font size at 20 twips a point, a Chinese character one em wide, a
// Latin one half, every text one em high; 566.929 twips a centimetre, 56.6929
// a millimetre. The recording surface's page is A4 (210.0 x 297.0 mm).

#include "print/calibration_sheet.h"
#include "print/layout_recorder.h"

#include "core/runtime_error.h"
#include "tests/support/recording_surface.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace zpchj::print {
namespace {

constexpr double TwipsPerCm = 1440 / 2.54;
constexpr double TwipsPerMm = 1440 / 25.4;

std::vector<RecordedItem> ofKind(const std::vector<RecordedItem> &items, RecordedItem::Kind kind)
{
    std::vector<RecordedItem> out;
    std::copy_if(items.begin(), items.end(), std::back_inserter(out),
                 [&](const RecordedItem &i) { return i.kind == kind; });
    return out;
}

TEST(LayoutRecorder, TextsAreMeasuredOnTheMeasuringSurfaceAndNothingReachesIt)
{
    RecordingSurface measuring;
    LayoutRecorder r(measuring);
    int probed = 0;
    r.setSourceProbe([&] { return QStringLiteral("field %1").arg(++probed); });

    r.setUnit(kUnitCentimetres);
    r.setFontName(QStringLiteral("宋体"));
    r.setFontSize(10);
    r.setX(1.5);
    r.setY(2);
    r.drawText(QStringLiteral("上海AB"));
    r.drawLine(1, 2, 3, 4);
    r.newPage();
    r.setFontSize(9);
    r.setFontBold(true);
    r.setX(0.25);
    r.setY(0.5);
    r.drawText(QStringLiteral("货款"));
    r.drawLine(1, 1, 2, 2, true);
    r.endDocument();

    // Unit and font are the measuring surface's; nothing was drawn on it.
    EXPECT_EQ(measuring.unit(), kUnitCentimetres);
    EXPECT_EQ(measuring.fontSize(), 9);
    EXPECT_TRUE(measuring.items().empty());
    EXPECT_FALSE(measuring.ended());
    EXPECT_TRUE(r.ended());

    const auto &items = r.items();
    ASSERT_EQ(items.size(), 4u);
    const LaidOutItem &a = items[0];
    EXPECT_EQ(a.kind, LaidOutItem::Kind::Text);
    EXPECT_EQ(a.page, 0);
    EXPECT_EQ(a.unit, kUnitCentimetres);
    EXPECT_EQ(a.text, QStringLiteral("上海AB"));
    EXPECT_EQ(a.fontName, QStringLiteral("宋体"));
    EXPECT_EQ(a.fontSize, 10);
    EXPECT_FALSE(a.bold);
    EXPECT_DOUBLE_EQ(a.x, 1.5);
    EXPECT_DOUBLE_EQ(a.y, 2);
    EXPECT_NEAR(a.width, 3 * 200 / TwipsPerCm, 1e-9);  // two characters and two half ones at 10 points
    EXPECT_NEAR(a.height, 200 / TwipsPerCm, 1e-9);
    EXPECT_EQ(a.source, QStringLiteral("field 1"));

    EXPECT_EQ(items[1].kind, LaidOutItem::Kind::Line);
    EXPECT_EQ(items[1].x2, 3);
    EXPECT_EQ(items[1].y2, 4);

    const LaidOutItem &b = items[2];
    EXPECT_EQ(b.page, 1);
    EXPECT_EQ(b.fontSize, 9);
    EXPECT_TRUE(b.bold);
    EXPECT_DOUBLE_EQ(b.x, 0.25);
    EXPECT_NEAR(b.width, 2 * 180 / TwipsPerCm, 1e-9);
    EXPECT_EQ(items[3].kind, LaidOutItem::Kind::Box);
    EXPECT_EQ(items[3].page, 1);
    EXPECT_EQ(probed, 4);
}

TEST(LayoutRecorder, PrintMovesToTheNextLineAsThePrinterDoes)
{
    RecordingSurface measuring;
    LayoutRecorder r(measuring);
    r.setUnit(kUnitMillimetres);
    r.setFontSize(12);
    r.setX(30);
    r.setY(40);
    r.drawText(QStringLiteral("甲"));
    EXPECT_EQ(r.x(), 0);
    EXPECT_NEAR(r.y(), 40 + 240 / TwipsPerMm, 1e-9);
    // The position is the recorder's own.
    EXPECT_EQ(measuring.x(), 0);
    EXPECT_EQ(measuring.y(), 0);
}

TEST(LayoutRecorder, AFailingMeasureFailsThePrintAsOnThePrinter)
{
    RecordingSurface measuring;
    measuring.failOn(QStringLiteral("textWidth"));
    LayoutRecorder r(measuring);
    EXPECT_THROW(r.drawText(QStringLiteral("甲")), RuntimeError);
    EXPECT_TRUE(r.items().empty());
}

TEST(LayoutRecorder, TextAtAnAngleIsRecordedInTheJobsUnitAndMeasuredInItsFont)
{
    RecordingSurface measuring;
    measuring.setTwipsPerPixel(2);
    LayoutRecorder r(measuring);
    r.setUnit(kUnitCentimetres);
    r.setFontName(QStringLiteral("宋体"));
    r.setFontSize(12);

    // 100 pixels of 2 twips: 10 points.
    r.textAtAngle(300, 1200, 26, u"楷体_GB2312"_qs, 100, false, u"上海某某公司AB"_qs);

    ASSERT_EQ(r.items().size(), 1u);
    const LaidOutItem &i = r.items()[0];
    EXPECT_EQ(i.kind, LaidOutItem::Kind::AngledText);
    EXPECT_EQ(i.text, QStringLiteral("上海某某公司AB"));
    EXPECT_EQ(i.fontName, QStringLiteral("楷体_GB2312"));
    EXPECT_FLOAT_EQ(i.fontSize, 10);
    EXPECT_DOUBLE_EQ(i.angle, 26);
    EXPECT_EQ(i.unit, kUnitCentimetres);
    EXPECT_NEAR(i.x, 600 / TwipsPerCm, 1e-9);
    EXPECT_NEAR(i.y, 2400 / TwipsPerCm, 1e-9);
    EXPECT_NEAR(i.width, 7 * 200 / TwipsPerCm, 1e-9);
    EXPECT_NEAR(i.height, 200 / TwipsPerCm, 1e-9);

    // The measuring surface has its own font back, and drew nothing.
    EXPECT_EQ(measuring.fontName(), QStringLiteral("宋体"));
    EXPECT_EQ(measuring.fontSize(), 12);
    EXPECT_TRUE(measuring.items().empty());
}

TEST(LayoutRecorder, ThePaperGoesToTheMeasuringSurface)
{
    RecordingSurface measuring;
    LayoutRecorder r(measuring);
    EXPECT_TRUE(r.setPaper(u"Xshqd"_qs, 220, 279));
    EXPECT_EQ(measuring.papers(), (std::vector<RecordedPaper>{{u"Xshqd"_qs, 220, 279}}));
    EXPECT_EQ(measuring.pageWidthTwips(), 12472);  // 220 mm
    EXPECT_EQ(r.pageWidthTwips(), 12472);
    EXPECT_EQ(r.pageHeightTwips(), 15817);  // 279 mm
    measuring.setHasPaper(false);
    EXPECT_FALSE(r.setPaper(u"Xshqd"_qs, 220, 279));
}

TEST(LayoutRecorder, PrinterListChoosesTheRealPrinterAndRecordsInFrontOfIt)
{
    RecordingPrinters real({QStringLiteral("甲"), QStringLiteral("乙")});
    LayoutRecorderPrinters list(real);
    list.setSourceProbe([] { return QStringLiteral("Tskr"); });
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.deviceName(1), QStringLiteral("乙"));
    EXPECT_EQ(list.recorder(), nullptr);

    ASSERT_TRUE(list.setCurrent(1));
    EXPECT_EQ(real.currentPosition(), 1);
    PrinterSurface &s = list.current();
    EXPECT_EQ(s.deviceName(), QStringLiteral("乙"));
    ASSERT_NE(list.recorder(), nullptr);
    EXPECT_EQ(&list.recorder()->measuring(), &real.surface(1));
    EXPECT_EQ(&list.current(), &s);  // the same recorder while the printer stays
    s.drawText(QStringLiteral("甲"));
    EXPECT_EQ(list.recorder()->items().at(0).source, QStringLiteral("Tskr"));

    EXPECT_FALSE(list.setCurrent(5));
    ASSERT_TRUE(list.setCurrent(0));
    EXPECT_EQ(list.current().deviceName(), QStringLiteral("甲"));
    EXPECT_TRUE(list.recorder()->items().empty());
    EXPECT_TRUE(real.surface(1).items().empty());
}

TEST(CalibrationSheet, BoxesOfTheTextItemsInMillimetres)
{
    std::vector<LaidOutItem> items(5);
    items[0].text = QStringLiteral("上海");
    items[0].unit = kUnitCentimetres;
    items[0].x = 6.9;
    items[0].y = 1.99;
    items[0].width = 0.7;
    items[0].height = 0.35;
    items[0].source = QStringLiteral("Tskr");
    items[1] = items[0];
    items[1].text.clear();  // nothing on paper
    items[1].width = 0;
    items[2].kind = LaidOutItem::Kind::Line;
    items[2].width = 1;
    items[3].kind = LaidOutItem::Kind::AngledText;
    items[3].text = QStringLiteral("斜");
    items[3].unit = kUnitMillimetres;
    items[3].page = 1;
    items[3].x = -4.9;
    items[3].y = 38;
    items[3].width = 30;
    items[3].height = 4;
    items[3].angle = 26;
    items[4].text = QStringLiteral("12.50");
    items[4].unit = kUnitTwips;
    items[4].x = 1440;
    items[4].y = 720;
    items[4].width = 567;
    items[4].height = 200;

    const auto boxes = sheetBoxes(items, 1.2, [](const LaidOutItem &i) {
        return i.source == QStringLiteral("Tskr") ? QStringLiteral("收款人") : QString();
    });
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_NEAR(boxes[0].x, 69, 1e-9);
    EXPECT_NEAR(boxes[0].y, 19.9, 1e-9);
    EXPECT_NEAR(boxes[0].width, 7, 1e-9);
    EXPECT_NEAR(boxes[0].height, 3.5, 1e-9);
    EXPECT_EQ(boxes[0].angle, 0);
    EXPECT_EQ(boxes[0].label, QStringLiteral("收款人"));
    EXPECT_EQ(boxes[1].page, 1);
    EXPECT_EQ(boxes[1].angle, 26);
    EXPECT_NEAR(boxes[1].x, -4.9, 1e-9);
    EXPECT_EQ(boxes[1].label, QStringLiteral("斜"));  // no field name: the text
    EXPECT_NEAR(boxes[2].x, 25.4, 1e-9);
    EXPECT_NEAR(boxes[2].y, 12.7, 1e-9);
    EXPECT_NEAR(boxes[2].width, 567 / TwipsPerMm, 1e-9);
}

// Remembers the job title in force when the document ended.
class TitledSurface : public RecordingSurface {
public:
    void endDocument() override
    {
        RecordingSurface::endDocument();
        titles << jobTitle();
    }
    QStringList titles;
};

bool isTick(const RecordedItem &i)
{
    return i.kind == RecordedItem::Kind::Line;
}

TEST(CalibrationSheet, RulersOriginBoxesLabelsAndNotes)
{
    TitledSurface s;
    s.setJobTitle(QStringLiteral("支票"));
    s.setUnit(kUnitCentimetres);
    CalibrationSheet sheet;
    sheet.jobTitle = QStringLiteral("校准 支票");
    sheet.notes = {QStringLiteral("第一行"), QStringLiteral("第二行")};
    sheet.boxes.push_back({0, 60, 20, 40, 4, 0, QStringLiteral("收款人")});
    // Directly under it with no room for a label between: its label goes right.
    sheet.boxes.push_back({0, 60, 24.5, 20, 4, 0, QStringLiteral("金额")});
    printCalibrationSheet(s, sheet);

    EXPECT_EQ(s.titles, QStringList{QStringLiteral("校准 支票")});
    EXPECT_EQ(s.jobTitle(), QStringLiteral("支票"));
    EXPECT_EQ(s.unit(), kUnitCentimetres);
    ASSERT_FALSE(s.items().empty());
    EXPECT_EQ(s.items().back().kind, RecordedItem::Kind::EndDocument);
    EXPECT_EQ(s.pageCount(), 1);
    for (const RecordedItem &i : s.items()) {
        if (i.kind != RecordedItem::Kind::EndDocument) {
            EXPECT_EQ(i.unit, kUnitMillimetres);
        }
    }

    // The boxes, as outlines.
    const auto boxes = ofKind(s.items(), RecordedItem::Kind::Box);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_DOUBLE_EQ(boxes[0].x, 60);
    EXPECT_DOUBLE_EQ(boxes[0].y, 20);
    EXPECT_DOUBLE_EQ(boxes[0].x2, 100);
    EXPECT_DOUBLE_EQ(boxes[0].y2, 24);
    EXPECT_DOUBLE_EQ(boxes[1].y, 24.5);

    // The rulers: the two edges, a tick every millimetre of the 210 x 297 mm
    // page, 4 mm long every 10, 2.5 every 5, else 1.5, numbered every 10.
    std::vector<RecordedItem> top, left;
    for (const RecordedItem &i : s.items()) {
        if (!isTick(i))
            continue;
        if (i.y == 0 && i.x == i.x2 && i.x >= 1)
            top.push_back(i);
        else if (i.x == 0 && i.y == i.y2 && i.y >= 1)
            left.push_back(i);
    }
    ASSERT_EQ(top.size(), 210u);
    ASSERT_EQ(left.size(), 297u);
    EXPECT_EQ(top[0].y2, 1.5);
    EXPECT_EQ(top[4].y2, 2.5);
    EXPECT_EQ(top[9].y2, 4);
    EXPECT_EQ(left[19].x2, 4);
    EXPECT_EQ(left[296].x, 0);
    EXPECT_EQ(left[296].y, 297);
    const auto texts = s.texts();
    auto textAt = [&](const QString &t) -> const RecordedItem * {
        for (const RecordedItem &i : texts)
            if (i.text == t)
                return &i;
        return nullptr;
    };
    int numbers = 0;
    for (const RecordedItem &i : texts) {
        bool number = false;
        const int n = i.text.toInt(&number);
        numbers += (number && n % 10 == 0 && i.fontSize == kSheetRulerNumberSize) ? 1 : 0;
    }
    EXPECT_EQ(numbers, 21 + 29);
    // "10" centred under its tick: one em of 6 points wide, 2.1167 mm.
    const RecordedItem *ten = textAt(QStringLiteral("10"));
    ASSERT_TRUE(ten);
    EXPECT_NEAR(ten->x, 10 - 120 / TwipsPerMm / 2, 1e-9);
    EXPECT_DOUBLE_EQ(ten->y, 4.3);
    // The origin: an arrow ending in the corner, and its caption.
    EXPECT_TRUE(std::any_of(s.items().begin(), s.items().end(),
                            [](const RecordedItem &i) { return isTick(i) && i.x2 == 0.5 && i.y2 == 0.5; }));
    EXPECT_TRUE(textAt(QStringLiteral("原点 (0, 0)")));

    // Labels: above the first box, right of the second, in their size.
    const double labelHeight = kSheetLabelSize * 20 / TwipsPerMm;
    const RecordedItem *payee = textAt(QStringLiteral("收款人"));
    ASSERT_TRUE(payee);
    EXPECT_EQ(payee->fontSize, kSheetLabelSize);
    EXPECT_DOUBLE_EQ(payee->x, 60);
    EXPECT_NEAR(payee->y, 20 - 0.3 - labelHeight, 1e-9);
    const RecordedItem *amount = textAt(QStringLiteral("金额"));
    ASSERT_TRUE(amount);
    EXPECT_NEAR(amount->x, 80.3, 1e-9);
    EXPECT_NEAR(amount->y, 24.5 + 2 - labelHeight / 2, 1e-9);

    // The notes below the boxes, one line under the other.
    const RecordedItem *first = textAt(QStringLiteral("第一行"));
    const RecordedItem *second = textAt(QStringLiteral("第二行"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->fontSize, kSheetNoteSize);
    EXPECT_GT(first->y, 28.5);
    EXPECT_NEAR(second->y - first->y, 1.15 * 150 / TwipsPerMm, 1e-9);
}

// Labels placed for the sheet and for the preview's outline alike: boxes
// close side by side, as the stub's date is (年, 月, 日 a few millimetres
// apart): no label covers another label or a box, and each lies next to its
// own box.
TEST(CalibrationSheet, LabelsOfCloseBoxesCoverNoBoxAndNoOtherLabel)
{
    const auto box = [](double x, double y, double w, const char *label) {
        SheetBox b;
        b.x = x;
        b.y = y;
        b.width = w;
        b.height = 4;
        b.label = QString::fromUtf8(label);
        return b;
    };
    const std::vector<SheetBox> boxes = {box(20, 50, 7, "存根 年"),    box(30, 50, 4, "存根 月"),
                                         box(37, 50, 4, "存根 日"),    box(16, 56, 30, "存根 收款人"),
                                         box(16, 61, 16, "存根 金额"), box(16, 66, 8, "存根 用途"),
                                         box(60, 50, 10, "")};
    // 2 mm a character, 3 mm high.
    const auto measure = [](const QString &label) { return QSizeF(2.0 * label.size(), 3); };
    const auto places = sheetLabelPlaces(boxes, 210, 297, measure);
    ASSERT_EQ(places.size(), boxes.size());
    EXPECT_FALSE(places.back().has_value());
    std::vector<QRectF> labels;
    for (size_t i = 0; i + 1 < boxes.size(); ++i) {
        ASSERT_TRUE(places[i].has_value()) << i;
        const QRectF at(*places[i], measure(boxes[i].label));
        const QRectF own(boxes[i].x, boxes[i].y, boxes[i].width, boxes[i].height);
        // Next to its box: within a millimetre of it.
        EXPECT_TRUE(at.adjusted(-1, -1, 1, 1).intersects(own)) << boxes[i].label.toStdString();
        for (const SheetBox &b : boxes) {
            const QRectF r(b.x, b.y, b.width, b.height);
            const QRectF both = at.intersected(r);
            EXPECT_FALSE(both.width() > 0.05 && both.height() > 0.05)
                << boxes[i].label.toStdString() << " covers " << b.label.toStdString();
        }
        for (const QRectF &l : labels) {
            const QRectF both = at.intersected(l);
            EXPECT_FALSE(both.width() > 0.05 && both.height() > 0.05) << boxes[i].label.toStdString();
        }
        labels.push_back(at);
    }
}

TEST(CalibrationSheet, ARulerNumberGivesWayToABox)
{
    RecordingSurface s;
    CalibrationSheet sheet;
    // A field at the left edge, across the left ruler's 50.
    sheet.boxes.push_back({0, 5.6, 49, 29, 3.9, 0, QStringLiteral("存根 收款人")});
    printCalibrationSheet(s, sheet);
    std::vector<RecordedItem> fifties;
    for (const RecordedItem &i : s.texts())
        if (i.text == QStringLiteral("50"))
            fifties.push_back(i);
    // The top ruler's where it always stands; the left ruler's beside its
    // tick, between the short ticks and the box. The 40 and 60 stay, as do
    // the ticks.
    ASSERT_EQ(fifties.size(), 2u);
    EXPECT_DOUBLE_EQ(fifties[0].y, 4.3);
    EXPECT_DOUBLE_EQ(fifties[1].x, 1.7);
    EXPECT_DOUBLE_EQ(fifties[1].y, 50.3);
    int left = 0;
    for (const RecordedItem &i : s.texts())
        left += (i.x == 4.6 && (i.text == QStringLiteral("40") || i.text == QStringLiteral("60"))) ? 1 : 0;
    EXPECT_EQ(left, 2);
    EXPECT_TRUE(std::any_of(s.items().begin(), s.items().end(), [](const RecordedItem &i) {
        return i.kind == RecordedItem::Kind::Line && i.x == 0 && i.y == 50 && i.x2 == 4;
    }));
}

TEST(CalibrationSheet, ATurnedBoxIsOutlinedByItsFourEdges)
{
    RecordingSurface s;
    CalibrationSheet sheet;
    sheet.boxes.push_back({0, 50, 80, 10, 2, 90, QStringLiteral("斜")});
    printCalibrationSheet(s, sheet);
    EXPECT_TRUE(ofKind(s.items(), RecordedItem::Kind::Box).empty());
    // Turned a quarter counter-clockwise: the top edge runs up the page.
    struct Edge {
        double x1, y1, x2, y2;
    };
    const Edge expected[] = {{50, 80, 50, 70}, {50, 70, 52, 70}, {52, 70, 52, 80}, {52, 80, 50, 80}};
    for (const Edge &e : expected) {
        SCOPED_TRACE(testing::Message() << e.x1 << "," << e.y1 << " - " << e.x2 << "," << e.y2);
        EXPECT_TRUE(std::any_of(s.items().begin(), s.items().end(), [&](const RecordedItem &i) {
            return i.kind == RecordedItem::Kind::Line && std::abs(i.x - e.x1) < 1e-9 && std::abs(i.y - e.y1) < 1e-9
                && std::abs(i.x2 - e.x2) < 1e-9 && std::abs(i.y2 - e.y2) < 1e-9;
        }));
    }
}

TEST(CalibrationSheet, OnePageForEachPageOfTheDocument)
{
    RecordingSurface s;
    CalibrationSheet sheet;
    sheet.boxes.push_back({0, 50, 80, 10, 2, 0, QStringLiteral("甲")});
    sheet.boxes.push_back({2, 50, 80, 10, 2, 0, QStringLiteral("乙")});
    printCalibrationSheet(s, sheet);
    EXPECT_EQ(s.pageCount(), 3);
    const auto boxes = ofKind(s.items(), RecordedItem::Kind::Box);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].page, 0);
    EXPECT_EQ(boxes[1].page, 2);
    // Every page has its rulers.
    for (int page = 0; page < 3; ++page)
        EXPECT_TRUE(std::any_of(s.items().begin(), s.items().end(), [&](const RecordedItem &i) {
            return i.page == page && i.kind == RecordedItem::Kind::Line && i.x == 0 && i.y == 0 && i.x2 == 0;
        })) << page;
}

TEST(CalibrationSheet, ASheetThatDoesNotReachThePrinterIsAnError)
{
    RecordingSurface s;
    s.setUnit(kUnitCentimetres);
    s.failOn(QStringLiteral("endDocument"));
    CalibrationSheet sheet;
    sheet.boxes.push_back({0, 50, 80, 10, 2, 0, QStringLiteral("甲")});
    EXPECT_THROW(printCalibrationSheet(s, sheet), RuntimeError);
    EXPECT_EQ(s.unit(), kUnitCentimetres);
}

// A call the printer refuses costs the sheet that step alone: the rest
// prints, and the step is recorded under the item it drew, so that the
// sheet's outcome can say which places are missing from it.
TEST(CalibrationSheet, ARefusedStepIsRecordedUnderItsItemAndTheRestPrints)
{
    struct Case {
        const char *call;
        QStringList items;
    };
    const Case cases[] = {
        // The ticks, the arrow, the boxes' outlines; a box without a label
        // is named as one.
        {"drawLine", {u"标尺"_qs, u"原点"_qs, u"收款人"_qs, u"方框"_qs}},
        {"drawText", {u"标尺"_qs, u"原点"_qs, u"收款人"_qs, u"说明"_qs}},
        {"textWidth", {u"标尺"_qs, u"收款人"_qs, u"说明"_qs}},  // the origin's caption is not measured
        {"setUnit", {u"校准单"_qs}},
        {"newPage", {u"校准单"_qs}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call);
        RecordingSurface s;
        s.failOn(QString::fromLatin1(c.call));
        CalibrationSheet sheet;
        sheet.notes = {u"第一行"_qs};
        sheet.boxes.push_back({0, 60, 20, 40, 4, 0, u"收款人"_qs});
        sheet.boxes.push_back({1, 60, 20, 40, 4, 0, QString()});  // no label: a second page
        const StepLog log = printCalibrationSheet(s, sheet);
        EXPECT_EQ(log.items(), c.items);
        EXPECT_TRUE(s.ended());
        EXPECT_GT(s.items().size(), 100u);  // the rest of the sheet is on it
    }
    // Nothing refused: nothing recorded.
    RecordingSurface s;
    CalibrationSheet sheet;
    sheet.boxes.push_back({0, 60, 20, 40, 4, 0, u"收款人"_qs});
    EXPECT_TRUE(printCalibrationSheet(s, sheet).empty());
}

TEST(CalibrationSheet, NotesWithNoRoomAboveOrBelowTakeAFreeBandBetweenTheBoxes)
{
    // As on the list's sheet inside a printer's margins: boxes reach the top
    // and the foot of the page, and only a band between them is free.
    RecordingSurface s;
    CalibrationSheet sheet;
    sheet.boxes.push_back({0, 16, 20, 180, 10, 0, QStringLiteral("上")});
    sheet.boxes.push_back({0, 16, 200, 180, 95, 0, QStringLiteral("下")});
    sheet.notes = {QStringLiteral("第一行"), QStringLiteral("第二行"), QStringLiteral("第三行")};
    printCalibrationSheet(s, sheet);
    std::vector<double> tops;
    for (const RecordedItem &i : s.texts())
        if (i.text.startsWith(QStringLiteral("第")))
            tops.push_back(i.y);
    ASSERT_EQ(tops.size(), 3u);
    EXPECT_GT(tops.front(), 30);
    EXPECT_LT(tops.back() + 150 / TwipsPerMm, 200);  // a line of 7.5 points is 150 twips tall here
}

}  // namespace
}  // namespace zpchj::print
