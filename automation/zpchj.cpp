// SPDX-License-Identifier: Apache-2.0
#include "automation/zpchj.h"

#include "automation/scripted_dialog.h"
#include "automation/tax_exclusive_price.h"
#include "cheque/zhpdy1.h"
#include "core/runtime_error.h"
#include "document/document_store.h"
#include "saleslist/fpqddy1.h"
#include "settings/settings.h"

#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <utility>

namespace zpchj::automation {

using document::documentStore;
using document::DocumentStore;
using document::GoodsGrid;
using document::kListHeaderFields;

namespace {

// What a closed dialog's result means for the call: a save that failed in
// its closing is the call's failure, so the host learns that the user's
// choices were lost, although the dialog itself (and any print it made) ran
// to its end.
void throwIfNotSaved(const std::optional<QString> &failure, const QString &name,
                     const std::optional<QString> &scriptFailure)
{
    if (failure)
        throw RuntimeError(errors::kPathFileAccessError,
                           (name + QStringLiteral(" 已关闭，但设置没有保存：") + *failure
                            + (scriptFailure ? QStringLiteral("; ") + *scriptFailure : QString()))
                               .toStdString());
}

std::optional<QString> notSavedReason(const dialogs::DialogResult &result)
{
    if (!result.settingsNotSaved)
        return std::nullopt;
    return result.settingsNotSaved->message;
}

// A dialog shown for one call, and, when the host's test scripted it through
// ZPCHJ_DIALOG_SCRIPT, why its script did not run to the end.
struct ShownDialog {
    dialogs::DialogResult result;
    std::optional<QString> scriptFailure;
};

// Shows the dialog, scripted when ZPCHJ_DIALOG_SCRIPT names a script: read
// before any window opens (a script that cannot be read or parsed fails the
// call with nothing shown), run unattended (offscreen without a display, an
// unanswered box answers Cancel, the dialog closed after the last action),
// and announced on stderr, so that a desk never prints scripted unnoticed.
ShownDialog showDialog(dialogs::DialogResult (*show)(), const QString &name)
{
    std::optional<DialogScript> script = dialogScriptFromEnvironment();
    if (!script)
        return {show(), std::nullopt};
    goOffscreenWithoutDisplay();
    const QString note = QStringLiteral(
                             "zpchj: %1 runs the %2 action(s) of %3=%4 (a test hook; never set it on a desk)\n")
                             .arg(name)
                             .arg(script->actions.size())
                             .arg(QString::fromLatin1(kDialogScriptVariable), script->file);
    std::fputs(note.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    ScriptedDialog scripted(std::move(script->actions), true);
    ShownDialog shown{show(), std::nullopt};
    const QString where = QString::fromLatin1(kDialogScriptVariable) + QLatin1Char('=') + script->file
        + QStringLiteral(": ") + name;
    if (!scripted.shown())
        shown.scriptFailure = where + QStringLiteral(" closed before it was shown; no action ran");
    else if (!scripted.succeeded())
        shown.scriptFailure = where + QStringLiteral(": an action failed (the dialog was closed): ") + scripted.error();
    return shown;
}

}  // namespace

void Zpchj::Zptt(const QString &text)
{
    documentStore().ChequePayee = text;
}

void Zpchj::zpdy()
{
    m_lastPrint = {};
    m_settingsNotSaved.reset();
    const QString name = QStringLiteral("支票打印对话框 zhpdy1");
    const ShownDialog shown = showDialog(&cheque::showChequeDialog, name);
    m_lastPrint = shown.result.print;
    m_settingsNotSaved = notSavedReason(shown.result);
    throwIfNotSaved(m_settingsNotSaved, name, shown.scriptFailure);
    if (shown.scriptFailure)
        throw RuntimeError(errors::kAutomationError, shown.scriptFailure->toStdString());
}

void Zpchj::fpqddy()
{
    m_lastPrint = {};
    m_settingsNotSaved.reset();
    const QString name = QStringLiteral("发票清单打印对话框 fpqddy1");
    const ShownDialog shown = showDialog(&saleslist::showSalesListDialog, name);
    m_lastPrint = shown.result.print;
    m_settingsNotSaved = notSavedReason(shown.result);
    throwIfNotSaved(m_settingsNotSaved, name, shown.scriptFailure);
    if (shown.scriptFailure)
        throw RuntimeError(errors::kAutomationError, shown.scriptFailure->toStdString());
}

QString Zpchj::Je() const
{
    return documentStore().ChequeAmount;
}

void Zpchj::Je(const QString &text)
{
    documentStore().ChequeAmount = text;
}

void Zpchj::Fpqds(int32_t Ts1)
{
    if (Ts1 < 0)
        throw RuntimeError(errors::kInvalidArgument,
                           "a sales list cannot have a negative number of goods lines (" + std::to_string(Ts1) + ")");
    if (Ts1 > kMaxListLines)
        throw RuntimeError(errors::kOutOfMemory,
                           "out of memory: a sales list holds at most " + std::to_string(kMaxListLines)
                               + " goods lines, not " + std::to_string(Ts1));

    // The new table is built completely before the old one is let go, so a
    // failed allocation leaves the store as it was.
    std::optional<GoodsGrid> grid;
    try {
        grid.emplace(Ts1);
    } catch (const std::bad_alloc &) {
        throw RuntimeError(errors::kOutOfMemory,
                           "out of memory: no room for a sales list of " + std::to_string(Ts1) + " goods lines");
    }
    DocumentStore &store = documentStore();
    store.ListGrid.swap(grid);
    store.ListRowCount = Ts1;
}

void Zpchj::xTs(int32_t value)
{
    // The print reads lines 1 to the count whether the table holds them or
    // not, a page for every 26: a count beyond the largest list would print
    // pages until the disk or the paper runs out (2,147,483,647 lines are
    // some 82 million pages). A count below 1 prints no page.
    if (value > kMaxListLines)
        throw RuntimeError(errors::kOverflow,
                           "overflow: a sales list prints at most " + std::to_string(kMaxListLines)
                               + " goods lines, not " + std::to_string(value));
    documentStore().ListRowCount = value;
}

void Zpchj::Fpqd1(int32_t i, int32_t i2, const QString &vNewValue)
{
    DocumentStore &store = documentStore();
    if (!store.ListGrid)
        throw RuntimeError(errors::kSubscriptOutOfRange,
                           "subscript out of range: there is no goods table before Fpqds");
    if (!store.ListGrid->contains(i, i2))
        throw RuntimeError(errors::kSubscriptOutOfRange,
                           "subscript out of range: cell (" + std::to_string(i) + ", " + std::to_string(i2)
                               + ") is outside rows 0 to " + std::to_string(store.ListGrid->lastRow())
                               + " and columns 0 to 7");
    store.ListGrid->setCell(i, i2, vNewValue);
}

void Zpchj::Ts11(int32_t i, const QString &vNewValue)
{
    if (i < 0 || i >= kListHeaderFields)
        throw RuntimeError(errors::kSubscriptOutOfRange,
                           "subscript out of range: header position " + std::to_string(i) + " is outside 0 to 5");
    documentStore().ListHeader[static_cast<std::size_t>(i)] = vNewValue;
}

void Zpchj::Zje1(const QString &text)
{
    documentStore().ListTotalAmount = text;
}

void Zpchj::Zshe1(const QString &text)
{
    documentStore().ListTotalTax = text;
}

QString Zpchj::Djksh(const QString &dj, const QString &Sh, numerals::Currency Shl) const
{
    return automation::Djksh(dj, Sh, Shl);
}

}  // namespace zpchj::automation
