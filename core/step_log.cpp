// SPDX-License-Identifier: Apache-2.0
#include "core/step_log.h"

namespace zpchj {

// Collects the skipped steps of a print job in order, reports each to the log as it is added, and
// condenses them to item names for the outcome.
Q_LOGGING_CATEGORY(printSteps, "zpchj.print.steps")

void StepLog::add(const QString &item, const QString &step, const QString &reason)
{
    // Recorded whether or not the logging category is enabled.
    steps_.push_back(SkippedStep{item, step, reason});
    // Names only: the document's values (payee, amount) never reach a log.
    qCWarning(printSteps).noquote() << "skipped:" << item << step
                                    << (reason.isEmpty() ? QString()
                                                         : QStringLiteral("(") + reason + QStringLiteral(")"));
}

QStringList StepLog::items() const
{
    QStringList names;
    for (const SkippedStep &skipped : steps_)
        if (!names.contains(skipped.item))
            names.push_back(skipped.item);
    return names;
}

void StepLog::append(const StepLog &other)
{
    steps_.insert(steps_.end(), other.steps_.begin(), other.steps_.end());
}

QString currentExceptionText()
{
    try {
        // Rethrows the exception being handled to learn its type, so this may only be called from
        // within a catch block; elsewhere a bare throw ends the program.
        throw;
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return {};
    }
}

}  // namespace zpchj
