// The start-up's load as the window and the headless mode share it: a file
// written while it loads is said to have changed, and the load stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "host/Startup.h"
#include "support/TempFile.h"

namespace marlwick::host {
namespace {

// Keeps the status lines; when `grow` is set, writes one more line to it at
// the moment the grid starts loading, after the scan has read it.
class WritingReporter final : public Reporter {
public:
    std::vector<std::string> lines;
    std::string grow;

    void status(std::string_view line) override { lines.emplace_back(line); }
    void busy(bool on) override {
        if (on && !grow.empty()) std::ofstream(grow, std::ios::binary | std::ios::app) << "W9\tmore\r\n";
    }
    bool said(const std::string& words) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(words) != l.npos; });
    }
};

TEST(StartupTest, AFileWrittenWhileItLoadsIsReportedAndTheLoadStays) {
    const test::TempDir dir;
    const struct {
        const char* name;
        const char* bytes;
        bool written;
    } cases[] = {
        {"crlf.txt", "W7\tone\r\n", false},
        {"crlf.txt", "W7\tone\r\n", true},
        // Loaded through its CR LF copy, made in the scan.
        {"lf.txt", "W7\tone\n", false},
        {"lf.txt", "W7\tone\n", true},
    };
    for (const auto& c : cases) {
        HeadlessHost host(400, 200);
        Options options;
        options.file = dir.write(c.name, c.bytes);
        WritingReporter reporter;
        if (c.written) reporter.grow = options.file;
        std::string error;
        ASSERT_TRUE(loadFile(host.control(), options, reporter, error)) << error;
        EXPECT_GE(host.control().Rows(), 0) << c.name;
        EXPECT_EQ(reporter.said(options.file + ": changed while it was loaded"), c.written) << c.name << c.written;
    }
}

}  // namespace
}  // namespace marlwick::host
