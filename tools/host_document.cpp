#include "tools/host_document.h"

#include "automation/zpchj.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace zpchj::tools {

namespace {

// A document problem, reported as "<file>: <what>".
struct DocumentError {
    QString message;
};

QJsonObject readObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DocumentError{QStringLiteral("cannot read the file: %1").arg(file.errorString())};
    const QByteArray bytes = file.readAll();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        // The line of the offending character helps more than its offset.
        const qsizetype offset = std::min<qsizetype>(parseError.offset, bytes.size());
        const int line = 1 + static_cast<int>(bytes.left(offset).count('\n'));
        throw DocumentError{QStringLiteral("not valid JSON (line %1: %2)").arg(line).arg(parseError.errorString())};
    }
    if (!document.isObject())
        throw DocumentError{QStringLiteral("the document must be a JSON object")};
    return document.object();
}

QString text(const QJsonValue &value, const QString &what)
{
    if (value.isUndefined())
        throw DocumentError{QStringLiteral("%1 is missing").arg(what)};
    if (!value.isString())
        throw DocumentError{QStringLiteral("%1 must be a text in quotes").arg(what)};
    return value.toString();
}

QJsonArray array(const QJsonValue &value, const QString &what)
{
    if (value.isUndefined())
        throw DocumentError{QStringLiteral("%1 is missing").arg(what)};
    if (!value.isArray())
        throw DocumentError{QStringLiteral("%1 must be a list").arg(what)};
    return value.toArray();
}

template <class Document, class Read>
std::optional<Document> load(const QString &path, QString &error, Read read)
{
    try {
        return read(readObject(path));
    } catch (const DocumentError &e) {
        error = QStringLiteral("%1: %2").arg(path, e.message);
        return std::nullopt;
    }
}

}  // namespace

std::optional<ChequeDocument> loadChequeDocument(const QString &path, QString &error)
{
    return load<ChequeDocument>(path, error, [](const QJsonObject &o) {
        ChequeDocument cheque;
        cheque.payee = text(o.value(QLatin1String("payee")), QStringLiteral("\"payee\""));
        cheque.amount = text(o.value(QLatin1String("amount")), QStringLiteral("\"amount\""));
        return cheque;
    });
}

std::optional<SalesListDocument> loadSalesListDocument(const QString &path, QString &error)
{
    return load<SalesListDocument>(path, error, [](const QJsonObject &o) {
        SalesListDocument list;

        const QJsonArray header = array(o.value(QLatin1String("header")), QStringLiteral("\"header\""));
        if (header.size() != 6)
            throw DocumentError{QStringLiteral("\"header\" must hold six texts (buyer, seller, invoice code, "
                                               "invoice number, issue date, drawer), not %1")
                                    .arg(header.size())};
        for (int i = 0; i < 6; ++i)
            list.header[i] = text(header[i], QStringLiteral("header field %1").arg(i));

        const QJsonArray lines = array(o.value(QLatin1String("lines")), QStringLiteral("\"lines\""));
        if (lines.size() > automation::kMaxListLines)
            throw DocumentError{QStringLiteral("%1 goods lines are more than a sales list holds (%2)")
                                    .arg(lines.size())
                                    .arg(automation::kMaxListLines)};
        list.lines.reserve(static_cast<std::size_t>(lines.size()));
        for (qsizetype r = 0; r < lines.size(); ++r) {
            const QString where = QStringLiteral("goods line %1").arg(r + 1);
            const QJsonArray cells = array(lines[r], where);
            if (cells.size() != 8)
                throw DocumentError{QStringLiteral("%1 must hold eight texts (name, specification, unit, quantity, "
                                                   "unit price, amount, tax rate, tax), not %2")
                                        .arg(where)
                                        .arg(cells.size())};
            std::array<QString, 8> line;
            for (int c = 0; c < 8; ++c)
                line[c] = text(cells[c], QStringLiteral("%1, column %2").arg(where).arg(c + 1));
            list.lines.push_back(std::move(line));
        }

        list.totalAmount = text(o.value(QLatin1String("total_amount")), QStringLiteral("\"total_amount\""));
        list.totalTax = text(o.value(QLatin1String("total_tax")), QStringLiteral("\"total_tax\""));

        const QJsonValue rowCount = o.value(QLatin1String("row_count"));
        if (!rowCount.isUndefined()) {
            const double n = rowCount.toDouble(std::nan(""));
            if (!rowCount.isDouble() || n != std::floor(n) || n < std::numeric_limits<int32_t>::min()
                || n > std::numeric_limits<int32_t>::max())
                throw DocumentError{QStringLiteral("\"row_count\" must be a whole number of 32 bits")};
            list.rowCount = static_cast<int32_t>(n);
        }
        return list;
    });
}

void fillStore(automation::Zpchj &object, const ChequeDocument &cheque)
{
    object.Zptt(cheque.payee);
    object.Je(cheque.amount);
}

void fillStore(automation::Zpchj &object, const SalesListDocument &list)
{
    const auto n = static_cast<int32_t>(list.lines.size());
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

}  // namespace zpchj::tools
