#include "cheque/zhpdy1.h"

#include "cheque/cheque_print.h"
#include "cheque/field_rules.h"
#include "core/guarded_step.h"
#include "core/runtime_error.h"
#include "dialogs/dialog_environment.h"
#include "dialogs/printer_choice.h"
#include "dialogs/setting_rules.h"
#include "document/document_store.h"
#include "forms/dialog_toolkit.h"
#include "numerals/capital_date.h"
#include "print/printer_list.h"
#include "print/printer_surface.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>

#include <cmath>
#include <numbers>

namespace zpchj::cheque {

using forms::Alignment;
using forms::TwipsLine;
using forms::TwipsRect;

namespace {

// Colours of the cheque picture (0xRRGGBB).
constexpr forms::Rgb kEntryBlue = 0x0000FF;     // what the user enters, and what prints
constexpr forms::Rgb kCaptionGrey = 0x808080;   // words the stationery already carries
constexpr forms::Rgb kLightGrey = 0xC0C0C0;     // stub furniture of the newer form
constexpr forms::Rgb kHatchGrey = 0xE0E0E0;
constexpr forms::Rgb kLightCyan = 0xC0FFFF;
constexpr forms::Rgb kSettingsViolet = 0xC0C0FF;
constexpr forms::Rgb kMaroon = 0x800000;
constexpr forms::Rgb kNavy = 0x000080;
constexpr forms::Rgb kGreen = 0x008000;
constexpr forms::Rgb kDarkGreen = 0x004000;

// The stub ends just left of the dotted dividing line at x 3000; the cover
// stops 8 twips short of it so the line stays visible.
constexpr double kDividingLineX = 3000;
constexpr double kCoverWidth = kDividingLineX - 8;

const QString kSong = QStringLiteral("宋体");
const QString kKai = QStringLiteral("楷体_GB2312");
const QString kYuanSignText = QString(QChar(kYuanSign));
const QString kPrintFailedText = QStringLiteral("支票没有打印出来：打印机没有接收这份文档。\r\r请检查打印机后再按‘打印’。");

void selectAll(forms::TextBox *box)
{
    box->setSelStart(0);
    box->setSelLength(int(box->text().size()));
}

}  // namespace

struct Zhpdy1::DatePairBoxes {
    forms::TextBox *capital;
    forms::TextBox *lowercase;
    void (Zhpdy1::*rule)();
};

// ------------------------------------------------------------------ layout

Zhpdy1::Zhpdy1() : m_form(std::make_unique<forms::Form>(QStringLiteral("zhpdy1")))
{
    forms::Form &f = *m_form;
    f.setCaption(QStringLiteral("支票打印"));
    f.setClientSize(10890, 3870);
    f.setFont(kSong, 12);
    f.setBackColor(forms::SystemColor(forms::SystemColorInactiveCaptionText));
    buildStub();
    buildFace();
    setTabOrder();
    wireEvents();
}

Zhpdy1::~Zhpdy1() = default;

namespace {

forms::Label *caption(forms::Form &f, const forms::ControlName &name, const TwipsRect &rect,
                      const QString &text, forms::Control *container = nullptr)
{
    forms::Label *label = f.addLabel(name, rect, container);
    label->setCaption(text);
    label->setForeColor(kCaptionGrey);
    return label;
}

forms::TextBox *entry(forms::Form &f, const forms::ControlName &name, const TwipsRect &rect,
                      int maxLength, forms::Control *container = nullptr)
{
    forms::TextBox *box = f.addTextBox(name, rect, container);
    box->setBorder(false);
    box->setForeColor(kEntryBlue);
    box->setMaxLength(maxLength);
    return box;
}

forms::LineControl *line(forms::Form &f, const forms::ControlName &name, const TwipsLine &ends,
                         forms::Rgb colour, forms::Control *container = nullptr)
{
    forms::LineControl *l = f.addLine(name, ends, container);
    l->setBorderColor(colour);
    return l;
}

}  // namespace

void Zhpdy1::buildFace()
{
    forms::Form &f = *m_form;

    Label2 = f.addLabel("Label2", {4920, 120, 2055, 495});
    Label2->setCaption(QStringLiteral("支票打印"));
    Label2->setFont(kKai, 24, true);
    Label2->setForeColor(kGreen);
    Label2->setTransparent(true);

    // Issue date in capital numerals: year, month, day.
    Label11 = caption(f, "Label11", {3240, 840, 1815, 255}, QStringLiteral("出票日期(大写)"));
    Label11->setFont(kSong, 11.25);
    Tdn = entry(f, "Tdn", {5040, 840, 975, 230}, 7);
    Tdn->setAlignment(Alignment::Right);
    Tdn->setFont(kSong, 11.25);
    Label12 = caption(f, "Label12", {6120, 840, 255, 255}, QStringLiteral("年"));
    Tdy = entry(f, "Tdy", {6480, 840, 650, 230}, 7);
    Tdy->setAlignment(Alignment::Center);
    Tdy->setFont(kSong, 11.25);
    Label13 = caption(f, "Label13", {7200, 840, 255, 255}, QStringLiteral("月"));
    Tdr = entry(f, "Tdr", {7560, 840, 650, 230}, 7);
    Tdr->setAlignment(Alignment::Center);
    Tdr->setFont(kSong, 11.25);
    Label14 = caption(f, "Label14", {8280, 840, 255, 255}, QStringLiteral("日"));

    // Payee, framed in light cyan.
    Label10 = caption(f, "Label10", {3240, 1200, 975, 255}, QStringLiteral("收款人："));
    Shape2 = f.addShape("Shape2", {4005, 1185, 4650, 300});
    Shape2->setBorderColor(kLightCyan);
    Tskr = entry(f, "Tskr", {4020, 1208, 4605, 250}, 30);
    Tskr->setFont(kSong, 11.25);
    Cm1 = f.addCommandButton("Cm1", {8640, 1200, 300, 300});
    Cm1->setCaption(QStringLiteral("…"));
    Cm1->setGraphical(true);
    Cm1->setFont(kSong, 8.25);

    // Amount in capital wording and the ten digit cells under their places.
    Shape1 = f.addShape("Shape1", {3240, 1560, 7455, 650});
    Shape1->setBorderColor(kCaptionGrey);
    Label15 = caption(f, "Label15", {3360, 1620, 735, 255}, QStringLiteral("人民币"));
    Label16 = caption(f, "Label16", {3360, 1900, 735, 255}, QStringLiteral("(大写)"));
    Trmb = entry(f, "Trmb", {4080, 1720, 4575, 330}, 0);
    Trmb->setFont(kSong, 11.25);
    Label17 = caption(f, "Label17", {8720, 1630, 2055, 255}, QStringLiteral("千百十万千百十元角分"));
    Label17->setFont(kSong, 9.75);

    // Cells from the highest place (L(8), 千万) to 分 (L2), left to right.
    const double cellLeft[10] = {8720, 8900, 9116, 9320, 9488, 9690, 9896, 10085, 10288, 10480};
    auto cell = [&](const forms::ControlName &name, double left) {
        forms::Label *c = f.addLabel(name, {left, 1920, 195, 615});
        c->setForeColor(kEntryBlue);
        c->setAlignment(Alignment::Center);
        c->setFont(kSong, 11.25);
        c->setTransparent(true);
        return c;
    };
    for (int i = 8; i >= 1; --i)
        m_L[i] = cell({"L", i}, cellLeft[8 - i]);
    L1 = cell("L1", cellLeft[8]);
    L2 = cell("L2", cellLeft[9]);

    // The cell grid: a place name row above the digit row. The lines after
    // 千万's 百万... are thicker where the places step from 十万 to 万, from
    // 元 to 角 and so on, as on the stationery (every third place).
    const double gridX[10] = {8680, 8888, 9085, 9300, 9480, 9680, 9870, 10080, 10270, 10460};
    for (int k = 0; k < 10; ++k) {
        forms::LineControl *l = line(f, {QStringLiteral("Line%1").arg(5 + k)},
                                     {gridX[k], 1560, gridX[k], 2192}, kCaptionGrey);
        if (gridX[k] == 9085 || gridX[k] == 9680 || gridX[k] == 10270)
            l->setBorderWidth(2);
    }
    line(f, "Line15", {8680, 1880, 10680, 1880}, kCaptionGrey);

    // Purpose with its pick list.
    Label30 = caption(f, "Label30", {3240, 2400, 495, 255}, QStringLiteral("用途"));
    Tytu = entry(f, "Tytu", {3720, 2400, 1095, 230}, 4);
    Tytu->setText(QStringLiteral("货款"));
    line(f, "Line17", {3720, 2640, 4560, 2640}, kCaptionGrey);
    Li1 = f.addListBox("Li1", {4560, 2280, 735, 420});
    Li1->addItem(QString());
    Li1->addItem(QStringLiteral("货款"));
    Li1->setFont(kSong, 9.75);
    Li1->setVisible(false);
    // Picking from the list must not take the focus from the purpose box,
    // whose focus-lost rule would hide the list before the pick.
    Li1->widget()->setFocusPolicy(Qt::NoFocus);
    // The item is chosen by where the pointer moves (a quarter of the list's
    // height per item), never by the list's own rows.
    Li1->setSelectsUnderPointer(false);

    // The firm's mark, only on its own cheques.
    Label18 = f.addLabel("Label18", {5040, 2160, 3495, 975});
    Label18->setCaption(QStringLiteral("TARVO"));
    Label18->setFont(QStringLiteral("Garamond"), 48, true, true);
    Label18->setForeColor(forms::SystemColor(forms::SystemColorButtonFace));
    Label18->setTransparent(true);
    Label18->setVisible(false);

    // Print options.
    Frame1 = f.addFrame("Frame1", {3240, 3120, 7455, 615});
    Frame1->setCaption(QStringLiteral("打印设置"));
    Frame1->setFont(kSong, 9.75);
    auto option = [&](const char *name, const TwipsRect &rect, const char *text) {
        forms::CheckBox *c = f.addCheckBox(name, rect, Frame1);
        c->setCaption(QString::fromUtf8(text));
        c->setFont(kSong, 9.75);
        c->setValue(1);
        return c;
    };
    Ch1 = option("Ch1", {120, 240, 975, 255}, "存根联");
    Ch4 = option("Ch4", {1080, 240, 1095, 255}, "小写日期");
    Ch4->setForeColor(kNavy);
    Ch2 = option("Ch2", {2400, 240, 1095, 255}, "小写金额");
    Ch3 = option("Ch3", {3600, 240, 1095, 255}, "货币符号");
    Ch5 = option("Ch5", {4800, 240, 1095, 255}, "大写日期");
    Ch5->setForeColor(kNavy);
    line(f, "Line16", {6000, 120, 6000, 600}, kCaptionGrey, Frame1);
    Cm5 = f.addCommandButton("Cm5", {6240, 200, 975, 300}, Frame1);
    Cm5->setCaption(QStringLiteral("打印设置"));
    Cm5->setGraphical(true);
    Cm5->setBackColor(kSettingsViolet);
    Cm5->setFont(kKai, 9, false, true);

    // Printer and position shifts, behind 打印设置.
    F2 = f.addFrame("F2", {4920, 2400, 4215, 735});
    F2->setCaption(QStringLiteral("打印设置"));
    F2->setBackColor(kSettingsViolet);
    F2->setFont(kSong, 9);
    Cb1 = f.addComboBox("Cb1", {120, 240, 2655, 315}, F2);
    Cb1->setFont(kSong, 9);
    auto shiftLabel = [&](const char *name, double top, const char *text) {
        forms::Label *l = f.addLabel(name, {2880, top, 975, 255}, F2);
        l->setCaption(QString::fromUtf8(text));
        l->setFont(kSong, 9);
        l->setBackColor(kSettingsViolet);
        return l;
    };
    auto shiftBox = [&](const char *name, double top, const char *text) {
        forms::TextBox *b = f.addTextBox(name, {3720, top, 380, 200}, F2);
        b->setBorder(false);
        b->setAlignment(Alignment::Right);
        b->setMaxLength(4);
        b->setForeColor(kMaroon);
        b->setBackColor(kSettingsViolet);
        b->setFont(kSong, 9);
        b->setText(QString::fromUtf8(text));
        return b;
    };
    Label28 = shiftLabel("Label28", 240, "垂直调整：");
    Tt = shiftBox("Tt", 240, "-18");
    Label29 = shiftLabel("Label29", 450, "水平调整：");
    Tl = shiftBox("Tl", 450, "-59");
    F2->setVisible(false);

    Cm3 = f.addCommandButton("Cm3", {9360, 2640, 615, 375});
    Cm3->setCaption(QStringLiteral("退出"));
    Cm3->setCancel(true);
    Cm2 = f.addCommandButton("Cm2", {10080, 2640, 615, 375});
    Cm2->setCaption(QStringLiteral("打印"));

    // The purpose pick list overlaps the print settings frame's corner; when
    // both are open the list the user is picking from must lie on top.
    Li1->bringToFront();
}

void Zhpdy1::buildStub()
{
    forms::Form &f = *m_form;

    Line1 = line(f, "Line1", {kDividingLineX, 0, kDividingLineX, 3960}, kCaptionGrey);
    Line1->setStyle(forms::LineControl::Style::Dotted);

    Label6 = f.addLabel("Label6", {960, 240, 1095, 375});
    Label6->setCaption(QStringLiteral("存根联"));
    Label6->setFont(kKai, 15.75);
    Label6->setForeColor(kDarkGreen);

    // Additional-information lines of the newer form (shown by the stub layout).
    Lfj = f.addLabel("Lfj", {150, 480, 855, 255});
    Lfj->setCaption(QStringLiteral("附加信息"));
    Lfj->setForeColor(kLightGrey);
    Lfj->setFont(kSong, 9);
    Lfj->setVisible(false);
    for (int k = 0; k < 4; ++k) {
        const double y = 1080 + 280 * k;
        m_Lfj[k] = line(f, {QStringLiteral("Lfj%1").arg(k + 1)}, {120, y, 2880, y}, kLightGrey);
        m_Lfj[k]->setVisible(false);
    }

    // Issue date in digits.
    auto stubCaption = [&](const char *name, const TwipsRect &rect, const char *text) {
        forms::Label *l = caption(f, name, rect, QString::fromUtf8(text));
        l->setFont(kSong, 9);
        return l;
    };
    auto stubDate = [&](const char *name, const TwipsRect &rect) {
        forms::TextBox *b = entry(f, name, rect, 0);
        b->setLocked(true);
        b->setFont(kSong, 9);
        return b;
    };
    L11 = stubCaption("L11", {150, 840, 855, 255}, "出票日期");
    Txn = stubDate("Txn", {1140, 840, 380, 200});
    L12 = stubCaption("L12", {1605, 840, 255, 255}, "年");
    Txy = stubDate("Txy", {1860, 840, 180, 200});
    L13 = stubCaption("L13", {2115, 840, 255, 255}, "月");
    Txr = stubDate("Txr", {2370, 840, 180, 200});
    L14 = stubCaption("L14", {2595, 840, 255, 255}, "日");

    Image1 = f.addImage("Image1", {360, 1080, 795, 795});
    Image1->setPicture(CogWheelPicture(128));

    Sh1 = f.addShape("Sh1", {1440, 1080, 735, 975});
    Sh1->setShape(forms::Shape::Kind::Circle);
    Sh1->setBorderColor(kLightGrey);
    Shape3 = f.addShape("Shape3", {1200, 1320, 1215, 495});
    Shape3->setShape(forms::Shape::Kind::Oval);
    Shape3->setBorderColor(kLightGrey);
    Shape3->setFill(forms::Shape::Fill::DiagonalCross, kHatchGrey);

    // Payee, amount and purpose of the stub.
    auto stubLabel = [&](const char *name, double top, const char *text) {
        forms::Label *l = caption(f, name, {240, top, 975, 255}, QString::fromUtf8(text));
        l->setFont(kSong, 11.25);
        return l;
    };
    auto stubEntry = [&](const char *name, const TwipsRect &rect, int maxLength, const char *text) {
        forms::TextBox *b = entry(f, name, rect, maxLength);
        b->setFont(kSong, 9);
        b->setText(QString::fromUtf8(text));
        return b;
    };
    L21 = stubLabel("L21", 2160, "收款人：");
    Tsk = stubEntry("Tsk", {1080, 2200, 1780, 200}, kStubPayeeLength, "上海");
    L22 = line(f, "L22", {1080, 2400, 2760, 2400}, kCaptionGrey);
    L31 = stubLabel("L31", 2580, "金  额：");
    Tje = stubEntry("Tje", {1080, 2622, 1575, 200}, kMaxAmountLength, "");
    Tje->setLocked(true);
    L32 = line(f, "L32", {1080, 2820, 2760, 2820}, kCaptionGrey);
    L41 = stubLabel("L41", 3000, "用  途：");
    Tyt = stubEntry("Tyt", {1080, 3045, 1575, 200}, 7, "货款");
    L42 = line(f, "L42", {1080, 3240, 2760, 3240}, kCaptionGrey);

    // The boxed payee/amount/purpose block of the newer form.
    Shx1 = f.addShape("Shx1", {120, 2280, 2775, 1095});
    Shx1->setBorderColor(kCaptionGrey);
    Shx1->setVisible(false);
    Lx1 = line(f, "Lx1", {120, 2645, 2895, 2645}, kCaptionGrey);
    Lx1->setVisible(false);
    Lx2 = line(f, "Lx2", {120, 3010, 2895, 3010}, kCaptionGrey);
    Lx2->setVisible(false);

    Chcg = f.addCheckBox("Chcg", {240, 3480, 1215, 255});
    Chcg->setCaption(QStringLiteral("无存根联"));
    Chcg->setFont(kSong, 9.75);
    Chxb = f.addCheckBox("Chxb", {1800, 3480, 735, 255});
    Chxb->setCaption(QStringLiteral("新版"));
    Chxb->setForeColor(kMaroon);
    Chxb->setEnabled(false);

    // The grey cover over the whole stub for cheques without one; 无存根联
    // stays above it so the cover can be taken off again.
    Pcg = f.addPictureBox("Pcg", {0, 0, 1095, 255});
    Pcg->setBackColor(kLightGrey);
    Pcg->setBorder(false);
    Pcg->setVisible(false);
    Chcg->bringToFront();
}

void Zhpdy1::setTabOrder()
{
    m_form->setTabOrder({Tdn, Tdy, Tdr, Tskr, Trmb, Tytu, Cm2, Txn, Txy, Txr, Tsk, Tje, Tyt, Cm1,
                         Ch1, Ch2, Ch3, Ch4, Cm3, Tl, Tt, Cb1, Cm5, Li1, Chcg, Ch5, Chxb});
}

void Zhpdy1::wireEvents()
{
    forms::Form &f = *m_form;
    f.onLoad([this] { openingSequence(); });
    f.onActivate([this] { activation(); });
    f.onResize([this] { resizing(); });
    f.onUnload([this] { closingSequence(); });

    Ch1->onClick([this] { Ch1Click(); });
    Ch2->onClick([this] { Ch2Click(); });
    Ch3->onClick([this] { Ch3Click(); });
    Ch4->onClick([this] { Ch4Click(); });
    Ch5->onClick([this] { Ch5Click(); });
    Chcg->onClick([this] { ChcgClick(); });
    Cm1->onClick([this] { Cm1Click(); });
    Cm2->onClick([this] { Cm2Click(); });
    Cm3->onClick([this] { Cm3Click(); });
    Cm5->onClick([this] { Cm5Click(); });
    Image1->onDblClick([this] { Image1DblClick(); });

    const DatePairBoxes pairs[] = {
        {Tdn, Txn, &Zhpdy1::yearRule},
        {Tdy, Txy, &Zhpdy1::monthRule},
        {Tdr, Txr, &Zhpdy1::dayRule},
    };
    for (const DatePairBoxes &pair : pairs) {
        pair.capital->onGotFocus([this, pair] { dateGotFocus(pair); });
        // Every change of the capital box, typed or set by a rule, reaches the
        // stub's twin at once.
        pair.capital->onChange([pair] { pair.lowercase->setText(pair.capital->text()); });
        pair.capital->onKeyUp([this](int keyCode, int) { dateKeyUp(keyCode); });
        pair.capital->onLostFocus([this, pair] { dateLostFocus(pair); });
    }

    Tskr->onChange([this] { payeeChangeRule(); });
    Tskr->onGotFocus([this] { guarded([&] { selectAll(Tskr); }); });
    Tskr->onLostFocus([this] {
        guarded([&] { Tskr->setSelStart(0); });
        guarded([&] {
            const QString trimmed = trimSpaces(Tskr->text());
            if (trimmed != Tskr->text())
                Tskr->setText(trimmed);
        });
    });
    Tskr->onDblClick([this] { Cm1Click(); });

    Trmb->onGotFocus([this] {
        guarded([&] { Trmb->setText(Tje->text()); });
        guarded([&] { selectAll(Trmb); });
    });
    Trmb->onChange([this] { Tje->setText(Trmb->text().left(kMaxAmountLength)); });
    Trmb->onKeyUp([this](int keyCode, int) {
        if (keyCode == forms::keys::Return)
            Cm2->setFocus();
    });
    Trmb->onLostFocus([this] { amountRule(); });

    Tytu->onChange([this] {
        guarded([&] { Tyt->setText(Tytu->text()); });
        guarded([&] { Li1->setVisible(false); });
    });
    Tytu->onClick([this] { Li1->setVisible(true); });
    Tytu->onLostFocus([this] { Li1->setVisible(false); });
    Li1->onMouseMove([this](int, int, double, double y) { pickListMove(y); });
    Li1->onMouseDown([this](int, int, double, double) { pickListPress(); });
}

// ---------------------------------------------------------- window sequences

void Zhpdy1::openingSequence()
{
    // 1. The additional-information caption sits on the date row.
    guarded([&] { Lfj->setTop(840); });
    // 2. Above all other windows while it is open.
    guarded([&] { m_form->setStaysOnTop(true); });

    // 3. Today's date, each part through its rule.
    QDate today;
    guarded([&] { today = dialogs::today(); });
    guarded([&] { Tdn->setText(QString::number(today.year()).rightJustified(4, u'0')); });
    guarded([&] { yearRule(); });
    guarded([&] { Tdy->setText(QString::number(today.month()).rightJustified(2, u'0')); });
    guarded([&] { monthRule(); });
    guarded([&] { Tdr->setText(QString::number(today.day()).rightJustified(2, u'0')); });
    guarded([&] { dayRule(); });

    guarded([&] { m_chequePayee = document::documentStore().ChequePayee; });
    // 4. The firm's mark on its own cheques.
    guarded([&] {
        if (holdsOrFailed([&] { return m_chequePayee == QStringView(kFirmName); }))
            Label18->setVisible(true);
    });

    // 5. The payee: the one remembered, else the host's. The stub's payee
    // follows through the change rule; it is run once more here so that an
    // empty payee also empties the stub's placeholder "上海".
    guarded([&] {
        const QString stored = m_settings.read(QStringLiteral("Tskr"));
        if (holdsOrFailed([&] { return !stored.isEmpty(); }))
            Tskr->setText(stored);
        else
            Tskr->setText(m_chequePayee);
    });
    guarded([&] { payeeChangeRule(); });

    // 6. The print shifts.
    guarded([&] {
        if (const auto text = dialogs::ShiftTextFromSetting(m_settings.read(QStringLiteral("Tl"))))
            Tl->setText(*text);
    });
    guarded([&] {
        if (const auto text = dialogs::ShiftTextFromSetting(m_settings.read(QStringLiteral("Tt"))))
            Tt->setText(*text);
    });

    // 7. The window position, when it is on the screen.
    guarded([&] {
        if (const auto left = dialogs::RestoredLeft(m_settings.read(QStringLiteral("L")), m_form->width(),
                                           forms::ScreenWidthTwips()))
            m_form->setLeft(*left);
    });
    guarded([&] {
        if (const auto top = dialogs::RestoredTop(m_settings.read(QStringLiteral("T")), forms::ScreenHeightTwips()))
            m_form->setTop(*top);
    });

    // 8. Always the newer stub form.
    guarded([&] { Chxb->setValue(1); });
    guarded([&] { stubLayout(); });

    // 9. The options, each rule at once.
    struct Option {
        const char *key;
        forms::CheckBox *box;
        void (Zhpdy1::*rule)();
    };
    const Option options[] = {
        {"C1", Ch1, &Zhpdy1::Ch1Click}, {"C2", Ch2, &Zhpdy1::Ch2Click},
        {"C3", Ch3, &Zhpdy1::Ch3Click}, {"C4", Ch4, &Zhpdy1::Ch4Click},
        {"C5", Ch5, &Zhpdy1::Ch5Click},
    };
    for (const Option &o : options) {
        guarded([&] {
            if (const auto state = CheckStateFromSetting(m_settings.read(QString::fromLatin1(o.key)))) {
                o.box->setValue(*state ? 1 : 0);
                (this->*o.rule)();
            }
        });
    }

    // 10. The circle mark.
    guarded([&] {
        if (Sh1HiddenBySetting(m_settings.read(QStringLiteral("sh1"))))
            Sh1->setVisible(false);
    });

    // 11. The printer list: "无" first, then the system's printers in order.
    dialogs::fillPrinterList(*Cb1, m_printers);

    // 12. The printer chosen last time: by name, else by its place in the list.
    dialogs::restorePrinterChoice(*Cb1, m_settings);

    // 13. The host's amount through the amount rule.
    guarded([&] {
        const QString amount = document::documentStore().ChequeAmount;
        if (holdsOrFailed([&] { return !amount.isEmpty(); })) {
            guarded([&] { Trmb->setText(amount); });
            guarded([&] { amountRule(); });
        }
    });
}

void Zhpdy1::activation()
{
    // Enter then prints.
    guarded([&] { Cm2->setFocus(); });
}

void Zhpdy1::resizing()
{
    guarded([&] { Pcg->setHeight(m_form->scaleHeight()); });
    guarded([&] { Pcg->setWidth(kCoverWidth); });
}

void Zhpdy1::closingSequence()
{
    // Each key's value is taken on its own step (a control that cannot be read
    // loses its key alone); then all of them go to the file in one write, in
    // this order.
    auto state = [](forms::CheckBox *box) { return box->value() == 1 ? QStringLiteral("1") : QStringLiteral("0"); };
    QList<settings::SettingValue> values;
    auto add = [&](const char *key, const auto &value) {
        guarded([&] { values.append({QString::fromLatin1(key), value()}); });
    };
    add("Tskr", [&] { return Tskr->text(); });
    add("Tl", [&] { return Tl->text(); });
    add("Tt", [&] { return Tt->text(); });
    add("L", [&] { return dialogs::PositionText(float(m_form->left())); });
    add("T", [&] { return dialogs::PositionText(float(m_form->top())); });
    add("C1", [&] { return state(Ch1); });
    add("C2", [&] { return state(Ch2); });
    add("C3", [&] { return state(Ch3); });
    add("C4", [&] { return state(Ch4); });
    add("C5", [&] { return state(Ch5); });
    add("Chxb", [&] { return state(Chxb); });
    dialogs::addPrinterChoice(*Cb1, values);
    add("sh1", [&] { return Sh1->visible() ? QStringLiteral("1") : QStringLiteral("0"); });
    guarded([&] { m_settings.write(values); });
}

void Zhpdy1::showModal()
{
    m_form->showModal();
}

// ------------------------------------------------------------ option rules

void Zhpdy1::Ch1Click()
{
    if (Ch1->value() == 1) {
        Tsk->setVisible(true);
        Tje->setVisible(true);
        Tyt->setVisible(true);
        if (Ch4->value() == 1) {
            Txn->setVisible(true);
            Txy->setVisible(true);
            Txr->setVisible(true);
        }
        Ch4->setEnabled(true);
    } else {
        for (forms::TextBox *b : {Txn, Txy, Txr, Tsk, Tje, Tyt})
            b->setVisible(false);
        Ch4->setEnabled(false);
    }
}

void Zhpdy1::Ch4Click()
{
    if (Ch4->value() == 1) {
        if (Ch1->value() == 1)
            for (forms::TextBox *b : {Txn, Txy, Txr})
                b->setVisible(true);
    } else {
        for (forms::TextBox *b : {Txn, Txy, Txr})
            b->setVisible(false);
    }
}

void Zhpdy1::Ch2Click()
{
    if (Ch2->value() == 1) {
        Ch3->setEnabled(true);
        L1->setVisible(true);
        L2->setVisible(true);
        for (int i = 1; i <= 8; ++i)
            if (m_L[i]->caption() != kYuanSignText || Ch3->value() == 1)
                m_L[i]->setVisible(true);
    } else {
        Ch3->setEnabled(false);
        L1->setVisible(false);
        L2->setVisible(false);
        for (int i = 1; i <= 8; ++i)
            m_L[i]->setVisible(false);
    }
}

void Zhpdy1::Ch3Click()
{
    for (int i = 1; i <= 8; ++i)
        m_L[i]->setVisible(true);
    if (Ch3->value() != 1)
        for (int i = 1; i <= 8; ++i)
            if (m_L[i]->caption() == kYuanSignText)
                m_L[i]->setVisible(false);
}

void Zhpdy1::Ch5Click()
{
    const bool shown = Ch5->value() == 1;
    for (forms::TextBox *b : {Tdn, Tdy, Tdr})
        b->setVisible(shown);
}

void Zhpdy1::ChcgClick()
{
    // Decided by the cover itself, not by the tick, so the two never disagree
    // for long.
    if (Pcg->visible()) {
        Pcg->setVisible(false);
        Chcg->setBackColor(forms::SystemColor(forms::SystemColorInactiveCaptionText));
        Ch1->setEnabled(true);
    } else {
        Pcg->setVisible(true);
        Chcg->setBackColor(kLightGrey);
        Ch1->setEnabled(false);
    }
}

void Zhpdy1::stubLayout()
{
    struct Top {
        forms::Control *control;
        double top;
    };
    const Top tops[] = {
        {L21, 2370}, {L31, 2735}, {L41, 3100}, {Tsk, 2410}, {Tje, 2777}, {Tyt, 3145},
        {L11, 2080}, {L12, 2080}, {L13, 2080}, {L14, 2080}, {Txn, 2080}, {Txy, 2080}, {Txr, 2080},
    };
    for (const Top &t : tops)
        guarded([&] { t.control->setTop(t.top); });
    for (forms::Control *c : {static_cast<forms::Control *>(L22), static_cast<forms::Control *>(L32),
                              static_cast<forms::Control *>(L42)})
        guarded([&] { c->setVisible(false); });
    for (forms::Control *c : {static_cast<forms::Control *>(Shx1), static_cast<forms::Control *>(Lx1),
                              static_cast<forms::Control *>(Lx2), static_cast<forms::Control *>(Lfj),
                              static_cast<forms::Control *>(m_Lfj[0]), static_cast<forms::Control *>(m_Lfj[1]),
                              static_cast<forms::Control *>(m_Lfj[2]), static_cast<forms::Control *>(m_Lfj[3])})
        guarded([&] { c->setVisible(true); });
}

// ------------------------------------------------------------------ buttons

void Zhpdy1::Cm1Click()
{
    // Only a place for the focus to go: Enter in a date box and a double-click
    // on the payee land here.
}

void Zhpdy1::Cm2Click()
{
    const dialogs::PrintOutcome outcome = PrintCheque(
        *this, printers(), m_chequePayee, [](const QString &title, const QString &text) {
            return dialogs::showMessage(title, text) == forms::MessageBox::Answer::Ok;
        });
    if (outcome == dialogs::PrintOutcome::Printed) {
        m_form->close();
    } else if (outcome == dialogs::PrintOutcome::Failed) {
        // The cheque did not go out; the user must not take the silence for a
        // printed cheque. The dialog stays open for another try.
        dialogs::showMessage(QStringLiteral("支票打印"), kPrintFailedText, forms::MessageBox::Buttons::Ok);
    }
}

void Zhpdy1::Cm3Click()
{
    m_form->close();
}

void Zhpdy1::Cm5Click()
{
    F2->setVisible(!F2->visible());
}

void Zhpdy1::Image1DblClick()
{
    Sh1->setVisible(!Sh1->visible());
}

// --------------------------------------------------------------- date boxes

void Zhpdy1::dateGotFocus(const DatePairBoxes &pair)
{
    // The user edits digits, never capital numerals.
    guarded([&] { pair.capital->setText(pair.lowercase->text()); });
    guarded([&] { selectAll(pair.capital); });
}

void Zhpdy1::dateKeyUp(int keyCode)
{
    // Enter leaves the box, which applies its rule.
    if (keyCode == forms::keys::Return)
        Cm1->setFocus();
}

void Zhpdy1::dateLostFocus(const DatePairBoxes &pair)
{
    (this->*pair.rule)();
}

namespace {

// The capital box first: its change rule copies the capital text into the
// twin, which is then overwritten with the digits.
void applyDatePair(forms::TextBox *capital, forms::TextBox *lowercase, const numerals::DatePair &p)
{
    capital->setText(p.capital);
    lowercase->setText(p.lowercase);
}

}  // namespace

void Zhpdy1::yearRule() { applyDatePair(Tdn, Txn, numerals::YearRule(Tdn->text())); }
void Zhpdy1::monthRule() { applyDatePair(Tdy, Txy, numerals::MonthRule(Tdy->text())); }
void Zhpdy1::dayRule() { applyDatePair(Tdr, Txr, numerals::DayRule(Tdr->text())); }

// ------------------------------------------------------ payee, amount, purpose

void Zhpdy1::payeeChangeRule()
{
    PayeeDerived d;
    guarded([&] { d = PayeeRule(Tskr->text()); });
    guarded([&] { Tsk->setText(d.stub); });
    guarded([&] { Tskr->setToolTipText(d.tip); });
}

void Zhpdy1::amountRule()
{
    AmountFields f;
    guarded([&] { f = AmountRule(Trmb->text()); });
    if (f.refused()) {
        guarded([&] { Trmb->setText(QString()); });
        guarded([&] { Tje->setText(QString()); });
        for (int i = 1; i <= 8; ++i)
            guarded([&] { m_L[i]->setCaption(QString()); });
        guarded([&] { L1->setCaption(QString()); });
        guarded([&] { L2->setCaption(QString()); });
        return;
    }
    guarded([&] { Trmb->setText(f.capital); });
    guarded([&] { Tje->setText(f.stub); });
    for (int i = 1; i <= 8; ++i)
        guarded([&] { m_L[i]->setCaption(f.L[i - 1]); });
    guarded([&] { L1->setCaption(f.L1); });
    guarded([&] { L2->setCaption(f.L2); });
    guarded([&] { Ch3Click(); });
    guarded([&] { Ch2Click(); });
}

void Zhpdy1::pickListMove(double y)
{
    int index = -1;
    guarded([&] { index = PickListIndex(y, Li1->height(), Li1->listCount()); });
    if (index >= 0)
        guarded([&] { Li1->setListIndex(index); });
}

void Zhpdy1::pickListPress()
{
    guarded([&] { Tytu->setText(Li1->text()); });
    // Picking the item the box already holds changes nothing, so the list is
    // put away here as well.
    guarded([&] { Li1->setVisible(false); });
}

// -------------------------------------------------------------------- view

print::Printers &Zhpdy1::printers() const
{
    return m_printers.list();
}

forms::TextBox *Zhpdy1::textBox(const QString &name) const
{
    return m_form->find<forms::TextBox>(forms::ControlName::parse(name));
}

bool Zhpdy1::visible(const QString &control) const
{
    forms::Control *c = m_form->control(control);
    if (!c)
        throw RuntimeError(errors::SubscriptOutOfRange, "no such control on the cheque dialog");
    return c->visible();
}

QString Zhpdy1::text(const QString &control) const
{
    forms::Control *c = m_form->control(control);
    if (auto *box = dynamic_cast<forms::TextBox *>(c))
        return box->text();
    if (auto *label = dynamic_cast<forms::Label *>(c))
        return label->caption();
    throw RuntimeError(errors::SubscriptOutOfRange, "no text box or label of this name on the cheque dialog");
}

int Zhpdy1::cb1Count() const { return Cb1->listCount(); }
int Zhpdy1::cb1Index() const { return Cb1->listIndex(); }

// ---------------------------------------------------------------- opening

void ShowChequeDialog()
{
    // A fresh dialog for every opening: nothing survives it but the settings
    // file and the document store.
    Zhpdy1 dialog;
    dialog.showModal();
}

// ------------------------------------------------------------ the cog wheel

QPixmap CogWheelPicture(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double c = size / 2.0;
    const double outer = size * 0.47;
    const double root = size * 0.36;
    const double hub = size * 0.14;
    constexpr int teeth = 10;

    // The wheel's outline: teeth as trapezia between root and tip circles.
    QPainterPath wheel;
    for (int t = 0; t < teeth; ++t) {
        const double a0 = 2 * std::numbers::pi * t / teeth;
        const double step = 2 * std::numbers::pi / teeth;
        const double pts[4][2] = {
            {root, a0},
            {outer, a0 + step * 0.12},
            {outer, a0 + step * 0.38},
            {root, a0 + step * 0.5},
        };
        for (int k = 0; k < 4; ++k) {
            const QPointF pt(c + pts[k][0] * std::cos(pts[k][1]), c + pts[k][0] * std::sin(pts[k][1]));
            if (t == 0 && k == 0)
                wheel.moveTo(pt);
            else
                wheel.lineTo(pt);
        }
        const double aEnd = a0 + step;
        wheel.lineTo(c + root * std::cos(aEnd), c + root * std::sin(aEnd));
    }
    wheel.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(QPointF(c, c), hub, hub);
    wheel = wheel.subtracted(hole);

    QRadialGradient shade(QPointF(c * 0.8, c * 0.8), outer);
    shade.setColorAt(0, QColor(0x6F, 0xA8, 0xFF));
    shade.setColorAt(1, QColor(0x1F, 0x4F, 0xC8));
    p.setPen(QPen(QColor(0x10, 0x2A, 0x80), std::max(1.0, size / 64.0)));
    p.setBrush(shade);
    p.drawPath(wheel);
    // A ring between hub and teeth, as on a machined gear.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xC8, 0xDC, 0xFF), std::max(1.0, size / 40.0)));
    p.drawEllipse(QPointF(c, c), root * 0.72, root * 0.72);
    p.end();
    return pixmap;
}

}  // namespace zpchj::cheque
