// What the process can still have, worked out from kernel files laid out in a
// temporary folder: each source alone, a cgroup's parents, the two cgroup
// versions, mounts that show part of a hierarchy, and sources that say
// nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/memory/MemoryLimits.h"
#include "support/TempFile.h"

namespace marlwick {
namespace {

// Resource limits are given in bytes while the status texts count in kB, so 102400 kB there is 100
// * kMiB and 51200 kB is 50 * kMiB.
constexpr uint64_t kMiB = uint64_t{1} << 20;

// The rows in cases() fill this by position, so a field added or moved here shifts the values of
// the whole table. An optional without a value means that source is absent: for a text, the path
// handed over leads to no file; for a limit, the field stays unset.
struct Case {
    const char* name;
    std::optional<std::string> meminfo;
    std::optional<std::string> cgroup;
    std::optional<std::string> mountinfo;  // "{root}" stands for the temporary folder
    std::map<std::string, std::string> files;  // under the temporary folder
    std::optional<std::string> status;
    std::optional<uint64_t> addressSpaceLimit;
    std::optional<uint64_t> dataLimit;
    // No value means that no figure can be given, which is a different answer from zero bytes
    // left.
    std::optional<uint64_t> expected;
};

// 16 GiB available, more than the tightest limit in each row that expects a limit to decide. The
// other two lines are there to be passed over: taking MemFree would give 1024 bytes, taking
// MemTotal 32 GiB.
const std::string kPlenty = "MemTotal:       33554432 kB\nMemFree:        1 kB\nMemAvailable:   16777216 kB\n";
// The answer expected wherever the cgroup files set no limit or cannot be matched to the process.
const uint64_t kPlentyBytes = uint64_t{16777216} * 1024;
// In mountinfo the fourth field is the part of the hierarchy that is shown, here all of it, and
// the fifth is where it is mounted. The filesystem type follows the lone dash.
const std::string kV2Mount = "42 32 0:39 / {root}/unified rw,relatime - cgroup2 cgroup2 rw\n";
// The cpu mount comes first, so code that takes the first cgroup mount it meets goes wrong. The
// row using this puts a limit of 1 byte under cpu to make that visible.
const std::string kV1Mounts =
    "33 32 0:30 / {root}/cpu rw,relatime - cgroup cgroup rw,cpu\n"
    "36 32 0:33 / {root}/memory rw,relatime - cgroup cgroup rw,memory\n";

// A cgroup leaves its limit less its usage, with inactive file cache taken off the usage first.
// The first v2 row has 1073741824 - (536870912 - 104857600) = 641728512. In the first v1 row
// total_inactive_file is the line that counts: 400000000 - (300000000 - 100000000) = 200000000,
// whereas inactive_file would give 100000050.
std::vector<Case> cases() {
    // In the last row four figures compete: 307200000 from MemAvailable, 500000000 from the
    // cgroup, 300 MiB (314572800) from the address space and 450 MiB from data. MemAvailable wins
    // by a small margin, so a slip in units or in the subtraction is likely to change the result.
    return {
        {"MemAvailable alone", "MemTotal: 4000000 kB\nMemAvailable:    2000000 kB\n", {}, {}, {}, {}, {}, {},
         uint64_t{2000000} * 1024},
        {"no source at all", {}, {}, {}, {}, {}, {}, {}, std::nullopt},
        {"MemAvailable that is no number", "MemAvailable: lots kB\n", {}, {}, {}, {}, {}, {}, std::nullopt},
        {"MemAvailable missing", "MemTotal: 4000000 kB\n", {}, {}, {}, {}, {}, {}, std::nullopt},

        {"cgroup v2: limit less usage, the inactive file cache not counted as used",
         kPlenty, "0::/app/job\n", kV2Mount,
         {{"unified/app/job/memory.max", "1073741824\n"},
          {"unified/app/job/memory.current", "536870912\n"},
          {"unified/app/job/memory.stat", "anon 400000000\nfile 136870912\ninactive_file 104857600\n"}},
         {}, {}, {}, uint64_t{1073741824} - (536870912 - 104857600)},
        {"cgroup v2: no limit on the group, its parent's binds",
         kPlenty, "0::/app/job\n", kV2Mount,
         {{"unified/app/job/memory.max", "max\n"},
          {"unified/app/job/memory.current", "10\n"},
          {"unified/app/memory.max", "300000000\n"},
          {"unified/app/memory.current", "100000000\n"}},
         {}, {}, {}, uint64_t{200000000}},
        {"cgroup v2: the smaller of group and parent",
         kPlenty, "0::/app/job\n", kV2Mount,
         {{"unified/app/job/memory.max", "150000000\n"},
          {"unified/app/job/memory.current", "100000000\n"},
          {"unified/app/memory.max", "300000000\n"},
          {"unified/app/memory.current", "100000000\n"}},
         {}, {}, {}, uint64_t{50000000}},
        {"cgroup v2: \"max\" everywhere is no limit",
         kPlenty, "0::/app\n", kV2Mount,
         {{"unified/app/memory.max", "max\n"}, {"unified/app/memory.current", "123\n"}},
         {}, {}, {}, kPlentyBytes},
        {"cgroup v2: usage beyond the limit leaves nothing",
         kPlenty, "0::/app\n", kV2Mount,
         {{"unified/app/memory.max", "1000\n"}, {"unified/app/memory.current", "5000\n"}},
         {}, {}, {}, uint64_t{0}},
        {"cgroup v2: a limit whose usage cannot be read",
         kPlenty, "0::/app\n", kV2Mount, {{"unified/app/memory.max", "7000000\n"}}, {}, {}, {},
         uint64_t{7000000}},
        {"cgroup v2: no such group folder",
         kPlenty, "0::/gone\n", kV2Mount, {}, {}, {}, {}, kPlentyBytes},
        {"cgroup v2: a mount point with an escaped space",
         kPlenty, "0::/app\n", "42 32 0:39 / {root}/with\\040space rw - cgroup2 cgroup2 rw\n",
         {{"with space/app/memory.max", "9000000\n"}, {"with space/app/memory.current", "1000000\n"}},
         {}, {}, {}, uint64_t{8000000}},

        {"cgroup v1: the memory controller's mount and files",
         kPlenty, "5:cpu,cpuacct:/\n4:memory:/process_api/x\n0::/\n", kV1Mounts,
         {{"memory/memory.limit_in_bytes", "9223372036854771712\n"},
          {"memory/process_api/x/memory.limit_in_bytes", "400000000\n"},
          {"memory/process_api/x/memory.usage_in_bytes", "300000000\n"},
          {"memory/process_api/x/memory.stat", "inactive_file 50\ntotal_inactive_file 100000000\n"},
          {"cpu/process_api/x/memory.limit_in_bytes", "1\n"}},
         {}, {}, {}, uint64_t{200000000}},
        {"cgroup v1: a mount that shows the group as its root",
         kPlenty, "4:memory:/docker/abc\n",
         "36 32 0:33 /docker/abc {root}/memory rw,relatime master:9 - cgroup cgroup rw,memory\n",
         {{"memory/memory.limit_in_bytes", "64000000\n"}, {"memory/memory.usage_in_bytes", "4000000\n"}},
         {}, {}, {}, uint64_t{60000000}},
        {"cgroup v1: a mount that shows another part of the hierarchy",
         kPlenty, "4:memory:/elsewhere\n",
         "36 32 0:33 /docker/abc {root}/memory rw,relatime - cgroup cgroup rw,memory\n",
         {{"memory/memory.limit_in_bytes", "64000000\n"}}, {}, {}, {}, kPlentyBytes},

        {"RLIMIT_AS less VmSize", kPlenty, {}, {}, {},
         "Name:\tx\nVmPeak:\t  999999 kB\nVmSize:\t  102400 kB\nVmData:\t   51200 kB\n", 200 * kMiB, {},
         100 * kMiB},
        {"RLIMIT_DATA less VmData", kPlenty, {}, {}, {}, "VmSize:\t  102400 kB\nVmData:\t   51200 kB\n", {},
         60 * kMiB, 10 * kMiB},
        {"the smaller of the two resource limits", kPlenty, {}, {}, {},
         "VmSize:\t  102400 kB\nVmData:\t   51200 kB\n", 110 * kMiB, 90 * kMiB, 10 * kMiB},
        {"a resource limit whose use cannot be read", kPlenty, {}, {}, {}, {}, 1024 * kMiB, {}, 1024 * kMiB},
        {"use beyond a resource limit leaves nothing", kPlenty, {}, {}, {}, "VmSize:\t  102400 kB\n", 50 * kMiB,
         {}, uint64_t{0}},
        {"every source at once, the smallest wins", "MemAvailable: 300000 kB\n", "0::/app\n", kV2Mount,
         {{"unified/app/memory.max", "500000000\n"}, {"unified/app/memory.current", "0\n"}},
         "VmSize:\t  102400 kB\nVmData:\t   51200 kB\n", 400 * kMiB, 500 * kMiB, uint64_t{300000} * 1024},
    };
}

// Searches from the start after each replacement until no mark is left, so root itself must not
// contain the mark or the loop would not end. The 6 is the length of "{root}".
std::string replaceRoot(std::string text, const std::string& root) {
    for (std::size_t at; (at = text.find("{root}")) != std::string::npos;) text.replace(at, 6, root);
    return text;
}

TEST(MemoryLimits, SmallestOfWhatEachSourceLeaves) {
    for (const Case& c : cases()) {
        // A new folder for each case keeps the group files of one row from being found by the
        // next.
        test::TempDir dir;
        const std::string root = dir.path().string();
        // Makes the parent folders first, since opening a file for writing does not create them.
        // The stream is a temporary, closed at the end of its statement, so the text is on disk
        // before the path is returned.
        auto put = [&](const std::string& relative, const std::string& text) {
            const auto file = dir.path() / relative;
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << text;
            return file.string();
        };
        MemorySources sources;
        // No row creates proc/none, so this path stands for a source that cannot be opened.
        sources.meminfo = c.meminfo ? put("proc/meminfo", *c.meminfo) : root + "/proc/none";
        sources.cgroup = c.cgroup ? put("proc/cgroup", *c.cgroup) : root + "/proc/none";
        // The mount points must be absolute paths into this case's folder, whose name is known
        // only now.
        sources.mountinfo = c.mountinfo ? put("proc/mountinfo", replaceRoot(*c.mountinfo, root)) : root + "/proc/none";
        sources.status = c.status ? put("proc/status", *c.status) : root + "/proc/none";
        sources.addressSpaceLimit = c.addressSpaceLimit;
        sources.dataLimit = c.dataLimit;
        for (const auto& [relative, text] : c.files) put(relative, text);

        // Comparing optionals keeps "no figure" apart from zero: a row that expects 0 fails if
        // nothing is returned, and the reverse.
        EXPECT_EQ(availableMemory(sources), c.expected) << c.name;
    }
}

// Every Linux since 3.14 reports MemAvailable, so this process always has a
// figure, and a process that is running has some memory left.
TEST(MemoryLimits, ThisProcessHasAFigure) {
    forgetAvailableMemory();
    const auto available = availableMemory();
    ASSERT_TRUE(available.has_value());
    EXPECT_GT(*available, 0u);
    const auto size = processSize();
    ASSERT_TRUE(size.has_value());
    EXPECT_GE(size->size, size->resident);
    EXPECT_GT(size->resident, 0u);
}

// A MemoryFigure over readings the test sets: how often the sources are
// read, and what is taken off a kept figure.
class MemoryFigureTest : public ::testing::Test {
protected:
    MemoryFigure::Clock::time_point now{};
    std::optional<uint64_t> available = 1000 * kMiB;
    std::optional<ProcessSize> size = ProcessSize{400 * kMiB, 100 * kMiB};
    std::optional<uint64_t> addressSpaceLimit;
    int reads = 0;

    MemoryFigure figure{MemoryFigure::Readings{
        [this] {
            MemorySources s;
            s.addressSpaceLimit = addressSpaceLimit;
            return s;
        },
        [this](const MemorySources&) {
            ++reads;
            return available;
        },
        [this] { return size; },
        [this] { return now; }}};
};

TEST_F(MemoryFigureTest, ReadAgainOnlyOnceItIsASecondOldOrItsLimitsChanged) {
    EXPECT_EQ(figure.get(), 1000 * kMiB);
    available = 10 * kMiB;  // what the sources would say now
    now += std::chrono::milliseconds(999);
    EXPECT_EQ(figure.get(), 1000 * kMiB);
    EXPECT_EQ(reads, 1);
    now += std::chrono::milliseconds(1);
    EXPECT_EQ(figure.get(), 10 * kMiB);
    EXPECT_EQ(reads, 2);

    available = 20 * kMiB;
    addressSpaceLimit = 500 * kMiB;  // a test or a host that sets a limit sees it at once
    EXPECT_EQ(figure.get(), 20 * kMiB);
    available = 30 * kMiB;
    figure.forget();
    EXPECT_EQ(figure.get(), 30 * kMiB);
    EXPECT_EQ(reads, 4);

    size.reset();  // without the process's size nothing is kept
    EXPECT_EQ(figure.get(), 30 * kMiB);
    EXPECT_EQ(figure.get(), 30 * kMiB);
    EXPECT_EQ(reads, 6);
}

TEST_F(MemoryFigureTest, WhatTheProcessTookSinceTheReadingIsTakenOff) {
    struct Growth {
        const char* name;
        ProcessSize now;
        std::optional<uint64_t> expected;
    };
    const Growth cases[] = {
        {"unchanged", {400 * kMiB, 100 * kMiB}, 1000 * kMiB},
        {"mapped, not yet touched", {600 * kMiB, 100 * kMiB}, 800 * kMiB},
        {"touched what was mapped before", {400 * kMiB, 350 * kMiB}, 750 * kMiB},
        {"both, the larger counts", {500 * kMiB, 400 * kMiB}, 700 * kMiB},
        {"given back: the figure does not grow", {100 * kMiB, 50 * kMiB}, 1000 * kMiB},
        {"more than was left", {5000 * kMiB, 100 * kMiB}, 0},
    };
    for (const Growth& c : cases) {
        figure.forget();
        size = ProcessSize{400 * kMiB, 100 * kMiB};
        ASSERT_EQ(figure.get(), 1000 * kMiB);
        size = c.now;
        EXPECT_EQ(figure.get(), c.expected) << c.name;
    }
    figure.forget();
    available.reset();  // no limit known stays none
    EXPECT_EQ(figure.get(), std::nullopt);
    size = ProcessSize{800 * kMiB, 800 * kMiB};
    EXPECT_EQ(figure.get(), std::nullopt);
}

}  // namespace
}  // namespace marlwick
