// A file read into memory in pieces on the workers, each checked for UTF-8
// as it arrives.
#include "textengine/FileText.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "parallel/ParallelWork.h"
#include "platform/file/FileInput.h"
#include "platform/file/HugePages.h"
#include "platform/memory/FreshPages.h"
#include "platform/memory/MemoryLimits.h"
#include "textengine/TextDecoding.h"

namespace marlwick {

std::optional<FileText> readFileOnWorkers(std::string_view path, const LoadThreads& threads) {
    const auto file = FileReader::open(path);
    if (!file) return std::nullopt;
    // Asked before the buffer is made: the kernel would give a buffer larger
    // than the machine can hold and end the process once it is filled.
    if (!loadFits(file->size() + 1, availableMemory())) return std::nullopt;
    try {
        const auto size = static_cast<std::size_t>(file->size());
        // At least one byte more than the size, so that the end shows
        // without a second allocation.
        FileText text{ByteBuffer(hugePageFriendlySize(size + 1)), std::nullopt};
        ByteBuffer& buffer = text.bytes;
        // No huge-page advice: measured on a 100 MB load after 10 s idle, it
        // cost a third of the speed on 6 CPUs and on 1 (the kernel makes up
        // 2 MiB pages from memory the machine handed back to its host),
        // more than it gained back to back.
        // Pieces of whole huge pages (2 MiB, from the first page boundary in
        // the buffer), so that no page is faulted in by two threads.
        constexpr std::size_t kPage = std::size_t{2} << 20;
        const auto address = reinterpret_cast<std::uintptr_t>(buffer.data());
        const std::size_t lead = std::min<std::size_t>(size, (kPage - address % kPage) % kPage);
        const std::size_t pages = (size - lead + kPage - 1) / kPage;
        const std::size_t count =
            loadsInPieces(threads, size) ? std::max<std::size_t>(1, std::min(loadPieces(threads, size), pages)) : 1;
        auto begin = [&](std::size_t i) {
            return i == 0 ? 0 : i >= count ? size : std::min(size, lead + pieceBegin(pages, count, i) * kPage);
        };
        std::vector<std::size_t> starts;
        for (std::size_t i = 0; i < count; ++i) starts.push_back(begin(i));
        const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.data());
        Utf8PieceCheck check(bytes, starts, size);
        // Each piece is read in steps small enough to stay in the cache for
        // the UTF-8 check that follows each step.
        constexpr std::size_t kStep = std::size_t{512} << 10;
        std::vector<std::optional<std::size_t>> got(count);
        runPieces(count, [&](std::size_t i) {
            const std::size_t from = begin(i);
            const std::size_t to = begin(i + 1);
            std::size_t done = 0;
            populateForWriting(buffer.data() + from, buffer.data() + to);
            while (from + done < to) {
                const std::size_t want = std::min(kStep, to - from - done);
                const auto step = file->readAt(from + done, buffer.data() + from + done, want);
                if (!step) {
                    got[i] = std::nullopt;
                    return;
                }
                done += *step;
                if (*step < want) break;
                check.arrived(i, from + done);
            }
            if (from == to) check.arrived(i, to);
            got[i] = done;
        });
        // A piece that came up short met the end of a file that shrank while
        // it was read: the bytes up to there are the file's.
        for (std::size_t i = 0; i < count; ++i) {
            if (!got[i]) return std::nullopt;
            if (*got[i] < begin(i + 1) - begin(i)) {
                buffer.resize(begin(i) + *got[i]);
                return text;
            }
        }
        // Asked before the buffer is cut to the file's end, which may move it.
        const bool valid = check.valid();
        if (!readToEnd(*file, buffer, size)) return std::nullopt;
        // Bytes beyond the size a growing file had when it was opened went
        // unchecked.
        if (buffer.size() == size) text.allUtf8 = valid;
        return text;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace marlwick
