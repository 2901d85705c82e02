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
    QString text = document + QStringLiteral("已送到打印机“") + outcome.printer
        + QStringLiteral("”，但打印机已暂停，这份文档在打印队列里等候");
    const QString why = clause(outcome.reason);
    if (!why.isEmpty())
        text += QStringLiteral("（") + why + QStringLiteral("）");
    text += QStringLiteral("。") + CR + CR + QStringLiteral("打印机恢复后它就会打印出来，请不要再打印一次。");
    return text;
}

void showPrintFailed(const QString &title, const QString &document, const print::PrintOutcome &outcome)
{
    showMessage(title, printFailedText(document, outcome.reason), forms::MessageBox::Buttons::Ok,
                forms::MessageBox::Icon::Warning);
}

void showPrintHeld(const QString &title, const QString &document, const print::PrintOutcome &outcome)
{
    showMessage(title, printHeldText(document, outcome), forms::MessageBox::Buttons::Ok,
                forms::MessageBox::Icon::Warning);
}

void showUnprintable(const QString &title, const QString &document, const print::PrintOutcome &outcome)
{
    showMessage(title, unprintableText(document, outcome.reason), forms::MessageBox::Buttons::Ok,
                forms::MessageBox::Icon::Warning);
}

}  // namespace zpchj::dialogs
