// SPDX-License-Identifier: Apache-2.0
#include "forms/dialog_message_box.h"

#include "forms/dialog_application.h"
#include "forms/dialog_internal.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <deque>
#include <utility>

namespace zpchj::forms {

namespace {

// Shows the dialogs' modal message boxes, or answers them from a script. Each call of show() takes
// the oldest queued answer, else the fallback, and opens a window when neither exists or when the
// queued entry carries a callback to run on the visible box. All calls share one process-wide
// state holding queue, fallback and log, so answers must be queued before the code that asks runs,
// and a test that wants a fresh start has to reset the three separately.
struct Queued {
    MessageBox::Answer answer;
    std::function<void(QWidget &)> whenShown;  // empty: answered without a window
};

struct Seam {
    std::deque<Queued> queue;
    std::optional<MessageBox::Answer> fallback;
    std::vector<MessageBox::Shown> log;
};

// A function-local static is built at the first call, so the state is ready even for a caller that
// runs during static initialisation.
Seam &seam()
{
    static Seam s;
    return s;
}

// The Chinese text of each standard button a box may carry.
void setChineseButtonTexts(QMessageBox &box)
{
    static const std::pair<QMessageBox::StandardButton, const char16_t *> texts[] = {
        {QMessageBox::Ok, u"确定"},
        {QMessageBox::Cancel, u"取消"},
        {QMessageBox::Yes, u"是"},
        {QMessageBox::No, u"否"},
    };
    for (const auto &[button, text] : texts)
        if (QAbstractButton *b = box.button(button))
            b->setText(QString::fromUtf16(text));
}

}  // namespace

QStringList MessageBox::buttonTexts(Buttons buttons)
{
    if (buttons == Buttons::OkCancel)
        return {QStringLiteral("确定"), QStringLiteral("取消")};
    return {QStringLiteral("确定")};
}

QString MessageBox::displayText(const QString &text)
{
    QString shown = shownText(text);
    // The pair has to go first: with the single '\r' replaced before it, "a\r\nb" would become
    // "a\n\nb" and show an empty line.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

MessageBox::Answer MessageBox::show(const QString &title, const QString &text, Buttons buttons, Icon icon)
{
    Seam &s = seam();
    std::optional<Answer> answer;
    std::function<void(QWidget &)> whenShown;
    if (!s.queue.empty()) {
        answer = s.queue.front().answer;
        whenShown = std::move(s.queue.front().whenShown);
        // The entry leaves the queue before any window opens, so a show() called while this box is
        // up takes the next answer and not this one again.
        s.queue.pop_front();
    } else if (s.fallback) {
        answer = s.fallback;
    }
    // An answer with a callback still opens the window; an answer without one, queued or fallback,
    // returns without touching the GUI.
    if (!answer || whenShown) {
        ensureDialogApplication();
        const QtChineseTexts qtTexts;
        QWidget *owner = QApplication::activeModalWidget();
        if (!owner)
            owner = QApplication::activeWindow();
        QMessageBox box(owner);
        box.setObjectName(QStringLiteral("zpchjMessageBox"));
        box.setWindowTitle(title);
        box.setTextFormat(Qt::PlainText);
        box.setText(displayText(text));
        box.setIcon(icon == Icon::Warning ? QMessageBox::Warning : QMessageBox::Information);
        // Above the dialog, which itself stays above other windows.
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (buttons == Buttons::OkCancel) {
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setEscapeButton(QMessageBox::Cancel);
        } else {
            box.setStandardButtons(QMessageBox::Ok);
            box.setEscapeButton(QMessageBox::Ok);
        }
        box.setDefaultButton(QMessageBox::Ok);
        // Has to follow setStandardButtons(), since box.button() finds only buttons the box
        // already has.
        setChineseButtonTexts(box);
        if (whenShown) {
            const QMessageBox::StandardButton press = *answer == Answer::Ok ? QMessageBox::Ok : QMessageBox::Cancel;
            // The zero timer fires inside the event loop of exec() below, when the box is up. The
            // references stay valid because exec() returns before the locals go, and the box as
            // context cancels the timer if it is destroyed first.
            QTimer::singleShot(0, &box, [&box, &whenShown, press] {
                whenShown(box);
                if (QAbstractButton *b = box.button(press) ? box.button(press) : box.escapeButton())
                    b->click();
            });
        }
        const int pressed = box.exec();
        // A box with OK alone answers Ok however it was closed, even when the scripted answer was
        // Cancel.
        answer = pressed == QMessageBox::Ok ? Answer::Ok : buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    }
    // The log keeps the text as passed in, before displayText() changes it. Entries are added once
    // answered, so a box opened from within another is logged ahead of it.
    s.log.push_back({title, text, *answer, icon, buttonTexts(buttons)});
    return *answer;
}

void MessageBox::queueAnswer(Answer answer)
{
    seam().queue.push_back({answer, {}});
}

void MessageBox::queueShownAnswer(Answer answer, std::function<void(QWidget &box)> whenShown)
{
    seam().queue.push_back({answer, std::move(whenShown)});
}

void MessageBox::setFallbackAnswer(std::optional<Answer> answer)
{
    seam().fallback = answer;
}

int MessageBox::queuedAnswers()
{
    return int(seam().queue.size());
}

void MessageBox::clearQueue()
{
    seam().queue.clear();
}

const std::vector<MessageBox::Shown> &MessageBox::log()
{
    // The reference is to the live log: a later show() may move its entries, so don't keep a
    // pointer to one across calls.
    return seam().log;
}

void MessageBox::clearLog()
{
    seam().log.clear();
}

}  // namespace zpchj::forms
