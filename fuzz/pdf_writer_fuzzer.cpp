// SPDX-License-Identifier: Apache-2.0
// The PDF writer behind the printer surface with any text in any face: a
// sequence of items (a face name from the layouts' or any other, a size,
// bold or not, a position, a text of any UTF-16 units, lone surrogates and
// characters no face has included, upright or at an angle) drawn on one or
// more pages. Whatever is drawn, the file must be whole: it ends with its
// trailer, the cross-reference table lies where startxref says, and every
// object it lists starts where it says.

#include "fuzz/fuzz_support.h"
#include "destinations/print_destination.h"
#include "print/system_printer_surface.h"

#include <QFile>
#include <QGuiApplication>
#include <QString>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

[[noreturn]] void fail(const char *what)
{
    zpchj::fuzz::fail("pdf_writer", what);
}

void require(bool condition, const char *what)
{
    if (!condition)
        fail(what);
}

// Keeps the one file of the run in the scratch folder.
class ScratchDestination : public zpchj::destinations::PrintDestination {
public:
    void check() override {}
    QMarginsF printableMargins(const QPageSize &) override { return {}; }
    QString beginJob(const QString &) override
    {
        return QString::fromStdString((zpchj::fuzz::scratchFolder() / "out.pdf").string());
    }
    zpchj::destinations::Delivery finishJob(const QString &file, const QString &, const QPageSize &, int) override
    {
        return {file, 0, 0, false, {}};
    }
    void abortJob(const QString &file) override { QFile::remove(file); }
};

void checkWhole(const QByteArray &pdf)
{
    require(pdf.startsWith("%PDF-1.7\n"), "no header");
    require(pdf.endsWith("%%EOF\n"), "no end of file");
    const qsizetype start = pdf.lastIndexOf("startxref\n");
    require(start > 0, "no startxref");
    const qsizetype xref = pdf.mid(start + 10).split('\n').value(0).toLongLong();
    require(xref > 0 && xref < pdf.size() && pdf.mid(xref, 5) == "xref\n", "startxref misses the table");
    const QList<QByteArray> head = pdf.mid(xref, 64).split('\n');
    const int count = head.value(1).split(' ').value(1).toInt();
    require(count > 1, "an empty table");
    qsizetype at = xref + head.value(0).size() + head.value(1).size() + 2 + 20;  // past object 0
    for (int n = 1; n < count; ++n, at += 20) {
        require(at + 20 <= pdf.size(), "the table is cut off");
        const qsizetype offset = pdf.mid(at, 10).toLongLong();
        const QByteArray expected = QByteArray::number(n) + " 0 obj\n";
        require(offset > 0 && pdf.mid(offset, expected.size()) == expected, "an object is not where the table says");
    }
}

}  // namespace

// What Qt and fontconfig keep for the life of the process (their font
// caches) is no leak of ours; the same list as tests/lsan.supp.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libQt6Core\nleak:libQt6Gui\nleak:libfontconfig\nleak:libfreetype\nleak:libglib\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QGuiApplication *app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "pdf_writer_fuzzer";
        static char *argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    static const char *faces[] = {"宋体",     "楷体_GB2312", "隶书", "华文细黑",
                                  "Garamond", "HanaMinA",    "",     "no such face"};

    zpchj::fuzz::InputReader in(data, size);
    zpchj::print::SystemPrinterSurface surface(u"另存为 PDF"_qs, std::make_unique<ScratchDestination>());
    surface.setUnit(zpchj::print::kUnitMillimetres);
    for (int item = 0; item < 16 && !in.atEnd(); ++item) {
        const uint8_t kind = in.byte();
        const uint8_t face = in.byte();
        surface.setFontName(QString::fromUtf8(faces[face % 8]));
        try {
            surface.setFontSize(float(1 + in.byte() % 72) * (face & 0x80 ? 0.25f : 1.0f));
        } catch (...) {
        }
        surface.setFontBold(kind & 1);
        surface.setX(double(in.integer<int16_t>()) / 10);
        surface.setY(double(in.integer<int16_t>()) / 10);
        // A text of any UTF-16 units.
        const uint8_t length = in.byte() % 40;
        QString text;
        for (int i = 0; i < length && !in.atEnd(); ++i)
            text += QChar(char16_t(in.integer<uint16_t>()));
        try {
            switch ((kind >> 1) % 4) {
            case 0:
            case 1: surface.drawText(text); break;
            case 2: {
                const int16_t x = in.integer<int16_t>();
                const int16_t y = in.integer<int16_t>();
                surface.textAtAngle(x, y, double(face), QString::fromUtf8(faces[face % 8]), 1 + (face % 250), kind & 1,
                                    text);
                break;
            }
            case 3: surface.newPage(); break;
            }
        } catch (const std::exception &) {
            fail("drawing threw");
        }
    }
    try {
        surface.drawText(u"末"_qs);
        surface.endDocument();
    } catch (const std::exception &) {
        fail("the document failed");
    }
    const QString file = surface.lastDelivery().file;
    QFile f(file);
    require(f.open(QIODevice::ReadOnly), "no file");
    checkWhole(f.readAll());
    f.close();
    QFile::remove(file);
    return 0;
}
