// SPDX-License-Identifier: Apache-2.0
#include "print/printable_text.h"

#include "fonts/font_mapping.h"
#include "print/face_runs.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include <algorithm>

namespace zpchj::print {

// The font the printer surface draws the face in; the size plays no part in
// which glyphs a face has.
PrintableCheck::PrintableCheck(const QString &face, bool bold)
{
    // Qt's fonts need a QGuiApplication. Without one m_coverage stays empty and unprintable()
    // returns an empty list, which then means unchecked, not printable.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        m_coverage.emplace(faceCoverage(fonts::mappedFont(face, 12, bold)));
}

QList<char32_t> PrintableCheck::unprintable(const QString &text) const
{
    if (!m_coverage || text.isEmpty())
        return {};
    // One bit for each UTF-16 unit, 1024 words of 64, made at the first text checked. U+4E2D is
    // 20013, so its bit is number 45 of word 312.
    if (m_printable.empty())
        m_printable.assign(0x10000 / 64, 0);
    auto known = [&](char16_t c) { return (m_printable[c / 64] >> (c % 64)) & 1; };
    bool allKnown = true;
    // Surrogates have no bit of their own, so a text holding one goes through the full check each
    // time.
    for (const QChar c : text)
        if (c.isSurrogate() || !known(c.unicode())) {
            allKnown = false;
            break;
        }
    if (allKnown)
        return {};
    const QList<char32_t> missing = undrawableCharacters(*m_coverage, text);
    // Only characters found drawable are remembered; a missing one is looked up and reported again
    // in the next text.
    for (const QChar c : text)
        if (!c.isSurrogate() && !missing.contains(c.unicode()))
            m_printable[c.unicode() / 64] |= uint64_t(1) << (c.unicode() % 64);
    return missing;
}

QList<char32_t> unprintableCharacters(const QString &face, bool bold, const QString &text)
{
    if (text.isEmpty() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    // The coverage is built anew at each call; PrintableCheck keeps it for checking many texts.
    return undrawableCharacters(faceCoverage(fonts::mappedFont(face, 12, bold)), text);
}

QString characterList(const QList<char32_t> &characters)
{
    constexpr qsizetype kNamed = 8;
    QStringList parts;
    for (const char32_t c : characters.first(std::min(characters.size(), kNamed))) {
        // Spaces and control characters are given by code alone, since nothing would show between
        // the brackets.
        const bool visible = QChar::isPrint(c) && !QChar::isSpace(c);
        parts << QStringLiteral("U+") + QString::number(uint(c), 16).toUpper().rightJustified(4, u'0')
                + (visible ? QStringLiteral("「") + QString::fromUcs4(&c, 1) + QStringLiteral("」") : QString());
    }
    QString list = parts.join(QStringLiteral("、"));
    // The number is the total, not the remainder: ten characters give eight named and then 10.
    if (characters.size() > kNamed)
        list += QStringLiteral(" 等共 %1 个字").arg(characters.size());
    return list;
}

QString unprintableReason(const QList<UnprintableField> &fields)
{
    // A list can have a character missing on every line: the first few
    // places are named, then how many there are.
    constexpr qsizetype kNamedFields = 5;
    QStringList parts;
    qsizetype places = 0;
    // places goes on counting after the fifth, and fields with nothing missing do not count: seven
    // places give five named and 2 more.
    for (const UnprintableField &f : fields)
        if (!f.characters.isEmpty() && ++places <= kNamedFields)
            parts << f.field + QStringLiteral("中的 ") + characterList(f.characters)
                    + QStringLiteral("打印不出来（本机没有含这些字的字体）");
    QString reason = parts.join(QStringLiteral("；"));
    if (places > kNamedFields)
        reason += QStringLiteral("；另有 %1 处同样打印不出来").arg(places - kNamedFields);
    return reason;
}

double DrySurface::printableWidth() const
{
    // Converted from twips at each call, so the answer follows the unit in force.
    return m_width / twipsPerUnit(m_unit, kTwipsPerPixel);
}

double DrySurface::printableHeight() const
{
    return m_height / twipsPerUnit(m_unit, kTwipsPerPixel);
}

}  // namespace zpchj::print
