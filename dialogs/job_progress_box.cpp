// SPDX-License-Identifier: Apache-2.0
#include "dialogs/job_progress_box.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace zpchj::dialogs {

namespace {

// Shows the state of a followed print job in a modal box and lets the user end the wait. Each
// report refreshes the text and, where widgets exist, builds the box on first use. Pausing runs an
// event loop, which is how a click on the button gets through; the click sets a flag that pause
// hands to its caller as false.
bool haveWidgets()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

QString jobProgressText(const QString &document, const QString &printer, int job, const QString &state, int seconds)
{
    // The two strings go in together, so a "%2" inside document is not taken for the printer's
    // place; job, state and seconds then fill %3, %4 and %5 in turn.
    return QStringLiteral("%1已送到打印机“%2”（任务 %3），正在等它打印完。\n\n现在：%4\n\n最多再等 %5 秒。"
                          "停止等待并不取消打印任务，它仍在打印队列中。")
        .arg(document, printer)
        .arg(job)
        .arg(state)
        .arg(seconds);
}

JobProgressBox::JobProgressBox(QString title, QString document)
    : m_title(std::move(title)), m_document(std::move(document))
{
}

JobProgressBox::~JobProgressBox() = default;

void JobProgressBox::jobState(const QString &printer, int job, const QString &state, int seconds)
{
    // Set before the widget check, so text() also answers where no box can be shown.
    m_text = jobProgressText(m_document, printer, job, state, seconds);
    if (!haveWidgets())
        return;
    if (!m_box) {
        m_box = std::make_unique<QDialog>();
        m_box->setObjectName(windowName());
        m_box->setWindowTitle(m_title);
        m_box->setWindowModality(Qt::ApplicationModal);
        m_box->setWindowFlag(Qt::WindowStaysOnTopHint);
        auto *layout = new QVBoxLayout(m_box.get());
        // The information icon of the desk's other boxes, left of the text:
        // a wait, not a fault.
        auto *row = new QHBoxLayout;
        auto *icon = new QLabel(m_box.get());
        icon->setObjectName(QStringLiteral("zpchjJobProgressIcon"));
        const int side = m_box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, m_box.get());
        icon->setPixmap(
            m_box->style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, m_box.get()).pixmap(side, side));
        icon->setAlignment(Qt::AlignTop);
        row->addWidget(icon, 0, Qt::AlignTop);
        m_label = new QLabel(m_box.get());
        m_label->setTextFormat(Qt::PlainText);
        m_label->setWordWrap(true);
        m_label->setMinimumWidth(360);
        row->addWidget(m_label, 1);
        layout->addLayout(row);
        auto *stop = new QPushButton(QStringLiteral("停止等待"), m_box.get());
        stop->setObjectName(stopButtonName());
        layout->addWidget(stop, 0, Qt::AlignRight);
        QObject::connect(stop, &QPushButton::clicked, m_box.get(), [this] { m_stopped = true; });
        // Closing the box (its close box, Esc) stops the wait as well.
        QObject::connect(m_box.get(), &QDialog::rejected, m_box.get(), [this] { m_stopped = true; });
    }
    m_label->setText(m_text);
    if (!m_box->isVisible())
        m_box->show();
}

bool JobProgressBox::pause(int ms)
{
    // Nothing clears the flag, so after a stop every later pause on this object returns false at
    // once.
    if (m_stopped)
        return false;
    if (!haveWidgets()) {
        QThread::msleep(ms);
        return true;
    }
    // The windows stay alive while the job is waited for; a press of
    // 停止等待 ends the pause at once.
    QElapsedTimer clock;
    clock.start();
    while (!m_stopped && clock.elapsed() < ms) {
        QEventLoop loop;
        // Waits in slices of at most 50 ms, so pause(120) takes about 50, 50 and 20, and a stop is
        // noticed when the current slice ends. The lower bound of 1 covers time running out since
        // the loop's test.
        QTimer::singleShot(std::max<qint64>(1, std::min<qint64>(50, ms - clock.elapsed())), &loop, &QEventLoop::quit);
        loop.exec();
    }
    return !m_stopped;
}

void JobProgressBox::finished()
{
    if (m_box) {
        // Hiding does not emit rejected, so this is not counted as a stop.
        m_box->hide();
        m_box.reset();
        // The label was a child of the box and went with it; a further report builds both anew.
        m_label = nullptr;
    }
}

}  // namespace zpchj::dialogs
