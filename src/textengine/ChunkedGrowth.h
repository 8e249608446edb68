#pragma once
// Decoding a text that only grows, in its own buffer, on several threads at
// once: the Windows-1252 and the marked-file decodes. The text is cut into
// chunks, each chunk's decoded length is counted on the workers, the buffer
// grows once, and the chunks are decoded from the last to the first, each
// into a side buffer of its worker and from there to its place.
#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "parallel/ParallelWork.h"
#include "support/ByteBuffer.h"

namespace marlwick {

// Chunks of at most 1 MiB (a side buffer of 3 MiB per worker), at least a
// few per worker so that the work balances, and down to one byte each in
// short texts: the distance between cuts in a text of n bytes.
inline std::size_t growthChunk(std::size_t n, unsigned workers) {
    constexpr std::size_t kMaxChunk = std::size_t{1} << 20;
    constexpr std::size_t kChunksPerWorker = 8;
    return std::clamp<std::size_t>(n / (std::size_t{workers} * kChunksPerWorker), 1, kMaxChunk);
}

// Chunk j reads input [a(j), a(j+1)) of `raw` (`starts`: a(0) up to the
// text's end) and writes output [o(j), o(j+1)), with o(0) = a(0) and each
// chunk's output at least as long as its input, so o(j) >= a(j).
// `lengthOf(in, n)` is the decoded length of the n bytes at in; `decode(in,
// n, out)` writes them decoded to out and returns that length, writing at
// most three bytes for each byte read and up to three beyond its result.
// Returns o(last), the decoded text's end; `raw` is grown to it.
//
// Chunks are taken from the last to the first; each is read whole into its
// worker's side buffer and marked read (a release, which the waits acquire),
// and only then written, once every later chunk whose input meets its output
// is marked read. No write clobbers unread input: chunk j's output starts at
// o(j) >= a(j), so it can meet the input of chunk j itself (read before the
// write) and of later chunks k > j (waited for); never that of an earlier
// chunk k < j, whose input ends at a(k+1) <= a(j). Nor does a write wait
// forever: chunk j waits only for chunks taken before it, and a worker marks
// a chunk read right after decoding it, waiting for nothing in between. In a
// dense text (every byte three bytes of output) chunk j's output covers the
// inputs of chunks about 3j to 3j + 2, all taken long before.
template <class Length, class Decode>
std::size_t growInChunks(ByteBuffer& raw, const std::vector<std::size_t>& starts, unsigned workers,
                         const Length& lengthOf, const Decode& decode) {
    const std::size_t chunks = starts.size() - 1;
    const std::size_t pieces = std::min<std::size_t>(workers, chunks);
    auto inputLength = [&](std::size_t j) { return starts[j + 1] - starts[j]; };

    std::vector<std::size_t> outputOf(chunks + 1, starts[0]);  // o(j); the last, the decoded text's end
    {
        const auto* b = reinterpret_cast<const unsigned char*>(raw.data());
        std::atomic<std::size_t> next{0};
        runPieces(pieces, [&](std::size_t) {
            for (std::size_t j; (j = next.fetch_add(1, std::memory_order_relaxed)) < chunks;)
                outputOf[j + 1] = lengthOf(b + starts[j], inputLength(j));
        });
    }
    for (std::size_t j = 0; j < chunks; ++j) outputOf[j + 1] += outputOf[j];
    raw.resize(outputOf[chunks]);
    auto* b = reinterpret_cast<unsigned char*>(raw.data());

    std::size_t longest = 0;
    for (std::size_t j = 0; j < chunks; ++j) longest = std::max(longest, inputLength(j));
    std::vector<std::unique_ptr<unsigned char[]>> sideBuffers(pieces);
    for (auto& side : sideBuffers) side = std::make_unique_for_overwrite<unsigned char[]>(3 * longest + 3);
    const auto read = std::make_unique<std::atomic<bool>[]>(chunks);
    std::atomic<std::size_t> taken{0};
    runPieces(pieces, [&](std::size_t piece) {
        unsigned char* side = sideBuffers[piece].get();
        // The chunks from here up to the last one this worker waited for are
        // read. An earlier chunk's output ends no later, so it needs no chunk
        // beyond those: a worker waits for each chunk at most once, rather
        // than each chunk for all those its output covers (about 2j for
        // chunk j of a dense text).
        std::size_t seenReadFrom = chunks;
        for (std::size_t t; (t = taken.fetch_add(1, std::memory_order_relaxed)) < chunks;) {
            const std::size_t j = chunks - 1 - t;
            const std::size_t used = decode(b + starts[j], inputLength(j), side);
            assert(used == outputOf[j + 1] - outputOf[j]);
            read[j].store(true, std::memory_order_release);
            for (std::size_t k = j + 1; k < seenReadFrom && starts[k] < outputOf[j + 1]; ++k)
                while (!read[k].load(std::memory_order_acquire)) std::this_thread::yield();
            seenReadFrom = j + 1;
            std::memcpy(b + outputOf[j], side, used);
        }
    });
    return outputOf[chunks];
}

}  // namespace marlwick
