// SPDX-License-Identifier: Apache-2.0
#pragma once
// The box the clerk sees while a CUPS job is followed to its end: which
// printer and job, what CUPS says of it now, how long the wait has left, and
// the button 停止等待. It opens at the first report (a job that completes at
// once never shows it), is modal so that 打印 cannot be pressed a second time
// meanwhile, and closes when the following ends. Stopping the wait leaves
// the job in CUPS's queue: the print then counts as held.
//
// Without a widget application (a host without dialogs) it shows nothing
// and each pause only sleeps.

#include "destinations/job_watch.h"

#include <QString>

#include <memory>

class QDialog;
class QLabel;

namespace zpchj::dialogs {

class JobProgressBox : public destinations::JobWatch {
public:
    // title: the dialog's; document: "支票", "发票清单".
    JobProgressBox(QString title, QString document);
    ~JobProgressBox() override;
    JobProgressBox(const JobProgressBox &) = delete;
    JobProgressBox &operator=(const JobProgressBox &) = delete;

    void jobState(const QString &printer, int job, const QString &state, int seconds) override;
    bool pause(int ms) override;
    void finished() override;

    // The text shown now, empty before the first report.
    QString text() const { return m_text; }
    // The object name of the box's window and of its button, for scripts.
    static QString windowName() { return QStringLiteral("JobProgress"); }
    static QString stopButtonName() { return QStringLiteral("StopWaiting"); }

private:
    QString m_title, m_document, m_text;
    std::unique_ptr<QDialog> m_box;
    QLabel *m_label = nullptr;
    bool m_stopped = false;
};

// The text of the box: "支票已送到打印机“q1”（任务 7），正在等它打印完。…".
QString jobProgressText(const QString &document, const QString &printer, int job, const QString &state, int seconds);

}  // namespace zpchj::dialogs
