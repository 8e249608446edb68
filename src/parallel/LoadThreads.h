#pragma once
// How many pieces a load cuts its reading, decoding and both passes into.
#include <algorithm>
#include <cstddef>

#include "parallel/ParallelWork.h"

namespace marlwick {

// A file or text of at least `minBytes` is split into one piece per worker,
// each read, checked, counted and stored as a piece of the process's pool
// (which may have fewer threads than there are pieces); a shorter one, or
// any with one worker, is loaded on the calling thread alone. The result is
// the same either way.
struct LoadThreads {
    static constexpr std::size_t kParallelBytes = std::size_t{4} << 20;
    static constexpr std::size_t kPieceBytes = std::size_t{2} << 20;
    unsigned workers = 0;  // 0: one per hardware thread
    std::size_t minBytes = kParallelBytes;
    std::size_t pieceBytes = kPieceBytes;  // the size a piece is cut at, see loadPieces
};

// The workers a load with these settings uses: at least 1.
inline unsigned loadWorkers(const LoadThreads& threads) { return workerCount(threads.workers); }

// Whether a load of `bytes` bytes with these settings runs in pieces.
inline bool loadsInPieces(const LoadThreads& threads, std::size_t bytes) {
    return loadWorkers(threads) > 1 && bytes >= threads.minBytes;
}

// The pieces a load in pieces reads and parses `bytes` bytes in: one per
// worker, or more, of about `pieceBytes` each (up to 16 a worker), so that a
// worker whose pieces go slowly (fresh pages that take long to fault in,
// a CPU shared with another process) leaves the rest of its share to the
// others instead of holding up the end of the stage. Measured on a 100 MB
// load on 6 CPUs, one piece a worker ended its read 20 to 50 ms after it
// began; pieces of 2 MiB loaded it faster after idle than pieces of 4 (and
// no slower than of 1), and a 1 GB load ran the same at up to 16 or 48 a
// worker.
inline std::size_t loadPieces(const LoadThreads& threads, std::size_t bytes) {
    const std::size_t workers = loadWorkers(threads);
    return std::max(workers, std::min(bytes / std::max<std::size_t>(threads.pieceBytes, 1), workers * 16));
}

}  // namespace marlwick
