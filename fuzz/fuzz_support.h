// SPDX-License-Identifier: Apache-2.0
#pragma once
// Helpers shared by the fuzz targets: a reader that takes the input apart,
// the check that stops on a broken rule, and a private scratch folder for the
// targets that work on files.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

namespace zpchj::fuzz {

// A broken rule is a finding: say which and abort, so that libFuzzer keeps
// the input and the replay test fails.
[[noreturn]] inline void fail(const char *target, const char *what)
{
    std::fprintf(stderr, "%s fuzzer: %s\n", target, what);
    std::abort();
}

// The reference reading of UTF-8, straight from the table of well-formed
// byte sequences in the Unicode standard (chapter 3, table 3-7): true when
// bytes[0, size) is well-formed UTF-8.
inline bool referenceWellFormedUtf8(const unsigned char *bytes, std::size_t size)
{
    struct Row {
        unsigned char first_lo, first_hi;
        unsigned char second_lo, second_hi;
        int length;
    };
    static constexpr Row kTable[] = {
        {0x00, 0x7F, 0x00, 0x00, 1}, {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3},
        {0xE1, 0xEC, 0x80, 0xBF, 3}, {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3},
        {0xF0, 0xF0, 0x90, 0xBF, 4}, {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
    };
    std::size_t i = 0;
    while (i < size) {
        const Row *row = nullptr;
        for (const Row &r : kTable)
            if (bytes[i] >= r.first_lo && bytes[i] <= r.first_hi)
                row = &r;
        if (!row || size - i < static_cast<std::size_t>(row->length))
            return false;
        if (row->length > 1 && (bytes[i + 1] < row->second_lo || bytes[i + 1] > row->second_hi))
            return false;
        for (int k = 2; k < row->length; ++k)
            if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF)
                return false;
        i += static_cast<std::size_t>(row->length);
    }
    return true;
}

inline bool referenceWellFormedUtf8(std::string_view s)
{
    return referenceWellFormedUtf8(reinterpret_cast<const unsigned char *>(s.data()), s.size());
}

// Takes an input apart from the front. Running past the end gives zeros and
// empty texts, so every input decodes to something.
class InputReader {
public:
    InputReader(const uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_pos >= m_size; }
    std::size_t remaining() const { return m_size - m_pos; }

    uint8_t byte() { return atEnd() ? 0 : m_data[m_pos++]; }

    // Little-endian, as many bytes as are left up to sizeof(T).
    template <typename T> T integer()
    {
        uint64_t v = 0;
        for (std::size_t i = 0; i < sizeof(T) && !atEnd(); ++i)
            v |= static_cast<uint64_t>(byte()) << (8 * i);
        return static_cast<T>(v);
    }

    // The bytes up to the next `separator` (dropped) or the end, at most
    // maxBytes of them (the rest of an overlong field is skipped).
    std::string field(char separator, std::size_t maxBytes = SIZE_MAX)
    {
        std::string out;
        while (!atEnd()) {
            const char c = static_cast<char>(m_data[m_pos++]);
            if (c == separator)
                break;
            if (out.size() < maxBytes)
                out.push_back(c);
        }
        return out;
    }

    // Everything not read yet.
    std::string_view rest()
    {
        const std::string_view r(reinterpret_cast<const char *>(m_data) + m_pos, m_size - m_pos);
        m_pos = m_size;
        return r;
    }

private:
    const uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// A folder of this process's own, in memory where the system has one
// (/dev/shm), so that the many small writes of a run cost little; removed
// with everything in it when the process ends normally.
inline const std::filesystem::path &scratchFolder()
{
    // Never destroyed: the handler that removes the folder at exit needs it.
    static const std::filesystem::path *folder = [] {
        std::error_code ec;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, ec) || ::access(base.c_str(), W_OK) != 0)
            base = std::filesystem::temp_directory_path(ec);
        // The process id in the name tells scripts/fuzz whose folder it is,
        // so that it can remove those of runs that ended in a crash.
        std::string pattern = (base / ("zpchj-fuzz-" + std::to_string(::getpid()) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            fail("scratch", "cannot make a scratch folder");
        return new std::filesystem::path(pattern);
    }();
    static const bool removedAtExit = [] {
        return std::atexit([] {
                   std::error_code ignored;
                   std::filesystem::remove_all(*folder, ignored);
               })
            == 0;
    }();
    (void)removedAtExit;
    return *folder;
}

}  // namespace zpchj::fuzz
