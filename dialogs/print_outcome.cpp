// SPDX-License-Identifier: Apache-2.0
#include "dialogs/print_outcome.h"

#include "dialogs/dialog_environment.h"

namespace zpchj::dialogs {

namespace {

const QChar CR(13);

// A reason as the sentence's end: without its own full stop.
QString clause(const QString &reason)
{
    QString why = reason.trimmed();
    while (why.endsWith(u'.') || why.endsWith(u'。'))
        why.chop(1);
    return why;
}

}  // namespace

QString printFailedText(const QString &document, const QString &reason)
{
    QString why = clause(reason);
    if (why.isEmpty())
        why = QStringLiteral("打印机没有接收这份文档");
    return document + QStringLiteral("没有打印出来：") + why + QStringLiteral("。") + CR + CR
        + QStringLiteral("请检查打印机后再按‘打印’。");
}

QString unprintableText(const QString &document, const QString &reason)
{
    return document + QStringLiteral("不能打印：") + clause(reason) + QStringLiteral("。") + CR + CR
        + QStringLiteral("什么也没有打印。请改正这些字，或在本机装上含这些字的字体，再按‘打印’。");
}

QString printHeldText(const QString &document, const print::PrintOutcome &outcome)
{
    QString text = document + QStringLiteral("已送到打印机“") + outcome.printer + QStringLiteral("”，但还没有打印出来");
    const QString why = clause(outcome.reason);
    text += why.isEmpty() ? QStringLiteral("，这份文档在打印队列里等候") : QStringLiteral("：") + why;
    text += QStringLiteral("。") + CR + CR
        + QStringLiteral("它可能稍后就会打印出来。请先查看打印机和打印队列，不要再打印一次。");
    return text;
}

QString printUnknownText(const QString &document, const print::PrintOutcome &outcome)
{
    QString text = document + QStringLiteral("已送往打印机“") + outcome.printer + QStringLiteral("”，但不知道它是否打印出来");
    const QString why = clause(outcome.reason);
    if (!why.isEmpty())
        text += QStringLiteral("：") + why;
    text += QStringLiteral("。") + CR + CR
        + QStringLiteral("请先查看打印机有没有打印出来，再查看打印队列里有没有这份文档；在此之前不要再打印一次。");
    return text;
}

bool printWentOut(print::PrintResult result)
{
    return result == print::PrintResult::Printed || result == print::PrintResult::Held
        || result == print::PrintResult::Unknown;
}

namespace {

// A box with the warning icon and the button 确定 alone.
void warn(const QString &title, const QString &text)
{
    showMessage(title, text, forms::MessageBox::Buttons::Ok, forms::MessageBox::Icon::Warning);
}

}  // namespace

void showPrintFailed(const QString &title, const QString &document, const print::PrintOutcome &outcome)
{
    warn(title, printFailedText(document, outcome.reason));
}

void showPrintHeld(const QString &title, const QString &document, const print::PrintOutcome &outcome)
{
    warn(title, printHeldText(document, outcome));
}

void showPrintUnknown(const QString &title, const QString &document, const print::PrintOutcome &outcome)
{
    warn(title, printUnknownText(document, outcome));
}

void showUnprintable(const QString &title, const QString &document, const print::PrintOutcome &outcome)
{
    warn(title, unprintableText(document, outcome.reason));
}

void showPrintOutcome(const QString &title, const QString &document, const print::PrintOutcome &outcome)
{
    switch (outcome.result) {
    case print::PrintResult::Failed: showPrintFailed(title, document, outcome); break;
    case print::PrintResult::Held: showPrintHeld(title, document, outcome); break;
    case print::PrintResult::Unknown: showPrintUnknown(title, document, outcome); break;
    case print::PrintResult::Printed:
    case print::PrintResult::NotPrinted: break;
    }
}

}  // namespace zpchj::dialogs
