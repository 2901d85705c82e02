// SPDX-License-Identifier: Apache-2.0
#include "tools/host_document.h"

#include "automation/zpchj.h"
#include "core/regular_file.h"
#include "core/runtime_error.h"
#include "core/translation.h"

#include <QByteArrayView>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

namespace zpchj::tools {

namespace {

// A document problem, reported as "<file>: <what>".
struct DocumentError {
    // Holds just the part after the name; load puts the path or the given name in front of it.
    QString message;
};

// strerror gives bytes in the encoding of the locale, hence the decoding as local 8-bit text
// instead of UTF-8.
QString systemError(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

QString fileKind(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe (FIFO)");
    if (S_ISCHR(mode))
        return QStringLiteral("a character device");
    if (S_ISBLK(mode))
        return QStringLiteral("a block device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a plain file");
}

// The whole document file: a regular file of at most kMaxDocumentBytes (a
// pipe, a device or a folder could block or never end; core/regular_file.h).
QByteArray readDocumentBytes(const QString &path)
{
    // The status decides which other field is looked at below: error after a failed open or read,
    // mode for a file that is not regular, size for one over the limit, bytes after success.
    RegularFileRead file = readRegularFile(path, kMaxDocumentBytes);
    switch (file.status) {
    case RegularFileRead::Status::Read: break;
    case RegularFileRead::Status::OpenFailed:
    case RegularFileRead::Status::ReadFailed:
        throw DocumentError{translate("zpchj-host", "cannot read the file: %1").arg(systemError(file.error))};
    case RegularFileRead::Status::NotRegular:
        throw DocumentError{
            translate("zpchj-host", "not a document file but %1; give a regular file").arg(fileKind(file.mode))};
    case RegularFileRead::Status::TooLarge:
        // A size below zero is no byte count that could be shown, so the message then gives the
        // limit alone.
        if (file.size >= 0)
            throw DocumentError{
                translate("zpchj-host", "the file is larger than a document may be (%1 bytes, at most %2 MiB)")
                    .arg(file.size)
                    .arg(kMaxDocumentBytes / (1024 * 1024))};
        throw DocumentError{translate("zpchj-host", "the file is larger than a document may be (at most %1 MiB)")
                                .arg(kMaxDocumentBytes / (1024 * 1024))};
    }
    // A return does not move a member out of a local by itself, so without std::move the byte
    // array would be copied; file is not used after this.
    return std::move(file.bytes);
}

// The first fault inside a text that the JSON parser lets through: a control
// character (U+0000 to U+001F) written unescaped, or a surrogate escape that
// is not one half of a pair ("\udc80", "\ud840" not followed by its low
// half). JSON allows control characters only escaped ("\u0000", "\n"); a raw
// NUL would otherwise cut a payee short. A lone surrogate is no character at
// all: the store would hold it, the settings file would keep a "?" the user
// never typed, and the C interface refuses the same text.
struct TextFault {
    // -1 stands for no fault. Otherwise it is a byte index, that of the raw control character or
    // of the backslash that starts the escape, from which lineOf counts the line.
    qsizetype offset = -1;
    QString what;
};

// -1 marks a character that is no hex digit, which 0 could not do, being the value of '0'.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The code unit of "\uXXXX" at bytes[at] (the backslash), or -1.
int unicodeEscape(const QByteArray &bytes, qsizetype at)
{
    // The last of the four digits is at at + 5, so that index must exist. The size test stands
    // first so that bytes[at + 1] is not read past the end.
    if (at + 5 >= bytes.size() || bytes[at + 1] != 'u')
        return -1;
    int value = 0;
    for (qsizetype k = at + 2; k < at + 6; ++k) {
        const int digit = hexValue(bytes[k]);
        if (digit < 0)
            return -1;
        // For the digits d, 8, 4, 0 the value runs through 13, 216, 3460 and 55360, which is
        // 0xD840.
        value = value * 16 + digit;
    }
    return value;
}

QString escapeText(int unit)
{
    return QStringLiteral("\\u%1").arg(unit, 4, 16, QLatin1Char('0'));
}

// Walks once over the raw bytes with two pieces of state: whether the position is inside a quoted
// text, and whether a high surrogate escape still waits for its low half. It needs the bytes of
// the file because a parsed text no longer shows whether a character was written escaped. Other
// syntax errors are left to the parser, and readObject decides which of the two reports counts.
TextFault firstTextFault(const QByteArray &bytes)
{
    bool inText = false;
    qsizetype highAt = -1;  // an unpaired high surrogate escape waiting for its low half
    int highUnit = 0;
    // Captures by reference, so it describes the escape pending at the time of the call, and
    // places the fault at that escape, not where the scan has got to.
    auto loneHigh = [&] {
        return TextFault{highAt,
                         translate("zpchj-host",
                                   "the escape %1 is half a character: a high surrogate must be "
                                   "followed at once by its low half, such as \\udc00")
                             .arg(escapeText(highUnit))};
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Unsigned, so that the bytes from 0x80 up that UTF-8 uses do not turn negative and pass
        // for control characters in the test against 0x20.
        const auto c = static_cast<unsigned char>(bytes[i]);
        // Between texts just the opening quote matters, so line breaks and tabs used as layout
        // pass. The continue keeps that same quote from being taken below for the closing one.
        if (!inText) {
            inText = c == '"';
            continue;
        }
        // Escapes come before the test for the closing quote; otherwise an escaped quote would end
        // the text and the rest of the file would be read inside out.
        if (c == '\\') {
            const int unit = unicodeEscape(bytes, i);
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                if (highAt < 0)
                    return {i,
                            translate("zpchj-host",
                                      "the escape %1 is half a character: a low surrogate that follows "
                                      "no high one")
                                .arg(escapeText(unit))};
                highAt = -1;
            } else if (highAt >= 0) {
                return loneHigh();
            } else if (unit >= 0xD800 && unit <= 0xDBFF) {
                highAt = i;
                highUnit = unit;
            }
            i += unit >= 0 ? 5 : 1;  // past the escape (any other is one character)
            continue;
        }
        // An ordinary character or the closing quote after a high half also breaks the pair, since
        // the halves must stand side by side.
        if (highAt >= 0)
            return loneHigh();
        if (c == '"')
            inText = false;
        else if (c < 0x20)
            return {i,
                    translate("zpchj-host", "a text holds the control character U+%1 unescaped; write it as \\u%1")
                        .arg(QStringLiteral("%1").arg(int(c), 4, 16, QLatin1Char('0')).toUpper())};
    }
    // The bytes ended while a high half was still waiting.
    if (highAt >= 0)
        return loneHigh();
    return {};
}

int lineOf(const QByteArray &bytes, qsizetype offset)
{
    offset = std::clamp<qsizetype>(offset, 0, bytes.size());
    return 1 + static_cast<int>(QByteArrayView(bytes).first(offset).count('\n'));
}

QJsonObject readObject(const QByteArray &bytes)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    // The first fault in the file is the one reported, with its line, which
    // helps more than an offset.
    const TextFault fault = firstTextFault(bytes);
    const bool parsed = parseError.error == QJsonParseError::NoError;
    // If the parser failed as well, the smaller offset wins: a fault at byte 40 is reported before
    // a parse error at 55, while at equal offsets the parser's message is used.
    if (fault.offset >= 0 && (parsed || fault.offset < parseError.offset))
        throw DocumentError{
            translate("zpchj-host", "not valid JSON (line %1: %2)").arg(lineOf(bytes, fault.offset)).arg(fault.what)};
    if (!parsed)
        throw DocumentError{translate("zpchj-host", "not valid JSON (line %1: %2)")
                                .arg(lineOf(bytes, parseError.offset))
                                .arg(parseError.errorString())};
    // A list at the top level parses without error too, so success of the parser does not yet mean
    // there are keys to read.
    if (!document.isObject())
        throw DocumentError{translate("zpchj-host", "the document must be a JSON object")};
    return document.object();
}

QString text(const QJsonValue &value, const QString &what)
{
    // An absent key comes as an undefined value, which differs from a JSON null; null gets the
    // message below. Nothing is converted: 12.50 without quotes is refused, while an empty text
    // passes.
    if (value.isUndefined())
        throw DocumentError{translate("zpchj-host", "%1 is missing").arg(what)};
    if (!value.isString())
        throw DocumentError{translate("zpchj-host", "%1 must be a text in quotes").arg(what)};
    return value.toString();
}

QJsonArray array(const QJsonValue &value, const QString &what)
{
    if (value.isUndefined())
        throw DocumentError{translate("zpchj-host", "%1 is missing").arg(what)};
    if (!value.isArray())
        throw DocumentError{translate("zpchj-host", "%1 must be a list").arg(what)};
    return value.toArray();
}

// Reads the document from the file at path, or from bytes when given; a
// problem is reported as "<name>: <what>", name being the path when no other
// is given.
template <class Document, class Read>
std::optional<Document> load(const QString &path, const QByteArray *bytes, QString &error, Read read)
{
    try {
        // Just the chosen side is evaluated, so with bytes given no file is opened and path serves
        // as the name in messages.
        return read(readObject(bytes ? *bytes : readDocumentBytes(path)));
    } catch (const DocumentError &e) {
        // Reached for a DocumentError alone; other exceptions go on to the caller. On success
        // error is left untouched.
        error = QStringLiteral("%1: %2").arg(path, e.message);
        return std::nullopt;
    }
}

ChequeDocument readCheque(const QJsonObject &o)
{
    ChequeDocument cheque;
    cheque.payee = text(o.value(QLatin1String("payee")), QStringLiteral("\"payee\""));
    // Kept as the text in the file; whether it reads as an amount is not tested here.
    cheque.amount = text(o.value(QLatin1String("amount")), QStringLiteral("\"amount\""));
    return cheque;
}

SalesListDocument readSalesList(const QJsonObject &o)
{
    SalesListDocument list;

    const QJsonArray header = array(o.value(QLatin1String("header")), QStringLiteral("\"header\""));
    // The fields are known by position alone, so any other count is refused before the loop reads
    // header[0] to header[5].
    if (header.size() != 6)
        throw DocumentError{translate("zpchj-host",
                                      "\"header\" must hold six texts (buyer, seller, invoice code, "
                                      "invoice number, issue date, drawer), not %1")
                                .arg(header.size())};
    // Messages number header fields from 0, the same index fillStore hands to Ts11, whereas goods
    // lines and columns are numbered from 1.
    for (int i = 0; i < 6; ++i)
        list.header[i] = text(header[i], translate("zpchj-host", "header field %1").arg(i));

    const QJsonArray lines = array(o.value(QLatin1String("lines")), QStringLiteral("\"lines\""));
    // Checked ahead of the reserve and the loop, so a list that is too long is refused without
    // reading its cells.
    if (lines.size() > automation::kMaxListLines)
        throw DocumentError{translate("zpchj-host", "%1 goods lines are more than a sales list holds (%2)")
                                .arg(lines.size())
                                .arg(automation::kMaxListLines)};
    list.lines.reserve(static_cast<std::size_t>(lines.size()));
    for (qsizetype r = 0; r < lines.size(); ++r) {
        const QString where = translate("zpchj-host", "goods line %1").arg(r + 1);
        const QJsonArray cells = array(lines[r], where);
        if (cells.size() != 8)
            throw DocumentError{translate("zpchj-host",
                                          "%1 must hold eight texts (name, specification, unit, quantity, "
                                          "unit price, amount, tax rate, tax), not %2")
                                    .arg(where)
                                    .arg(cells.size())};
        std::array<QString, 8> line;
        for (int c = 0; c < 8; ++c)
            line[c] = text(cells[c], translate("zpchj-host", "%1, column %2").arg(where).arg(c + 1));
        list.lines.push_back(std::move(line));
    }

    list.totalAmount = text(o.value(QLatin1String("total_amount")), QStringLiteral("\"total_amount\""));
    list.totalTax = text(o.value(QLatin1String("total_tax")), QStringLiteral("\"total_tax\""));

    const QJsonValue rowCount = o.value(QLatin1String("row_count"));
    // The key may be left out; rowCount then stays unset and fillStore does not call xTs. A null
    // is not undefined and is refused below.
    if (!rowCount.isUndefined()) {
        const double n = rowCount.toDouble(std::nan(""));
        // 3.5 fails because its floor is 3, and 2147483648 because it is one above the maximum.
        // The range must be settled before the cast, as converting a double that does not fit into
        // int32_t is undefined behaviour.
        if (!rowCount.isDouble() || n != std::floor(n) || n < std::numeric_limits<int32_t>::min()
            || n > std::numeric_limits<int32_t>::max())
            throw DocumentError{translate("zpchj-host", "\"row_count\" must be a whole number of 32 bits")};
        list.rowCount = static_cast<int32_t>(n);
    }
    return list;
}

}  // namespace

std::optional<ChequeDocument> loadChequeDocument(const QString &path, QString &error)
{
    // The null pointer makes load read the file at path.
    return load<ChequeDocument>(path, nullptr, error, readCheque);
}

std::optional<SalesListDocument> loadSalesListDocument(const QString &path, QString &error)
{
    return load<SalesListDocument>(path, nullptr, error, readSalesList);
}

std::optional<ChequeDocument> parseChequeDocument(const QByteArray &bytes, const QString &name, QString &error)
{
    // No file is touched here: name takes the place of the path and appears just in the error
    // text.
    return load<ChequeDocument>(name, &bytes, error, readCheque);
}

std::optional<SalesListDocument> parseSalesListDocument(const QByteArray &bytes, const QString &name, QString &error)
{
    return load<SalesListDocument>(name, &bytes, error, readSalesList);
}

// A RuntimeError from either call passes to the caller, and what an earlier call stored is not
// taken back here; handOver turns the exception into a message and false.
void fillStore(automation::Zpchj &object, const ChequeDocument &cheque)
{
    object.Zptt(cheque.payee);
    object.Je(cheque.amount);
}

void fillStore(automation::Zpchj &object, const SalesListDocument &list)
{
    const auto n = static_cast<int32_t>(list.lines.size());
    // The number of lines is handed over before the cells. Rows then count from 1 and columns from
    // 0, hence r - 1 below: row 1, column 7 is lines[0][7].
    object.Fpqds(n);
    for (int32_t r = 1; r <= n; ++r)
        for (int32_t c = 0; c < 8; ++c)
            object.Fpqd1(r, c, list.lines[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c)]);
    for (int32_t i = 0; i < 6; ++i)
        object.Ts11(i, list.header[static_cast<std::size_t>(i)]);
    object.Zje1(list.totalAmount);
    object.Zshe1(list.totalTax);
    if (list.rowCount)
        object.xTs(*list.rowCount);
}

namespace {

void sayRefused(QTextStream &err, const RuntimeError &e)
{
    err << "zpchj-host: the component refused the document: error " << e.number() << ": " << e.what() << '\n';
}

}  // namespace

bool handOver(automation::Zpchj &object, const ChequeDocument &cheque, QTextStream &err)
{
    try {
        fillStore(object, cheque);
    } catch (const RuntimeError &e) {
        sayRefused(err, e);
        return false;
    }
    return true;
}

// Two kinds of failure meet here: a problem in the document comes back as text in error, a refusal
// by the component as a RuntimeError. Both end as a line on err and false, so the caller needs no
// handler for either.
bool handOverSalesList(automation::Zpchj &object, const QString &path, QTextStream &err)
{
    try {
        QString error;
        const std::optional<SalesListDocument> list = loadSalesListDocument(path, error);
        if (!list) {
            err << "zpchj-host: " << error << '\n';
            return false;
        }
        fillStore(object, *list);
    } catch (const RuntimeError &e) {
        sayRefused(err, e);
        return false;
    }
    return true;
}

}  // namespace zpchj::tools
