// A load that cannot fit in the memory the process may have must fail as an
// unreadable file does, before it uses that memory: where a limit is only
// enforced once memory is used (a cgroup, an overcommitting kernel), using it
// gets the host killed instead of OpenFile returning false.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "textengine/DelimitedLoader.h"
#include "document/LoadFile.h"
#include "textengine/TextDecoding.h"
#include "marlwick/HeadlessHost.h"
#include "support/TempFile.h"

#if defined(__SANITIZE_ADDRESS__)
#define MARLWICK_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MARLWICK_TEST_ASAN 1
#endif
#endif

namespace marlwick {
namespace {

constexpr uint64_t kMiB = uint64_t{1} << 20;

struct NeedCase {
    const char* name;
    std::string file;
    ImportFormats format;
    uint64_t callerBytesPerLine;
    uint64_t expected;  // 4 per field plus 8 spare, 4 per line plus 1, the caller's per line
};

// The parse asks once, after counting, with what its tables and the caller's
// per-line arrays take; a refusal gives nothing, a consent the same document.
TEST(LoadMemory, TheParseAsksWithWhatTheLoadAllocates) {
    const std::vector<NeedCase> cases = {
        {"no line", "", eTabFormat, 6, 8 * 4 + 1 * 4},
        {"three blank lines", "\r\r\r", eTabFormat, 6, 8 * 4 + 4 * 4 + 3 * 6},
        {"blank lines ended by CR LF", "\r\n\r\n", eTabFormat, 6, 8 * 4 + 3 * 4 + 2 * 6},
        {"two lines, three fields", "a\tb\r\nc", eTabFormat, 6, 11 * 4 + 3 * 4 + 2 * 6},
        {"a quoted comma is no separator", "x,\"y,z\"\r\n", eCommaFormat, 6, 10 * 4 + 2 * 4 + 1 * 6},
        {"nothing per line from the caller", "a\tb\r\nc", eTabFormat, 0, 11 * 4 + 3 * 4},
        {"a wide line among blank ones", "\r1\t2\t3\t4\t5\r\r", eTabFormat, 10, 13 * 4 + 4 * 4 + 3 * 10},
    };
    for (const NeedCase& c : cases) {
        for (bool consent : {true, false}) {
            std::vector<uint64_t> asked;
            MemoryCheck memory;
            memory.callerBytesPerLine = c.callerBytesPerLine;
            memory.fits = [&](uint64_t bytes) {
                asked.push_back(bytes);
                return consent;
            };
            auto text = [&] { return decodeFileText(ByteBuffer::copyOf(c.file.data(), c.file.size())); };
            const auto doc = parseDelimited(text(), c.format, {}, memory);
            EXPECT_EQ(asked, std::vector<uint64_t>{c.expected}) << c.name;
            ASSERT_EQ(doc.has_value(), consent) << c.name;
            if (!consent) continue;
            const auto unlimited = parseDelimited(text(), c.format);
            ASSERT_TRUE(unlimited) << c.name;
            EXPECT_EQ(doc->rows, unlimited->rows) << c.name;
            EXPECT_EQ(doc->cols, unlimited->cols) << c.name;
            for (int32_t r = 0; r <= doc->rows; ++r)
                for (int32_t col = 0; col < doc->cols; ++col)
                    EXPECT_EQ(doc->cells.cell(r, col), unlimited->cells.cell(r, col)) << c.name;
        }
    }
}

// Counts too large for 64 bits saturate instead of wrapping to a small need.
TEST(LoadMemory, TheNeedSaturates) {
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    EXPECT_EQ(loadBytes(1, kMax, 0, 8), kMax);
    EXPECT_EQ(loadBytes(1, kMax / 8, 0, 8), kMax);
    EXPECT_EQ(loadBytes(std::numeric_limits<int64_t>::max(), 0, 6, 4), kMax);
    EXPECT_EQ(loadBytes(std::numeric_limits<int32_t>::max(), 0, 6, 8), 8 * 8 + 14 * uint64_t{2147483647} + 8);
    EXPECT_EQ(loadBytes(std::numeric_limits<int32_t>::max(), 0, 6, 4), 8 * 4 + 10 * uint64_t{2147483647} + 4);
}

struct FitCase {
    uint64_t bytes;
    std::optional<uint64_t> available;
    bool fits;
};

// A load fits when its bytes, an eighth more and 16 MiB are left.
TEST(LoadMemory, TheMargin) {
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    const std::vector<FitCase> cases = {
        {0, std::nullopt, true},
        {kMax, std::nullopt, true},
        {0, 16 * kMiB, true},
        {0, 16 * kMiB - 1, false},
        {8 * kMiB, 8 * kMiB + 1 * kMiB + 16 * kMiB, true},
        {8 * kMiB, 8 * kMiB + 1 * kMiB + 16 * kMiB - 1, false},
        {800 * kMiB, 800 * kMiB + 100 * kMiB + 16 * kMiB, true},
        {800 * kMiB, 900 * kMiB, false},
        {kMax - 1, kMax, false},
        {kMax / 2, kMax, true},
    };
    for (const FitCase& c : cases)
        EXPECT_EQ(document::loadFits(c.bytes, c.available), c.fits)
            << c.bytes << " bytes, " << (c.available ? std::to_string(*c.available) : "no limit");
}

// A line of /proc/self/status in kB, as bytes.
std::optional<uint64_t> statusBytes(const char* key) {
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    char buf[8192];
    std::size_t used = 0;
    for (ssize_t got; used < sizeof buf - 1 && (got = ::read(fd, buf + used, sizeof buf - 1 - used)) > 0;)
        used += static_cast<std::size_t>(got);
    ::close(fd);
    buf[used] = '\0';
    const std::string text(buf, used);
    const std::string label = std::string("\n") + key + ":";
    const auto at = text.find(label);
    if (at == std::string::npos) return std::nullopt;
    return uint64_t{std::strtoull(text.c_str() + at + label.size(), nullptr, 10)} * 1024;
}

// What the child reports through its exit status.
enum ChildResult : int {
    kAsExpected = 0,
    kSetupFailed = 10,
    kFittingLoadRefused = 11,
    kOversizedLoadAccepted = 12,
    kDocumentChanged = 13,
    kMemoryUsedBeforeRefusing = 14,
    kEstimateDisagrees = 15,
};

const char* describe(int code) {
    switch (code) {
        case kAsExpected: return "as expected";
        case kSetupFailed: return "the child could not set its limit or read its memory use";
        case kFittingLoadRefused: return "a load that fits the limit was refused";
        case kOversizedLoadAccepted: return "a load needing more than the limit allows returned true";
        case kDocumentChanged: return "the refused load changed the document";
        case kMemoryUsedBeforeRefusing: return "the refused load used the memory it then found it could not have";
        case kEstimateDisagrees: return "estimateLoadMemory does not say what OpenFile decided";
        default: return "an unexpected exit status";
    }
}

// In a child with a low RLIMIT_AS: a file of blank lines whose bytes fit, but
// whose line tables (10 bytes per line against 1 byte of file) do not, fails
// and leaves the document, and estimateLoadMemory says why; a smaller one
// under the same limit still loads.
// The child's peak resident memory shows whether the refused load used its
// tables before failing: the limit a kernel enforces at allocation is here
// only to let the process see a limit, the check must not depend on it.
TEST(LoadMemory, ALoadThatCannotFitFailsBeforeUsingTheMemory) {
#ifdef MARLWICK_TEST_ASAN
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space and aborts on a failed allocation, "
                    "so neither RLIMIT_AS nor RLIMIT_DATA can bound a child here; the default build runs this test";
#endif
    constexpr std::size_t kLines = std::size_t{16} << 20;  // 16 MB of file, 160 MB of tables
    constexpr uint64_t kHeadroom = uint64_t{160} << 20;    // the file fits, its tables do not
    test::TempDir dir;
    const std::string oversized = dir.write("blank.txt", std::string(kLines, '\r'));
    const std::string fitting = dir.write("fitting.txt", std::string(kLines / 32, '\r'));
    const std::string small = dir.write("small.txt", "a\tb\r\nc");
    HeadlessHost host(600, 400);
    Tabulon& grid = host.control();

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0) << std::strerror(errno);
    if (pid == 0) {
        // The child: no assertions, only an exit status.
        const auto vm = statusBytes("VmSize");
        if (!vm) ::_exit(kSetupFailed);
        const rlimit limit{*vm + kHeadroom, *vm + kHeadroom};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(kSetupFailed);

        if (!grid.OpenFile(fitting, eTabFormat) || grid.Rows() != static_cast<int32_t>(kLines / 32) - 1)
            ::_exit(kFittingLoadRefused);
        if (!grid.OpenFile(small, eTabFormat)) ::_exit(kFittingLoadRefused);

        // Peak resident memory from here on ("5" resets the peak to what is resident now).
        const int refs = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
        if (refs < 0 || ::write(refs, "5", 1) != 1) ::_exit(kSetupFailed);
        ::close(refs);
        const auto before = statusBytes("VmHWM");
        const bool loaded = grid.OpenFile(oversized, eTabFormat);
        const auto after = statusBytes("VmHWM");
        if (!before || !after) ::_exit(kSetupFailed);

        if (loaded) ::_exit(kOversizedLoadAccepted);
        if (grid.Rows() != 1 || grid.Cols() != 2 || grid.GetCellText(0, 1) != "b" || grid.GetCellText(1, 0) != "c")
            ::_exit(kDocumentChanged);
        // The file's bytes are read and counted; the 64 MB of line starts
        // alone would be far above this.
        if (*after > *before + kLines + (uint64_t{32} << 20)) ::_exit(kMemoryUsedBeforeRefusing);

        // What a host reads to explain the refusal says the same as OpenFile,
        // under the same limit, and needs more than is left; a file that
        // cannot be opened has no estimate.
        const std::optional<LoadMemory> over = estimateLoadMemory(oversized, eTabFormat);
        const std::optional<LoadMemory> fits = estimateLoadMemory(fitting, eTabFormat);
        if (!over || over->fits() || !over->availableBytes || over->neededBytes < kLines * 10 || !fits ||
            !fits->fits() || estimateLoadMemory(dir.path().string() + "/missing.txt", eTabFormat))
            ::_exit(kEstimateDisagrees);
        ::_exit(kAsExpected);
    }

    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_FALSE(WIFSIGNALED(status)) << "the child was killed by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kAsExpected) << describe(WEXITSTATUS(status));
}

}  // namespace
}  // namespace marlwick
