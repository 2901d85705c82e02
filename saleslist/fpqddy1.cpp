// SPDX-License-Identifier: Apache-2.0
#include "saleslist/fpqddy1.h"

#include "core/guarded_step.h"
#include "dialogs/print_flow.h"
#include "dialogs/print_settings_frame.h"
#include "dialogs/preview_window.h"
#include "dialogs/printer_choice.h"
#include "dialogs/setting_rules.h"
#include "document/document_store.h"
#include "forms/dialog_toolkit.h"
#include "destinations/printer_list.h"
#include "saleslist/list_items.h"
#include "saleslist/list_preview.h"
#include "saleslist/list_print.h"
#include "saleslist/store_list_view.h"
#include "fonts/face_names.h"

#include <QWidget>

#include <cstdint>
#include <optional>

namespace zpchj::saleslist {

using forms::TwipsRect;

namespace {

constexpr forms::Rgb kEntryBlue = 0x0000FF;  // what the host handed over, and what prints

using fonts::kKaiTi;
using fonts::kSongTi;

void selectAll(forms::TextBox *box)
{
    box->setSelStart(0);
    box->setSelLength(int(box->text().size()));
}

}  // namespace

// ------------------------------------------------------------------ layout

Fpqddy1::Fpqddy1() : m_form(std::make_unique<forms::Form>(QStringLiteral("fpqddy1")))
{
    forms::Form &f = *m_form;
    f.setCaption(QStringLiteral("发票清单打印"));
    f.setClientSize(7725, 4380);
    f.setFont(kSongTi, 12);
    f.setBackColor(forms::systemColor(forms::kSystemColorButtonFace));
    build();
    setTabOrder();
    wireEvents();
}

Fpqddy1::~Fpqddy1() = default;

void Fpqddy1::build()
{
    forms::Form &f = *m_form;

    Lb1 = f.addLabel("Lb1", {720, 120, 6375, 495});
    Lb1->setCaption(QStringLiteral("销售货物或者提供应税劳务清单"));
    Lb1->setFont(kKaiTi, 20.25, true);
    Lb1->setTransparent(true);

    // The header fields: a caption, then the box with the host's text.
    struct Field {
        const char *caption;
        TwipsRect label;
        TwipsRect box;
    };
    const Field fields[6] = {
        {"购买方名称：", {240, 840, 1455, 255}, {1680, 840, 4125, 250}},
        {"销售方名称：", {240, 1200, 1455, 255}, {1680, 1200, 4125, 250}},
        {"所属增值税专用发票代码：", {240, 1680, 2775, 255}, {3120, 1680, 1365, 250}},
        {"号码：", {4920, 1680, 735, 255}, {5640, 1680, 1365, 250}},
        {"开票日期：", {2280, 3960, 1455, 255}, {3480, 3960, 1815, 255}},
        {"开票人：", {5640, 3960, 975, 255}, {6600, 3960, 645, 250}},
    };
    for (int i = 0; i < 6; ++i) {
        L1[i] = f.addLabel({"L1", i}, fields[i].label);
        L1[i]->setCaption(QString::fromUtf8(fields[i].caption));
        L1[i]->setFont(kSongTi, 11.25);
        L1[i]->setTransparent(true);
    }
    for (int i = 0; i < 6; ++i) {
        T1[i] = f.addTextBox({"T1", i}, fields[i].box);
        T1[i]->setBorder(false);
        T1[i]->setBackColor(forms::systemColor(forms::kSystemColor3DLight));
        T1[i]->setForeColor(kEntryBlue);
        T1[i]->setFont(kSongTi, i == 4 ? 12 : 11.25);
        T1[i]->setMaxLength(kHeaderBoxLimits[i]);
    }

    // The small picture of the list's grid: the outline, the heading rule and
    // the column rules between the eight columns.
    Sh1 = f.addShape("Sh1", {360, 2280, 7095, 1455});
    Ln[0] = f.addLine({"Ln", 0}, {360, 2640, 7440, 2640});
    const double columnRules[8] = {960, 2040, 3000, 3360, 4200, 5160, 5880, 6240};
    for (int k = 0; k < 8; ++k)
        Ln[k + 1] = f.addLine({"Ln", k + 1}, {columnRules[k], 2280, columnRules[k], 3720});

    // The print mode; overlay print until the opening sequence chooses.
    Op[0] = f.addOptionButton({"Op", 0}, {6360, 2760, 855, 255});
    Op[0]->setCaption(QStringLiteral("套打"));
    Op[1] = f.addOptionButton({"Op", 1}, {6360, 3120, 975, 255});
    Op[1]->setCaption(QStringLiteral("全打"));
    Op[0]->setValue(true);

    Cm3 = f.addCommandButton("Cm3", {6000, 960, 615, 375});
    Cm3->setCaption(QStringLiteral("退出"));
    Cm3->setCancel(true);
    Cm2 = f.addCommandButton("Cm2", {6840, 960, 615, 375});
    Cm2->setCaption(QStringLiteral("打印"));
    Cm2->setDefault(true);
    Cm1 = dialogs::addPrintSettingsButton(f, "Cm1", {360, 3840, 975, 300});
    // 预览 below 打印, between the invoice number and the grid picture.
    Cmyl = f.addCommandButton("Cmyl", {6840, 1950, 615, 315});
    Cmyl->setCaption(QStringLiteral("预览"));

    // Printer and print shifts, behind 打印设置; it lies over the grid
    // picture when shown.
    const dialogs::PrintSettingsFrame settings = dialogs::addPrintSettingsFrame(
        f, {1080, 2640, 4215, 735}, 9.75, QStringLiteral("0"), QStringLiteral("0"), 1);
    F2 = settings.F2;
    Cb1 = settings.Cb1;
    Label28 = settings.Label28;
    Tt = settings.Tt;
    Label29 = settings.Label29;
    Tl = settings.Tl;
}

void Fpqddy1::setTabOrder()
{
    m_form->setTabOrder({T1[0], T1[1], T1[2], T1[3], T1[4], T1[5], Cm2, Cm3, Op[0], Op[1], Cm1, Cb1, Tt, Tl, Cmyl});
}

void Fpqddy1::wireEvents()
{
    forms::Form &f = *m_form;
    f.onLoad([this] { openingSequence(); });
    f.onActivate([this] { activation(); }, forms::Form::Activation::EveryTime);
    f.onUnload([this] { closingSequence(); });

    Op[0]->onClick([this] { modeRule(false); });
    Op[1]->onClick([this] { modeRule(true); });
    Cm1->onClick([this] { Cm1Click(); });
    Cm2->onClick([this] { Cm2Click(); });
    Cm3->onClick([this] { Cm3Click(); });
    Cmyl->onClick([this] { CmylClick(); });
    for (int i = 0; i < 6; ++i)
        T1[i]->onKeyUp([this, i](int keyCode, int) { headerKeyUp(i, keyCode); });
}

// ---------------------------------------------------------- window sequences

void Fpqddy1::openingSequence()
{
    // Above all other windows while it is open.
    guarded([&] { m_form->setStaysOnTop(true); });

    // The print shifts.
    guarded([&] {
        if (const auto text = dialogs::shiftTextFromSetting(m_settings.read(QStringLiteral("Tl"))))
            Tl->setText(*text);
    });
    guarded([&] {
        if (const auto text = dialogs::shiftTextFromSetting(m_settings.read(QStringLiteral("Tt"))))
            Tt->setText(*text);
    });

    // The print mode; selecting full print runs its mode rule.
    guarded([&] {
        if (holdsOrFailed([&] { return fullPrintFromSetting(m_settings.read(QStringLiteral("Qd"))); }))
            Op[1]->setValue(true);
        else
            modeRule(false);
    });

    // The window position, when it is on the screen.
    guarded([&] {
        if (const auto left = dialogs::restoredLeft(m_settings.read(QStringLiteral("L")), m_form->width(),
                                                    forms::screenWidthTwips()))
            m_form->setLeft(*left);
    });
    guarded([&] {
        if (const auto top = dialogs::restoredTop(m_settings.read(QStringLiteral("T")), forms::screenHeightTwips()))
            m_form->setTop(*top);
    });

    // The host's header fields, whatever they hold; a text longer than its
    // box is cut to the box's limit.
    for (int i = 0; i < 6; ++i)
        guarded([&] { T1[i]->setText(document::documentStore().ListHeader[std::size_t(i)]); });

    // The printer list: "无" first, then the system's printers in order.
    dialogs::fillPrinterList(*Cb1, m_printers);

    // The printer chosen last time: by name, else by its place.
    m_gonePrinter = dialogs::restorePrinterChoice(*Cb1, m_settings);

    // The copies the preview offers first.
    guarded([&] { m_copies = copiesFromSetting(m_settings.read(QStringLiteral("Fs"))); });
}

void Fpqddy1::openUnshown()
{
    openingSequence();
}

void Fpqddy1::activation()
{
    // The invoice number is what the book-keeper most often has to correct:
    // the caret waits at its end.
    guarded([&] { T1[3]->setFocus(); });
    guarded([&] { T1[3]->setSelStart(int(T1[3]->text().size())); });
}

void Fpqddy1::closingSequence()
{
    // Each key's value is taken on its own step (a control that cannot be read
    // loses its key alone); then all of them go to the file in one write, in
    // this order. "Dm", "Hm" and "Kp" keep the boxes' last texts, printed or
    // not; they are never read back.
    QList<settings::SettingValue> values;
    auto add = [&](const char *key, const auto &value) {
        guarded([&] { values.append({QString::fromLatin1(key), value()}); });
    };
    add("Tl", [&] { return Tl->text(); });
    add("Tt", [&] { return Tt->text(); });
    add("L", [&] { return dialogs::positionText(float(m_form->left())); });
    add("T", [&] { return dialogs::positionText(float(m_form->top())); });
    add("Qd", [&] { return Op[1]->value() ? QStringLiteral("1") : QStringLiteral("0"); });
    add("Dm", [&] { return T1[kHeaderInvoiceCode]->text(); });
    add("Hm", [&] { return T1[kHeaderInvoiceNumber]->text(); });
    add("Kp", [&] { return T1[kHeaderDrawer]->text(); });
    dialogs::addPrinterChoice(*Cb1, values);
    add("Fs", [&] { return QString::number(m_copies); });
    guarded([&] { m_settingsNotSaved = m_settings.saveOnClosing(m_form->caption(), values); });
}

void Fpqddy1::showModal()
{
    m_form->showModal();
}

// ------------------------------------------------------------------- rules

void Fpqddy1::modeRule(bool fullPrint)
{
    const ModeColours colours = modeColoursFor(fullPrint);
    // Plain colour settings, none of which can fail on its own: one step.
    guarded([&] {
        for (forms::Label *l : L1)
            l->setForeColor(colours.furniture);
        Sh1->setBorderColor(colours.furniture);
        for (forms::LineControl *l : Ln)
            l->setBorderColor(colours.furniture);
        Lb1->setForeColor(colours.title);
    });
}

void Fpqddy1::headerKeyUp(int index, int keyCode)
{
    const int next = headerBoxAfterKey(index, keyCode);
    if (next < 0)
        return;
    guarded([&] { T1[next]->setFocus(); });
    guarded([&] { selectAll(T1[next]); });
}

// ------------------------------------------------------------------ buttons

void Fpqddy1::Cm1Click()
{
    F2->setVisible(!F2->visible());
}

void Fpqddy1::Cm2Click()
{
    // 打印 in the dialog prints the whole list, once.
    printWith(1, 0, 1);
}

ListEntry Fpqddy1::listEntry() const
{
    // Cb1 is read here alone: the place of the chosen printer and its name.
    ListEntry entry;
    entry.choiceRead = guarded(
        [&] { entry.position = dialogs::chosenPrinterPosition(Cb1->listCount(), Cb1->listIndex()); });
    guarded([&] { entry.job.printerName = Cb1->text(); });
    guarded([&] { entry.Tl = Tl->text(); });
    guarded([&] { entry.Tt = Tt->text(); });
    // Plain reads of the mode, the window and the header boxes: one step.
    guarded([&] {
        entry.job.FullPrint = Op[1]->value();
        entry.job.window = uint32_t(m_form->widget()->winId());
        for (int i = 0; i < kListHeaderFields; ++i)
            entry.job.header[std::size_t(i)] = T1[i]->text();
    });
    return entry;
}

dialogs::FlowDocument Fpqddy1::flowDocument(const QString &printerName) const
{
    return {.title = listConfirmTitle(),
            .name = QStringLiteral("发票清单"),
            .printerName = printerName,
            .printers = &m_printers,
            .gonePrinter = m_gonePrinter};
}

void Fpqddy1::printWith(int32_t fromPage, int32_t toPage, int copies)
{
    // The boxes' header fields and the store's goods lines, read and checked
    // once; the flow says what the clerk must hear, prints, and tells
    // whether the dialog closes.
    const StoreListView document(document::documentStore());
    ListEntry entry = listEntry();
    entry.job.lines = &document;
    entry.job.FromPage = fromPage;
    entry.job.ToPage = toPage;
    entry.job.Copies = copies;
    const dialogs::Checked<SalesListJob> checked = checkSalesList(entry);

    dialogs::PrintRequest request;
    request.document = flowDocument(entry.job.printerName);
    if (const dialogs::Refusal *refusal = dialogs::refusalOf(checked))
        request.refusal = *refusal;
    // Confirmation of the invoice the list belongs to. A printer that cannot
    // take the list's 220 x 279 mm sheet prints it on its own paper,
    // unscaled: the book-keeper learns it before the print.
    request.confirmation = [&] {
        QString paperNote;
        guarded([&] { paperNote = printers().paperNote(entry.position.value_or(0), 220, 279); });
        // From the preview, the pages and copies it asked for are named.
        return listConfirmText(entry.job.header[kHeaderInvoiceCode], entry.job.header[kHeaderInvoiceNumber], paperNote,
                               pagesAndCopiesText(fromPage, toPage, copies));
    };
    request.confirmed = [&] {
        // The copies asked for in the preview are remembered once confirmed.
        if (fromPage != 1 || toPage != 0 || copies != 1)
            m_copies = copies;
        // The corrections reach the store, and so the print.
        document::DocumentStore &store = document::documentStore();
        guarded([&] {
            for (int i = 0; i < 6; ++i)
                store.ListHeader[std::size_t(i)] = T1[i]->text();
        });
    };
    request.print = [&] { return dyfpqd(std::get<SalesListJob>(checked), printers()); };
    if (dialogs::runPrintFlow(request, m_outcome).close)
        m_form->close();
}

void Fpqddy1::CmylClick()
{
    // The job itself, with the boxes' header fields and the store's goods
    // lines, on the chosen printer, printing nothing.
    const StoreListView document(document::documentStore());
    ListEntry entry = listEntry();
    entry.job.lines = &document;
    const dialogs::Checked<SalesListJob> checked = checkSalesList(entry);

    dialogs::PreviewRequest request;
    request.document = flowDocument(entry.job.printerName);
    if (const dialogs::Refusal *refusal = dialogs::refusalOf(checked))
        request.refusal = *refusal;
    request.pages = [&](print::PrintOutcome &refused) {
        return previewSalesList(std::get<SalesListJob>(checked), printers(), refused);
    };
    request.options.pagesAndCopies = true;
    request.options.copies = m_copies;
    request.options.messageTitle = listConfirmTitle();
    // 打印 in the preview: the dialog's own print, with its confirmation.
    if (const std::optional<dialogs::PreviewChoice> choice = dialogs::runPreviewFlow(request))
        printWith(choice->fromPage, choice->toPage, choice->copies);
}

void Fpqddy1::Cm3Click()
{
    m_form->close();
}

print::Printers &Fpqddy1::printers() const
{
    return m_printers.list();
}

// ---------------------------------------------------------------- opening

dialogs::DialogResult showSalesListDialog()
{
    // A fresh dialog for every opening: nothing survives it but the settings
    // file, the document store and the outcome of its print.
    Fpqddy1 dialog;
    dialog.showModal();
    return dialog.result();
}

}  // namespace zpchj::saleslist
