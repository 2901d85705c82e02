// SPDX-License-Identifier: Apache-2.0
#include "fonts/font_mapping.h"

#include "fonts/face_names.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <optional>

namespace zpchj::fonts {

namespace {

struct Mapping {
    QString face;
    QStringList originals;  // the typeface itself, under its names
    QStringList standIns;   // free families, first installed wins
};

QList<Mapping> mappings()
{
    return {
        {kSongTi, {kSongTi, u"SimSun"_qs, u"NSimSun"_qs}, {u"AR PL UMing CN"_qs, u"AR PL UMing TW"_qs}},
        {kKaiTi, {kKaiTi, u"KaiTi_GB2312"_qs, u"楷体"_qs, u"KaiTi"_qs}, {u"AR PL UKai CN"_qs, u"AR PL UKai TW"_qs}},
        // Debian has no free 隶书; the brush-like Kai face comes closest.
        {kLiShu, {kLiShu, u"LiSu"_qs}, {u"AR PL UKai CN"_qs, u"AR PL UKai TW"_qs}},
        {kXiHei, {kXiHei, u"STXihei"_qs}, {u"WenQuanYi Micro Hei"_qs}},
        // DejaVu Serif is a TrueType face that comes with fontconfig everywhere;
        // the URW clones are partly Type 1, which a PDF cannot take as text.
        {u"Garamond"_qs, {u"Garamond"_qs, u"EB Garamond"_qs}, {u"DejaVu Serif"_qs}},
    };
}

struct Table {
    bool resolved = false;
    QHash<QString, QString> families;       // face -> family in use
    QString defaultFamily;                  // for faces neither installed nor known
    QHash<char32_t, QString> fallbacks;     // character -> family that has it, empty for none
    std::optional<QStringList> candidates;  // fallbackCandidates(), once asked
};

std::mutex g_mutex;
Table g_table;

bool fontDatabaseReady()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

QString firstInstalled(const QStringList &candidates)
{
    for (const QString &c : candidates)
        if (QFontDatabase::hasFamily(c))
            return c;
    return {};
}

void resolve(Table &t)
{
    t.families.clear();
    const QList<Mapping> all = mappings();
    for (const Mapping &m : all) {
        QString family = firstInstalled(m.originals);
        if (family.isEmpty())
            family = firstInstalled(m.standIns);
        if (family.isEmpty())
            family = m.standIns.first();  // nothing installed: let the font system pick, as a last resort
        t.families.insert(m.face, family);
    }
    t.defaultFamily = t.families.value(kSongTi);
    t.resolved = true;
}

void resolveAtStart()
{
    if (!fontDatabaseReady())
        return;
    std::lock_guard lock(g_mutex);
    resolve(g_table);
}

// A font of the family as it is: no merging, so that its metrics tell what
// this one face holds.
QFont unmergedFont(const QString &family)
{
    QFont f;
    f.setFamilies({family});
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    return f;
}

// The families to search for a character the mapped face lacks: the
// table's installed families first, so that a Chinese character comes from a
// Chinese face where one has it, then the rest of the database.
QStringList findFallbackCandidates()
{
    QStringList out;
    for (const Mapping &m : mappings())
        for (const QString &c : m.originals + m.standIns)
            if (!out.contains(c) && QFontDatabase::hasFamily(c))
                out << c;
    for (const QString &family : QFontDatabase::families()) {
        if (out.contains(family) || QFontDatabase::isPrivateFamily(family)
            || !QFontDatabase::isSmoothlyScalable(family))
            continue;  // bitmap faces print ragged
        out << family;
    }
    return out;
}

// The same, found once until refreshFontMapping().
QStringList fallbackCandidates()
{
    {
        std::lock_guard lock(g_mutex);
        if (g_table.candidates)
            return *g_table.candidates;
    }
    const QStringList found = findFallbackCandidates();
    std::lock_guard lock(g_mutex);
    g_table.candidates = found;
    return found;
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(resolveAtStart)

bool faceHasCharacter(const QFont &font, char32_t ucs4)
{
    QFont probe = font;
    probe.setStyleStrategy(QFont::StyleStrategy(probe.styleStrategy() | QFont::NoFontMerging));
    return QFontMetricsF(probe).inFontUcs4(ucs4);
}

QString fallbackFamily(char32_t ucs4)
{
    if (!fontDatabaseReady())
        return {};
    {
        std::lock_guard lock(g_mutex);
        if (auto it = g_table.fallbacks.constFind(ucs4); it != g_table.fallbacks.constEnd())
            return *it;
    }
    QString found;
    for (const QString &family : fallbackCandidates())
        if (faceHasCharacter(unmergedFont(family), ucs4)) {
            found = family;
            break;
        }
    std::lock_guard lock(g_mutex);
    g_table.fallbacks.insert(ucs4, found);
    return found;
}

namespace {
std::atomic<uint64_t> g_generation{1};
}

uint64_t fontMappingGeneration()
{
    return g_generation.load(std::memory_order_acquire);
}

void refreshFontMapping()
{
    std::lock_guard lock(g_mutex);
    g_table.resolved = false;
    g_table.fallbacks.clear();
    g_table.candidates.reset();
    if (fontDatabaseReady())
        resolve(g_table);
    g_generation.fetch_add(1, std::memory_order_acq_rel);
}

QString mappedFamily(const QString &face)
{
    std::lock_guard lock(g_mutex);
    if (!g_table.resolved) {
        if (!fontDatabaseReady()) {
            // No font database without a GUI application: name the stand-in.
            for (const Mapping &m : mappings())
                if (m.face == face)
                    return m.standIns.first();
            return face;
        }
        resolve(g_table);
    }
    if (auto it = g_table.families.constFind(face); it != g_table.families.constEnd())
        return *it;
    if (QFontDatabase::hasFamily(face))
        return face;
    return g_table.defaultFamily;
}

QFont mappedFont(const QString &face, double pointSize, bool bold, bool italic)
{
    QFont f(mappedFamily(face));
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    // Text is measured and drawn at the printer's resolution; hinting would
    // only bend widths away from the outlines.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QFont widgetFont(const QString &face, double pointSize, bool bold, bool italic)
{
    QFont f = mappedFont(face, pointSize, bold, italic);
    QStringList families{f.family()};
    if (fontDatabaseReady())
        for (const QString &family : fallbackCandidates())
            if (!families.contains(family))
                families << family;
    f.setFamilies(families);
    f.setStyleStrategy(QFont::PreferOutline);  // merging on
    return f;
}

}  // namespace zpchj::fonts
