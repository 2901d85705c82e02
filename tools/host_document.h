// SPDX-License-Identifier: Apache-2.0
#pragma once
// The example documents the sample host reads: a cheque and a sales list in
// JSON, and how a host hands them to the component.
//
// Cheque:     {"payee": text, "amount": text}
// Sales list: {"header": [six texts: buyer, seller, invoice code, invoice
//              number, issue date, drawer],
//              "lines": [[eight texts: name, specification, unit, quantity,
//                         unit price, amount, tax rate, tax], ...],
//              "total_amount": text, "total_tax": text,
//              "row_count": integer (optional: the line count the print uses,
//                                    set after the lines)}
// Every value is a text exactly as the host formats it for printing. A
// document is a regular file of at most kMaxDocumentBytes; a pipe, a device or
// a folder is refused without being read, and so is a text holding a control
// character (U+0000 to U+001F) not written as an escape, or a surrogate escape
// that is not half of a pair ("\udc80"), each with its line.

#include <QByteArray>
#include <QString>
#include <QTextStream>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace zpchj::automation {
class Zpchj;
}

namespace zpchj::tools {

// The largest document file read: 16 MiB, room for some 100 000 goods lines.
inline constexpr qint64 kMaxDocumentBytes = 16 * 1024 * 1024;

struct ChequeDocument {
    QString payee;
    QString amount;
};

struct SalesListDocument {
    std::array<QString, 6> header;
    std::vector<std::array<QString, 8>> lines;  // goods lines 1 to n
    QString totalAmount;
    QString totalTax;
    std::optional<int32_t> rowCount;
};

// Reads a cheque document. On failure returns nullopt and sets error to a
// message naming the file and what is wrong with it.
std::optional<ChequeDocument> loadChequeDocument(const QString &path, QString &error);

// Reads a sales-list document, the same way.
std::optional<SalesListDocument> loadSalesListDocument(const QString &path, QString &error);

// The same two, from a document already in memory (the request body of the
// print service): the same checks and refusals, except those of the file
// itself, each message naming the document as name instead of a path. The
// caller bounds bytes to kMaxDocumentBytes.
std::optional<ChequeDocument> parseChequeDocument(const QByteArray &bytes, const QString &name, QString &error);
std::optional<SalesListDocument> parseSalesListDocument(const QByteArray &bytes, const QString &name, QString &error);

// Hands the cheque to the component: Zptt with the payee, Je with the amount.
void fillStore(automation::Zpchj &object, const ChequeDocument &cheque);

// Hands the sales list to the component in the order a host uses: Fpqds with
// the line count, Fpqd1 for every cell of lines 1 to n, Ts11 for the header,
// Zje1 and Zshe1 for the totals, then xTs when the document gives a row count.
// Throws zpchj::RuntimeError when a member fails.
void fillStore(automation::Zpchj &object, const SalesListDocument &list);

// Hands the cheque over as fillStore does. When the component refuses a
// member, says so on err in zpchj-host's words and returns false.
bool handOver(automation::Zpchj &object, const ChequeDocument &cheque, QTextStream &err);

// Reads the sales-list document at path and hands it over, the way every
// zpchj-host command that takes one does: false, with the reason on err,
// when the file cannot be read or the component refuses a member.
bool handOverSalesList(automation::Zpchj &object, const QString &path, QTextStream &err);

}  // namespace zpchj::tools
