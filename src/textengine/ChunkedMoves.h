#pragma once
// Moving texts down one buffer on several threads at once, with the result of
// moving them one after the other: the loader's join of its pieces.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace marlwick {

// Moves of texts down the one buffer, each to below where it lies, done as
// memmove would do them one after the other in the order given, but in
// chunks on every thread that runs them: a chunk starts once the chunks
// before it whose bytes it overwrites are done (moved, so read). Sources
// and destinations both ascend, so those chunks are one run of the chunks
// before, found by a binary search; chunks are taken in order, so the
// oldest one unfinished never waits and every wait ends.
class ChunkedMoves {
public:
    static constexpr std::size_t kChunk = std::size_t{1} << 20;
    struct Move {
        unsigned char* to;
        const unsigned char* from;
        std::size_t size;
    };

    explicit ChunkedMoves(const std::vector<Move>& moves) {
        for (const Move& move : moves) {
            if (move.to == move.from) continue;
            for (std::size_t at = 0; at < move.size; at += kChunk)
                m_chunks.push_back({move.to + at, move.from + at, std::min(kChunk, move.size - at)});
        }
        m_done = std::make_unique<std::atomic<bool>[]>(m_chunks.size());
    }

    // Takes chunks until none is left; any number of threads at once.
    void run() {
        for (std::size_t j = m_next++; j < m_chunks.size(); j = m_next++) {
            const Move& chunk = m_chunks[j];
            const auto before = m_chunks.begin();
            auto i = static_cast<std::size_t>(
                std::partition_point(before, before + static_cast<std::ptrdiff_t>(j),
                                     [&](const Move& c) { return c.from + c.size <= chunk.to; }) -
                before);
            for (; i < j && m_chunks[i].from < chunk.to + chunk.size; ++i)
                while (!m_done[i].load(std::memory_order_acquire)) std::this_thread::yield();
            std::memmove(chunk.to, chunk.from, chunk.size);
            m_done[j].store(true, std::memory_order_release);
        }
    }

private:
    std::vector<Move> m_chunks;
    std::unique_ptr<std::atomic<bool>[]> m_done;
    std::atomic<std::size_t> m_next{0};
};

}  // namespace marlwick
