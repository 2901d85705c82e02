// SPDX-License-Identifier: Apache-2.0
#include "dialogs/print_outcome.h"

#include "dialogs/dialog_environment.h"

#include <QRegularExpression>

#include <initializer_list>
#include <vector>

namespace zpchj::dialogs {

namespace {

// The line break of the message boxes. Two in a row leave a blank line between what happened and
// what the clerk should do.
const QChar CR(13);

// Chinese characters, the CJK marks (。、“” …) and the full-width forms.
bool isChineseSide(QChar c)
{
    // Tests one UTF-16 unit, so a character stored as a surrogate pair does not count as Chinese.
    // The full-width marks do count, which lets a mark already widened influence the next one.
    const char16_t u = c.unicode();
    return (u >= 0x3000 && u <= 0x303F) || (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x4E00 && u <= 0x9FFF)
        || (u >= 0xFF00 && u <= 0xFFEF) || u == 0x201C || u == 0x201D || u == 0x2018 || u == 0x2019;
}

// A mark that ends a file path inside a Chinese text.
bool endsPath(QChar c)
{
    // Chinese characters are deliberately absent: a folder or file name may contain them, so
    // "/tmp/发票.pdf" stays one path. A blank does end a path.
    return c.isSpace() || (c.unicode() >= 0x3000 && c.unicode() <= 0x303F)
        || (c.unicode() >= 0xFF00 && c.unicode() <= 0xFFEF) || c == u'“' || c == u'”';
}

QChar lastNonBlank(const QString &text)
{
    for (qsizetype i = text.size() - 1; i >= 0; --i)
        if (text.at(i) != u' ')
            return text.at(i);
    // The null character stands for "nothing there"; isChineseSide answers false for it, so the
    // start and the end of a text need no case of their own.
    return QChar();
}

QChar nextNonBlank(const QString &text, qsizetype from)
{
    for (qsizetype i = from; i < text.size(); ++i)
        if (text.at(i) != u' ')
            return text.at(i);
    return QChar();
}

void chopBlanks(QString &text)
{
    while (text.endsWith(u' '))
        text.chop(1);
}

// A reason as the sentence's end: without its own full stop, in full-width
// punctuation.
QString clause(const QString &reason)
{
    QString why = chinesePunctuation(reason.trimmed());
    // The callers add their own "。", so every trailing stop goes, not just one. A reason made only
    // of stops comes back empty, which printFailedText, printHeldText and printUnknownText handle.
    while (why.endsWith(u'.') || why.endsWith(u'。'))
        why.chop(1);
    return why;
}

QString buttonName(FlowButton button)
{
    return button == FlowButton::Preview ? QStringLiteral("‘预览’") : QStringLiteral("‘打印’");
}

bool containsAny(const QString &text, std::initializer_list<const char16_t *> words)
{
    for (const char16_t *w : words)
        if (text.contains(QStringView(w)))
            return true;
    return false;
}

}  // namespace

// Works in one pass from left to right, building out as it goes. The character before a mark is
// looked up in out, already converted, and the one after it in text, still as written. So "错误
// (abc), x" becomes "错误（abc），x": the comma is widened because "）" now stands before it.
QString chinesePunctuation(const QString &text)
{
    bool chinese = false;
    for (QChar c : text)
        chinese = chinese || isChineseSide(c);
    // A text without any Chinese, such as a plain English system message, keeps its own
    // punctuation.
    if (!chinese)
        return text;
    QString out;
    out.reserve(text.size());
    std::vector<bool> opened;  // for each "(" still open: whether it became "（"
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // A file path or a quoted name passes whole.
        const bool pathStart = (c == u'/' || (c == u'~' && i + 1 < n && text.at(i + 1) == u'/'))
            && (i == 0 || text.at(i - 1) == u' ' || isChineseSide(text.at(i - 1)));
        if (pathStart) {
            qsizetype end = i;
            while (end < n && !endsPath(text.at(end)))
                ++end;
            // A path's own last mark ("/tmp/x)" "/tmp/x,") belongs to the sentence.
            while (end > i + 1 && (text.at(end - 1) == u')' || text.at(end - 1) == u',' || text.at(end - 1) == u';'))
                --end;
            out += QStringView(text).mid(i, end - i);
            // The loop's own increment then lands on end. A path holds at least its first
            // character, so the pass always moves forward.
            i = end - 1;
            continue;
        }
        if (c == u'“') {
            const qsizetype close = text.indexOf(u'”', i + 1);
            // A quotation mark without its partner falls through and is copied like an ordinary
            // character.
            if (close > i) {
                out += QStringView(text).mid(i, close - i + 1);
                i = close;
                continue;
            }
        }
        const QChar before = lastNonBlank(out);
        const QChar after = nextNonBlank(text, i + 1);
        const bool besideChinese = isChineseSide(before) || isChineseSide(after);
        const bool blankAfter = i + 1 < n && text.at(i + 1) == u' ';
        QChar wide;
        if (c == u':' || c == u',' || c == u';') {
            // Between Latin characters or digits without a blank the mark stays narrow, so "12:30"
            // and "1,5" survive, while "error: x" in a Chinese text becomes "error：x".
            if (besideChinese || blankAfter)
                wide = c == u':' ? u'：' : c == u',' ? u'，' : u'；';
        } else if (c == u'(') {
            const bool convert = besideChinese;
            opened.push_back(convert);
            if (convert)
                wide = u'（';
        } else if (c == u')') {
            bool convert = besideChinese;
            // A closing bracket follows its opening one, whatever stands beside it, so that a pair
            // never mixes widths. Only a bracket that closes nothing is judged by its own
            // neighbours.
            if (!opened.empty()) {
                convert = opened.back();
                opened.pop_back();
            }
            if (convert)
                wide = u'）';
        }
        if (wide.isNull()) {
            out += c;
            continue;
        }
        // A full-width mark brings its own spacing, so the blanks on both sides of it are dropped.
        chopBlanks(out);
        out += wide;
        while (i + 1 < n && text.at(i + 1) == u' ')
            ++i;
    }
    return out;
}

// Chooses the advice by phrases in the reason, and the first match wins, so the order of the tests
// matters: "CUPS 打印服务拒绝接收" gets the advice to start the service, not the one about a printer that
// takes no jobs. The phrases must match the wording of the reasons; a reason reworded elsewhere
// drops to the general advice at the end.
QString failureAdvice(const QString &reason, FlowButton button)
{
    const QString again = QStringLiteral("再按") + buttonName(button) + QStringLiteral("。");
    if (reason.startsWith(QStringLiteral("另存为 PDF")))
        return QStringLiteral("请选一个存在、可以写入的文件夹保存 PDF（或在‘打印设置’里另选打印机），") + again;
    if (containsAny(reason, {u"CUPS 打印服务", u"CUPS 打印服务器", u"无法连接 CUPS", u"没有读到 CUPS"}))
        return QStringLiteral("请先启动 CUPS 打印服务（或请管理员查看），") + again
            + QStringLiteral("现在也可以在‘打印设置’里选择“另存为 PDF”。");
    if (containsAny(reason, {u"未接受打印任务", u"拒绝接收", u"已停用"}))
        return QStringLiteral("这台打印机现在不接受打印任务：请在系统的打印机设置里让它接受任务，"
                              "或在‘打印设置’里另选打印机，")
            + again;
    if (containsAny(
            reason,
            {u"不在打印机列表里", u"已不存在", u"打印机列表已改变", u"CUPS 中没有这台打印机", u"打印机列表里没有"}))
        return QStringLiteral("这台打印机已不在系统里：请关闭这个窗口再重新打开，在‘打印设置’里重新选择打印机，")
            + again;
    if (containsAny(reason, {u"没有使用这台打印机的权限"}))
        return QStringLiteral("请管理员给这个用户使用这台打印机的权限，或在‘打印设置’里另选打印机，") + again;
    if (containsAny(reason, {u"打印文件"}))
        return QStringLiteral("请查看磁盘是否已满、临时文件夹能否写入，") + again;
    return QStringLiteral("请检查打印机后") + again;
}

QString printFailedText(const QString &document, const QString &reason, FlowButton button)
{
    QString why = clause(reason);
    if (why.isEmpty())
        why = QStringLiteral("打印机没有接收这份文档");
    const QString failed = button == FlowButton::Preview ? QStringLiteral("无法预览：")
                                                         : QStringLiteral("没有打印出来：");
    // For 支票 and the reason "打印机已停用。" this gives "支票没有打印出来：打印机已停用。", a blank line, then the advice
    // for a printer that takes no jobs. The advice is chosen from the reason as it came, before
    // clause changes its punctuation.
    return document + failed + why + QStringLiteral("。") + CR + CR + failureAdvice(reason, button);
}

QString shiftRefusedText(const QString &document, const QString &reason, FlowButton button)
{
    // The reason must carry text here: unlike printFailedText, nothing takes the place of an empty
    // one.
    return document + QStringLiteral("不能打印：") + clause(reason) + QStringLiteral("。") + CR + CR
        + QStringLiteral("什么也没有打印。请按‘打印设置’，把这个调整值改小（或改回 0），再按") + buttonName(button)
        + QStringLiteral("。");
}

QString noPrinterText(FlowButton button, const QString &remembered)
{
    const QString why = remembered.isEmpty()
        ? QStringLiteral("还没有选择打印机（打印机列表中选的是“无”）。")
        : QStringLiteral("上次用的打印机“") + remembered + QStringLiteral("”已不在打印机列表里，现在选的是“无”。");
    return why + CR + CR + QStringLiteral("请先按‘打印设置’，在打印机列表中选一台打印机（或“另存为 PDF”），再按")
        + buttonName(button) + QStringLiteral("。");
}

QString unprintableText(const QString &document, const QString &reason, FlowButton button)
{
    return document + QStringLiteral("不能打印：") + clause(reason) + QStringLiteral("。") + CR + CR
        + QStringLiteral("什么也没有打印。请改正这些字，或在本机装上含这些字的字体，再按") + buttonName(button)
        + QStringLiteral("。");
}

namespace {

// The reason of a document that went out, once the box has named its
// printer: CUPS's words name the queue again ("打印机 前台 已暂停"), which
// the box says as "这台打印机" so the printer is named once.
QString reasonAfterPrinterNamed(const QString &reason, const QString &printer)
{
    QString why = clause(reason);
    // With an empty name the pattern would shrink to the bare word "打印机" and a blank, and could
    // rewrite words that name no queue.
    if (printer.isEmpty())
        return why;
    // The whole queue name only: "打印机 前台" is not the start of "打印机 前台2".
    const QRegularExpression named(QStringLiteral("打印机 ") + QRegularExpression::escape(printer)
                                       + QStringLiteral("(?![\\w.@-]) ?"),
                                   QRegularExpression::UseUnicodePropertiesOption);
    // The optional blank in the pattern goes too: "打印机 前台 已暂停" becomes "这台打印机已暂停". With Unicode
    // properties on, Chinese characters count as word characters, so a longer Chinese queue name
    // is left alone.
    why.replace(named, QStringLiteral("这台打印机"));
    return why;
}

}  // namespace

QString printHeldText(const QString &document, const print::PrintOutcome &outcome)
{
    QString text = document + QStringLiteral("已送到打印机“") + outcome.printer + QStringLiteral("”，但还没有打印出来");
    const QString why = reasonAfterPrinterNamed(outcome.reason, outcome.printer);
    // An empty reason still gives a full sentence, saying that the document waits in the queue.
    text += why.isEmpty() ? QStringLiteral("，这份文档在打印队列里等候") : QStringLiteral("：") + why;
    text += QStringLiteral("。") + CR + CR
        + QStringLiteral("它可能稍后就会打印出来。请先查看打印机和打印队列，不要再打印一次。");
    return text;
}

QString printUnknownText(const QString &document, const print::PrintOutcome &outcome)
{
    QString text = document + QStringLiteral("已送往打印机“") + outcome.printer
        + QStringLiteral("”，但不知道它是否打印出来");
    const QString why = reasonAfterPrinterNamed(outcome.reason, outcome.printer);
    if (!why.isEmpty())
        text += QStringLiteral("：") + why;
    text += QStringLiteral("。") + CR + CR
        + QStringLiteral("请先查看打印机有没有打印出来，再查看打印队列里有没有这份文档；在此之前不要再打印一次。");
    return text;
}

bool printWentOut(print::PrintResult result)
{
    // Unknown counts as gone out, because runPrintFlow closes the dialog on a true answer and a
    // retry might print a second copy. A result not listed here leaves the dialog open.
    return result == print::PrintResult::Printed || result == print::PrintResult::Held
        || result == print::PrintResult::Unknown;
}

namespace {

// A box with the warning icon and the button 确定 alone.
void warn(const QString &title, const QString &text)
{
    showMessage(title, text, forms::MessageBox::Buttons::Ok, forms::MessageBox::Icon::Warning);
}

}  // namespace

void showPrintFailed(const QString &title, const QString &document, const print::PrintOutcome &outcome,
                     FlowButton button)
{
    warn(title, printFailedText(document, outcome.reason, button));
}

void showPrintHeld(const QString &title, const QString &document, const print::PrintOutcome &outcome)
{
    warn(title, printHeldText(document, outcome));
}

void showPrintUnknown(const QString &title, const QString &document, const print::PrintOutcome &outcome)
{
    warn(title, printUnknownText(document, outcome));
}

void showUnprintable(const QString &title, const QString &document, const print::PrintOutcome &outcome,
                     FlowButton button)
{
    warn(title, unprintableText(document, outcome.reason, button));
}

void showPrintOutcome(const QString &title, const QString &document, const print::PrintOutcome &outcome)
{
    // Printed needs no box, and runPrintFlow announces NotPrinted itself through
    // showNothingToPrint. That flow comes here only after printWentOut, so from there only Held
    // and Unknown show a box.
    switch (outcome.result) {
    case print::PrintResult::Failed: showPrintFailed(title, document, outcome); break;
    case print::PrintResult::Held: showPrintHeld(title, document, outcome); break;
    case print::PrintResult::Unknown: showPrintUnknown(title, document, outcome); break;
    case print::PrintResult::Printed:
    case print::PrintResult::NotPrinted: break;
    }
}

}  // namespace zpchj::dialogs
