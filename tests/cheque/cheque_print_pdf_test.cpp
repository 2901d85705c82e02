// SPDX-License-Identifier: Apache-2.0
// End to end: the host program opens the cheque dialog through libzpchj.so,
// chooses the built-in PDF printer, answers the confirmation and presses 打印;
// the PDF is read back with pdftotext -bbox and pdffonts.
//
// Positions are compared within 0.1 mm where they do not depend on the
// typeface's metrics: left-aligned items by their top-left corner, the
// centred month and day by their centre. With the default shifts H = -0.59 cm
// and V = -0.18 cm. The places are the layout's, from the printable corner;
// the PDF printer has it a quarter inch in from the paper's
// (tests/support/pdf_printer_origin.h).

#include "fonts/font_mapping.h"
#include "tests/support/gui_application.h"
#include "tests/support/host_runner.h"
#include "tests/support/pdf_printer_origin.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>
#include <vector>

namespace {

constexpr double PointsPerCm = 72.0 / 2.54;
constexpr double Tolerance = 0.01 * PointsPerCm;  // 0.1 mm in points
// The printable corner on the page, in points.
constexpr double O = zpchj::tests::kPdfOriginPt;

struct Word {
    QString text;
    double xMin, yMin, xMax, yMax;  // points from the page's top-left corner
};

struct HostRun {
    int exitCode = -1;
    QString stdErr;
};

class ChequePdf : public zpchj::tests::GuiApplicationTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        QDir(m_home.path()).mkpath("config");
        QDir(m_home.path()).mkpath("pdf");
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()
            || QStandardPaths::findExecutable("pdffonts").isEmpty())
            GTEST_SKIP() << "pdftotext and pdffonts (poppler-utils) are needed";
    }

    QString pdfDir() const { return m_home.path() + "/pdf"; }
    QString settingsFile() const { return m_home.path() + "/config/Xshst.jx"; }

    HostRun host(const QStringList &arguments, const QString &fontconfigFile = {})
    {
        zpchj::tools::HostOptions options = zpchj::tools::HostOptions()
                                                .config(m_home.path() + "/config")
                                                .set("HOME", m_home.path())
                                                .set("QT_QPA_PLATFORM", "offscreen");
        if (!fontconfigFile.isEmpty())
            options.set("FONTCONFIG_FILE", fontconfigFile);
        const zpchj::tools::HostRun run = zpchj::tools::runHost(arguments, options);
        if (run.crashed)
            ADD_FAILURE() << "zpchj-host did not finish: " << run.err.toStdString();
        return {run.crashed ? -1 : run.exitCode, run.err};
    }

    QStringList pdfs() const { return QDir(pdfDir()).entryList({"*.pdf"}, QDir::Files); }

    static QString tool(const QString &program, const QStringList &arguments)
    {
        QProcess p;
        p.start(program, arguments);
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    std::vector<Word> words(const QString &pdf) const
    {
        std::vector<Word> out;
        static const QRegularExpression re(
            R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
        const QString xml = tool("pdftotext", {"-bbox", pdfDir() + "/" + pdf, "-"});
        for (auto it = re.globalMatch(xml); it.hasNext();) {
            const auto m = it.next();
            out.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                           m.captured(4).toDouble()});
        }
        return out;
    }

    // The fonts of the file, as pdffonts names them (subset prefix removed).
    QStringList fonts(const QString &pdf) const
    {
        QStringList out;
        const QStringList lines = tool("pdffonts", {pdfDir() + "/" + pdf}).split('\n');
        for (int i = 2; i < lines.size(); ++i) {
            QString name = lines[i].section(' ', 0, 0, QString::SectionSkipEmpty);
            if (name.isEmpty())
                continue;
            if (name.size() > 7 && name[6] == '+')
                name = name.mid(7);
            out << name;
        }
        return out;
    }

    // The keys of section zhpdy in order, and their values.
    std::vector<std::pair<QString, QString>> zhpdySection() const
    {
        std::vector<std::pair<QString, QString>> out;
        QFile f(settingsFile());
        if (!f.open(QIODevice::ReadOnly))
            return out;
        bool in = false;
        for (const QString &line : QString::fromUtf8(f.readAll()).split('\n')) {
            const QString l = line.trimmed();
            if (l.startsWith('['))
                in = l == "[zhpdy]";
            else if (in && l.contains('='))
                out.push_back({l.section('=', 0, 0), l.section('=', 1)});
        }
        return out;
    }

    QJsonObject dump(const QString &file) const
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }

    static QString textOf(const QJsonObject &dump, const char *control)
    {
        return dump.value(control).toObject().value("text").toString();
    }

    QTemporaryDir m_home;
};

// A word with this text whose top-left corner is within 0.1 mm of (x, y) cm
// from the printable corner.
void expectLeftAligned(const std::vector<Word> &words, const QString &text, double x, double y)
{
    SCOPED_TRACE(text.toStdString());
    ASSERT_FALSE(text.isEmpty());
    const double px = O + x * PointsPerCm, py = O + y * PointsPerCm;
    std::optional<Word> nearest;
    for (const Word &w : words)
        if (w.text == text && (!nearest || std::abs(w.xMin - px) < std::abs(nearest->xMin - px)))
            nearest = w;
    ASSERT_TRUE(nearest) << "not in the PDF";
    EXPECT_NEAR(nearest->xMin, px, Tolerance);
    EXPECT_NEAR(nearest->yMin, py, Tolerance);
}

// A word with this text centred within 0.1 mm of x cm, its top at y cm,
// from the printable corner.
void expectCentred(const std::vector<Word> &words, const QString &text, double x, double y)
{
    SCOPED_TRACE(text.toStdString());
    ASSERT_FALSE(text.isEmpty());
    const Word *found = nullptr;
    for (const Word &w : words)
        if (w.text == text)
            found = &w;
    ASSERT_TRUE(found) << "not in the PDF";
    EXPECT_NEAR((found->xMin + found->xMax) / 2, O + x * PointsPerCm, Tolerance);
    EXPECT_NEAR(found->yMin, O + y * PointsPerCm, Tolerance);
}

const Word *wordOf(const std::vector<Word> &words, const QString &text)
{
    for (const Word &w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

// Compares a family name with the name a PDF gives its font ("AR PL UMing CN"
// is embedded as "UMingCN", "SimSun" as "SimSun").
bool sameFace(const QString &family, const QString &pdfName)
{
    auto squeeze = [](QString s) { return s.remove(QRegularExpression("[^A-Za-z0-9]")).toLower(); };
    const QString f = squeeze(family), p = squeeze(pdfName);
    return !p.isEmpty() && f.endsWith(p);
}

TEST_F(ChequePdf, PrintedChequeLandsAtItsPlacesAndClosesTheDialog)
{
    const QString payee = "上海市某某贸易有限公司";
    const HostRun r = host({"cheque", "--payee", payee, "--amount", "12345.67", "--pdf-dir", pdfDir(), "--click", "Cm5",
                            "--printer", "另存为 PDF", "--answer", "ok", "--click", "Cm2", "--dump",
                            m_home.path() + "/after.json", "--click", "Cm3"});
    // The last click finds the dialog closed by the print job.
    EXPECT_EQ(r.exitCode, 1) << r.stdErr.toStdString();
    EXPECT_TRUE(r.stdErr.contains("closed")) << r.stdErr.toStdString();

    const QStringList files = pdfs();
    ASSERT_EQ(files.size(), 1) << files.join(", ").toStdString();
    // The PDF printer names the file after the job: "支票 YYYY-MM-DD HHMMSS.pdf".
    EXPECT_TRUE(QRegularExpression(u"^支票 \\d{4}-\\d{2}-\\d{2} \\d{6}\\.pdf$"_qs).match(files[0]).hasMatch())
        << files[0].toStdString();
    const auto w = words(files[0]);
    const QJsonObject d = dump(m_home.path() + "/after.json");
    ASSERT_FALSE(d.isEmpty());

    // Face.
    expectLeftAligned(w, textOf(d, "Tdn"), 7.86, 1.27);
    expectCentred(w, textOf(d, "Tdy"), 9.76 + 0.65, 1.27);
    expectCentred(w, textOf(d, "Tdr"), 11.31 + 0.7, 1.27);
    expectLeftAligned(w, payee, 6.31, 1.81);
    expectLeftAligned(w, "壹万贰仟叁佰肆拾伍元陆角柒分", 6.73, 2.49);
    expectLeftAligned(w, "￥1", 16.51, 2.75);  // the sign and the leading digit read as one word
    expectLeftAligned(w, "2", 17.37, 2.75);
    expectLeftAligned(w, "5", 18.54, 2.75);
    expectLeftAligned(w, "6", 18.93, 2.75);
    expectLeftAligned(w, "7", 19.32, 2.75);
    expectLeftAligned(w, "货款", 5.91, 3.61);
    // Stub.
    expectLeftAligned(w, textOf(d, "Txn"), 0.86, 4.32);
    expectLeftAligned(w, textOf(d, "Txy"), 2.11, 4.32);
    expectLeftAligned(w, textOf(d, "Txr"), 2.91, 4.32);
    expectLeftAligned(w, "上海市某某贸易有限", 0.56, 4.90);
    expectLeftAligned(w, "12345.67", 0.56, 5.43);
    expectLeftAligned(w, "货款", 0.56, 5.90);

    // 宋体 for the items, 楷体_GB2312 for the diagonal payee.
    const QStringList f = fonts(files[0]);
    for (const char *face : {"宋体", "楷体_GB2312"}) {
        const QString family = zpchj::fonts::mappedFamily(QString::fromUtf8(face));
        EXPECT_TRUE(std::any_of(f.begin(), f.end(), [&](const QString &n) { return sameFace(family, n); }))
            << face << " as " << family.toStdString() << " not among " << f.join(", ").toStdString();
    }

    // Closing wrote the dialog's settings.
    const std::vector<std::pair<QString, QString>> expected = {
        {"Tskr", payee}, {"Tl", "-59"}, {"Tt", "-18"}, {"L", "*"},  {"T", "*"},    {"C1", "1"},
        {"C2", "1"},     {"C3", "1"},   {"C4", "1"},   {"C5", "1"}, {"Chxb", "1"}, {"Cb1t", "另存为 PDF"},
        {"Cb1", "1"},    {"sh1", "1"}};
    const auto section = zhpdySection();
    ASSERT_EQ(section.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(section[i].first, expected[i].first);
        if (expected[i].second != "*") {
            EXPECT_EQ(section[i].second, expected[i].second) << expected[i].first.toStdString();
        }
    }
}

TEST_F(ChequePdf, FirmNameBlockAboveTheStubPayee)
{
    const HostRun r = host({"cheque", "--payee", "上海云柏达五金机电有限公司", "--amount", "0.5", "--pdf-dir", pdfDir(),
                            "--click", "Cm5", "--printer", "另存为 PDF", "--answer", "ok", "--click", "Cm2"});
    EXPECT_EQ(r.exitCode, 0) << r.stdErr.toStdString();
    const QStringList files = pdfs();
    ASSERT_EQ(files.size(), 1);
    const auto w = words(files[0]);

    expectLeftAligned(w, "上海云柏达五金机电", 0.56, 4.90);
    // Top line at the block's left edge H + 0.95; each line's characters
    // share one advance, so "机电有限公司" starts three characters in and the
    // large "金" is centred over the fifth.
    const Word *top = wordOf(w, "上海云柏达五");
    const Word *jin = wordOf(w, "金");
    const Word *last = wordOf(w, "机电有限公司");
    ASSERT_TRUE(top && jin && last);
    const double advance = (top->xMax - top->xMin) / 6;
    EXPECT_NEAR(top->xMin, O + 0.36 * PointsPerCm, Tolerance);
    EXPECT_NEAR(last->xMin, O + 0.36 * PointsPerCm + 3 * advance, Tolerance);
    EXPECT_NEAR(last->yMin, O + 3.60 * PointsPerCm, Tolerance);
    EXPECT_NEAR((jin->xMin + jin->xMax) / 2, O + 0.36 * PointsPerCm + 4.5 * advance, Tolerance);
    // The lines stack without gaps: each one's bottom is the next one's top.
    EXPECT_NEAR(jin->yMax, last->yMin, Tolerance);
    EXPECT_NEAR(top->yMax, jin->yMin, Tolerance);
    EXPECT_GT(jin->yMax - jin->yMin, 1.5 * (top->yMax - top->yMin));  // 16 points against 10
}

// A payee handed over as U+202E (right-to-left override) then 公司ABC reads
// "CBA司公" wherever the override reaches a text layout. The dialog shows
// and the cheque prints it in the order it was typed, face and stub alike.
TEST_F(ChequePdf, RightToLeftOverrideInThePayeeNeitherShowsNorPrints)
{
    const HostRun r = host({"cheque", "--payee", u"\u202E公司ABC"_qs, "--amount", "12345.67", "--pdf-dir", pdfDir(),
                            "--dump", m_home.path() + "/before.json", "--click", "Cm5", "--printer", "另存为 PDF",
                            "--answer", "ok", "--click", "Cm2"});
    EXPECT_EQ(r.exitCode, 0) << r.stdErr.toStdString();
    const QJsonObject d = dump(m_home.path() + "/before.json");
    EXPECT_EQ(textOf(d, "Tskr"), "公司ABC");
    EXPECT_EQ(textOf(d, "Tsk"), "公司ABC");

    const QStringList files = pdfs();
    ASSERT_EQ(files.size(), 1);
    const auto w = words(files[0]);
    expectLeftAligned(w, "公司ABC", 6.31, 1.81);  // face
    expectLeftAligned(w, "公司ABC", 0.56, 4.90);  // stub
    QStringList all;
    for (const Word &word : w)
        all << word.text;
    const QString text = all.join(' ');
    EXPECT_FALSE(text.contains("CBA")) << text.toStdString();
    EXPECT_FALSE(text.contains(u"司公"_qs)) << text.toStdString();
    // The diagonal inscription on the stub as well, rising from 0.1 cm left
    // of the printable corner at the default shift: left to right it reads
    // as typed.
    std::vector<Word> diagonal;
    for (const Word &word : w)
        if (word.xMin < O + 1.0 * PointsPerCm && word.yMin > O + 3.0 * PointsPerCm && word.yMin < O + 4.2 * PointsPerCm)
            diagonal.push_back(word);
    std::sort(diagonal.begin(), diagonal.end(), [](const Word &a, const Word &b) { return a.xMin < b.xMin; });
    QString inscription;
    for (const Word &word : diagonal)
        inscription += word.text;
    EXPECT_GE(inscription.size(), 4) << text.toStdString();
    EXPECT_TRUE(u"公司ABC"_qs.endsWith(inscription)) << inscription.toStdString();
}

// 𠀀 (U+20000, CJK Extension B) is in none of the GB faces: on the face and
// the stub's payee box it prints from HanaMin (fonts-hanazono), the rest of
// the name staying in the mapped 宋体, at the same places.
TEST_F(ChequePdf, ExtensionBCharacterInThePayeePrintsFromAFaceThatHasIt)
{
    const QString payee = u"上海"_qs + QString::fromUcs4(U"\U00020000") + u"公司"_qs;
    const HostRun r = host({"cheque", "--payee", payee, "--amount", "12345.67", "--pdf-dir", pdfDir(), "--click", "Cm5",
                            "--printer", "另存为 PDF", "--answer", "ok", "--click", "Cm2"});
    EXPECT_EQ(r.exitCode, 0) << r.stdErr.toStdString();
    const QStringList files = pdfs();
    ASSERT_EQ(files.size(), 1);
    const QStringList f = fonts(files[0]);
    EXPECT_TRUE(std::any_of(f.begin(), f.end(), [](const QString &n) { return n.startsWith("HanaMin"); }))
        << f.join(", ").toStdString();
    const QString song = zpchj::fonts::mappedFamily(u"宋体"_qs);
    EXPECT_TRUE(std::any_of(f.begin(), f.end(), [&](const QString &n) { return sameFace(song, n); }))
        << f.join(", ").toStdString();
    // Every glyph maps back to its characters, the Extension B one as its
    // surrogate pair: the name reads back whole.
    const auto w = words(files[0]);
    expectLeftAligned(w, payee, 6.31, 1.81);  // face
    expectLeftAligned(w, payee, 0.56, 4.90);  // stub
    // Written across the stub as well, not as "?".
    EXPECT_EQ(tool("pdftotext", {pdfDir() + "/" + files[0], "-"}).count(QString::fromUcs4(U"\U00020000")), 3);
}

// A payee with a character that no installed face has, and a desk without
// the Chinese faces (a fontconfig that knows DejaVu alone): the cheque is not
// printed, no file is written, and the reason names the field and the
// characters.
TEST_F(ChequePdf, AChequeThatCannotPrintWholeIsNotPrintedAtAll)
{
    const QString dejavuOnly = m_home.path() + "/fonts.conf";
    {
        QFile conf(dejavuOnly);
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                  "<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir>"
                                  "<cachedir>%1/fontconfig</cachedir></fontconfig>\n")
                       .arg(m_home.path())
                       .toUtf8());
    }
    struct Case {
        const char *name;
        QString payee, fontconfig, reason;
    };
    const Case cases[] = {
        {"a character no face has",
         u"上海"_qs + QString::fromUcs4(U"\U00013000") + u"公司"_qs,
         {},
         u"收款人中的 U+13000「"_qs + QString::fromUcs4(U"\U00013000") + u"」打印不出来"_qs},
        {"no Chinese face", u"上海公司"_qs, dejavuOnly,
         u"收款人中的 U+4E0A「上」、U+6D77「海」、U+516C「公」、U+53F8「司」打印不出来"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(m_home.path() + "/config").removeRecursively();
        QDir(m_home.path()).mkpath("config");
        const HostRun r = host({"cheque", "--payee", c.payee, "--amount", "1", "--pdf-dir", pdfDir(), "--click", "Cm5",
                                "--printer", "另存为 PDF", "--answer", "ok", "--click", "Cm2"},
                               c.fontconfig);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.stdErr.contains(c.reason)) << r.stdErr.toStdString();
        EXPECT_TRUE(pdfs().isEmpty());
    }
}

// make demo's cheque, at the default shifts: every word lies wholly within
// the page, and the stub's diagonal payee holds every character of the
// payee (pdftotext leaves out what lies wholly off the page).
TEST_F(ChequePdf, TheDemosChequeLiesWhollyOnTheSheet)
{
    const HostRun r = host({"cheque", qEnvironmentVariable("ZPCHJ_SOURCE_DIR") + "/examples/cheque.json", "--pdf-dir",
                            pdfDir(), "--click", "Cm5", "--printer", "另存为 PDF", "--answer", "ok", "--click", "Cm2"});
    EXPECT_EQ(r.exitCode, 0) << r.stdErr.toStdString();
    const QStringList files = pdfs();
    ASSERT_EQ(files.size(), 1);
    static const QRegularExpression size(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)");
    const auto m = size.match(tool("pdfinfo", {pdfDir() + "/" + files[0]}));
    ASSERT_TRUE(m.hasMatch());
    const double width = m.captured(1).toDouble(), height = m.captured(2).toDouble();
    const auto w = words(files[0]);
    ASSERT_GT(w.size(), 15u);
    QString diagonal;
    for (const Word &word : w) {
        SCOPED_TRACE(word.text.toStdString());
        EXPECT_GE(word.xMin, 0);
        EXPECT_GE(word.yMin, 0);
        EXPECT_LE(word.xMax, width);
        EXPECT_LE(word.yMax, height);
        // Left of the face and above the stub's date row.
        if (word.xMax < O + 5.5 * PointsPerCm && word.yMin < O + 4.2 * PointsPerCm)
            diagonal += word.text;
    }
    QString payee = u"北京某某商贸有限公司"_qs;
    std::sort(diagonal.begin(), diagonal.end());
    std::sort(payee.begin(), payee.end());
    EXPECT_EQ(diagonal, payee);
}

TEST_F(ChequePdf, CancelledConfirmationPrintsNothingAndLeavesTheDialogOpen)
{
    const HostRun r = host({"cheque", "--payee", "上海某某公司", "--amount", "12345.67", "--pdf-dir", pdfDir(),
                            "--click", "Cm5", "--printer", "另存为 PDF", "--answer", "cancel", "--click", "Cm2",
                            "--dump", m_home.path() + "/after.json", "--click", "Cm3"});
    // Cm3 still finds the dialog open.
    EXPECT_EQ(r.exitCode, 0) << r.stdErr.toStdString();
    EXPECT_TRUE(pdfs().isEmpty());
    const QJsonObject d = dump(m_home.path() + "/after.json");
    EXPECT_EQ(textOf(d, "Tskr"), "上海某某公司");
    EXPECT_EQ(textOf(d, "Tje"), "12345.67");
    EXPECT_EQ(textOf(d, "Trmb"), "壹万贰仟叁佰肆拾伍元陆角柒分");
    EXPECT_EQ(d.value("Cb1").toObject().value("index").toInt(), 1);
}

}  // namespace
