#pragma once
// A control on a headless host, with a scratch directory for the files it
// loads and short ways to read its lists and matches.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "control/TabulonAccess.h"
#include "marlwick/HeadlessHost.h"
#include "platform/container/HeadlessContainer.h"
#include "support/TempFile.h"

namespace marlwick::test {

// The items of a list box as (text, item data).
using Items = std::vector<std::pair<std::string, int32_t>>;

inline Items itemsOf(const ListBox& list) {
    Items items;
    for (int32_t i = 0; i < list.ListCount(); ++i) items.emplace_back(list.List(i), list.ItemData(i));
    return items;
}

// A string variant's text; fails the test for any other variant.
inline std::string textOf(const Variant& v) {
    EXPECT_NE(v.asString(), nullptr);
    return v.asString() ? *v.asString() : std::string("<not a string>");
}

class GridHostFixture : public ::testing::Test {
protected:
    HeadlessHost host{600, 400};
    Tabulon& grid = host.control();
    GridState& state = TabulonAccess::state(grid);
    HeadlessContainer& container = TabulonAccess::container(host);
    TempDir dir;

    // Loads a tab-separated file with these bytes; each call writes a new file.
    void load(std::string_view bytes) {
        ASSERT_TRUE(grid.OpenFile(dir.write("file" + std::to_string(++m_files) + ".txt", bytes), eTabFormat));
    }
    int paints() const { return container.paintCount(); }

private:
    int m_files = 0;
};

}  // namespace marlwick::test
