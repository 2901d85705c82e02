// End to end on the built-in PDF printer: the sample cheque printed through
// the cheque print job with shifts stored in the settings, and the
// calibration sheet printed by `zpchj-host calibrate cheque` with the same
// settings. Every field's text in the cheque's PDF (pdftotext -bbox) lies in
// an outline of the sheet's PDF (rendered with pdftoppm), whose edges are
// those of the text.

#include "cheque/cheque_calibration.h"
#include "cheque/cheque_print.h"
#include "print/printer_list.h"
#include "settings/settings.h"
#include "tests/print/pdf_tools.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>

namespace zpchj::cheque {
namespace {

namespace pdftest = print::pdftest;

constexpr int Dpi = 300;

struct HostRun {
    int exitCode = -1;
    QString out, err;
};

class ChequeCalibrationPdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
            GTEST_SKIP() << "pdftotext and pdftoppm (poppler-utils) are needed";
        ASSERT_TRUE(m_home.isValid());
        QDir(m_home.path()).mkpath("config");
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.path() + "/config"));
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_oldConfig); }

    QString path(const QString &name) const { return m_home.path() + '/' + name; }

    HostRun host(const QStringList &arguments) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", m_home.path() + "/config");
        env.insert("HOME", m_home.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(qEnvironmentVariable("ZPCHJ_BINARY_DIR") + "/bin/zpchj-host", QStringList{"calibrate"} + arguments);
        HostRun r;
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "zpchj-host did not finish";
            return r;
        }
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    static QStringList pdfs(const QString &folder) { return QDir(folder).entryList({"*.pdf"}, QDir::Files); }

    QTemporaryDir m_home;
    QByteArray m_oldConfig;
};

// The coordinate in millimetres of the first dark pixel from (x, y) mm in
// the direction (dx, dy), within maxMm; none when there is none.
std::optional<double> edge(const QImage &img, double xMm, double yMm, int dx, int dy, double maxMm = 60)
{
    const double s = Dpi / 25.4;
    const int x = int(std::lround(xMm * s)), y = int(std::lround(yMm * s));
    for (int step = 0; step < maxMm * s; ++step) {
        const int px = x + dx * step, py = y + dy * step;
        if (!img.valid(px, py))
            return std::nullopt;
        if (qGray(img.pixel(px, py)) < 128)
            return (dx != 0 ? px : py) / s;
    }
    return std::nullopt;
}

TEST_F(ChequeCalibrationPdf, EveryFieldOfTheChequeLiesInItsBoxOnTheSheet)
{
    settings::WriteSetting("zhpdy", "Tl", "73");
    settings::WriteSetting("zhpdy", "Tt", "-41");
    settings::WriteSetting("pdf", "Dir", path("cheque"));
    QDir().mkpath(path("cheque"));

    // The cheque, through its print job, on the PDF printer.
    print::SystemPrinters printers;
    const int pdf = printers.count() - 1;
    ASSERT_EQ(printers.deviceName(pdf), print::pdfPrinterName());
    const ChequeValues sample = SampleCheque(StoredChequeShifts(), printers.count(), pdf);
    ASSERT_EQ(PrintCheque(sample, printers, SampleChequePayee(), [](const QString &, const QString &) { return true; }),
              dialogs::PrintOutcome::Printed);
    const QStringList cheques = pdfs(path("cheque"));
    ASSERT_EQ(cheques.size(), 1);

    // The sheet, by the host program, with the same settings.
    const HostRun r = host({"cheque", "--pdf-dir", path("sheet")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("另存为 PDF"))) << r.out.toStdString();
    const QStringList sheets = pdfs(path("sheet"));
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_TRUE(QRegularExpression(u"^校准 支票 \\d{4}-\\d{2}-\\d{2} \\d{6}\\.pdf$"_qs).match(sheets[0]).hasMatch())
        << sheets[0].toStdString();

    const auto words = pdftest::words(path("cheque/") + cheques[0]);
    const QImage sheet = pdftest::render(path("sheet/") + sheets[0], 0, Dpi);
    ASSERT_FALSE(sheet.isNull());

    // The fields whose text reads back as one word of its own ("￥" and the
    // leading digit read as one, the diagonal payee in pieces).
    QStringList fields;
    for (const char *c : {"Tdn", "Tdy", "Tdr", "Tskr", "Trmb", "Txn", "Txy", "Txr", "Tsk", "Tje", "Tytu"})
        fields << sample.text(QString::fromLatin1(c));
    for (const char *c : {"L(6)", "L(5)", "L(4)", "L(3)", "L(2)", "L(1)", "L1", "L2"})
        fields << sample.text(QString::fromLatin1(c));
    int checked = 0;
    for (const pdftest::Word &w : words) {
        if (!fields.contains(w.text))
            continue;
        SCOPED_TRACE(w.text.toStdString());
        ++checked;
        const double cx = (w.xMin + w.xMax) / 2, cy = (w.yMin + w.yMax) / 2;
        const auto left = edge(sheet, cx, cy, -1, 0), right = edge(sheet, cx, cy, 1, 0);
        const auto top = edge(sheet, cx, cy, 0, -1), bottom = edge(sheet, cx, cy, 0, 1);
        ASSERT_TRUE(left && right && top && bottom) << "no box around " << cx << ", " << cy << " mm";
        // The box is the text's: its sides within 0.3 mm of the text's, its
        // top and bottom around the text's and not much beyond.
        EXPECT_NEAR(*left, w.xMin, 0.3);
        EXPECT_NEAR(*right, w.xMax, 0.3);
        EXPECT_LE(*top, w.yMin + 0.3);
        EXPECT_GE(*top, w.yMin - 1.5);
        EXPECT_GE(*bottom, w.yMax - 0.3);
        EXPECT_LE(*bottom, w.yMax + 1.5);
    }
    // Each field once, the purpose on the face and on the stub.
    EXPECT_EQ(checked, fields.size() + 1);
}

TEST_F(ChequeCalibrationPdf, WrongUseAndUnknownPrinters)
{
    struct Case {
        QStringList arguments;
        int exitCode;
        const char *message;
    };
    const Case cases[] = {
        {{}, 2, "which document"},
        {{"voucher"}, 2, "unknown document"},
        {{"cheque", "--printer"}, 2, "--printer needs a value"},
        {{"cheque", "--copies", "2"}, 2, "unknown argument"},
        {{"cheque", "--printer", "没有这台打印机"}, 1, "no printer \"没有这台打印机\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const HostRun r = host(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
    }
}

}  // namespace
}  // namespace zpchj::cheque
