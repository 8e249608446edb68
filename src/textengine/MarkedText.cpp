// A marked file with broken sequences: each byte that starts no valid
// sequence becomes U+FFFD (three bytes), valid sequences stay as they are, so
// the text only grows, by two bytes for each broken one. The broken bytes are
// counted first and the buffer grown to the decoded size once.
//
// On one thread the text is then moved to the end of the grown buffer and
// decoded forwards to its start. On the workers it is cut into chunks that
// each decode as the whole text does, decoded as document/ChunkedGrowth.h
// describes.
#include "textengine/MarkedText.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "textengine/ChunkedGrowth.h"
#include "textengine/Utf8Scan.h"

namespace marlwick {
namespace {

constexpr std::size_t kMark = 3;
constexpr unsigned char kReplacement[3] = {0xEF, 0xBF, 0xBD};  // U+FFFD

DecodedText markedText(ByteBuffer bytes, std::size_t start, std::size_t size) {
    DecodedText out;
    out.encoding = TextEncoding::Utf8WithMark;
    out.start = start;
    out.size = size;
    out.bytes = std::move(bytes);
    return out;
}

// The decode's scan of the n bytes at p: from the start, at each position a
// valid sequence whole (valid(at, length)) or one broken byte (broken()).
// Sequence by sequence where errors are close together; after a long valid
// stretch, the block scan finds the next error, which lands the steps where
// the sequence-by-sequence scan would.
template <class Valid, class Broken>
void scan(const unsigned char* p, std::size_t n, FirstInvalid firstInvalid, const Valid& valid, const Broken& broken) {
    constexpr std::size_t kLongValid = 64;
    for (std::size_t i = 0, run = 0; i < n;) {
        const std::size_t len = run >= kLongValid ? firstInvalid(p + i, n - i) : validSequence(p + i, n - i);
        if (len == 0) {
            broken();
            ++i;
            run = 0;
        } else {
            valid(i, len);
            i += len;
            run = run >= kLongValid ? 0 : run + len;
        }
    }
}

std::size_t brokenBytes(const unsigned char* p, std::size_t n, FirstInvalid firstInvalid) {
    std::size_t count = 0;
    scan(p, n, firstInvalid, [](std::size_t, std::size_t) {}, [&] { ++count; });
    return count;
}

// The n bytes at in, decoded to out; returns the bytes written. Writes go
// forwards, so out may lie in in's own buffer, ahead of it by three bytes
// more than twice the broken bytes still to come (each U+FFFD then ends at
// most at the broken byte it replaces).
std::size_t decodeForwards(const unsigned char* in, std::size_t n, unsigned char* out, FirstInvalid firstInvalid) {
    std::size_t w = 0;
    scan(
        in, n, firstInvalid,
        [&](std::size_t at, std::size_t len) {
            if (len <= 4) {
                for (std::size_t k = 0; k < len; ++k) out[w + k] = in[at + k];
            } else {
                std::memmove(out + w, in + at, len);
            }
            w += len;
        },
        [&] {
            std::memcpy(out + w, kReplacement, 3);
            w += 3;
        });
    return w;
}

// On one thread: with the text moved to the end of the grown buffer, reading
// gains one byte on writing for each valid byte and loses two for each
// broken one, and the gap starts at exactly twice the number of broken bytes.
DecodedText decodeWhole(ByteBuffer raw, FirstInvalid firstInvalid) {
    const std::size_t n = raw.size();
    const std::size_t broken =
        brokenBytes(reinterpret_cast<const unsigned char*>(raw.data()) + kMark, n - kMark, firstInvalid);
    const std::size_t decodedSize = n - kMark + 2 * broken;
    const std::size_t gap = 2 * broken;
    raw.resize(decodedSize + kMark);
    auto* b = reinterpret_cast<unsigned char*>(raw.data());
    std::memmove(b + gap, b, n);
    decodeForwards(b + gap + kMark, n - kMark, b, firstInvalid);
    raw.resize(decodedSize);
    return markedText(std::move(raw), 0, decodedSize);
}

// Where the chunks of the text after the mark start (the last entry is n):
// a cut every `chunk` bytes, each moved on past up to three continuation
// bytes; cuts that reach the end are dropped.
//
// Each chunk decodes as the whole text does. The whole-text scan stops at
// a position s unless a valid sequence from a lead byte before s runs over
// it; the lead is at most three bytes back, and the bytes after it are all
// continuation bytes. So it stops at s when the byte at s is no continuation
// byte, or when the three before it are, which is where a cut lands. A scan
// from a chunk's start then takes the steps the whole-text scan takes: each
// valid sequence it finds ends at or before the next chunk's start (no step
// runs over a stop), so the chunk's bytes alone show it valid; a byte the
// whole text shows broken is broken in any shorter view, which only cuts
// sequences short. The decode is fixed by which bytes are broken, so the
// chunks' outputs put together are the whole text's. A run of continuation
// bytes is all broken bytes and cut like any other text, so no chunk is
// longer than the cuts' distance and three bytes.
std::vector<std::size_t> chunkStarts(const unsigned char* b, std::size_t n, std::size_t chunk) {
    std::vector<std::size_t> starts{kMark};
    for (std::size_t cut = kMark + chunk; cut < n; cut += chunk) {
        const std::size_t at = pastContinuations(b, std::max(cut, starts.back() + 1), n);
        if (at >= n) break;
        starts.push_back(at);
    }
    starts.push_back(n);
    return starts;
}

// On the workers (document/ChunkedGrowth.h). The decoded text stays where
// the text was, after the mark's three bytes, which are left in place before
// it: chunk j's output starts at a(j) + 2 x (the broken bytes before it).
DecodedText decodeInChunks(ByteBuffer raw, FirstInvalid firstInvalid, unsigned workers) {
    const std::size_t n = raw.size();
    const std::vector<std::size_t> starts =
        chunkStarts(reinterpret_cast<const unsigned char*>(raw.data()), n, growthChunk(n - kMark, workers));
    const std::size_t end = growInChunks(
        raw, starts, workers,
        [&](const unsigned char* in, std::size_t len) { return len + 2 * brokenBytes(in, len, firstInvalid); },
        [&](const unsigned char* in, std::size_t len, unsigned char* out) {
            return decodeForwards(in, len, out, firstInvalid);
        });
    return markedText(std::move(raw), kMark, end - kMark);
}

}  // namespace

DecodedText decodeMarked(blocks::SimdLevel level, ByteBuffer raw, const LoadThreads& threads) {
    const FirstInvalid firstInvalid = firstInvalidAt(level, true);
    return loadsInPieces(threads, raw.size()) ? decodeInChunks(std::move(raw), firstInvalid, loadWorkers(threads))
                                              : decodeWhole(std::move(raw), firstInvalid);
}

}  // namespace marlwick
