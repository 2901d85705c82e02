// SPDX-License-Identifier: Apache-2.0
#include "print/print_job.h"

#include <exception>

namespace zpchj::print {

using namespace destinations;

// Carries a print job's result into its PrintOutcome. useChosenPrinter comes first and yields
// either a surface or a Failed outcome; once the document has ended, recordDelivery sets the
// result and recordSkipped may turn it into Failed, so these two must run in that order. The
// functions that write an outcome are noexcept and still set a result when building a message
// throws. failureText rethrows the exception to read its message and returns an empty text for a
// null pointer or a foreign exception, which recordFailure replaces with a general reason.
QString failureText(const std::exception_ptr &error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return {};
}

void recordFailure(PrintOutcome &outcome, const QString &reason) noexcept
{
    try {
        // What an earlier delivery left is cleared, but printer and skipped are kept.
        outcome.result = PrintResult::Failed;
        outcome.file.clear();
        outcome.job = 0;
        outcome.pages = 0;
        outcome.reason = reason.isEmpty() ? QStringLiteral("打印机没有接收这份文档") : reason;
    } catch (...) {
        outcome.result = PrintResult::Failed;
    }
}

PrinterSurface *useChosenPrinter(Printers &printers, int position, const QString &shownName,
                                 PrintOutcome &outcome) noexcept
{
    try {
        outcome.printer = shownName;
        QString listed;
        // Checked before deviceName, which is asked only for a position in the list.
        const bool inList = position >= 0 && position < printers.count();
        if (inList)
            listed = printers.deviceName(position);
        if (outcome.printer.isEmpty())
            outcome.printer = listed;
        const QString name = QStringLiteral("“%1”").arg(outcome.printer);
        if (!inList) {
            // Positions count from 0 and the message from 1: position 3 is reported as the 4th
            // printer, and only when there is no name to give.
            recordFailure(outcome,
                          outcome.printer.isEmpty() ? QStringLiteral("打印机列表里没有第 %1 台打印机").arg(position + 1)
                                                    : QStringLiteral("打印机%1已不在打印机列表里").arg(name));
            return nullptr;
        }
        // An empty shownName skips this comparison, and the position alone decides.
        if (!shownName.isEmpty() && listed != shownName) {
            recordFailure(outcome, QStringLiteral("打印机列表已改变，%1已不在原来的位置").arg(name));
            return nullptr;
        }
        QString why;
        bool chosen = false;
        // A throw leaves chosen false and keeps its message in why, so that a refusal and an
        // exception meet in the one test below.
        try {
            chosen = printers.setCurrent(position);
        } catch (...) {
            why = failureText(std::current_exception());
        }
        if (!chosen) {
            recordFailure(outcome,
                          why.isEmpty() ? QStringLiteral("打印机%1已不存在或无法使用").arg(name)
                                        : QStringLiteral("打印机%1无法使用：%2").arg(name, why));
            return nullptr;
        }
        return &printers.current();
    } catch (...) {
        recordFailure(outcome, failureText(std::current_exception()));
        return nullptr;
    }
}

void recordDelivery(const PrinterSurface &device, PrintOutcome &outcome) noexcept
{
    try {
        const Delivery delivery = device.lastDelivery();
        outcome.file = delivery.file;
        outcome.job = delivery.job;
        outcome.pages = delivery.pages;
        // Tested before held, so a delivery with both flags set is Unknown.
        if (delivery.unknown) {
            outcome.result = PrintResult::Unknown;
            outcome.reason = delivery.reason.isEmpty() ? QStringLiteral("CUPS 没有说明这份文档是否打印出来")
                                                       : delivery.reason;
        } else if (delivery.held) {
            outcome.result = PrintResult::Held;
            outcome.reason = delivery.reason.isEmpty() ? QStringLiteral("打印机已暂停，文档在队列里等候")
                                                       : delivery.reason;
            if (!delivery.note.isEmpty())
                outcome.reason += QStringLiteral("；") + delivery.note;
        } else {
            outcome.result = PrintResult::Printed;
            outcome.reason = delivery.note;
        }
    } catch (...) {
        // The document went out, but what became of it cannot be read: a
        // guess would be no report at all.
        outcome.result = PrintResult::Unknown;
        outcome.reason = QStringLiteral("文档已送出，但读不到它的去向");
    }
}

void recordSkipped(const StepLog &log, PrintOutcome &outcome) noexcept
{
    if (log.empty())
        return;
    try {
        // Stored before the result is looked at, so a job that failed earlier also lists its
        // skipped items.
        outcome.skipped = log.items();
        const bool wentOut = outcome.result == PrintResult::Printed || outcome.result == PrintResult::Held
            || outcome.result == PrintResult::Unknown;
        if (!wentOut)
            return;
        outcome.result = PrintResult::Failed;
        // Replaces the reason recordDelivery wrote, including a held job's.
        outcome.reason = QStringLiteral("文档已送到打印机，但这些项目没有按版面印上：%1；印出的这一张不能用")
                             .arg(outcome.skipped.join(QStringLiteral("、")));
    } catch (...) {
        // Skipped steps were logged, so the job may not pass as printed even when they cannot be
        // named.
        outcome.result = PrintResult::Failed;
    }
}

}  // namespace zpchj::print
