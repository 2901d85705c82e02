// SPDX-License-Identifier: Apache-2.0
// The cheque dialog's layout: the picture of the cheque, stub left of the
// dotted dividing line and face right of it, with every control at the
// twips of the stationery, and the order Tab takes through them.

#include "cheque/zhpdy1.h"

#include "cheque/cheque_cog.h"
#include "cheque/field_rules.h"
#include "cheque/zhpdy1_picture.h"
#include "core/guarded_step.h"
#include "dialogs/print_settings_frame.h"
#include "forms/dialog_toolkit.h"
#include "fonts/face_names.h"

#include <QPixmap>
#include <QWidget>

namespace zpchj::cheque {

using forms::Alignment;
using forms::TwipsLine;
using forms::TwipsRect;
using namespace picture;

namespace {

using fonts::kKaiTi;
using fonts::kSongTi;

}  // namespace

Zhpdy1::Zhpdy1() : m_form(std::make_unique<forms::Form>(QStringLiteral("zhpdy1")))
{
    forms::Form &f = *m_form;
    f.setCaption(QStringLiteral("支票打印"));
    f.setClientSize(10890, 3870);
    f.setFont(kSongTi, 12);
    f.setBackColor(forms::systemColor(forms::kSystemColorInactiveCaptionText));
    buildStub();
    buildFace();
    setTabOrder();
    wireEvents();
}

Zhpdy1::~Zhpdy1() = default;

namespace {

forms::Label *caption(forms::Form &f, const forms::ControlName &name, const TwipsRect &rect, const QString &text,
                      forms::Control *container = nullptr)
{
    forms::Label *label = f.addLabel(name, rect, container);
    label->setCaption(text);
    label->setForeColor(kCaptionGrey);
    return label;
}

forms::TextBox *entry(forms::Form &f, const forms::ControlName &name, const TwipsRect &rect, int maxLength,
                      forms::Control *container = nullptr)
{
    forms::TextBox *box = f.addTextBox(name, rect, container);
    box->setBorder(false);
    box->setForeColor(kEntryBlue);
    box->setMaxLength(maxLength);
    return box;
}

forms::LineControl *line(forms::Form &f, const forms::ControlName &name, const TwipsLine &ends, forms::Rgb colour,
                         forms::Control *container = nullptr)
{
    forms::LineControl *l = f.addLine(name, ends, container);
    l->setBorderColor(colour);
    return l;
}

}  // namespace

void Zhpdy1::buildFace()
{
    forms::Form &f = *m_form;

    forms::Label *Label2 = f.addLabel("Label2", {4920, 120, 2055, 495});
    Label2->setCaption(QStringLiteral("支票打印"));
    Label2->setFont(kKaiTi, 24, true);
    Label2->setForeColor(kGreen);
    Label2->setTransparent(true);

    // Issue date in capital numerals: year, month, day.
    forms::Label *Label11 = caption(f, "Label11", {3240, 840, 1815, 255}, QStringLiteral("出票日期(大写)"));
    Label11->setFont(kSongTi, 11.25);
    Tdn = entry(f, "Tdn", {5040, 840, 975, 230}, 7);
    Tdn->setAlignment(Alignment::Right);
    Tdn->setFont(kSongTi, 11.25);
    caption(f, "Label12", {6120, 840, 255, 255}, QStringLiteral("年"));
    Tdy = entry(f, "Tdy", {6480, 840, 650, 230}, 7);
    Tdy->setAlignment(Alignment::Center);
    Tdy->setFont(kSongTi, 11.25);
    caption(f, "Label13", {7200, 840, 255, 255}, QStringLiteral("月"));
    Tdr = entry(f, "Tdr", {7560, 840, 650, 230}, 7);
    Tdr->setAlignment(Alignment::Center);
    Tdr->setFont(kSongTi, 11.25);
    caption(f, "Label14", {8280, 840, 255, 255}, QStringLiteral("日"));

    // Payee, framed in light cyan.
    caption(f, "Label10", {3240, 1200, 975, 255}, QStringLiteral("收款人："));
    forms::Shape *Shape2 = f.addShape("Shape2", {4005, 1185, 4650, 300});
    Shape2->setBorderColor(kLightCyan);
    Tskr = entry(f, "Tskr", {4020, 1208, 4605, 250}, 30);
    Tskr->setFont(kSongTi, 11.25);
    Cm1 = f.addCommandButton("Cm1", {8640, 1200, 300, 300});
    Cm1->setCaption(QStringLiteral("…"));
    Cm1->setGraphical(true);
    Cm1->setFont(kSongTi, 8.25);

    // Amount in capital wording and the ten digit cells under their places.
    forms::Shape *Shape1 = f.addShape("Shape1", {3240, 1560, 7455, 650});
    Shape1->setBorderColor(kCaptionGrey);
    caption(f, "Label15", {3360, 1620, 735, 255}, QStringLiteral("人民币"));
    caption(f, "Label16", {3360, 1900, 735, 255}, QStringLiteral("(大写)"));
    Trmb = entry(f, "Trmb", {4080, 1720, 4575, 330}, 0);
    Trmb->setFont(kSongTi, 11.25);
    forms::Label *Label17 = caption(f, "Label17", {8720, 1630, 2055, 255}, QStringLiteral("千百十万千百十元角分"));
    Label17->setFont(kSongTi, 9.75);
    // The place names' label reaches past the amount frame's right edge
    // (10775 against 10695) and paints its background: it lies under the
    // frame and the grid, so the frame's right edge shows beside 分.
    Label17->sendToBack();

    // Cells from the highest place (L(8), 千万) to 分 (L2), left to right.
    const double cellLeft[10] = {8720, 8900, 9116, 9320, 9488, 9690, 9896, 10085, 10288, 10480};
    auto cell = [&](const forms::ControlName &name, double left) {
        forms::Label *c = f.addLabel(name, {left, 1920, 195, 615});
        c->setForeColor(kEntryBlue);
        c->setAlignment(Alignment::Center);
        c->setFont(kSongTi, 11.25);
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
        forms::LineControl *l = line(f, {QStringLiteral("Line%1").arg(5 + k)}, {gridX[k], 1560, gridX[k], 2192},
                                     kCaptionGrey);
        if (gridX[k] == 9085 || gridX[k] == 9680 || gridX[k] == 10270)
            l->setBorderWidth(2);
    }
    line(f, "Line15", {8680, 1880, 10680, 1880}, kCaptionGrey);

    // Purpose with its pick list.
    caption(f, "Label30", {3240, 2400, 495, 255}, QStringLiteral("用途"));
    Tytu = entry(f, "Tytu", {3720, 2400, 1095, 230}, 4);
    Tytu->setText(QStringLiteral("货款"));
    line(f, "Line17", {3720, 2640, 4560, 2640}, kCaptionGrey);
    Li1 = f.addListBox("Li1", {4560, 2280, 735, 420});
    Li1->addItem(QString());
    Li1->addItem(QStringLiteral("货款"));
    Li1->setFont(kSongTi, 9.75);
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
    Label18->setForeColor(forms::systemColor(forms::kSystemColorButtonFace));
    Label18->setTransparent(true);
    Label18->setVisible(false);

    // Print options.
    forms::Frame *Frame1 = f.addFrame("Frame1", {3240, 3120, 7455, 615});
    Frame1->setCaption(QStringLiteral("打印设置"));
    Frame1->setFont(kSongTi, 9.75);
    auto option = [&](const char *name, const TwipsRect &rect, const char *text) {
        forms::CheckBox *c = f.addCheckBox(name, rect, Frame1);
        c->setCaption(QString::fromUtf8(text));
        c->setFont(kSongTi, 9.75);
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
    Cm5 = dialogs::addPrintSettingsButton(f, "Cm5", {6240, 200, 975, 300}, Frame1);

    // Printer and position shifts, behind 打印设置.
    const dialogs::PrintSettingsFrame settings = dialogs::addPrintSettingsFrame(
        f, {4920, 2400, 4215, 735}, 9, QStringLiteral("-18"), QStringLiteral("-59"), 10);
    F2 = settings.F2;
    Cb1 = settings.Cb1;
    Tt = settings.Tt;
    Tl = settings.Tl;

    Cm3 = f.addCommandButton("Cm3", {9360, 2640, 615, 375});
    Cm3->setCaption(QStringLiteral("退出"));
    Cm3->setCancel(true);
    Cm2 = f.addCommandButton("Cm2", {10080, 2640, 615, 375});
    Cm2->setCaption(QStringLiteral("打印"));
    // 预览 stands above 打印, in the free strip below the amount's frame.
    Cmyl = f.addCommandButton("Cmyl", {10080, 2235, 615, 375});
    Cmyl->setCaption(QStringLiteral("预览"));
    Cmyl->bringToFront();

    // The purpose pick list overlaps the print settings frame's corner; when
    // both are open the list the user is picking from must lie on top.
    Li1->bringToFront();
}

void Zhpdy1::buildStub()
{
    forms::Form &f = *m_form;

    forms::LineControl *Line1 = line(f, "Line1", {kDividingLineX, 0, kDividingLineX, 3960}, kCaptionGrey);
    Line1->setStyle(forms::LineControl::Style::Dotted);

    forms::Label *Label6 = f.addLabel("Label6", {960, 240, 1095, 375});
    Label6->setCaption(QStringLiteral("存根联"));
    Label6->setFont(kKaiTi, 15.75);
    Label6->setForeColor(kDarkGreen);

    // Additional-information lines of the newer form (shown by the stub layout).
    Lfj = f.addLabel("Lfj", {150, 480, 855, 255});
    Lfj->setCaption(QStringLiteral("附加信息"));
    Lfj->setForeColor(kLightGrey);
    Lfj->setFont(kSongTi, 9);
    Lfj->setVisible(false);
    for (int k = 0; k < 4; ++k) {
        const double y = 1080 + 280 * k;
        m_Lfj[k] = line(f, {QStringLiteral("Lfj%1").arg(k + 1)}, {120, y, 2880, y}, kLightGrey);
        m_Lfj[k]->setVisible(false);
    }

    // Issue date in digits.
    auto stubCaption = [&](const char *name, const TwipsRect &rect, const char *text) {
        forms::Label *l = caption(f, name, rect, QString::fromUtf8(text));
        l->setFont(kSongTi, 9);
        return l;
    };
    auto stubDate = [&](const char *name, const TwipsRect &rect) {
        forms::TextBox *b = entry(f, name, rect, 0);
        b->setLocked(true);
        b->setFont(kSongTi, 9);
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
    Image1->setPicture(cogWheelPicture(128));

    Sh1 = f.addShape("Sh1", {1440, 1080, 735, 975});
    Sh1->setShape(forms::Shape::Kind::Circle);
    Sh1->setBorderColor(kLightGrey);
    forms::Shape *Shape3 = f.addShape("Shape3", {1200, 1320, 1215, 495});
    Shape3->setShape(forms::Shape::Kind::Oval);
    Shape3->setBorderColor(kLightGrey);
    Shape3->setFill(forms::Shape::Fill::DiagonalCross, kHatchGrey);

    // Payee, amount and purpose of the stub.
    auto stubLabel = [&](const char *name, double top, const char *text) {
        forms::Label *l = caption(f, name, {240, top, 975, 255}, QString::fromUtf8(text));
        l->setFont(kSongTi, 11.25);
        return l;
    };
    auto stubEntry = [&](const char *name, const TwipsRect &rect, int maxLength, const char *text) {
        forms::TextBox *b = entry(f, name, rect, maxLength);
        b->setFont(kSongTi, 9);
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
    Chcg->setFont(kSongTi, 9.75);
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
    m_form->setTabOrder({Tdn, Tdy, Tdr, Tskr, Trmb, Tytu, Cm2, Txn, Txy, Txr, Tsk,  Tje, Tyt,  Cm1,
                         Ch1, Ch2, Ch3, Ch4,  Cm3,  Tl,   Tt,  Cb1, Cm5, Li1, Chcg, Ch5, Chxb, Cmyl});
}

// The newer stub form, which the opening always puts in place: the payee,
// amount and purpose rows move into the boxed block Shx1 with its dividing
// lines, and the date in digits below the four additional-information lines.
void Zhpdy1::stubLayout()
{
    struct Top {
        forms::Control *control;
        double top;
    };
    const Top tops[] = {
        {L21, 2370}, {L31, 2735}, {L41, 3100}, {Tsk, 2410}, {Tje, 2777}, {Tyt, 3145}, {L11, 2080},
        {L12, 2080}, {L13, 2080}, {L14, 2080}, {Txn, 2080}, {Txy, 2080}, {Txr, 2080},
    };
    // Plain positions and visibilities of controls: one step.
    guarded([&] {
        for (const Top &t : tops)
            t.control->setTop(t.top);
        for (forms::Control *c : {static_cast<forms::Control *>(L22), static_cast<forms::Control *>(L32),
                                  static_cast<forms::Control *>(L42)})
            c->setVisible(false);
        for (forms::Control *c : {static_cast<forms::Control *>(Shx1), static_cast<forms::Control *>(Lx1),
                                  static_cast<forms::Control *>(Lx2), static_cast<forms::Control *>(Lfj),
                                  static_cast<forms::Control *>(m_Lfj[0]), static_cast<forms::Control *>(m_Lfj[1]),
                                  static_cast<forms::Control *>(m_Lfj[2]), static_cast<forms::Control *>(m_Lfj[3])})
            c->setVisible(true);
    });
}

}  // namespace zpchj::cheque
