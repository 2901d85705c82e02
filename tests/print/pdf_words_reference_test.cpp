// SPDX-License-Identifier: Apache-2.0
// The same documents as the Qt PDF engine wrote them, word by word: the
// example cheque (with its diagonal stub payee), the example sales list in
// full and in overlay print, and a list of 260 goods lines. Every word that
// pdftotext -bbox finds must lie within 0.01 mm of where the Qt engine put
// it, on the same page. The word boxes of those files are kept in
// tests/data/pdf_words/ (one word a line: page, xMin, yMin, xMax, yMax in
// millimetres, then the word); with ZPCHJ_WRITE_WORDS=folder the test writes
// the boxes of the files it makes there, with the files, instead of
// comparing. The kept boxes count from the printable corner, where every
// position of a job counts from; the PDF printer has that corner a quarter
// inch in from the paper's, so each box is compared moved by that much
// right and down. The stub's diagonal payee is kept as this system drew
// it: in the Qt engine's file its first character lay off the sheet.
#include "cheque/cheque_print.h"
#include "destinations/printer_list.h"
#include "print/system_printer_surface.h"
#include "saleslist/list_print.h"
#include "saleslist/list_view.h"
#include "tests/support/pdf_printer_origin.h"

#include "pdf_tools.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace zpchj::print {

using namespace destinations;
namespace {

using namespace pdftest;

constexpr double Tolerance = 0.01;  // mm

QDateTime jobTime()
{
    return QDateTime(QDate(2026, 12, 30), QTime(15, 30, 0));
}

class OnePdfPrinter : public Printers {
public:
    explicit OnePdfPrinter(const QString &folder)
        : m_surface(pdfPrinterName(), std::make_unique<PdfDestination>(folder, jobTime))
    {
    }
    int count() const override { return 1; }
    QString deviceName(int) const override { return m_surface.deviceName(); }
    bool setCurrent(int position) override { return position == 0; }
    PrinterSurface &current() override { return m_surface; }

private:
    SystemPrinterSurface m_surface;
};

QString sourceFile(const QString &relative)
{
    return qEnvironmentVariable("ZPCHJ_SOURCE_DIR") + u'/' + relative;
}

saleslist::SalesListData exampleList()
{
    QFile f(sourceFile(u"examples/saleslist.json"_qs));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject doc = QJsonDocument::fromJson(f.readAll()).object();
    saleslist::SalesListData list;
    const QJsonArray header = doc.value(u"header").toArray();
    for (int i = 0; i < int(list.headers.size()) && i < header.size(); ++i)
        list.headers[size_t(i)] = header[i].toString();
    for (const QJsonValue &line : doc.value(u"lines").toArray()) {
        saleslist::SalesListData::Row row;
        const QJsonArray cells = line.toArray();
        for (int c = 0; c < int(row.size()) && c < cells.size(); ++c)
            row[size_t(c)] = cells[c].toString();
        list.addRow(row);
    }
    list.amountTotal = doc.value(u"total_amount").toString(u"1813.00"_qs);
    list.taxTotal = doc.value(u"total_tax").toString(u"235.69"_qs);
    return list;
}

saleslist::SalesListData longList(int lines)
{
    saleslist::SalesListData list;
    list.headers = {u"上海某某贸易有限公司"_qs, u"北京某某科技有限公司"_qs,
                    u"3100084140"_qs,           u"01234567"_qs,
                    u"2024年03月15日"_qs,       u"张三"_qs};
    const QString names = u"办公用品电脑显示器键盘鼠标打印机墨盒硒鼓纸张复印文件夹订书钉笔记本中性圆珠铅橡皮擦"_qs;
    for (int n = 1; n <= lines; ++n) {
        const QString name = names.mid(n % 17, 2 + n % 19);
        list.addRow({name, QStringLiteral("X-%1").arg(n % 97), u"个"_qs, QString::number(n % 50 + 1),
                     QStringLiteral("%1.%2").arg(n % 300).arg(n % 10000, 4, 10, QChar(u'0')),
                     QStringLiteral("%1.%2").arg(n * 7 % 9000).arg(n % 100, 2, 10, QChar(u'0')), u"13%"_qs,
                     QStringLiteral("%1.%2").arg(n % 1000).arg(n % 97, 2, 10, QChar(u'0'))});
    }
    list.amountTotal = u"123456.78"_qs;
    list.taxTotal = u"16049.38"_qs;
    return list;
}

cheque::ChequeJob exampleCheque()
{
    cheque::ChequeJob c;
    c.Tdn = {u"贰零贰陆"_qs};
    c.Tdy = {u"壹拾贰"_qs};
    c.Tdr = {u"叁拾"_qs};
    c.Tskr = {u"北京某某商贸有限公司"_qs};
    c.Trmb = {u"壹万贰仟叁佰肆拾伍元陆角柒分"_qs};
    c.Tytu = {u"货款"_qs};
    c.Txn = {u"2026"_qs};
    c.Txy = {u"12"_qs};
    c.Txr = {u"30"_qs};
    c.Tsk = {u"北京某某商贸有限公司"_qs};
    c.Tje = {u"12345.67"_qs};
    c.Tyt = {u"货款"_qs};
    const char *cells[] = {"5", "4", "3", "2", "1", "￥", "", ""};  // L(1) ... L(8)
    for (int i = 0; i < 8; ++i)
        c.L[size_t(i)] = {QString::fromUtf8(cells[i])};
    c.L1 = {u"6"_qs};
    c.L2 = {u"7"_qs};
    c.circleMark = true;  // the diagonal payee on the stub
    c.chequePayee = u"北京某某商贸有限公司"_qs;
    c.printer = 0;
    c.H = -0.59;
    c.V = -0.18;
    return c;
}

// The other forms of the cheque the job prints: without its stub (the face
// 5.5 cm left), for the firm whose name stands in three lines on the stub,
// and with a payee and an amount in words too wide for their rows (both
// shrunk), an amount below one yuan and the shifts at zero.
cheque::ChequeJob chequeVariant(const QString &name)
{
    cheque::ChequeJob c = exampleCheque();
    if (name == u"cheque_nostub") {
        c.noStub = true;
        c.circleMark = false;
    } else if (name == u"cheque_firm") {
        c.Tskr = {u"上海云柏达五金机电有限公司"_qs};
        c.Tsk = {u"上海云柏达五金机电"_qs};
        c.chequePayee = c.Tskr.text;
    } else if (name == u"cheque_wide") {
        c.Tskr = {u"北京某某商贸有限责任公司第一分公司驻上海办事处"_qs};
        c.Tsk = {u"北京某某商贸有限责"_qs};
        c.chequePayee = c.Tskr.text;
        c.Trmb = {u"玖仟捌佰柒拾陆万伍仟肆佰叁拾贰元壹角贰分"_qs};
        c.Tje = {u"0.05"_qs};
        const char *cells[] = {"", "￥", "", "", "", "", "", ""};  // L(1) ... L(8)
        for (int i = 0; i < 8; ++i)
            c.L[size_t(i)] = {QString::fromUtf8(cells[i])};
        c.L1 = {u"0"_qs};
        c.L2 = {u"5"_qs};
        c.H = 0;
        c.V = 0;
    }
    return c;
}

// The words as the reference keeps them, moved by (dx, dy) mm.
QString readWords(const QString &pdf, double dx = 0, double dy = 0)
{
    QString out;
    QTextStream s(&out);
    for (const Word &w : words(pdf))
        s << w.page << ' ' << QString::number(w.xMin + dx, 'f', 4) << ' ' << QString::number(w.yMin + dy, 'f', 4) << ' '
          << QString::number(w.xMax + dx, 'f', 4) << ' ' << QString::number(w.yMax + dy, 'f', 4) << ' ' << w.text
          << '\n';
    return out;
}

std::vector<Word> parseWords(const QString &text)
{
    std::vector<Word> result;
    for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u' ');
        if (f.size() < 6)
            continue;
        result.push_back(
            {f[0].toInt(), f.mid(5).join(u' '), f[1].toDouble(), f[2].toDouble(), f[3].toDouble(), f[4].toDouble()});
    }
    return result;
}

class PdfWordsReference : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(u"pdftotext"_qs).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is needed";
        ASSERT_TRUE(m_dir.isValid());
    }
    // Prints the document of that name into the test's folder; the file.
    QString print(const QString &name)
    {
        OnePdfPrinter printers(m_dir.path());
        if (name.startsWith(u"cheque")) {
            EXPECT_EQ(cheque::printCheque(chequeVariant(name), printers).result, PrintResult::Printed);
            return m_dir.filePath(u"支票 2026-12-30 153000.pdf"_qs);
        }
        const bool full = name != u"list_overlay";
        const saleslist::SalesListData list = name == u"list_260" ? longList(260) : exampleList();
        EXPECT_EQ(saleslist::dyfpqd(saleslist::salesListJob(list, 0, 2, 1.5, full), printers).result,
                  PrintResult::Printed);
        return m_dir.filePath(u"发票清单 2026-12-30 153000.pdf"_qs);
    }

    QTemporaryDir m_dir;
};

TEST_P(PdfWordsReference, EveryWordLiesWithinAHundredthOfAMillimetreOfTheQtEngines)
{
    const QString name = QString::fromUtf8(GetParam());
    const QString pdf = print(name);
    ASSERT_TRUE(QFileInfo::exists(pdf)) << QDir(m_dir.path()).entryList().join(u", "_qs).toStdString();
    const QString found = readWords(pdf);
    if (const QString out = qEnvironmentVariable("ZPCHJ_WRITE_WORDS"); !out.isEmpty()) {
        QFile f(out + u'/' + name + u".txt"_qs);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(readWords(pdf, -tests::kPdfOriginMm, -tests::kPdfOriginMm).toUtf8());
        QFile::remove(out + u'/' + name + u".pdf"_qs);
        QFile::copy(pdf, out + u'/' + name + u".pdf"_qs);
        return;
    }
    QFile f(sourceFile(u"tests/data/pdf_words/"_qs + name + u".txt"_qs));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    std::vector<Word> expected = parseWords(QString::fromUtf8(f.readAll()));
    for (Word &w : expected) {
        w.xMin += tests::kPdfOriginMm;
        w.xMax += tests::kPdfOriginMm;
        w.yMin += tests::kPdfOriginMm;
        w.yMax += tests::kPdfOriginMm;
    }
    std::vector<Word> got = parseWords(found);
    ASSERT_FALSE(expected.empty());
    // Each expected word takes the nearest unused word of the same text on
    // its page, within half a millimetre.
    std::vector<bool> used(got.size(), false);
    std::vector<const Word *> unmatched;
    double worst = 0;
    for (const Word &e : expected) {
        size_t best = got.size();
        double bestDistance = 0.5;
        for (size_t i = 0; i < got.size(); ++i) {
            if (used[i] || got[i].page != e.page || got[i].text != e.text)
                continue;
            const double d = std::hypot(got[i].xMin - e.xMin, got[i].yMin - e.yMin);
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        if (best == got.size()) {
            unmatched.push_back(&e);
            continue;
        }
        used[best] = true;
        const Word &g = got[best];
        SCOPED_TRACE(QStringLiteral("page %1, \"%2\" at %3, %4")
                         .arg(e.page + 1)
                         .arg(e.text)
                         .arg(e.xMin)
                         .arg(e.yMin)
                         .toStdString());
        for (double d : {g.xMin - e.xMin, g.yMin - e.yMin, g.xMax - e.xMax, g.yMax - e.yMax}) {
            worst = std::max(worst, std::abs(d));
            EXPECT_LE(std::abs(d), Tolerance)
                << "now " << g.xMin << ", " << g.yMin << " - " << g.xMax << ", " << g.yMax;
        }
    }
    // Text at an angle (the stub's diagonal payee): pdftotext cuts it into
    // words by the upright boxes of its characters, which tells nothing of
    // the file. Its characters must all be there, and the words together
    // must cover the same box.
    std::vector<const Word *> extra;
    for (size_t i = 0; i < got.size(); ++i)
        if (!used[i])
            extra.push_back(&got[i]);
    auto characters = [](const std::vector<const Word *> &ws) {
        QString all;
        for (const Word *w : ws)
            all += w->text;
        std::sort(all.begin(), all.end());
        return all;
    };
    EXPECT_EQ(characters(extra), characters(unmatched));
    auto box = [](const std::vector<const Word *> &ws) {
        std::array<double, 4> b{1e9, 1e9, -1e9, -1e9};
        for (const Word *w : ws)
            b = {std::min(b[0], w->xMin), std::min(b[1], w->yMin), std::max(b[2], w->xMax), std::max(b[3], w->yMax)};
        return b;
    };
    if (!unmatched.empty()) {
        const auto e = box(unmatched), g = box(extra);
        for (int k = 0; k < 4; ++k) {
            worst = std::max(worst, std::abs(g[k] - e[k]));
            EXPECT_LE(std::abs(g[k] - e[k]), Tolerance) << "edge " << k << " of the words at an angle";
        }
    }
    RecordProperty("worst_mm", QString::number(worst, 'f', 5).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Documents, PdfWordsReference,
                         ::testing::Values("cheque", "cheque_nostub", "cheque_firm", "cheque_wide", "list_full",
                                           "list_overlay", "list_260"));

}  // namespace
}  // namespace zpchj::print
