// The paths that once looked every column or name up from the start: four
// times the input takes about four times the time (quadratic work sixteen).
// Sizes are chosen so the quadratic work takes a second or more.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/Session.h"
#include "host/Startup.h"
#include "marlwick/HeadlessHost.h"
#include "marlwick/ImportRecords.h"
#include "marlwick/MappingHelp.h"
#include "support/Growth.h"
#include "support/TempFile.h"

namespace marlwick::importing {
namespace {

// Generous: linear work gives about 4, n log n a little more, quadratic 16.
constexpr double kMostGrowth = 8.0;

// A grid of a header line and one data line, kept alive with its host.
struct LoadedGrid {
    std::unique_ptr<HeadlessHost> host = std::make_unique<HeadlessHost>(400, 200);
    Tabulon& grid() { return host->control(); }
};

std::shared_ptr<LoadedGrid> gridOf(const test::TempDir& dir, const std::vector<std::string>& headers) {
    std::string text;
    for (std::size_t c = 0; c < headers.size(); ++c) text += (c ? "\t" : "") + headers[c];
    text += "\r\n1\r\n";
    auto loaded = std::make_shared<LoadedGrid>();
    loaded->grid().HasHeaders(true);
    EXPECT_TRUE(loaded->grid().OpenFile(dir.write("g" + std::to_string(headers.size()) + ".txt", text), eTabFormat));
    return loaded;
}

std::string joinedTabs(const std::vector<std::string>& parts) {
    std::string s;
    for (std::size_t i = 0; i < parts.size(); ++i) s += (i ? "\t" : "") + parts[i];
    return s;
}

TEST(LinearGrowthTest, FourTimesTheInputTakesAboutFourTimesTheTime) {
    test::TempDir dir;
    struct Case {
        const char* name;
        std::size_t n;
        std::function<std::function<void()>(std::size_t)> prepare;
    };
    const Case cases[] = {
        // n columns all mapped to one field: "Amount", "Amount (2)", ...
        {"repeated field names", 2000,
         [&](std::size_t n) -> std::function<void()> {
             auto loaded = gridOf(dir, std::vector<std::string>(n, "x"));
             loaded->grid().SetAllFieldMappings(joinedTabs(std::vector<std::string>(n, "Amount")));
             return [loaded] { EXPECT_GT(importFields(loaded->grid(), {}).size(), kFixedFieldCount); };
         }},
        // n / 500 columns whose headers are the last of n saved ones.
        {"saved mappings restored by header", 50000,
         [&](std::size_t n) -> std::function<void()> {
             const std::size_t cols = n / 500;
             std::vector<std::string> headers;
             for (std::size_t c = 0; c < cols; ++c) headers.push_back("H" + std::to_string(n - cols + c));
             auto loaded = gridOf(dir, headers);
             auto saved = std::make_shared<SavedMappings>();
             saved->mappings.assign(n, "Gross");
             saved->headers.emplace();
             for (std::size_t j = 0; j < n; ++j) saved->headers->push_back("H" + std::to_string(j));
             return [loaded, saved, cols] {
                 loaded->grid().SetAllFieldMappings("(Ignore)");
                 EXPECT_EQ(applyMappingHelp(loaded->grid(), {}, saved.get()).restored, static_cast<int>(cols));
             };
         }},
        // n / 40 columns whose headers name the last of n fields.
        {"headers naming a field of a long list", 10000,
         [&](std::size_t n) -> std::function<void()> {
             auto fields = std::make_shared<std::vector<std::string>>();
             for (std::size_t f = 0; f < n; ++f) fields->push_back("Field " + std::to_string(f));
             const std::size_t cols = n / 40;
             std::vector<std::string> headers;
             for (std::size_t c = 0; c < cols; ++c) headers.push_back("field " + std::to_string(n - 1 - c));
             auto loaded = gridOf(dir, headers);
             return [loaded, fields, cols] {
                 loaded->grid().SetAllFieldMappings("(Ignore)");
                 EXPECT_EQ(applyMappingHelp(loaded->grid(), *fields, nullptr).byHeader, static_cast<int>(cols));
             };
         }},
        // A field list of n names read by the host into the control's list.
        {"field list", 10000,
         [&](std::size_t n) -> std::function<void()> {
             std::string text;
             for (std::size_t f = 0; f < n; ++f) text += "Field " + std::to_string(f) + "\n";
             const std::string path = dir.write("fields" + std::to_string(n) + ".txt", text);
             auto host = std::make_shared<HeadlessHost>(400, 200);
             auto session = std::make_shared<host::Session>(*host, host::Options{});
             return [host, session, path, n] {
                 std::string error;
                 EXPECT_TRUE(host::loadFieldList(*session, path, error)) << error;
                 EXPECT_EQ(session->targetFields().size(), n);
             };
         }},
    };
    for (const Case& c : cases) EXPECT_LT(test::growthOnFourTimesTheInput(c.prepare, c.n), kMostGrowth) << c.name;
}

}  // namespace
}  // namespace marlwick::importing
