// The employee index answers what the linear search answers, for fields kept
// in their slot and fields read from the records, and for a table whose
// fields are all empty: its packed text is then no block at all, so every
// field's view has a null data() (the sanitizer build catches a memcpy or
// memcmp handed one).
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "matching/EmployeeIndex.h"

namespace marlwick {
namespace {

std::shared_ptr<const EmployeeRecords> recordsOf(const std::vector<std::string_view>& works) {
    EmployeeRecordsBuilder builder(works.size());
    for (const std::string_view w : works) builder.push_back({"", "", w, "", ""});
    return std::make_shared<const EmployeeRecords>(builder.finish());
}

constexpr int32_t kWorksColumn = 2;

TEST(EmployeeIndex, FindsTheFirstHolderOfEachText) {
    const std::string longText(40, 'w');  // past what a slot keeps inline
    const EmployeeIndex index(recordsOf({"W1", "", longText, "W1", "W2", longText}), kWorksColumn);
    struct Case {
        std::string_view key;
        int32_t employee;
    };
    const Case cases[] = {{"W1", 0}, {"", 1}, {longText, 2}, {"W2", 4}, {"W3", -1}, {"w1", -1}, {"W", -1},
                          {std::string_view(longText).substr(1), -1}};
    for (const Case& c : cases) EXPECT_EQ(index.find(c.key), c.employee) << '"' << c.key << '"';
}

TEST(EmployeeIndex, ATableOfEmptyFieldsOnly) {
    const auto records = recordsOf({"", "", ""});
    ASSERT_EQ(records->field(0, kWorksColumn).data(), nullptr) << "the case this test is for";
    const EmployeeIndex index(records, kWorksColumn);
    EXPECT_EQ(index.find(""), 0);
    EXPECT_EQ(index.find(std::string_view()), 0);
    EXPECT_EQ(index.find("W1"), -1);
}

}  // namespace
}  // namespace marlwick
