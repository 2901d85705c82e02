// SPDX-License-Identifier: Apache-2.0
#include "forms/dialog_file_question.h"

#include "forms/dialog_application.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>

#include <deque>

namespace zpchj::forms {

namespace {

struct Seam {
    std::deque<FileQuestion::Answer> queue;
    std::optional<FileQuestion::Answer> fallback;
    std::vector<FileQuestion::Asked> log;
};

Seam &seam()
{
    static Seam s;
    return s;
}

// The save dialog itself, Qt's own (not the desktop's, whose texts and
// whose staying-on-top the toolkit cannot set), in Chinese.
std::optional<QString> showSaveDialog(const QString &title, const QString &start, const QString &filter)
{
    ensureDialogApplication();
    QWidget *owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    QFileDialog dialog(owner, title, start, filter);
    dialog.setObjectName(QStringLiteral("zpchjFileQuestion"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("保存在："));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("文件名："));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("文件类型："));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("保存"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

}  // namespace

std::optional<QString> FileQuestion::askSaveFile(const QString &title, const QString &folder, const QString &proposed,
                                                 const QString &filter)
{
    Seam &s = seam();
    const QString start = QDir(folder).filePath(proposed);
    std::optional<Answer> answer;
    if (!s.queue.empty()) {
        answer = s.queue.front();
        s.queue.pop_front();
    } else if (s.fallback) {
        answer = s.fallback;
    }
    // Offscreen nobody could answer: the proposed file stands.
    if (!answer
        && (QGuiApplication::platformName() == QLatin1String("offscreen") || qgetenv("QT_QPA_PLATFORM") == "offscreen"))
        answer = Answer{Answer::Kind::Keep};
    std::optional<QString> chosen;
    if (!answer)
        chosen = showSaveDialog(title, start, filter);
    else if (answer->kind == Answer::Kind::File)
        chosen = QDir::cleanPath(QDir(folder).absoluteFilePath(answer->file));
    else if (answer->kind == Answer::Kind::Keep)
        chosen = start;
    s.log.push_back({title, folder, proposed, chosen});
    return chosen;
}

void FileQuestion::queueAnswer(const Answer &answer)
{
    seam().queue.push_back(answer);
}

void FileQuestion::setFallbackAnswer(std::optional<Answer> answer)
{
    seam().fallback = std::move(answer);
}

void FileQuestion::clearQueue()
{
    seam().queue.clear();
}

const std::vector<FileQuestion::Asked> &FileQuestion::log()
{
    return seam().log;
}

void FileQuestion::clearLog()
{
    seam().log.clear();
}

}  // namespace zpchj::forms
