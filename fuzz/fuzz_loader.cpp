// Differential fuzzer of the loader: decoding and both passes, at every
// instruction-set level this machine runs, must give exactly what the literal
// line-by-line algorithm gives.
//
// Input: the first byte chooses the format (bits 0-1: tab, comma, or an
// unknown value that loads as tab) and, when bit 2 is set, small limits
// (bits 3-5: lines 0..7; bits 6-7: fields per line 0, 1, 2 or 5). The rest is
// the file's bytes. The parallel path (the UTF-8 check in pieces, the
// Windows-1252 decode and that of a file that starts with the UTF-8 mark and
// has broken sequences, both in chunks of a few bytes, and both passes) runs
// as well, with the threshold lowered to nothing, at 2 to 16 workers chosen
// by the file's last byte and pieces of 1 to 64 bytes by the third from last,
// whose bit 6 also makes the cell table's entries 8 bytes wide as the
// largest files have them (the file itself unchanged), so the fuzzer steers
// where the pieces are cut. The UTF-8 check the reader runs on a file
// arriving in pieces and steps (4 to 67 bytes, chosen by the byte before the
// last) must give the literal verdict.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "textengine/DelimitedLoaderLevels.h"
#include "parallel/ParallelWork.h"
#include "support/LiteralLoader.h"

namespace {

using namespace marlwick;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "loader differs from the literal algorithm: %s\n", what.c_str());
    std::abort();
}

// The verdict of a check fed as the reader feeds it: nearly equal pieces of
// at least four bytes (but the last), each arriving in steps of `step` bytes.
bool checkedInPieces(std::string_view file, unsigned pieces, std::size_t step) {
    const std::size_t n = file.size();
    std::vector<std::size_t> starts{0};
    for (unsigned i = 1; i < pieces; ++i)
        if (const std::size_t at = pieceBegin(n, pieces, i); at >= starts.back() + 4 && at < n) starts.push_back(at);
    Utf8PieceCheck check(reinterpret_cast<const unsigned char*>(file.data()), starts, n);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : n;
        if (starts[i] == end) check.arrived(i, end);
        for (std::size_t at = starts[i]; at < end;) {
            at = std::min(end, at + step);
            check.arrived(i, at);
        }
    }
    return check.valid();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t control = data[0];
    constexpr ImportFormats kFormats[] = {eTabFormat, eCommaFormat, static_cast<ImportFormats>(2),
                                          static_cast<ImportFormats>(-1)};
    const ImportFormats format = kFormats[control & 3];
    LoadLimits limits;
    if (control & 4) {
        constexpr int64_t kFieldLimits[] = {0, 1, 2, 5};
        limits.maxLines = (control >> 3) & 7;
        limits.maxFieldsPerLine = kFieldLimits[control >> 6];
    }
    const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::string literalText = test::literalDecode(file);
    const auto literal = test::literalLoad(literalText, format, limits);
    for (const auto level : {blocks::SimdLevel::Portable, blocks::SimdLevel::Sse2, blocks::SimdLevel::Avx2}) {
        if (!blocks::simdLevelSupported(level)) continue;
        DecodedText decoded = decodeFileTextAt(level, ByteBuffer::copyOf(file.data(), file.size()), LoadThreads{1});
        if (std::string_view(decoded.bytes.data() + decoded.start, decoded.size) != literalText)
            fail("decoded text");
        if (const auto difference = test::firstDifference(parseDelimitedAt(level, std::move(decoded), format, limits),
                                                          literal))
            fail(*difference + " at level " + std::to_string(static_cast<int>(level)));
    }
    const unsigned workers = file.empty() ? 2 : 2 + static_cast<unsigned char>(file.back()) % 15;
    const std::size_t step = file.size() < 2 ? 4 : 4 + static_cast<unsigned char>(file[file.size() - 2]) % 64;
    if (checkedInPieces(file, workers, step) != test::literalAllValidUtf8(file))
        fail("UTF-8 check in pieces of " + std::to_string(step) + "-byte steps");
    // Pieces of 1 to 64 bytes (the byte before those two), so a short file
    // is cut into many pieces a worker, as a large one is at full size.
    const unsigned char pieceByte = file.size() < 3 ? 0 : static_cast<unsigned char>(file[file.size() - 3]);
    const std::size_t pieceBytes = 1 + pieceByte % 64;
    const TableWidth width = (pieceByte >> 6) & 1 ? TableWidth::Wide : TableWidth::Fitting;
    const LoadThreads threads{workers, 0, pieceBytes};
    for (const auto level : {blocks::SimdLevel::Portable, blocks::SimdLevel::Sse2, blocks::SimdLevel::Avx2}) {
        if (!blocks::simdLevelSupported(level)) continue;
        DecodedText decoded =
            decodeFileTextAt(level, ByteBuffer::copyOf(file.data(), file.size()), threads);
        if (std::string_view(decoded.bytes.data() + decoded.start, decoded.size) != literalText)
            fail("decoded text with " + std::to_string(workers) + " workers");
        if (const auto difference = test::firstDifference(
                parseDelimitedAt(level, std::move(decoded), format, limits, {}, threads, width), literal))
            fail(*difference + " at level " + std::to_string(static_cast<int>(level)) + " with " +
                 std::to_string(workers) + " workers in pieces of " + std::to_string(pieceBytes) + " bytes" +
                 (width == TableWidth::Wide ? ", wide" : ""));
    }
    return 0;
}
