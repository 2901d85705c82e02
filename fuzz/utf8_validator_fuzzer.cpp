// SPDX-License-Identifier: Apache-2.0
// The component's UTF-8 validator (core/utf8_text.h), which checks the texts
// crossing the C interface and tells a UTF-8 settings file from one carried
// over in GB18030, against the table of well-formed sequences in the Unicode
// standard and against Qt's decoder: all must agree on every input, and a
// text taken as valid must decode to the same characters everywhere.

#include "core/utf8_text.h"
#include "fuzz/fuzz_support.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const char *what)
{
    zpchj::fuzz::fail("utf8_validator", what);
}

void require(bool condition, const char *what)
{
    if (!condition)
        fail(what);
}

// The code points of well-formed UTF-8, by the bit layout of each sequence
// length; nothing for ill-formed input (checked with the table first).
std::optional<std::vector<char32_t>> referenceDecode(const unsigned char *p, std::size_t size)
{
    if (!zpchj::fuzz::referenceWellFormedUtf8(p, size))
        return std::nullopt;
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < size;) {
        const unsigned char b = p[i];
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? b : b & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            cp = (cp << 6) | (p[i + static_cast<std::size_t>(k)] & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

void check(const uint8_t *data, std::size_t size)
{
    const auto *bytes = reinterpret_cast<const char *>(data);
    const QByteArray array(bytes, static_cast<qsizetype>(size));
    const std::optional<std::vector<char32_t>> decoded = referenceDecode(data, size);
    const bool valid = decoded.has_value();

    require(zpchj::isWellFormedUtf8(bytes, size) == valid, "the validator disagrees with the Unicode table");

    // Qt replaces what is ill-formed, so only a well-formed text comes back
    // byte for byte; a well-formed one must give the same characters. (Qt's
    // QString::fromUtf8 drops a byte-order mark at the start; the decoder
    // asked to keep it is the one to compare with.)
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QString qt = decoder.decode(array);
    require((qt.toUtf8() == array) == valid, "Qt's decoder disagrees with the Unicode table");
    if (valid) {
        const QList<uint> ucs4 = qt.toUcs4();
        require(static_cast<std::size_t>(ucs4.size()) == decoded->size()
                    && std::equal(ucs4.begin(), ucs4.end(), decoded->begin()),
                "Qt decodes a well-formed text to other characters");
    }

    // The C interface reads its texts up to the NUL.
    const std::string text(bytes, size > 0 ? strnlen(bytes, size) : 0);
    const std::optional<QString> strict = zpchj::fromUtf8Strict(text.c_str());
    const bool textValid = zpchj::fuzz::referenceWellFormedUtf8(text);
    require(strict.has_value() == textValid, "fromUtf8Strict disagrees with the Unicode table");
    if (strict)
        require(strict->toUtf8() == QByteArray::fromStdString(text), "fromUtf8Strict changed the text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    check(data, size);
    return 0;
}
