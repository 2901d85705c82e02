// The cheque dialog's event handlers: the option rules and the stub cover,
// the buttons, the date boxes with their stub twins, the payee, the amount
// and the purpose pick list; and the view the print job reads.

#include "cheque/zhpdy1.h"

#include "cheque/cheque_print.h"
#include "cheque/field_rules.h"
#include "cheque/zhpdy1_picture.h"
#include "core/character_limit.h"
#include "core/guarded_step.h"
#include "core/runtime_error.h"
#include "dialogs/dialog_environment.h"
#include "document/document_store.h"
#include "forms/dialog_toolkit.h"
#include "numerals/capital_date.h"
#include "print/printer_list.h"

namespace zpchj::cheque {

namespace {

const QString kYuanSignText = QString(QChar(kYuanSign));
// What the dialog says when the cheque did not go out; reason is the job's
// own word (a refused shift, the printer's message), if any.
QString printFailedText(const QString &reason)
{
    QString why = reason.trimmed();
    while (why.endsWith(u'.') || why.endsWith(u'。'))
        why.chop(1);
    if (why.isEmpty())
        why = QStringLiteral("打印机没有接收这份文档");
    return QStringLiteral("支票没有打印出来：") + why + QStringLiteral("。\r\r请检查打印机后再按‘打印’。");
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
    Trmb->onChange([this] { Tje->setText(leftCharacters(Trmb->text(), kMaxAmountLength)); });
    Trmb->onKeyUp([this](int keyCode, int) {
        if (keyCode == forms::keys::kReturn)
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
    const dialogs::PrintOutcome outcome = printCheque(
        *this, printers(), m_chequePayee, [](const QString &title, const QString &text) {
            return dialogs::showMessage(title, text) == forms::MessageBox::Answer::Ok;
        });
    if (outcome == dialogs::PrintOutcome::Printed) {
        m_form->close();
    } else if (outcome == dialogs::PrintOutcome::Failed) {
        // The cheque did not go out; the user must not take the silence for a
        // printed cheque. The dialog stays open for another try.
        dialogs::showMessage(QStringLiteral("支票打印"), printFailedText(dialogs::lastPrintOutcome().reason),
                             forms::MessageBox::Buttons::Ok);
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
    guarded([&] { f = cheque::amountRule(Trmb->text()); });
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
    guarded([&] { index = pickListIndex(y, Li1->height(), Li1->listCount()); });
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

bool Zhpdy1::visible(const QString &control) const
{
    forms::Control *c = m_form->control(control);
    if (!c)
        throw RuntimeError(errors::kSubscriptOutOfRange, "no such control on the cheque dialog");
    return c->visible();
}

QString Zhpdy1::text(const QString &control) const
{
    forms::Control *c = m_form->control(control);
    if (auto *box = dynamic_cast<forms::TextBox *>(c))
        return box->text();
    if (auto *label = dynamic_cast<forms::Label *>(c))
        return label->caption();
    throw RuntimeError(errors::kSubscriptOutOfRange, "no text box or label of this name on the cheque dialog");
}

int Zhpdy1::cb1Count() const { return Cb1->listCount(); }
int Zhpdy1::cb1Index() const { return Cb1->listIndex(); }

// ------------------------------------------------------------ opening

void showChequeDialog()
{
    // A fresh dialog for every opening: nothing survives it but the settings
    // file and the document store.
    Zhpdy1 dialog;
    dialog.showModal();
}

}  // namespace zpchj::cheque
