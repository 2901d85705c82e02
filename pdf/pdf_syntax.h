// SPDX-License-Identifier: Apache-2.0
#pragma once
// The pieces of PDF syntax the writer and its embedded fonts are written
// with: numbers, hexadecimal codes, text strings and names.

#include <QString>

#include <cstdint>
#include <string>

namespace zpchj::pdf {

// A number with at most this many decimals, no exponent, no trailing
// zeros; one that is not finite as 0, one far beyond any page clamped.
void appendFixed(std::string &out, double value, int decimals);
void appendInt(std::string &out, long long value);
// Four hexadecimal capitals: a glyph number or a UTF-16 unit.
void appendHex4(std::string &out, uint32_t value);
// A text as a PDF text string: UTF-16BE with its byte-order mark, in hex.
std::string textString(const QString &text);
// A name made of the characters a PDF name takes as they are.
std::string pdfName(const QString &text);

}  // namespace zpchj::pdf
