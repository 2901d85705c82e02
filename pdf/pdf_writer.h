// SPDX-License-Identifier: Apache-2.0
#pragma once
// The PDF file format as the printer surface writes it: pages streamed to
// the file one at a time, texts as glyphs of embedded TrueType faces, thin
// black lines and rectangle outlines.
//
// - A page's content is built in memory while the page is open, compressed
//   and written when it ends; only the file offsets of the objects and the
//   glyphs used so far stay behind, so memory does not grow with the pages.
// - Each face is embedded once per document, at the end, as a subset of the
//   glyphs drawn (HarfBuzz's hb-subset), tagged "ABCDEF+Name", as a CID font
//   whose CIDs are the face's own glyph numbers (CIDToGIDMap to the subset's),
//   with the widths of the glyphs and a ToUnicode map of every character
//   drawn, those beyond the Basic Multilingual Plane as surrogate pairs, so
//   that copying and searching find them.
// - One text object per text. Bold for a face without a bold cut is drawn as
//   viewers expect it: fill and stroke (text render mode 2) with a line
//   width in proportion to the size.
// - Every write, the flush, fsync and close are checked. The first failure
//   makes the document fail: finish() throws RuntimeError
//   (errors::kPrinterError) with the system's reason, and the file is the
//   caller's to remove. Nothing after a failure is written.
//
// Coordinates are points from the top-left corner of the page, y downwards;
// the writer turns them into PDF's bottom-up space with each page's height.

#include <QByteArray>
#include <QHash>
#include <QRawFont>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct libdeflate_compressor;

namespace zpchj::pdf {

class PdfWriter {
public:
    // The deflate level of the page contents and the embedded data. Level 1
    // (bench/saleslist_vs_reportlab.sh): 10 000 list lines make a 1.9 MB
    // file at 1 and 1.6 MB at 6, but 6 takes a fifth longer for the whole
    // job, 9 two thirds; 0 makes 7.4 MB.
    static constexpr int kDefaultLevel = 1;

    // Opens (creates or truncates) the file; throws RuntimeError
    // (errors::kPrinterError) when it cannot.
    PdfWriter(const QString &path, const QString &title, int level = kDefaultLevel);
    ~PdfWriter();
    PdfWriter(const PdfWriter &) = delete;
    PdfWriter &operator=(const PdfWriter &) = delete;

    // A face to draw in, as Qt found it (any size of it); the same face
    // gives the same number for the whole document. -1 for a face that has
    // no outlines to embed: a text in it draws nothing.
    int face(const QRawFont &raw);
    // Whether the face is a bold cut of its own (else bold is drawn as fill
    // and stroke).
    bool faceIsBold(int face) const;

    void beginPage(double widthPt, double heightPt);
    void endPage();
    bool inPage() const { return m_inPage; }
    int pages() const { return int(m_pageObjects.size()); }

    // One glyph of a text: its glyph number in the face, its origin along
    // the baseline from the text's origin (points), and the characters it
    // stands for (for copying and searching; empty when it stands for none
    // of its own).
    struct Glyph {
        uint32_t index = 0;
        double x = 0;
        double y = 0;        // downwards, usually 0
        QStringView text;    // valid for the call to text()
        double advance = 0;  // points, at this size
    };
    // A text: glyphs of one face at sizePt, the baseline starting at (x, y),
    // turned counter-clockwise by angle degrees; bold strokes the outlines
    // too. Nothing is drawn for no glyphs.
    void text(int face, double sizePt, double x, double y, double angleDegrees, bool bold,
              const std::vector<Glyph> &glyphs);
    // A black segment, or the outline of a rectangle, lineWidth points
    // thick, square ends, mitred corners.
    void line(double x1, double y1, double x2, double y2, double lineWidth);
    void rectangle(double x, double y, double width, double height, double lineWidth);

    // Ends the open page, writes the fonts, the page tree, the
    // cross-reference table and the trailer, and closes the file after
    // fsync. Throws RuntimeError (errors::kPrinterError) when any of it, or
    // any write before, failed.
    void finish();
    // Bytes written to the file so far.
    uint64_t written() const { return m_offset; }

    // A face drawn in, with the glyphs drawn (print/pdf_face.h).
    struct Face;

private:
    // Raw output, buffered; a failure is kept and later output dropped.
    void put(const char *data, size_t size);
    void put(const std::string &s) { put(s.data(), s.size()); }
    void flushBuffer();
    int newObject();
    void beginObject(int number);
    // An object holding one stream, compressed.
    void streamObject(int number, const std::string &dict, const char *data, size_t size);
    void writeFace(Face &face);
    [[noreturn]] void fail(const std::string &what, int error);
    void check();

    int m_fd = -1;
    QString m_path;
    int m_level;
    libdeflate_compressor *m_compressor = nullptr;
    std::string m_buffer;
    std::string m_compressed;
    uint64_t m_offset = 0;
    int m_error = 0;  // errno of the first failure
    std::string m_failedAt;
    std::vector<uint64_t> m_objectOffsets;  // by object number - 1; 0 until written
    int m_pagesObject = 0, m_resourcesObject = 0, m_infoObject = 0;
    std::vector<int> m_pageObjects;
    QString m_title;

    bool m_inPage = false;
    double m_pageWidth = 0, m_pageHeight = 0;
    std::string m_content;
    std::string m_shown;  // the glyphs of the text being written
    // Graphics state of the open page, so that it is set only when it
    // changes.
    double m_lineWidth = -1;
    bool m_lineStyleSet = false;

    std::vector<std::unique_ptr<Face>> m_faces;
    QHash<QByteArray, int> m_faceByKey;
    QHash<QRawFont, int> m_faceByFont;
};

// Numbers as the content streams write them: at most three decimals (a
// thousandth of a point, 0.35 micrometre), no exponent, no trailing zeros.
void appendNumber(std::string &out, double value);

}  // namespace zpchj::pdf
