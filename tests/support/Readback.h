#pragma once
// Short ways to read back what the control shows and returns: a list box's
// items and a string variant's text.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "marlwick/Variant.h"
#include "platform/controls/ListBox.h"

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

}  // namespace marlwick::test
