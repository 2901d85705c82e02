// SPDX-License-Identifier: Apache-2.0
#include "automation/scripted_dialog.h"

#include "core/regular_file.h"
#include "core/runtime_error.h"
#include "core/utf8_text.h"
#include "forms/dialog_application.h"
#include "forms/dialog_form.h"
#include "forms/dialog_message_box.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace zpchj::automation {

// Turns a script file named by an environment variable into a list of actions and plays them on
// the next dialog that opens. dialogScriptFromEnvironment reads, checks and parses the whole file,
// so a bad line throws before any action runs. ScriptedDialog then arms a static hook on Form,
// which calls run once a form is shown; run records the outcome that the accessors report. The
// hook and the message box fallback are set outside the object, so they last until its destructor
// clears them. The offscreen choice has to precede the application object, because Qt picks its
// platform when that is constructed.
bool goOffscreenWithoutDisplay()
{
    if (QCoreApplication::instance() || forms::missingDisplayReason().empty())
        return false;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}

ScriptedDialog::ScriptedDialog(std::vector<forms::ScriptAction> actions, bool unattended,
                               std::function<void()> closingAfterLast)
    : m_actions(std::move(actions)), m_unattended(unattended), m_closingAfterLast(std::move(closingAfterLast))
{
    if (m_unattended)
        forms::MessageBox::setFallbackAnswer(forms::MessageBox::Answer::Cancel);
    // The lambda holds a bare this, so the object must stay at its address and outlive the hook.
    forms::Form::setNextShownHook([this](forms::Form &form) { run(form); });
}

ScriptedDialog::~ScriptedDialog()
{
    forms::Form::setNextShownHook(nullptr);
    forms::MessageBox::setFallbackAnswer(std::nullopt);
}

void ScriptedDialog::run(forms::Form &form)
{
    m_shown = true;
    m_succeeded = forms::runScriptActions(form, m_actions, &m_error,
                                          m_unattended ? forms::LeftOpen::Close : forms::LeftOpen::CloseWithoutScreen);
    // An attended dialog whose actions all succeeded stays open. The callback therefore runs only
    // for an unattended success with the form still open, and before close().
    if (form.isOpen() && (m_unattended || !m_succeeded)) {
        if (m_succeeded && m_closingAfterLast)
            m_closingAfterLast();
        form.close();
    }
}

namespace {

[[noreturn]] void cannotRead(const QString &file, const QString &why)
{
    throw RuntimeError(errors::kPathFileAccessError,
                       (QString::fromLatin1(kDialogScriptVariable) + QLatin1Char('=') + file
                        + QStringLiteral(": the dialog script cannot be read: ") + why)
                           .toStdString());
}

// The whole script file (core/regular_file.h: a FIFO or a device would hold
// the host in its call for ever).
QByteArray readScript(const QString &file)
{
    RegularFileRead read = readRegularFile(file, kMaxDialogScriptBytes);
    // Only Read leaves the switch; the other cases need no break because cannotRead never returns.
    switch (read.status) {
    case RegularFileRead::Status::Read: break;
    case RegularFileRead::Status::OpenFailed:
    case RegularFileRead::Status::ReadFailed: cannotRead(file, QString::fromLocal8Bit(std::strerror(read.error)));
    case RegularFileRead::Status::NotRegular: cannotRead(file, QStringLiteral("not a regular file"));
    case RegularFileRead::Status::TooLarge:
        cannotRead(file, QStringLiteral("larger than %1 KiB").arg(kMaxDialogScriptBytes / 1024));
    }
    // Checked before decoding, since QString::fromUtf8 would silently put replacement characters
    // in place of malformed bytes.
    if (!isWellFormedUtf8(read.bytes.constData(), static_cast<std::size_t>(read.bytes.size())))
        cannotRead(file, QStringLiteral("not UTF-8 text"));
    return std::move(read.bytes);
}

// One line as the words of a command line: the option, and the rest of the
// line after one blank as its value ("--printer 另存为 PDF").
QStringList wordsOf(const QString &line)
{
    // For "--printer 另存为 PDF" the scan stops at 9: the option is the first 9 characters and the
    // value starts at 10, keeping its own blank. A second blank after the option would belong to
    // the value.
    qsizetype blank = 0;
    while (blank < line.size() && line.at(blank) != QLatin1Char(' ') && line.at(blank) != QLatin1Char('\t'))
        ++blank;
    if (blank == line.size())
        return {line};
    return {line.left(blank), line.mid(blank + 1)};
}

}  // namespace

std::optional<DialogScript> dialogScriptFromEnvironment()
{
    const QString file = qEnvironmentVariable(kDialogScriptVariable);
    if (file.isEmpty())
        return std::nullopt;
    DialogScript script{file, {}};
    const QStringList lines = QString::fromUtf8(readScript(file)).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        // With CRLF line ends the carriage return would otherwise become part of the value.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Leading blanks are indentation; trailing ones may belong to a
        // text to type and stay.
        qsizetype start = 0;
        while (start < line.size() && (line.at(start) == QLatin1Char(' ') || line.at(start) == QLatin1Char('\t')))
            ++start;
        line = line.mid(start);
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        try {
            std::vector<forms::ScriptAction> one = forms::parseScriptActions(wordsOf(line));
            script.actions.insert(script.actions.end(), one.begin(), one.end());
        } catch (const RuntimeError &e) {
            // i counts skipped lines too, so i + 1 is the line's position in the file. The
            // parser's own error number is replaced, its text kept.
            throw RuntimeError(errors::kInvalidArgument,
                               (QString::fromLatin1(kDialogScriptVariable) + QLatin1Char('=') + file
                                + QStringLiteral(", line %1: ").arg(i + 1) + QString::fromUtf8(e.what()))
                                   .toStdString());
        }
    }
    return script;
}

}  // namespace zpchj::automation
