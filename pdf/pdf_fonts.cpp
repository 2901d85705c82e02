// SPDX-License-Identifier: Apache-2.0
#include "pdf/pdf_face.h"
#include "pdf/pdf_syntax.h"
#include "pdf/pdf_writer.h"

#include "fonts/font_files.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFont>

#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

// The faces of a PDF document: found once per document however many sizes
// of them are drawn, and embedded at its end as subsets of the glyphs
// drawn, with their widths and their ToUnicode map.

namespace zpchj::pdf {

namespace {

// The tables of a face that an embedded subset can need; others (layout,
// colour, bitmaps) play no part in drawing glyphs by their numbers.
constexpr const char *kEmbeddedTables[] = {"CFF ", "OS/2", "cmap", "cvt ", "fpgm", "gasp", "glyf", "head", "hhea",
                                           "hmtx", "loca", "maxp", "name", "post", "prep", "vhea", "vmtx"};

uint32_t tagValue(const char *tag)
{
    return uint32_t(uint8_t(tag[0])) << 24 | uint32_t(uint8_t(tag[1])) << 16 | uint32_t(uint8_t(tag[2])) << 8
        | uint8_t(tag[3]);
}

void putU16(QByteArray &out, uint32_t v)
{
    out.append(char(v >> 8));
    out.append(char(v));
}
void putU32(QByteArray &out, uint32_t v)
{
    putU16(out, v >> 16);
    putU16(out, v & 0xFFFF);
}

int16_t readI16(const QByteArray &t, qsizetype at)
{
    if (at < 0 || at + 2 > t.size())
        return 0;
    return int16_t(uint16_t(uint8_t(t[at])) << 8 | uint8_t(t[at + 1]));
}
uint16_t readU16(const QByteArray &t, qsizetype at)
{
    return uint16_t(readI16(t, at));
}

// A font file made of the face's own tables, as Qt reads them (whichever
// file, and whichever face of a collection, it found the face in).
QByteArray sfntOfTables(const QRawFont &raw, bool *cff)
{
    struct Entry {
        uint32_t tag;
        QByteArray data;
    };
    std::vector<Entry> tables;
    for (const char *tag : kEmbeddedTables) {
        QByteArray data = raw.fontTable(tag);
        if (!data.isEmpty())
            tables.push_back({tagValue(tag), std::move(data)});
    }
    *cff = std::any_of(tables.begin(), tables.end(), [](const Entry &e) { return e.tag == tagValue("CFF "); });
    const uint32_t n = uint32_t(tables.size());
    uint32_t power = 1, log = 0;
    while (power * 2 <= n) {
        power *= 2;
        ++log;
    }
    QByteArray out;
    putU32(out, *cff ? tagValue("OTTO") : 0x00010000);
    putU16(out, n);
    putU16(out, power * 16);
    putU16(out, log);
    putU16(out, n * 16 - power * 16);
    uint32_t offset = 12 + 16 * n;
    for (const Entry &e : tables) {
        uint32_t sum = 0;
        for (qsizetype i = 0; i < e.data.size(); i += 4) {
            uint32_t word = 0;
            for (int k = 0; k < 4; ++k)
                word = word << 8 | (i + k < e.data.size() ? uint8_t(e.data[i + k]) : 0);
            sum += word;
        }
        putU32(out, e.tag);
        putU32(out, sum);
        putU32(out, offset);
        putU32(out, uint32_t(e.data.size()));
        offset += (uint32_t(e.data.size()) + 3) & ~3u;
    }
    for (const Entry &e : tables) {
        out.append(e.data);
        out.append(QByteArray((4 - e.data.size() % 4) % 4, '\0'));
    }
    return out;
}

// A name of the face's naming table: the Windows English one, else the
// Macintosh Roman one. Read here, not asked of Qt, which has no answer for
// some faces of its own fallback.
QString faceName(const QByteArray &table, uint16_t id)
{
    const uint16_t count = readU16(table, 2), strings = readU16(table, 4);
    QString mac;
    for (uint16_t i = 0; i < count; ++i) {
        const qsizetype r = 6 + 12 * qsizetype(i);
        const uint16_t platform = readU16(table, r), encoding = readU16(table, r + 2), language = readU16(table, r + 4),
                       name = readU16(table, r + 6), length = readU16(table, r + 8), offset = readU16(table, r + 10);
        if (name != id)
            continue;
        const qsizetype at = qsizetype(strings) + offset;
        if (at < 0 || at + length > table.size())
            continue;
        if (platform == 3 && (encoding == 1 || encoding == 0) && language == 0x409) {
            QString out;
            for (qsizetype k = 0; k + 1 < length; k += 2)
                out += QChar(char16_t(readU16(table, at + k)));
            return out;
        }
        if (platform == 1 && encoding == 0 && language == 0 && mac.isEmpty())
            mac = QString::fromLatin1(table.constData() + at, length);
    }
    return mac;
}

// The ToUnicode map of a face: for every glyph drawn that stands for
// characters (by its glyph number), those characters, so that copying and
// searching find them.
std::string toUnicodeCMap(const std::vector<std::pair<uint32_t, const QString *>> &mapped)
{
    std::string cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                       "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                       "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                       "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    for (size_t at = 0; at < mapped.size(); at += 100) {
        const size_t count = std::min<size_t>(100, mapped.size() - at);
        appendInt(cmap, (long long)count);
        cmap += " beginbfchar\n";
        for (size_t i = at; i < at + count; ++i) {
            cmap += '<';
            appendHex4(cmap, mapped[i].first);
            cmap += "> <";
            // UTF-16BE: a character beyond the Basic Multilingual Plane as
            // its surrogate pair.
            for (const QChar c : mapped[i].second->left(32))
                appendHex4(cmap, c.unicode());
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return cmap;
}

}  // namespace

int PdfWriter::face(const QRawFont &raw)
{
    // The same font at the same size is the same Qt font engine: asked
    // once. Another size of a face met before is found by the face's
    // naming and header tables.
    if (auto it = m_faceByFont.constFind(raw); it != m_faceByFont.constEnd())
        return *it;
    // A face without outlines of its own to embed (Qt's stand-in that draws
    // boxes) draws nothing.
    if (!raw.isValid() || raw.fontTable("head").size() < 54
        || (raw.fontTable("loca").isEmpty() && raw.fontTable("CFF ").isEmpty())) {
        m_faceByFont.insert(raw, -1);
        return -1;
    }
    const QByteArray names = raw.fontTable("name");
    const QString family = faceName(names, 16).isEmpty() ? faceName(names, 1) : faceName(names, 16);
    QByteArray key = names + raw.fontTable("head") + QByteArray::number(raw.weight()) + ' '
        + QByteArray::number(int(raw.style()));
    if (m_faceByFont.size() > 256)
        m_faceByFont.clear();  // sizes pile up only in a hostile document
    if (auto it = m_faceByKey.constFind(key); it != m_faceByKey.constEnd()) {
        m_faceByFont.insert(raw, *it);
        return *it;
    }
    auto f = std::make_unique<Face>();
    f->raw = raw;
    f->family = faceName(names, 1);
    f->style = faceName(names, 2);
    if (f->family.isEmpty())
        f->family = family;
    f->bold = raw.weight() >= QFont::DemiBold;
    f->resource = "F" + std::to_string(m_faces.size() + 1);
    m_faces.push_back(std::move(f));
    const int number = int(m_faces.size()) - 1;
    m_faceByKey.insert(key, number);
    m_faceByFont.insert(raw, number);
    return number;
}

bool PdfWriter::faceIsBold(int face) const
{
    return face >= 0 && face < int(m_faces.size()) && m_faces[size_t(face)]->bold;
}

std::vector<const PdfWriter::Face::GlyphUse *> PdfWriter::Face::byNumber() const
{
    std::vector<const GlyphUse *> sorted;
    sorted.reserve(glyphs.size());
    for (const GlyphUse &use : glyphs)
        sorted.push_back(&use);
    std::sort(sorted.begin(), sorted.end(), [](const GlyphUse *a, const GlyphUse *b) { return a->gid < b->gid; });
    return sorted;
}

namespace {

using Glyphs = std::vector<const PdfWriter::Face::GlyphUse *>;

// The face a subset is cut from, as HarfBuzz reads it, and whether its
// outlines are CFF ones.
struct SourceFace {
    hb_face_t *face = nullptr;
    QByteArray file;  // the tables' file, when the face is read from that
    bool cff = false;
    SourceFace() = default;
    SourceFace(const SourceFace &) = delete;
    SourceFace &operator=(const SourceFace &) = delete;
    ~SourceFace()
    {
        if (face)
            hb_face_destroy(face);
    }
};

// The face's own file, mapped rather than read, when fontconfig knows it
// and it is the very face Qt drew from (the same font header): a Chinese
// face is 20 MB, of which a document uses a few hundred glyphs. Else a file
// made of the tables Qt reads.
void openSource(const PdfWriter::Face &f, SourceFace &source)
{
    const QByteArray head = f.raw.fontTable("head");
    hb_blob_t *blob = nullptr;
    unsigned faceIndex = 0;
    const fonts::FontFile found = fonts::fontFile(f.family, f.style);
    if (!found.path.isEmpty()) {
        blob = hb_blob_create_from_file_or_fail(QFile::encodeName(found.path).constData());
        faceIndex = unsigned(found.index);
    }
    if (blob) {
        bool same = hb_face_count(blob) > faceIndex;
        if (same) {
            hb_face_t *probe = hb_face_create(blob, faceIndex);
            hb_blob_t *table = hb_face_reference_table(probe, HB_TAG('h', 'e', 'a', 'd'));
            unsigned length = 0;
            const char *data = hb_blob_get_data(table, &length);
            same = QByteArrayView(data, qsizetype(length)) == QByteArrayView(head);
            hb_blob_destroy(table);
            hb_face_destroy(probe);
        }
        if (!same) {
            hb_blob_destroy(blob);
            blob = nullptr;
        }
    }
    if (!blob) {
        bool cff = false;
        source.file = sfntOfTables(f.raw, &cff);
        faceIndex = 0;
        blob = hb_blob_create(source.file.constData(), unsigned(source.file.size()), HB_MEMORY_MODE_READONLY, nullptr,
                              nullptr);
    }
    source.face = hb_face_create(blob, faceIndex);
    hb_blob_destroy(blob);
    hb_blob_t *table = hb_face_reference_table(source.face, HB_TAG('C', 'F', 'F', ' '));
    source.cff = hb_blob_get_length(table) > 0;
    hb_blob_destroy(table);
}

// The subset of the glyphs drawn, and the notdef glyph, whose outline it
// keeps: a character drawn in a face that lacks it then prints as the
// face's box, never as a blank that reads like a space. newIndex: the
// subset's number of each of the face's glyph numbers up to the last drawn.
// Empty when HarfBuzz could not make it; false when out of memory.
bool cutSubset(hb_face_t *source, const Glyphs &glyphs, QByteArray &subset, std::vector<uint16_t> &newIndex)
{
    hb_subset_input_t *input = hb_subset_input_create_or_fail();
    if (!input)
        return false;
    hb_set_t *glyphSet = hb_subset_input_glyph_set(input);
    hb_set_add(glyphSet, 0);
    for (const auto *use : glyphs)
        hb_set_add(glyphSet, use->gid);
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_NAME_LEGACY | HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
    hb_subset_plan_t *plan = hb_subset_plan_create_or_fail(source, input);
    hb_subset_input_destroy(input);
    const uint32_t maxCid = glyphs.empty() ? 0 : glyphs.back()->gid;
    newIndex.assign(maxCid + 1, 0);
    if (!plan)
        return true;
    const hb_map_t *map = hb_subset_plan_old_to_new_glyph_mapping(plan);
    for (uint32_t gid = 0; gid <= maxCid; ++gid) {
        const hb_codepoint_t n = hb_map_get(map, gid);
        if (n != HB_MAP_VALUE_INVALID)
            newIndex[gid] = uint16_t(n);
    }
    if (hb_face_t *result = hb_subset_plan_execute_or_fail(plan)) {
        hb_blob_t *out = hb_face_reference_blob(result);
        unsigned length = 0;
        const char *data = hb_blob_get_data(out, &length);
        subset = QByteArray(data, qsizetype(length));
        hb_blob_destroy(out);
        hb_face_destroy(result);
    }
    hb_subset_plan_destroy(plan);
    return true;
}

// The face's PostScript name, the English one first; empty when it has none.
QString postScriptName(hb_face_t *source)
{
    char name[128];
    unsigned size = sizeof name;
    if (hb_ot_name_get_utf8(source, HB_OT_NAME_ID_POSTSCRIPT_NAME, hb_language_from_string("en", -1), &size, name)
        || (size = sizeof name,
            hb_ot_name_get_utf8(source, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size, name)))
        return QString::fromUtf8(name, int(size));
    return {};
}

// The subset's font name: a tag of six capitals, the same for the same
// glyphs of the same face, then "+" and the PostScript name.
std::string subsetFontName(const QString &psName, const Glyphs &glyphs)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(psName.toUtf8());
    for (const auto *use : glyphs)
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(&use->gid), sizeof use->gid));
    const QByteArray digest = hash.result();
    std::string baseFont;
    for (int i = 0; i < 6; ++i)
        baseFont += char('A' + uint8_t(digest[i]) % 26);
    baseFont += '+';
    baseFont += pdfName(psName);
    return baseFont;
}

// The font descriptor's measures, in thousandths of the em.
struct FaceMetrics {
    double ascent = 0, descent = 0;
    double box[4] = {0, 0, 0, 0};  // xMin, yMin, xMax, yMax
};

// FreeType's ascender and descender, which the layout measured with: the
// horizontal header's, or the OS/2 table's where those are zero; the box of
// the font header.
FaceMetrics faceMetrics(const QRawFont &raw)
{
    const QByteArray head = raw.fontTable("head"), hhea = raw.fontTable("hhea"), os2 = raw.fontTable("OS/2");
    double upem = readU16(head, 18);
    if (upem < 16 || upem > 16384)
        upem = 1000;
    const double scale = 1000 / upem;
    double ascent = readI16(hhea, 4), descent = readI16(hhea, 6);
    if (ascent == 0 && descent == 0) {
        ascent = readI16(os2, 68);
        descent = readI16(os2, 70);
        if (ascent == 0 && descent == 0) {
            ascent = readU16(os2, 74);
            descent = -double(readU16(os2, 76));
        }
    }
    FaceMetrics m;
    m.ascent = ascent * scale;
    m.descent = descent * scale;
    for (int i = 0; i < 4; ++i)
        m.box[i] = readI16(head, 36 + 2 * i) * scale;
    return m;
}

// The /W array of the glyphs' widths: runs of consecutive glyph numbers
// share one list.
std::string widthsArray(const Glyphs &glyphs)
{
    std::string s = "/W [";
    uint32_t next = UINT32_MAX;
    for (const auto *use : glyphs) {
        if (use->gid != next) {
            if (next != UINT32_MAX)
                s += "]\n";
            appendInt(s, use->gid);
            s += " [";
        } else {
            s += ' ';
        }
        appendNumber(s, use->width);
        next = use->gid + 1;
    }
    if (next != UINT32_MAX)
        s += ']';
    s += ']';
    return s;
}

// CIDs are the face's glyph numbers; the subset numbers them afresh: two
// bytes for each CID up to the last drawn, its glyph in the subset.
std::string cidToGidMap(const std::vector<uint16_t> &newIndex)
{
    std::string map(newIndex.size() * 2, '\0');
    for (size_t gid = 0; gid < newIndex.size(); ++gid) {
        map[gid * 2] = char(newIndex[gid] >> 8);
        map[gid * 2 + 1] = char(newIndex[gid] & 0xFF);
    }
    return map;
}

}  // namespace

void PdfWriter::writeFace(Face &f)
{
    const Glyphs glyphs = f.byNumber();
    SourceFace source;
    openSource(f, source);
    QByteArray subset;
    std::vector<uint16_t> newIndex;
    if (!cutSubset(source.face, glyphs, subset, newIndex))
        fail("内存不足", ENOMEM);
    QString psName = postScriptName(source.face);
    if (subset.isEmpty())
        fail("字体子集生成失败: " + f.family.toStdString(), EINVAL);
    if (psName.isEmpty())
        psName = f.family;
    const bool cff = source.cff;
    const std::string baseFont = subsetFontName(psName, glyphs);
    const FaceMetrics metrics = faceMetrics(f.raw);

    const int descendant = newObject(), descriptor = newObject(), fontFile = newObject(), cidToGid = newObject(),
              toUnicode = newObject();

    std::string s;
    beginObject(f.fontObject);
    s = "<< /Type /Font /Subtype /Type0 /BaseFont /" + baseFont + " /Encoding /Identity-H /DescendantFonts [";
    appendInt(s, descendant);
    s += " 0 R] /ToUnicode ";
    appendInt(s, toUnicode);
    s += " 0 R >>\nendobj\n";
    put(s);

    beginObject(descendant);
    s = "<< /Type /Font /Subtype /";
    s += cff ? "CIDFontType0" : "CIDFontType2";
    s += " /BaseFont /" + baseFont + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>";
    s += " /FontDescriptor ";
    appendInt(s, descriptor);
    s += " 0 R /DW 1000";
    if (!cff) {
        s += " /CIDToGIDMap ";
        appendInt(s, cidToGid);
        s += " 0 R";
    }
    s += '\n' + widthsArray(glyphs) + " >>\nendobj\n";
    put(s);

    beginObject(descriptor);
    s = "<< /Type /FontDescriptor /FontName /" + baseFont + " /Flags 4 /FontBBox [";
    for (double v : metrics.box) {
        appendNumber(s, v);
        s += ' ';
    }
    s += "] /ItalicAngle 0 /Ascent ";
    appendNumber(s, metrics.ascent);
    s += " /Descent ";
    appendNumber(s, metrics.descent);
    s += " /CapHeight ";
    appendNumber(s, metrics.ascent);
    s += " /StemV 80 /";
    s += cff ? "FontFile3 " : "FontFile2 ";
    appendInt(s, fontFile);
    s += " 0 R >>\nendobj\n";
    put(s);

    streamObject(fontFile, cff ? " /Subtype /OpenType" : "", subset.constData(), size_t(subset.size()));
    const std::string map = cidToGidMap(newIndex);
    streamObject(cidToGid, {}, map.data(), map.size());

    std::vector<std::pair<uint32_t, const QString *>> mapped;
    for (const auto *use : glyphs)
        if (!use->text.isEmpty())
            mapped.emplace_back(use->gid, &use->text);
    const std::string cmap = toUnicodeCMap(mapped);
    streamObject(toUnicode, {}, cmap.data(), cmap.size());
    check();
}

}  // namespace zpchj::pdf
