// SPDX-License-Identifier: Apache-2.0
#pragma once
// Following a CUPS job to its end. CUPS takes a document in a moment, but a
// cheque is only out once the printer's backend has sent it: the job is
// asked about again and again until CUPS reports it completed, held, stopped,
// aborted or cancelled, for at most jobWaitSeconds(). Whoever shows the clerk
// what is happening (the dialogs' progress box) installs a JobWatch for the
// calling thread while a job runs; the print layer only reports to it and
// asks it whether to go on waiting. Without one, the wait simply sleeps
// between questions: a host run without a display waits the same way.

#include <QString>
#include <QStringView>

namespace zpchj::destinations {

class JobWatch {
public:
    virtual ~JobWatch() = default;
    // The job's state as CUPS reports it now, in Chinese ("排队等候",
    // "正在打印"), with CUPS's words where it gave any; seconds: how long
    // the wait has left.
    virtual void jobState(const QString &printer, int job, const QString &state, int seconds) = 0;
    // Waits about ms milliseconds, keeping the windows alive; false when
    // the clerk asked to stop waiting (the job then counts as held).
    virtual bool pause(int ms) = 0;
    // The following is over, however it ended.
    virtual void finished() = 0;
};

// The calling thread's watch, nullptr when none is installed.
JobWatch *jobWatch();

// Installs a watch for the calling thread while it lives, and puts the
// previous one back after.
class ScopedJobWatch {
public:
    explicit ScopedJobWatch(JobWatch *watch);
    ~ScopedJobWatch();
    ScopedJobWatch(const ScopedJobWatch &) = delete;
    ScopedJobWatch &operator=(const ScopedJobWatch &) = delete;

private:
    JobWatch *m_previous;
};

// How long a CUPS job is followed (key "Wait" of section "cups", whole
// seconds): kDefaultJobWaitSeconds when the key is absent or does not hold a
// whole number from 0 to kMaxJobWaitSeconds. 0 asks once and does not wait.
inline constexpr int kDefaultJobWaitSeconds = 30;
inline constexpr int kMaxJobWaitSeconds = 600;
int jobWaitSeconds();
// The wait a stored text gives (the rule of jobWaitSeconds).
int jobWaitFromSetting(QStringView stored);

}  // namespace zpchj::destinations
