// SPDX-License-Identifier: Apache-2.0
// The sample host's document loader (tools/host_document.h) on any file
// content, read both as a cheque and as a sales list. What must hold:
//   - it never crashes or hangs, and a refusal names the file;
//   - a refusal of JSON that does not parse gives a line that exists;
//   - it takes a document exactly when the document's shape is right (an
//     object with the texts, lists and counts the format asks for), and then
//     with every text as the file holds it;
//   - no text or name of a document taken is half a character (a lone
//     surrogate, from an escape such as "\udc80"), and a document is refused
//     for holding one only when it does;
//   - a document taken, written out again as JSON and read back, is the same
//     document, and it goes into the document store without failure unless
//     its row count is beyond the largest list (error 6).

#include "fuzz/fuzz_support.h"
#include "tools/host_document.h"

#include "automation/zpchj.h"
#include "core/runtime_error.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <string_view>

namespace {

using namespace zpchj::tools;

[[noreturn]] void fail(const char *what)
{
    zpchj::fuzz::fail("host_document", what);
}

void require(bool condition, const char *what)
{
    if (!condition)
        fail(what);
}

const QString &documentPath()
{
    static const QString p = QString::fromStdString((zpchj::fuzz::scratchFolder() / "document.json").string());
    return p;
}

void writeDocument(const QByteArray &bytes)
{
    QFile f(documentPath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        fail("cannot write the document under test");
}

// --- the expected reading, from the format -----------------------------------

std::optional<QJsonObject> object(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument d = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !d.isObject())
        return std::nullopt;
    return d.object();
}

std::optional<ChequeDocument> expectedCheque(const QJsonObject &o)
{
    const QJsonValue payee = o.value(QLatin1String("payee"));
    const QJsonValue amount = o.value(QLatin1String("amount"));
    if (!payee.isString() || !amount.isString())
        return std::nullopt;
    return ChequeDocument{payee.toString(), amount.toString()};
}

std::optional<SalesListDocument> expectedSalesList(const QJsonObject &o)
{
    SalesListDocument list;
    const QJsonValue header = o.value(QLatin1String("header"));
    if (!header.isArray() || header.toArray().size() != 6)
        return std::nullopt;
    for (int i = 0; i < 6; ++i) {
        if (!header.toArray()[i].isString())
            return std::nullopt;
        list.header[static_cast<std::size_t>(i)] = header.toArray()[i].toString();
    }
    const QJsonValue lines = o.value(QLatin1String("lines"));
    if (!lines.isArray() || lines.toArray().size() > zpchj::automation::kMaxListLines)
        return std::nullopt;
    for (const QJsonValue &line : lines.toArray()) {
        if (!line.isArray() || line.toArray().size() != 8)
            return std::nullopt;
        std::array<QString, 8> cells;
        for (int c = 0; c < 8; ++c) {
            if (!line.toArray()[c].isString())
                return std::nullopt;
            cells[static_cast<std::size_t>(c)] = line.toArray()[c].toString();
        }
        list.lines.push_back(cells);
    }
    const QJsonValue totalAmount = o.value(QLatin1String("total_amount"));
    const QJsonValue totalTax = o.value(QLatin1String("total_tax"));
    if (!totalAmount.isString() || !totalTax.isString())
        return std::nullopt;
    list.totalAmount = totalAmount.toString();
    list.totalTax = totalTax.toString();
    const QJsonValue rowCount = o.value(QLatin1String("row_count"));
    if (!rowCount.isUndefined()) {
        if (!rowCount.isDouble())
            return std::nullopt;
        const double n = rowCount.toDouble();
        if (n != std::floor(n) || n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        list.rowCount = static_cast<int32_t>(n);
    }
    return list;
}

bool same(const ChequeDocument &a, const ChequeDocument &b)
{
    return a.payee == b.payee && a.amount == b.amount;
}

bool same(const SalesListDocument &a, const SalesListDocument &b)
{
    return a.header == b.header && a.lines == b.lines && a.totalAmount == b.totalAmount && a.totalTax == b.totalTax
        && a.rowCount == b.rowCount;
}

QByteArray asJson(const ChequeDocument &c)
{
    QJsonObject o;
    o.insert(QLatin1String("payee"), c.payee);
    o.insert(QLatin1String("amount"), c.amount);
    return QJsonDocument(o).toJson();
}

QByteArray asJson(const SalesListDocument &l)
{
    QJsonObject o;
    QJsonArray header;
    for (const QString &h : l.header)
        header.append(h);
    QJsonArray lines;
    for (const auto &line : l.lines) {
        QJsonArray cells;
        for (const QString &c : line)
            cells.append(c);
        lines.append(cells);
    }
    o.insert(QLatin1String("header"), header);
    o.insert(QLatin1String("lines"), lines);
    o.insert(QLatin1String("total_amount"), l.totalAmount);
    o.insert(QLatin1String("total_tax"), l.totalTax);
    if (l.rowCount)
        o.insert(QLatin1String("row_count"), *l.rowCount);
    return QJsonDocument(o).toJson();
}

// Raw control characters (U+0000 to U+001F) inside a text are not JSON
// (RFC 8259: only escaped); the loader refuses a document that holds one,
// though Qt's parser takes it.
bool hasRawControlInText(const QByteArray &bytes)
{
    bool inText = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (!inText) {
            inText = c == '"';
        } else if (c == '\\') {
            ++i;
        } else if (c == '"') {
            inText = false;
        } else if (c < 0x20) {
            return true;
        }
    }
    return false;
}

// Whether a text or a name anywhere in the parsed document holds half a
// character: Qt's parser turns a lone surrogate escape into a lone
// surrogate, which the loader must refuse.
bool holdsHalfCharacter(const QJsonValue &value)
{
    if (value.isString())
        return !value.toString().isValidUtf16();
    if (value.isArray()) {
        for (const QJsonValue &v : value.toArray())
            if (holdsHalfCharacter(v))
                return true;
    } else if (value.isObject()) {
        const QJsonObject o = value.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!it.key().isValidUtf16() || holdsHalfCharacter(it.value()))
                return true;
    }
    return false;
}

void checkRefusal(const QString &error, const QByteArray &bytes)
{
    require(error.startsWith(documentPath() + QLatin1String(": ")), "a refusal does not name the file");
    const qsizetype at = error.indexOf(QLatin1String("(line "));
    if (at >= 0) {
        const int line = error.mid(at + 6).section(u':', 0, 0).toInt();
        require(line >= 1 && line <= bytes.count('\n') + 1, "a refusal names a line the file does not have");
    }
}

bool beyondTheLargestList(const ChequeDocument &)
{
    return false;
}
bool beyondTheLargestList(const SalesListDocument &list)
{
    return list.rowCount && *list.rowCount > zpchj::automation::kMaxListLines;
}

template <class Document, class Load, class Expect> void checkLoad(const QByteArray &bytes, Load load, Expect expect)
{
    QString error;
    const std::optional<Document> got = load(documentPath(), error);
    const std::optional<QJsonObject> o = object(bytes);
    const std::optional<Document> want = o ? expect(*o) : std::nullopt;
    const bool halfCharacter = o && holdsHalfCharacter(*o);
    if (!got) {
        checkRefusal(error, bytes);
        require(!want || hasRawControlInText(bytes) || halfCharacter, "a document of the right shape was refused");
        return;
    }
    require(want.has_value(), "a document of the wrong shape was taken");
    require(!hasRawControlInText(bytes), "a document with a raw control character in a text was taken");
    require(!halfCharacter, "a document holding half a character (a lone surrogate) was taken");
    require(same(*got, *want), "a document was taken with other texts than the file holds");

    // The store takes whatever the loader took, but a line count beyond the
    // largest list, which it refuses as an overflow.
    try {
        zpchj::automation::Zpchj store;
        fillStore(store, *got);
        require(!beyondTheLargestList(*got), "a row count beyond the largest list went into the store");
    } catch (const zpchj::RuntimeError &e) {
        if (!beyondTheLargestList(*got) || e.number() != zpchj::errors::kOverflow) {
            std::fprintf(stderr, "%s\n", e.what());
            fail("a loaded document did not go into the store");
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        fail("a loaded document did not go into the store");
    }

    writeDocument(asJson(*got));
    QString again;
    const std::optional<Document> back = load(documentPath(), again);
    require(back && same(*back, *got), "a document written out again reads back otherwise");
    writeDocument(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    writeDocument(bytes);
    checkLoad<ChequeDocument>(bytes, loadChequeDocument, expectedCheque);
    checkLoad<SalesListDocument>(bytes, loadSalesListDocument, expectedSalesList);
    return 0;
}
