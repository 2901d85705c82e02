// SPDX-License-Identifier: Apache-2.0
// The cheque dialog's event handlers: the option rules and the stub cover,
// the buttons, the date boxes with their stub twins, the payee, the amount
// and the purpose pick list; and the view the print job reads.

#include "cheque/zhpdy1.h"

#include "cheque/cheque_check.h"
#include "cheque/cheque_items.h"
#include "cheque/cheque_preview.h"
#include "cheque/cheque_print.h"
#include "cheque/field_rules.h"
#include "cheque/recent_payees.h"
#include "cheque/zhpdy1_picture.h"
#include "core/character_limit.h"
#include "core/guarded_step.h"
#include "dialogs/dialog_environment.h"
#include "dialogs/print_flow.h"
#include "dialogs/printer_choice.h"
#include "document/document_store.h"
#include "forms/dialog_toolkit.h"
#include "numerals/capital_date.h"
#include "destinations/printer_list.h"

namespace zpchj::cheque {

namespace {

const QString kYuanSignText = QString(QChar(kYuanSign));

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
    Cmyl->onClick([this] { CmylClick(); });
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
        guarded([&] {
            Tskr->setSelStart(0);
            const QString trimmed = trimSpaces(Tskr->text());
            if (trimmed != Tskr->text())
                Tskr->setText(trimmed);
        });
    });
    Tskr->onDblClick([this] { Cm1Click(); });

    Trmb->onGotFocus([this] {
        guarded([&] {
            // The amount in digits for editing; a refused text has no digits
            // on the stub and stays as it was typed.
            if (!Tje->text().isEmpty())
                Trmb->setText(Tje->text());
            selectAll(Trmb);
        });
    });
    Trmb->onChange([this] { Tje->setText(leftCharacters(Trmb->text(), kMaxAmountLength)); });
    Trmb->onKeyUp([this](int keyCode, int) {
        if (keyCode == forms::keys::kReturn)
            Cm2->setFocus();
    });
    Trmb->onLostFocus([this] { amountRule(); });

    Tytu->onChange([this] {
        guarded([&] {
            Tyt->setText(Tytu->text());
            Li1->setVisible(false);
        });
    });
    Tytu->onClick([this] { Li1->setVisible(true); });
    Tytu->onLostFocus([this] { Li1->setVisible(false); });
    Li1->onMouseMove([this](int, int, double, double y) { pickListMove(y); });
    Li1->onMouseDown([this](int, int, double, double) { pickListPress(); });
}

void Zhpdy1::showModal()
{
    m_form->showModal();
}

void Zhpdy1::openUnshown()
{
    openingSequence();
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
        Chcg->setBackColor(forms::systemColor(forms::kSystemColorInactiveCaptionText));
        Ch1->setEnabled(true);
    } else {
        Pcg->setVisible(true);
        Chcg->setBackColor(picture::kLightGrey);
        Ch1->setEnabled(false);
    }
}

// ------------------------------------------------------------------ buttons

void Zhpdy1::Cm1Click()
{
    // The recent payees (recent_payees.h); the one chosen becomes the payee,
    // through the payee's change rule as if typed. Enter in a date box only
    // moves the focus here.
    std::optional<QString> chosen;
    guarded([&] { chosen = showRecentPayees(chequeConfirmTitle()); });
    if (chosen)
        Tskr->setText(*chosen);
}

void Zhpdy1::Cm2Click()
{
    // The cheque is read and checked once; the flow says what the clerk
    // must hear, prints, and tells whether the dialog closes.
    const ChequeEntry entry = chequeEntry();
    const dialogs::Checked<ChequeJob> checked = checkCheque(entry);
    dialogs::PrintRequest request;
    request.document = flowDocument(entry.cheque.printerName);
    if (const dialogs::Refusal *refusal = dialogs::refusalOf(checked))
        request.refusal = *refusal;
    // Confirmation of payee and amount.
    request.confirmation = [&] { return chequeConfirmText(entry.cheque.Tskr.text, entry.cheque.Tje.text); };
    request.print = [&] { return printCheque(std::get<ChequeJob>(checked), printers()); };
    const dialogs::PrintFlowEnd end = dialogs::runPrintFlow(request, m_outcome);
    guarded([&] { notePrintedPayee(m_outcome, entry.cheque.Tskr.text); });
    if (end.close)
        m_form->close();
}

void Zhpdy1::Cm3Click()
{
    m_form->close();
}

void Zhpdy1::Cm5Click()
{
    F2->setVisible(!F2->visible());
}

void Zhpdy1::CmylClick()
{
    // The job itself, on the chosen printer, printing nothing.
    const ChequeEntry entry = chequeEntry();
    const dialogs::Checked<ChequeJob> checked = checkCheque(entry);
    dialogs::PreviewRequest request;
    request.document = flowDocument(entry.cheque.printerName);
    if (const dialogs::Refusal *refusal = dialogs::refusalOf(checked))
        request.refusal = *refusal;
    request.pages = [&](print::PrintOutcome &refused) {
        return previewCheque(std::get<ChequeJob>(checked), printers(), refused);
    };
    request.options.messageTitle = chequeConfirmTitle();
    // 打印 in the preview: the dialog's own print, with its confirmation.
    if (dialogs::runPreviewFlow(request))
        Cm2Click();
}

void Zhpdy1::Image1DblClick()
{
    Sh1->setVisible(!Sh1->visible());
}

// --------------------------------------------------------------- date boxes

void Zhpdy1::dateGotFocus(const DatePairBoxes &pair)
{
    // The user edits digits, never capital numerals.
    guarded([&] {
        pair.capital->setText(pair.lowercase->text());
        selectAll(pair.capital);
    });
}

void Zhpdy1::dateKeyUp(int keyCode)
{
    // Enter leaves the box, which applies its rule.
    if (keyCode == forms::keys::kReturn)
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

void Zhpdy1::yearRule()
{
    applyDatePair(Tdn, Txn, numerals::yearRule(Tdn->text()));
}
void Zhpdy1::monthRule()
{
    applyDatePair(Tdy, Txy, numerals::monthRule(Tdy->text()));
}
void Zhpdy1::dayRule()
{
    applyDatePair(Tdr, Txr, numerals::dayRule(Tdr->text()));
}

// ------------------------------------------------------ payee, amount, purpose

void Zhpdy1::payeeChangeRule()
{
    PayeeDerived d;
    guarded([&] { d = payeeRule(Tskr->text()); });
    guarded([&] { Tsk->setText(d.stub); });
    guarded([&] { Tskr->setToolTipText(d.tip); });
}

void Zhpdy1::amountRule()
{
    AmountFields f;
    QString typed;
    guarded([&] { typed = Trmb->text(); });
    guarded([&] { f = cheque::amountRule(typed); });
    // Setting a text or a caption fails only when memory runs out (the boxes'
    // change handlers swallow their own failures), so the fields go in one step.
    if (f.refused()) {
        guarded([&] {
            // A refused amount stays in the box as typed, so that the clerk
            // sees what 打印 refuses; only a blank one is emptied.
            if (amountIsBlank(typed))
                Trmb->setText(QString());
            Tje->setText(QString());
            for (int i = 1; i <= 8; ++i)
                m_L[i]->setCaption(QString());
            L1->setCaption(QString());
            L2->setCaption(QString());
        });
        return;
    }
    guarded([&] {
        Trmb->setText(f.capital);
        Tje->setText(f.stub);
        for (int i = 1; i <= 8; ++i)
            m_L[i]->setCaption(f.L[i - 1]);
        L1->setCaption(f.L1);
        L2->setCaption(f.L2);
    });
    guarded([&] { Ch3Click(); });
    guarded([&] { Ch2Click(); });
}

void Zhpdy1::pickListMove(double y)
{
    int index = -1;
    guarded([&] { index = pickListIndex(y, Li1->height(), Li1->listCount()); });
    if (index >= 0)
        guarded([&] { Li1->setListIndex(index); });
}

void Zhpdy1::pickListPress()
{
    // Picking the item the box already holds changes nothing, so the list is
    // put away here as well.
    guarded([&] {
        Tytu->setText(Li1->text());
        Li1->setVisible(false);
    });
}

// -------------------------------------------------------------------- view

print::Printers &Zhpdy1::printers() const
{
    return m_printers.list();
}

QString Zhpdy1::amountRefusal() const
{
    // The box holds the capital wording once the amount rule accepted an
    // amount (the stub then holds its digits), else the text as typed.
    QString refusal;
    guarded([&] {
        if (Tje->text().isEmpty())
            refusal = cheque::amountRefusal(Trmb->text());
    });
    return refusal;
}

ChequeEntry Zhpdy1::chequeEntry() const
{
    ChequeEntry entry;
    entry.cheque = chequeJob();
    guarded([&] { entry.Tl = Tl->text(); });
    guarded([&] { entry.Tt = Tt->text(); });
    entry.amountRefusal = amountRefusal();
    return entry;
}

dialogs::FlowDocument Zhpdy1::flowDocument(const QString &printerName) const
{
    return {.title = chequeConfirmTitle(),
            .name = QStringLiteral("支票"),
            .printerName = printerName,
            .printers = &m_printers,
            .gonePrinter = m_gonePrinter};
}

ChequeJob Zhpdy1::chequeJob() const
{
    ChequeJob cheque;
    // Each printed value from the control its item names (cheque_items.h):
    // a text box's text or a label's caption, and whether it is shown.
    for (const ChequeItem &item : chequeItems()) {
        if (!item.slot)
            continue;
        const forms::Control *control = m_form->control(item.control);
        ChequeField &field = item.value(cheque);
        if (const auto *box = dynamic_cast<const forms::TextBox *>(control))
            field.text = box->text();
        else if (const auto *label = dynamic_cast<const forms::Label *>(control))
            field.text = label->caption();
        field.shown = !control || control->visible();
    }
    cheque.noStub = Pcg->visible();
    cheque.circleMark = Sh1->visible();
    cheque.chequePayee = m_chequePayee;
    guarded([&] { cheque.H = chequeShift(Tl->text()); });
    guarded([&] { cheque.V = chequeShift(Tt->text()); });
    guarded([&] {
        if (const std::optional<int> chosen = dialogs::chosenPrinterPosition(Cb1->listCount(), Cb1->listIndex())) {
            cheque.printer = *chosen;
            cheque.printerName = Cb1->text();
        }
    });
    return cheque;
}

// ------------------------------------------------------------ opening

dialogs::DialogResult showChequeDialog()
{
    // A fresh dialog for every opening: nothing survives it but the settings
    // file, the document store and the outcome of its print.
    Zhpdy1 dialog;
    dialog.showModal();
    return dialog.result();
}

}  // namespace zpchj::cheque
