// The cheque dialog's event handlers: the option rules and the stub cover,
// the buttons, the date boxes with their stub twins, the payee, the amount
// and the purpose pick list; and the view the print job reads.

#include "cheque/zhpdy1.h"

#include "cheque/cheque_preview.h"
#include "cheque/cheque_print.h"
#include "cheque/field_rules.h"
#include "cheque/zhpdy1_picture.h"
#include "core/character_limit.h"
#include "core/guarded_step.h"
#include "core/runtime_error.h"
#include "dialogs/dialog_environment.h"
#include "dialogs/job_progress_box.h"
#include "dialogs/print_outcome.h"
#include "dialogs/preview_window.h"
#include "dialogs/printer_choice.h"
#include "document/document_store.h"
#include "forms/dialog_toolkit.h"
#include "numerals/capital_date.h"
#include "print/print_job.h"
#include "print/printer_list.h"

namespace zpchj::cheque {

namespace {

const QString kYuanSignText = QString(QChar(kYuanSign));

// Why the shifts as typed (水平调整 tl, 垂直调整 tt) cannot print: one that
// would move the cheque off the paper altogether. Empty when both can.
QString shiftRefusal(const QString &tl, const QString &tt)
{
    if (!shiftCentimetres(tl))
        return refusedChequeShift(QStringLiteral("水平调整"), tl);
    if (!shiftCentimetres(tt))
        return refusedChequeShift(QStringLiteral("垂直调整"), tt);
    return {};
}

// An amount the cheque cannot carry, refused when 打印 or 预览 is pressed:
// the outcome is a failure with the reason (a host must never take it for a
// cheque that printed, nor for one the clerk chose not to print), and a box
// says why and what the largest amount is. False when the amount can print.
bool refuseAmount(const ChequeJob &cheque, const QString &refusal, print::PrintOutcome &outcome)
{
    if (refusal.isEmpty())
        return false;
    outcome = print::PrintOutcome{};
    outcome.printer = cheque.printerName;
    print::recordFailure(outcome, refusal);
    guarded([&] {
        const QChar CR(13);
        dialogs::showMessage(chequeConfirmTitle(), refusal + CR + CR + QStringLiteral("请改正金额后再按‘打印’。"),
                             forms::MessageBox::Buttons::Ok, forms::MessageBox::Icon::Warning);
    });
    return true;
}

// A field with a character that cannot print is said instead of the
// confirmation or the preview, and nothing is printed: the outcome is a
// failure naming the field and the characters. False when every field
// prints whole.
bool refuseUnprintable(const ChequeJob &cheque, print::PrintOutcome &outcome)
{
    QString unprintable;
    guarded([&] { unprintable = chequeUnprintableText(cheque); });
    if (unprintable.isEmpty())
        return false;
    outcome = print::PrintOutcome{};
    outcome.printer = cheque.printerName;
    print::recordFailure(outcome, unprintable);
    guarded([&] { dialogs::showUnprintable(chequeConfirmTitle(), QStringLiteral("支票"), outcome); });
    return true;
}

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
    // Only a place for the focus to go: Enter in a date box and a double-click
    // on the payee land here.
}

void Zhpdy1::Cm2Click()
{
    // Nothing prints until a printer other than "无" is chosen. A list that
    // cannot be read counts as none chosen.
    const ChequeJob cheque = chequeJob();
    if (cheque.printer < 0) {
        // Where the print service left the list without its printers, the
        // book-keeper is told why instead of silence.
        guarded([&] { dialogs::explainMissingPrinters(chequeConfirmTitle(), m_printers); });
        return;
    }

    // An amount that cannot go on the cheque is refused before anything is
    // asked: nothing is printed, and the dialog says why.
    if (refuseAmount(cheque, amountRefusal(), m_outcome))
        return;

    // Confirmation of payee and amount. An answer that cannot be had is no
    // answer: nothing is printed.
    m_outcome = print::PrintOutcome{};
    if (refuseUnprintable(cheque, m_outcome))
        return;
    bool confirmed = false;
    guarded([&] {
        confirmed = dialogs::showMessage(chequeConfirmTitle(), chequeConfirmText(cheque.Tskr.text, cheque.Tje.text))
            == forms::MessageBox::Answer::Ok;
    });
    if (!confirmed)
        return;

    // A shift that would move the cheque off the paper altogether is
    // refused: nothing is printed, and the dialog says why.
    QString refused;
    guarded([&] { refused = shiftRefusal(Tl->text(), Tt->text()); });
    print::Printers *list = nullptr;
    if (!refused.isEmpty()) {
        m_outcome.printer = cheque.printerName;
        print::recordFailure(m_outcome, refused);
    } else {
        try {
            list = &printers();
        } catch (...) {
            m_outcome.printer = cheque.printerName;
            print::recordFailure(m_outcome, print::failureText(std::current_exception()));
        }
    }
    if (list) {
        // The clerk sees the job's way through CUPS and may stop waiting.
        dialogs::JobProgressBox progress(chequeConfirmTitle(), QStringLiteral("支票"));
        print::ScopedJobWatch watching(&progress);
        m_outcome = printCheque(cheque, *list);
    }
    if (dialogs::printWentOut(m_outcome.result)) {
        // Out to the printer, whatever became of it there: printing again
        // could make a second one. Held and unknown say what to look at.
        guarded([&] { dialogs::showPrintOutcome(chequeConfirmTitle(), QStringLiteral("支票"), m_outcome); });
        m_form->close();
    } else if (m_outcome.result == print::PrintResult::Failed) {
        // The cheque did not go out; the user must not take the silence for a
        // printed cheque. The dialog stays open for another try.
        guarded([&] { dialogs::showPrintFailed(chequeConfirmTitle(), QStringLiteral("支票"), m_outcome); });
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

void Zhpdy1::CmylClick()
{
    // The same guard as 打印: nothing while no printer is chosen.
    const ChequeJob cheque = chequeJob();
    if (cheque.printer < 0)
        return;
    print::PrintOutcome amountRefused;
    if (refuseAmount(cheque, amountRefusal(), amountRefused))
        return;

    // The job itself, on the chosen printer, printing nothing. A printer
    // that cannot be used is said so, as 打印 would say it, and so is a
    // field with a character that cannot print.
    std::optional<print::PreviewPages> pages;
    print::PrintOutcome refused;
    if (refuseUnprintable(cheque, refused))
        return;
    QString shifts;
    guarded([&] { shifts = shiftRefusal(Tl->text(), Tt->text()); });
    try {
        if (!shifts.isEmpty()) {
            refused.printer = cheque.printerName;
            print::recordFailure(refused, shifts);
        } else {
            pages = previewCheque(cheque, printers(), refused);
        }
    } catch (...) {
        refused.printer = cheque.printerName;
        print::recordFailure(refused, print::failureText(std::current_exception()));
    }
    if (!pages) {
        if (refused.result == print::PrintResult::Failed)
            guarded([&] { dialogs::showPrintFailed(chequeConfirmTitle(), QStringLiteral("支票"), refused); });
        return;
    }

    dialogs::PreviewWindowOptions options;
    options.messageTitle = chequeConfirmTitle();
    std::optional<dialogs::PreviewChoice> choice;
    guarded([&] { choice = dialogs::showPreviewWindow(*pages, options); });
    // 打印 in the preview: the dialog's own print, with its confirmation.
    if (choice)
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

void Zhpdy1::yearRule() { applyDatePair(Tdn, Txn, numerals::yearRule(Tdn->text())); }
void Zhpdy1::monthRule() { applyDatePair(Tdy, Txy, numerals::monthRule(Tdy->text())); }
void Zhpdy1::dayRule() { applyDatePair(Tdr, Txr, numerals::dayRule(Tdr->text())); }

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

ChequeJob Zhpdy1::chequeJob() const
{
    ChequeJob cheque;
    const auto read = [](ChequeField &field, const forms::Control *control, auto text) {
        guarded([&] { field.text = text(); });
        field.shown = holdsOrFailed([&] { return control->visible(); });
    };
    const auto box = [&](ChequeField &field, const forms::TextBox *b) { read(field, b, [b] { return b->text(); }); };
    const auto label = [&](ChequeField &field, const forms::Label *l) {
        read(field, l, [l] { return l->caption(); });
    };
    box(cheque.Tdn, Tdn);
    box(cheque.Tdy, Tdy);
    box(cheque.Tdr, Tdr);
    box(cheque.Tskr, Tskr);
    box(cheque.Trmb, Trmb);
    box(cheque.Tytu, Tytu);
    for (int i = 1; i <= 8; ++i)
        label(cheque.L[size_t(i - 1)], m_L[size_t(i)]);
    label(cheque.L1, L1);
    label(cheque.L2, L2);
    box(cheque.Txn, Txn);
    box(cheque.Txy, Txy);
    box(cheque.Txr, Txr);
    box(cheque.Tsk, Tsk);
    box(cheque.Tje, Tje);
    box(cheque.Tyt, Tyt);
    // A cover whose visibility cannot be read does not silently cost the
    // stub: the stub is printed and the face stays put.
    guarded([&] { cheque.noStub = Pcg->visible(); });
    cheque.circleMark = holdsOrFailed([&] { return Sh1->visible(); });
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

print::PrintOutcome showChequeDialog()
{
    // A fresh dialog for every opening: nothing survives it but the settings
    // file, the document store and the outcome of its print.
    Zhpdy1 dialog;
    dialog.showModal();
    return dialog.outcome();
}

}  // namespace zpchj::cheque
