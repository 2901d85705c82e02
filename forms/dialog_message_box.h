// SPDX-License-Identifier: Apache-2.0
#pragma once
// The message box of the dialogs: a title, a plain text, the buttons OK and
// Cancel (or OK alone) and the information icon (the warning icon for a
// print that did not go out), shown modally above the active dialog; it
// returns the button pressed.
//
// The buttons read in Chinese, whatever the system's language: 确定 and 取消
// (and 是, 否 should a box ever offer them), as the texts tell the user to
// press '确定'.
//
// The text is shown as typed: markup is not interpreted, and a carriage
// return (character 13) alone, a line feed alone or the pair each break the
// line.
//
// Seam: tests and the host driver queue answers beforehand; while the queue
// holds an answer, show() takes it instead of opening a window. Every call
// is recorded in the log, answered from the queue or not.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace zpchj::forms {

class MessageBox {
public:
    enum class Answer { Ok, Cancel };
    enum class Buttons { Ok, OkCancel };
    enum class Icon { Information, Warning };

    struct Shown {
        QString title;
        QString text;
        Answer answer;
        Icon icon = Icon::Information;
        QStringList buttons;  // their texts, left to right as laid out: "确定", "取消"
    };

    // Shows the box (or takes the next queued answer). Closing the box with
    // Esc or its close box answers Cancel (Ok when only OK is offered).
    static Answer show(const QString &title, const QString &text, Buttons buttons = Buttons::OkCancel,
                       Icon icon = Icon::Information);

    // The seam. queueAnswer() adds an answer for a later show(); the fallback,
    // when set, answers every show() while the queue is empty, so that an
    // unattended run never waits for a window nobody sees.
    static void queueAnswer(Answer answer);
    // Queues an answer that is given on the screen: the box is shown for
    // real, whenShown runs once it is up (a script saves its picture), and
    // the box is then answered as a user would press the button.
    static void queueShownAnswer(Answer answer, std::function<void(QWidget &box)> whenShown);
    static void setFallbackAnswer(std::optional<Answer> answer);
    static int queuedAnswers();
    static void clearQueue();

    // Every show() since the last clearLog(), oldest first.
    static const std::vector<Shown> &log();
    static void clearLog();

    // The texts of the buttons a box of these buttons shows.
    static QStringList buttonTexts(Buttons buttons);

    // The text as the box displays it: CR LF, CR and LF become one line break
    // ("\n").
    static QString displayText(const QString &text);
};

}  // namespace zpchj::forms
