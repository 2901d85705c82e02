// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reading back what a print job wrote: word boxes (pdftotext -bbox), page
// sizes (pdfinfo), fonts (pdffonts) and pixels (pdftoppm), all from
// poppler-utils. Positions in millimetres from the top-left corner of a page.

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <vector>

namespace zpchj::print::pdftest {

inline constexpr double MmPerPoint = 25.4 / 72.0;

// A GUI application for fonts and printers, made once per test program.
class QtApp : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "zpchj-tests";
        static char *argv[] = {name, nullptr};
        m_app = new QGuiApplication(argc, argv);
    }
    void TearDown() override { delete m_app; }

private:
    QGuiApplication *m_app = nullptr;
};

// Registered once per test program, whichever files include this header.
inline ::testing::Environment *const g_qtApp = ::testing::AddGlobalTestEnvironment(new QtApp);

inline QString run(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    }
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

struct Word {
    int page = 0;  // 0-based
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // millimetres
};

inline std::vector<Word> words(const QString &pdf)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("words.html"));
    run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, out});
    QFile f(out);
    std::vector<Word> result;
    if (!f.open(QIODevice::ReadOnly))
        return result;
    QXmlStreamReader xml(&f);
    int page = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"page") {
            ++page;
        } else if (xml.name() == u"word") {
            Word w;
            w.page = page;
            const auto a = xml.attributes();
            w.xMin = a.value(QStringLiteral("xMin")).toDouble() * MmPerPoint;
            w.yMin = a.value(QStringLiteral("yMin")).toDouble() * MmPerPoint;
            w.xMax = a.value(QStringLiteral("xMax")).toDouble() * MmPerPoint;
            w.yMax = a.value(QStringLiteral("yMax")).toDouble() * MmPerPoint;
            w.text = xml.readElementText();
            result.push_back(w);
        }
    }
    return result;
}

inline const Word *findWord(const std::vector<Word> &all, const QString &text)
{
    for (const Word &w : all)
        if (w.text == text)
            return &w;
    return nullptr;
}

// Page sizes in millimetres, one per page.
inline std::vector<QSizeF> pageSizes(const QString &pdf)
{
    const QString info = run(
        QStringLiteral("pdfinfo"),
        {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("999"), pdf});
    std::vector<QSizeF> sizes;
    static const QRegularExpression re(QStringLiteral(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)"));
    for (auto it = re.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        sizes.emplace_back(m.captured(1).toDouble() * MmPerPoint, m.captured(2).toDouble() * MmPerPoint);
    }
    return sizes;
}

// A stretch of text as the page shows it: the font it is drawn in (the
// font's base name, subset prefix removed: "UMingCN", "HanaMinA") and how
// many glyphs it shows.
struct TextRun {
    QString font;
    int glyphs = 0;
};

// The text of the file's content streams in drawing order, cut wherever the
// font changes. Reads the file as the Qt PDF writer lays it out: font
// resources "/F7 7 0 R" naming Type0 fonts, text shown as "/F7 12 Tf ...
// <0001> Tj" in Flate-compressed streams, two bytes a glyph.
inline std::vector<TextRun> textRuns(const QString &pdf)
{
    QFile f(pdf);
    std::vector<TextRun> runs;
    if (!f.open(QIODevice::ReadOnly))
        return runs;
    const QString file = QString::fromLatin1(f.readAll());
    static const QRegularExpression object(QStringLiteral(R"((\d+) 0 obj(.*?)endobj)"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression baseFont(QStringLiteral(R"(/Subtype /Type0\s*/BaseFont /(?:[A-Z]{6}\+)?(\S+))"));
    static const QRegularExpression stream(QStringLiteral("/FlateDecode.*stream\r?\n(.*)endstream"),
                                           QRegularExpression::DotMatchesEverythingOption);
    QHash<QString, QString> baseFonts;  // object number -> base font
    QStringList contents;
    for (auto it = object.globalMatch(file); it.hasNext();) {
        const auto m = it.next();
        if (const auto b = baseFont.match(m.captured(2)); b.hasMatch()) {
            baseFonts.insert(m.captured(1), b.captured(1));
        } else if (const auto s = stream.match(m.captured(2)); s.hasMatch()) {
            // qUncompress wants the expected size first; it grows past a low guess.
            const QByteArray raw = s.captured(1).toLatin1();
            const quint32 guess = quint32(raw.size()) * 8 + 64;
            QByteArray framed(4, '\0');
            for (int i = 0; i < 4; ++i)
                framed[i] = char(guess >> (24 - 8 * i));
            contents << QString::fromLatin1(qUncompress(framed + raw));
        }
    }
    QHash<QString, QString> resources;  // "F7" -> base font
    static const QRegularExpression resource(QStringLiteral(R"(/(F\d+) (\d+) 0 R)"));
    for (auto it = resource.globalMatch(file); it.hasNext();) {
        const auto m = it.next();
        if (baseFonts.contains(m.captured(2)))
            resources.insert(m.captured(1), baseFonts.value(m.captured(2)));
    }
    static const QRegularExpression op(QStringLiteral(R"(/(F\d+) [\d.]+ Tf|<([0-9A-Fa-f]*)> Tj|\[([^\]]*)\] TJ)"));
    static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]*)>"));
    for (const QString &content : contents) {
        QString font;
        for (auto o = op.globalMatch(content); o.hasNext();) {
            const auto t = o.next();
            if (!t.captured(1).isEmpty()) {
                font = resources.value(t.captured(1), t.captured(1));
                continue;
            }
            int glyphs = int(t.captured(2).size()) / 4;
            for (auto h = hex.globalMatch(t.captured(3)); h.hasNext();)
                glyphs += int(h.next().captured(1).size()) / 4;
            if (!runs.empty() && runs.back().font == font)
                runs.back().glyphs += glyphs;
            else
                runs.push_back({font, glyphs});
        }
    }
    return runs;
}

// One page rendered in grey at the given resolution, without smoothing.
inline QImage render(const QString &pdf, int page, int dpi)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-aa"),
         QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-singlefile"),
         QStringLiteral("-f"), QString::number(page + 1), QStringLiteral("-l"), QString::number(page + 1), pdf, base});
    return QImage(base + QStringLiteral(".pgm"));
}

// Whether anything dark lies within radius millimetres of (x, y).
inline bool darkNear(const QImage &img, int dpi, double xMm, double yMm, double radiusMm = 0.15)
{
    const double s = dpi / 25.4;
    const int r = std::max(1, int(radiusMm * s));
    const int cx = int(xMm * s), cy = int(yMm * s);
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x)
            if (img.valid(x, y) && qGray(img.pixel(x, y)) < 128)
                return true;
    return false;
}

}  // namespace zpchj::print::pdftest
