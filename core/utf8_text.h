// SPDX-License-Identifier: Apache-2.0
#pragma once
// Strict UTF-8: the one check of well-formed UTF-8, for texts crossing the C
// interface and for the settings file's encoding.

#include <QString>

#include <cstddef>
#include <optional>

namespace zpchj {

// True when bytes[0, size) is well-formed UTF-8: no overlong forms, no
// surrogate code points (U+D800 to U+DFFF), nothing above U+10FFFF, no
// truncated or stray continuation bytes.
bool isWellFormedUtf8(const char *bytes, std::size_t size);

// The NUL-terminated UTF-8 text as a QString; nullopt when it is not
// well-formed. text must not be NULL.
std::optional<QString> fromUtf8Strict(const char *text);

}  // namespace zpchj
