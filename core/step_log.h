// SPDX-License-Identifier: Apache-2.0
#pragma once
// The record of the steps a print job skipped. A job is a sequence of steps
// that each run on their own: a printer that refuses one font or one position
// must not stop the rest of the cheque. But a skipped step is never silent:
// it is written to the log (category "zpchj.print.steps", the item and the
// step by name, never the document's values) and recorded here, and the job
// that skipped anything does not report its paper as printed (a cheque with
// its payee at the wrong size, or without its amount, is void).
//
//   StepLog log;
//   guarded(log, "收款人", "字号", [&] { device.setFontSize(11); });
//   if (!log.empty())   // the outcome names log.items()
//
// Only steps that can fail are guarded: the printer, files, CUPS, reading a
// value out of the document. Storing a number on the surface cannot fail and
// runs unguarded.

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <exception>
#include <utility>
#include <vector>

namespace zpchj {

Q_DECLARE_LOGGING_CATEGORY(printSteps)

struct SkippedStep {
    QString item;    // the printed item, as the dialog names it ("收款人", "金额大写")
    QString step;    // what of it failed ("字体", "位置", "打印")
    QString reason;  // the exception's text, empty when it had none
};

class StepLog {
public:
    // Records and logs one skipped step.
    void add(const QString &item, const QString &step, const QString &reason);

    bool empty() const { return steps_.empty(); }
    const std::vector<SkippedStep> &steps() const { return steps_; }

    // The items that had a step skipped, each once, in the order first seen.
    QStringList items() const;

    // Appends other's steps (a part of the job that kept its own log).
    void append(const StepLog &other);

private:
    std::vector<SkippedStep> steps_;
};

// The text of the exception being handled, empty when it has none.
QString currentExceptionText();

// Runs one step of item; false when it failed, then it is logged and
// recorded in log and the job goes on with the next step.
template <class Step> bool guarded(StepLog &log, const QString &item, const QString &step, Step &&run) noexcept
{
    try {
        std::forward<Step>(run)();
        return true;
    } catch (...) {
        try {
            log.add(item, step, currentExceptionText());
        } catch (...) {
            // Out of memory while recording: the step still counts as
            // skipped for the caller, who sees false.
        }
        return false;
    }
}

}  // namespace zpchj
