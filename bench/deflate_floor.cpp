// SPDX-License-Identifier: Apache-2.0
// zpchj-bench-floor: the floor a PDF writer is measured against: deflating
// and writing the very bytes of a file it wrote, and nothing else.
//
//   zpchj-bench-floor FILE.pdf [LEVEL]
//
// Reads FILE.pdf and inflates each of its deflated streams (not timed);
// then, timed, writes a file of the same bytes to a temporary file beside
// it: the bytes between the streams as they are, each stream deflated
// afresh at LEVEL (default: the writer's, PdfWriter::kDefaultLevel) with
// libdeflate, as the writer deflates them, through a buffer of the
// writer's size, then fsync and close. Prints the milliseconds.

#include "pdf/pdf_writer.h"

#include <libdeflate.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct Piece {
    std::string plain;     // bytes written as they are
    std::string inflated;  // then a stream's content, deflated when written; may be empty
    bool stream = false;
};

// The pieces of a PDF: each "stream\n" of a /FlateDecode object with a
// direct /Length ends a plain piece and starts a stream piece.
bool split(const std::string &pdf, std::vector<Piece> &pieces)
{
    libdeflate_decompressor *inflater = libdeflate_alloc_decompressor();
    size_t at = 0;
    Piece piece;
    for (;;) {
        const size_t head = pdf.find("stream\n", at);
        if (head == std::string::npos || (head > 0 && pdf[head - 1] == 'd')) {
            if (head == std::string::npos)
                break;
            piece.plain.append(pdf, at, head + 7 - at);
            at = head + 7;
            continue;
        }
        const size_t dict = pdf.rfind("<<", head);
        const size_t length = pdf.find("/Length ", dict);
        if (dict == std::string::npos || length == std::string::npos || length > head
            || pdf.find("/FlateDecode", dict) > head) {
            piece.plain.append(pdf, at, head + 7 - at);
            at = head + 7;
            continue;
        }
        const size_t size = std::strtoull(pdf.c_str() + length + 8, nullptr, 10);
        const size_t data = head + 7;
        if (data + size > pdf.size())
            return false;
        piece.plain.append(pdf, at, data - at);
        piece.stream = true;
        size_t out = size * 4 + 1024;
        for (;;) {
            piece.inflated.resize(out);
            size_t got = 0;
            const auto r = libdeflate_zlib_decompress(inflater, pdf.data() + data, size, piece.inflated.data(), out,
                                                      &got);
            if (r == LIBDEFLATE_SUCCESS) {
                piece.inflated.resize(got);
                break;
            }
            if (r != LIBDEFLATE_INSUFFICIENT_SPACE)
                return false;
            out *= 2;
        }
        pieces.push_back(std::move(piece));
        piece = Piece();
        at = data + size;
    }
    piece.plain.append(pdf, at, std::string::npos);
    pieces.push_back(std::move(piece));
    libdeflate_free_decompressor(inflater);
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s FILE.pdf [LEVEL]\n", argv[0]);
        return 2;
    }
    const int level = argc == 3 ? std::atoi(argv[2]) : zpchj::pdf::PdfWriter::kDefaultLevel;
    std::ifstream in(argv[1], std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Piece> pieces;
    if (pdf.empty() || !split(pdf, pieces)) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    const std::string target = std::string(argv[1]) + ".floor";

    const auto start = std::chrono::steady_clock::now();
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    libdeflate_compressor *deflater = libdeflate_alloc_compressor(level);
    if (fd < 0 || !deflater) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], target.c_str());
        return 1;
    }
    constexpr size_t kBuffer = 1 << 18;  // the writer's
    std::string buffer, packed;
    buffer.reserve(kBuffer);
    bool ok = true;
    auto flush = [&] {
        ok = ok && ::write(fd, buffer.data(), buffer.size()) == ssize_t(buffer.size());
        buffer.clear();
    };
    auto put = [&](const char *data, size_t size) {
        if (buffer.size() + size > kBuffer)
            flush();
        buffer.append(data, size);
    };
    for (const Piece &p : pieces) {
        put(p.plain.data(), p.plain.size());
        if (!p.stream)
            continue;
        const size_t bound = libdeflate_zlib_compress_bound(deflater, p.inflated.size());
        packed.resize(bound);
        const size_t n = libdeflate_zlib_compress(deflater, p.inflated.data(), p.inflated.size(), packed.data(), bound);
        put(packed.data(), n);
    }
    flush();
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    libdeflate_free_compressor(deflater);
    ::unlink(target.c_str());
    if (!ok) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], target.c_str());
        return 1;
    }
    std::printf("%.0f\n", ms);
    return 0;
}
