// SPDX-License-Identifier: Apache-2.0
// The cheque dialog's window sequences: the opening, which fills the picture
// from today's date, the document store and the settings, the activation,
// the resizing, and the closing, which stores the user's choices. Each is a
// visible sequence of steps that run on their own (core/guarded_step.h): a
// step that fails costs that step alone.

#include "cheque/zhpdy1.h"

#include "cheque/cheque_stub.h"
#include "cheque/field_rules.h"
#include "cheque/zhpdy1_picture.h"
#include "core/guarded_step.h"
#include "dialogs/dialog_environment.h"
#include "dialogs/printer_choice.h"
#include "dialogs/setting_rules.h"
#include "document/document_store.h"
#include "forms/dialog_toolkit.h"

namespace zpchj::cheque {

namespace {

// The keys of section "zhpdy" besides the options (Zhpdy1::kOptionKeys) and
// the printer choice (dialogs/printer_choice.h). The opening reads and the
// closing writes each of them; 新版 is written only, the newer stub form being
// always in use.
const QString kPayeeKey = QStringLiteral("Tskr");
const QString kShiftLeftKey = QStringLiteral("Tl");
const QString kShiftTopKey = QStringLiteral("Tt");
const QString kLeftKey = QStringLiteral("L");
const QString kTopKey = QStringLiteral("T");
const QString kNewStubKey = QStringLiteral("Chxb");
const QString kCircleMarkKey = QStringLiteral("sh1");

QString stateText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace

const std::array<Zhpdy1::OptionKey, 5> Zhpdy1::kOptionKeys = {{
    {u"C1", &Zhpdy1::Ch1, &Zhpdy1::Ch1Click},
    {u"C2", &Zhpdy1::Ch2, &Zhpdy1::Ch2Click},
    {u"C3", &Zhpdy1::Ch3, &Zhpdy1::Ch3Click},
    {u"C4", &Zhpdy1::Ch4, &Zhpdy1::Ch4Click},
    {u"C5", &Zhpdy1::Ch5, &Zhpdy1::Ch5Click},
}};

void Zhpdy1::openingSequence()
{
    guarded([&] {
        // The additional-information caption sits on the date row.
        Lfj->setTop(840);
        // Above all other windows while it is open.
        m_form->setStaysOnTop(true);
    });
    openWithTodaysDate();
    openWithPayee();
    openWithStoredPlaces();
    openWithStoredOptions();

    // The printer list: "无" first, then the system's printers in order.
    dialogs::fillPrinterList(*Cb1, m_printers);

    // The printer chosen last time: by name, else by its place in the list.
    m_gonePrinter = dialogs::restorePrinterChoice(*Cb1, m_settings);

    openWithHostsAmount();
}

// Today's date, each part through its rule.
void Zhpdy1::openWithTodaysDate()
{
    QDate today;
    guarded([&] { today = dialogs::today(); });
    guarded([&] { Tdn->setText(QString::number(today.year()).rightJustified(4, u'0')); });
    guarded([&] { yearRule(); });
    guarded([&] { Tdy->setText(QString::number(today.month()).rightJustified(2, u'0')); });
    guarded([&] { monthRule(); });
    guarded([&] { Tdr->setText(QString::number(today.day()).rightJustified(2, u'0')); });
    guarded([&] { dayRule(); });
}

// The payee: the host's, when it gave one; the one remembered from the last
// cheque only when it gave none. A cheque made out to the previous payee is
// a cheque to the wrong firm. The stub's payee follows through the change
// rule; it is run once more here so that an empty payee also empties the
// stub's placeholder "上海".
void Zhpdy1::openWithPayee()
{
    guarded([&] { m_chequePayee = document::documentStore().ChequePayee; });
    // The firm's mark on its own cheques.
    if (m_chequePayee == kFirmName)
        Label18->setVisible(true);

    if (!m_chequePayee.isEmpty())
        Tskr->setText(m_chequePayee);
    else
        guarded([&] { Tskr->setText(m_settings.read(kPayeeKey)); });
    guarded([&] { payeeChangeRule(); });
}

// The print shifts and the window position (when it is on the screen), as
// stored.
void Zhpdy1::openWithStoredPlaces()
{
    guarded([&] {
        if (const auto text = dialogs::shiftTextFromSetting(m_settings.read(kShiftLeftKey)))
            Tl->setText(*text);
    });
    guarded([&] {
        if (const auto text = dialogs::shiftTextFromSetting(m_settings.read(kShiftTopKey)))
            Tt->setText(*text);
    });
    guarded([&] {
        if (const auto left = dialogs::restoredLeft(m_settings.read(kLeftKey), m_form->width(),
                                                    forms::screenWidthTwips()))
            m_form->setLeft(*left);
    });
    guarded([&] {
        if (const auto top = dialogs::restoredTop(m_settings.read(kTopKey), forms::screenHeightTwips()))
            m_form->setTop(*top);
    });
}

// The newer stub form, the options each with its rule at once, the circle
// mark.
void Zhpdy1::openWithStoredOptions()
{
    // Always the newer stub form (its click handler runs on its own).
    Chxb->setValue(1);
    guarded([&] { stubLayout(); });

    for (const OptionKey &o : kOptionKeys) {
        guarded([&] {
            if (const auto state = checkStateFromSetting(m_settings.read(QString::fromUtf16(o.key)))) {
                (this->*o.box)->setValue(*state ? 1 : 0);
                (this->*o.rule)();
            }
        });
    }

    guarded([&] {
        if (Sh1HiddenBySetting(m_settings.read(kCircleMarkKey)))
            Sh1->setVisible(false);
    });
}

// The host's amount through the amount rule.
void Zhpdy1::openWithHostsAmount()
{
    QString amount;
    guarded([&] { amount = document::documentStore().ChequeAmount; });
    if (!amount.isEmpty()) {
        Trmb->setText(amount);
        guarded([&] { amountRule(); });
    }
}

void Zhpdy1::activation()
{
    // Enter then prints.
    Cm2->setFocus();
}

void Zhpdy1::resizing()
{
    // The cover keeps the dialog's height and its own width: plain sizes.
    guarded([&] {
        Pcg->setHeight(m_form->scaleHeight());
        Pcg->setWidth(picture::kCoverWidth);
    });
}

void Zhpdy1::closingSequence()
{
    // Each key's value is taken on its own step (a control that cannot be read
    // loses its key alone); then all of them go to the file in one write, in
    // this order.
    QList<settings::SettingValue> values;
    auto add = [&](const QString &key, const auto &value) { guarded([&] { values.append({key, value()}); }); };
    add(kPayeeKey, [&] { return Tskr->text(); });
    add(kShiftLeftKey, [&] { return Tl->text(); });
    add(kShiftTopKey, [&] { return Tt->text(); });
    add(kLeftKey, [&] { return dialogs::positionText(float(m_form->left())); });
    add(kTopKey, [&] { return dialogs::positionText(float(m_form->top())); });
    for (const OptionKey &o : kOptionKeys)
        add(QString::fromUtf16(o.key), [&] { return stateText((this->*o.box)->value() == 1); });
    add(kNewStubKey, [&] { return stateText(Chxb->value() == 1); });
    dialogs::addPrinterChoice(*Cb1, values);
    add(kCircleMarkKey, [&] { return stateText(Sh1->visible()); });
    guarded([&] { m_settingsNotSaved = m_settings.saveOnClosing(m_form->caption(), values); });
}

}  // namespace zpchj::cheque
