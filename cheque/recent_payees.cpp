// SPDX-License-Identifier: Apache-2.0
#include "cheque/recent_payees.h"

#include "cheque/field_rules.h"
#include "core/guarded_step.h"
#include "dialogs/dialog_environment.h"
#include "fonts/face_names.h"
#include "forms/dialog_toolkit.h"

#include <algorithm>

namespace zpchj::cheque {

namespace {

// Keeps a short list of names in one settings section and lets the user pick from it or shorten it
// in a modal window. Reading cleans the stored values, two functions that touch no settings work
// out the changed list, and storing writes the result back as a whole. The window works on its own
// copy, read when it is built, and shows it row for row, so a row's index is also an index into
// that copy.
QString section()
{
    return QString::fromUtf16(kRecentPayeesSection);
}

// Places count from 0 in the code and from 1 in the file: place 0 has key "1", place 19 key "20".
QString keyOf(int place)
{
    return QString::number(place + 1);
}

}  // namespace

QStringList recentPayees()
{
    QStringList payees;
    for (int i = 0; i < kMaxRecentPayees; ++i) {
        const QString payee = trimSpaces(settings::ReadSetting(section(), keyOf(i)));
        // The first of two equal names wins, which is the newer one. Gaps close up: stored values
        // A, empty, A, B give the list A, B.
        if (!payee.isEmpty() && !payees.contains(payee))
            payees << payee;
    }
    return payees;
}

QStringList withPrintedPayee(QStringList payees, const QString &payee)
{
    const QString name = trimSpaces(payee);
    if (name.isEmpty())
        return payees;
    // Must come before the prepend, or it would take out the new entry as well.
    payees.removeAll(name);
    payees.prepend(name);
    // A new name on a full list makes 21 entries and the last one goes; a name already listed
    // leaves the count as it was. The loop also cuts a longer list passed in by the caller.
    while (payees.size() > kMaxRecentPayees)
        payees.removeLast();
    return payees;
}

// Compares exactly, without trimming, so payee must be spelled as it stands in the list.
QStringList withoutPayee(QStringList payees, const QString &payee)
{
    payees.removeAll(payee);
    return payees;
}

std::optional<settings::SaveFailure> storeRecentPayees(const QStringList &payees)
{
    // Every place is written, the unused ones empty, so that a shorter list
    // leaves no name of the longer one behind.
    QList<settings::SettingValue> values;
    for (int i = 0; i < kMaxRecentPayees; ++i)
        values.push_back({keyOf(i), i < payees.size() ? payees.at(i) : QString()});
    return settings::saveSettings(section(), values);
}

void notePrintedPayee(const print::PrintOutcome &outcome, const QString &payee)
{
    if (outcome.result != print::PrintResult::Printed)
        return;
    const QStringList before = recentPayees();
    const QStringList after = withPrintedPayee(before, payee);
    // A payee already at the top gives an equal list, and the settings are not written.
    if (after != before)
        storeRecentPayees(after);
}

// ------------------------------------------------------------------ window

namespace {

class RecentPayeesWindow {
public:
    explicit RecentPayeesWindow(const QString &title);
    std::optional<QString> run();

private:
    void fill(int select);
    void choose();
    void remove();

    QString m_title;
    QStringList m_payees = recentPayees();
    // Stays without a value unless choose() sets it, so closing the window in another way returns
    // no payee.
    std::optional<QString> m_chosen;
    forms::Form m_form{QString::fromUtf16(kRecentPayeesWindowName)};
    forms::ListBox *ZjList = nullptr;
    forms::CommandButton *ZjChoose = nullptr, *ZjRemove = nullptr, *ZjClose = nullptr;
};

RecentPayeesWindow::RecentPayeesWindow(const QString &title) : m_title(title)
{
    forms::Form &f = m_form;
    f.setCaption(QStringLiteral("最近收款人"));
    f.setClientSize(6000, 3840);
    f.setFont(fonts::kSongTi, 10.5);
    f.setBackColor(forms::systemColor(forms::kSystemColorButtonFace));

    ZjList = f.addListBox("ZjList", {120, 120, 4680, 3000});
    forms::Label *note = f.addLabel("ZjNote", {120, 3240, 4680, 480});
    note->setFont(fonts::kSongTi, 9);
    note->setCaption(QStringLiteral("最近 %1 张打印成功的支票的收款人，最新的在最上面").arg(kMaxRecentPayees));
    const auto button = [&](const char *name, double top, const QString &caption) {
        forms::CommandButton *b = f.addCommandButton(name, {4920, top, 960, 375});
        b->setCaption(caption);
        return b;
    };
    ZjChoose = button("ZjChoose", 120, QStringLiteral("选用"));
    ZjRemove = button("ZjRemove", 615, QStringLiteral("删除"));
    ZjClose = button("ZjClose", 2745, QStringLiteral("关闭"));
    ZjChoose->setDefault(true);
    ZjClose->setCancel(true);
    f.setTabOrder({ZjList, ZjChoose, ZjRemove, ZjClose});

    ZjList->onDblClick([this] { choose(); });
    ZjChoose->onClick([this] { choose(); });
    ZjRemove->onClick([this] { remove(); });
    ZjClose->onClick([this] { m_form.close(); });
    f.onLoad([this] {
        // A step of its own, so that the list is still filled when this one fails.
        guarded([&] { m_form.setStaysOnTop(true); });
        fill(0);
    });
    f.onActivate([this] { guarded([&] { ZjList->setFocus(); }); });
}

void RecentPayeesWindow::fill(int select)
{
    ZjList->clear();
    for (const QString &payee : m_payees)
        ZjList->addItem(payee);
    const int last = int(m_payees.size()) - 1;
    // Removing row 4 of five leaves last at 3, so row 3 is selected; an empty list gives -1, no
    // selection.
    ZjList->setListIndex(std::min(select, last));
    ZjChoose->setEnabled(!m_payees.isEmpty());
    ZjRemove->setEnabled(!m_payees.isEmpty());
}

void RecentPayeesWindow::choose()
{
    const QString payee = ZjList->text();
    // A double-click gets here even while the button is disabled, so an empty selection is turned
    // away here too.
    if (payee.isEmpty())
        return;
    m_chosen = payee;
    m_form.close();
}

void RecentPayeesWindow::remove()
{
    const int at = ZjList->listIndex();
    if (at < 0 || at >= m_payees.size())
        return;
    // Taken from m_payees by index, so the name matches exactly.
    const QStringList shorter = withoutPayee(m_payees, m_payees.at(at));
    if (const std::optional<settings::SaveFailure> failure = storeRecentPayees(shorter)) {
        guarded([&] {
            dialogs::showMessage(m_title, QStringLiteral("没有删除这个收款人：%1").arg(failure->message),
                                 forms::MessageBox::Buttons::Ok, forms::MessageBox::Icon::Warning);
        });
        return;
    }
    // Reached only after the store succeeded; on failure the copy and the rows keep the entry. The
    // same index then selects the entry that moved up.
    m_payees = shorter;
    fill(at);
}

std::optional<QString> RecentPayeesWindow::run()
{
    m_form.showModal();
    return m_chosen;
}

}  // namespace

std::optional<QString> showRecentPayees(const QString &title)
{
    RecentPayeesWindow window(title);
    return window.run();
}

}  // namespace zpchj::cheque
