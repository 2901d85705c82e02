// SPDX-License-Identifier: Apache-2.0
#pragma once
// The question where to save a file: the toolkit's save dialog, in Chinese,
// starting in a folder with a proposed file name, shown modally above the
// active dialog; it returns the file chosen, or nothing when the user
// cancelled.
//
// Seam, as for the message box: tests and the host driver queue answers
// beforehand (a file, a cancel, or "keep": the proposed file as it stands,
// the question skipped); the fallback, when set, answers every question
// while the queue is empty, so that an unattended run never waits for a
// window nobody sees. Every question is recorded in the log.

#include <QString>

#include <optional>
#include <vector>

namespace zpchj::forms {

class FileQuestion {
public:
    struct Answer {
        enum class Kind { File, Cancel, Keep };
        Kind kind = Kind::Keep;
        QString file{};  // Kind::File: the file chosen

        bool operator==(const Answer &) const = default;
    };

    struct Asked {
        QString title;
        QString folder;                 // where the question started
        QString proposed;               // the file name it proposed
        std::optional<QString> chosen;  // the full path chosen; nothing: cancelled
    };

    // Asks where to save a file of the given filter ("PDF 文件 (*.pdf)"),
    // starting in folder with the proposed file name. The full path chosen,
    // or nothing when cancelled.
    static std::optional<QString> askSaveFile(const QString &title, const QString &folder, const QString &proposed,
                                              const QString &filter);

    static void queueAnswer(const Answer &answer);
    static void setFallbackAnswer(std::optional<Answer> answer);
    static void clearQueue();
    static const std::vector<Asked> &log();
    static void clearLog();
};

}  // namespace zpchj::forms
