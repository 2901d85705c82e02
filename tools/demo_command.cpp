// SPDX-License-Identifier: Apache-2.0
// zpchj-host demo: hands the example cheque and sales list to the component
// through the class Zpchj, as a host does, and shows what the library
// computes from them: the cheque amount in capital wording and the
// tax-exclusive unit price of every goods line, shown rounded to two decimals
// in the amount pattern, as a book-keeper reads a price (Djksh itself keeps
// up to 11 digits, which the footnote shows for one line). Then it names the two
// commands that print the documents through their dialogs (scripts/demo runs
// them).

#include "tools/commands.h"

#include "automation/zpchj.h"
#include "core/runtime_error.h"
#include "numerals/amount_format.h"
#include "numerals/capital_amount.h"
#include "numerals/currency.h"
#include "numerals/leading_number.h"
#include "tools/host_document.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <cmath>

namespace zpchj::tools {

namespace {

constexpr int kLinesPerPage = 26;

// The tax rate column as a fraction in ten-thousandths: "13%" and "0.13" are
// both 1300; a rate text that is no number ("免税") reads as 0.
numerals::Currency taxRate(const QString &cell)
{
    const QString rate = cell.trimmed();
    const bool percent = rate.endsWith(QLatin1Char('%')) || rate.endsWith(QChar(0xFF05));  // % or ％
    const double value = percent ? numerals::LeadingNumber(rate.chopped(1)) / 100.0 : numerals::LeadingNumber(rate);
    return numerals::Currency::fromDouble(value);
}

// What the buyer pays per unit, tax included: (amount + tax) / quantity,
// the figure a shop's price list starts from. Empty when the quantity is 0.
QString taxInclusivePrice(const std::array<QString, 8> &line)
{
    const double quantity = numerals::LeadingNumber(line[3]);
    const double total = numerals::LeadingNumber(line[5]) + numerals::LeadingNumber(line[7]);
    if (quantity == 0.0 || !std::isfinite(total / quantity))
        return {};
    return QString::number(total / quantity, 'g', 15);
}

QString describe(const RuntimeError &e)
{
    return QStringLiteral("error %1: %2").arg(e.number()).arg(QString::fromUtf8(e.what()));
}

// An argument as a shell reads it back: as it is when it holds only safe
// characters, else in single quotes.
QString shellWord(const QString &word)
{
    static const QString safe = QStringLiteral(
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-=+:,@%");
    bool plain = !word.isEmpty();
    for (QChar c : word)
        if (!safe.contains(c))
            plain = false;
    if (plain)
        return word;
    QString quoted = word;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

// This program as the user can call it from the current folder:
// "build/bin/zpchj-host" from the source tree, else its full path.
QString thisProgram()
{
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (exe.isEmpty())
        return QStringLiteral("zpchj-host");
    const QString relative = QDir::current().relativeFilePath(exe);
    if (relative.startsWith(QLatin1String("../")))
        return exe;
    return relative.contains(u'/') ? relative : QStringLiteral("./") + relative;
}

// The command that prints a document through its dialog onto the built-in
// PDF printer: open the print settings, choose the printer, press 打印 and
// confirm.
QString printCommand(const QString &dialog, const QString &document, const QStringList &actions)
{
    QStringList words = {thisProgram(), dialog, document};
    words << actions;
    for (QString &w : words)
        w = shellWord(w);
    return words.join(u' ');
}

}  // namespace

int runDemo(const QStringList &arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (arguments.size() != 2) {
        err << "usage: zpchj-host demo CHEQUE.json SALESLIST.json\n";
        return 2;
    }

    QString error;
    const std::optional<ChequeDocument> cheque = loadChequeDocument(arguments[0], error);
    if (!cheque) {
        err << "zpchj-host: " << error << '\n';
        return 1;
    }
    const std::optional<SalesListDocument> list = loadSalesListDocument(arguments[1], error);
    if (!list) {
        err << "zpchj-host: " << error << '\n';
        return 1;
    }

    automation::Zpchj object;
    try {
        fillStore(object, *cheque);
        fillStore(object, *list);
    } catch (const RuntimeError &e) {
        err << "zpchj-host: the component refused the documents: " << describe(e) << '\n';
        return 1;
    }

    out << "Cheque (" << arguments[0] << ")\n"
        << "  payee            " << cheque->payee << '\n'
        << "  amount (Je)      " << object.Je() << '\n';
    const QString wording = numerals::CapitalAmount(object.Je());
    out << "  capital wording  "
        << (wording.isEmpty() ? QStringLiteral("(none: not an amount of at most 8 integer digits)") : wording)
        << "\n\n";

    const int lines = static_cast<int>(list->lines.size());
    const int pages = (lines + kLinesPerPage - 1) / kLinesPerPage;
    out << "Sales list (" << arguments[1] << "): " << lines << " goods lines, " << pages << " page"
        << (pages == 1 ? "" : "s") << " of " << kLinesPerPage << " lines\n"
        << "  buyer " << list->header[0] << ", seller " << list->header[1] << '\n'
        << "  invoice code " << list->header[2] << ", number " << list->header[3] << ", issued " << list->header[4]
        << " by " << list->header[5] << '\n'
        << "  line  unit price  rate  price incl. tax   Djksh: excl. tax  name\n";
    // The first line whose price Djksh gives with more than two decimals, for the footnote.
    QString fullExample;
    for (int r = 0; r < lines; ++r) {
        const std::array<QString, 8> &line = list->lines[static_cast<std::size_t>(r)];
        const QString inclusive = taxInclusivePrice(line);
        QString exclusive;
        if (inclusive.isEmpty()) {
            exclusive = QStringLiteral("-");
        } else {
            try {
                const QString full = object.Djksh(inclusive, QStringLiteral("1"), taxRate(line[6]));
                exclusive = numerals::formatAmount(full);
                if (fullExample.isEmpty() && exclusive != full && full.indexOf(u'.') + 3 < full.size())
                    fullExample = QStringLiteral("line %1: %2").arg(r + 1).arg(full);
            } catch (const RuntimeError &e) {
                exclusive = describe(e);
            }
        }
        out << qSetFieldWidth(6) << (r + 1) << qSetFieldWidth(12) << line[4] << qSetFieldWidth(6) << line[6]
            << qSetFieldWidth(18) << (inclusive.isEmpty() ? QStringLiteral("-") : numerals::formatAmount(inclusive))
            << qSetFieldWidth(18) << exclusive << qSetFieldWidth(0) << "  " << line[0] << '\n';
    }
    out << "  total amount " << list->totalAmount << ", total tax " << list->totalTax << '\n'
        << "  (prices rounded to 0.00 as the list prints amounts";
    if (!fullExample.isEmpty())
        out << "; Djksh gives up to 11 digits, " << fullExample;
    out << ")\n\n";

    // Printing goes through the dialogs, which need a screen (or the offscreen
    // platform) and a user or a script to press 打印.
    const QString pdf = QStringLiteral("另存为 PDF");
    out << "Both documents print through their dialogs onto the built-in printer \"" << pdf
        << "\" (offscreen when there is no display;\n"
        << "the PDF goes into the folder of key Dir in section [pdf] of the settings file, by default the\n"
        << "Documents folder, else the home folder):\n"
        << "  "
        << printCommand(QStringLiteral("cheque"), arguments[0],
                        {QStringLiteral("--click"), QStringLiteral("Cm5"), QStringLiteral("--printer"), pdf,
                         QStringLiteral("--answer"), QStringLiteral("ok"), QStringLiteral("--click"),
                         QStringLiteral("Cm2")})
        << "\n  "
        << printCommand(QStringLiteral("saleslist"), arguments[1],
                        {QStringLiteral("--click"), QStringLiteral("Cm1"), QStringLiteral("--printer"), pdf,
                         QStringLiteral("--click"), QStringLiteral("Op(1)"), QStringLiteral("--answer"),
                         QStringLiteral("ok"), QStringLiteral("--click"), QStringLiteral("Cm2")})
        << "\n";
    out.flush();
    return 0;
}

}  // namespace zpchj::tools
