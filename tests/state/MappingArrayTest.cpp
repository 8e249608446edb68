#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/MappingArray.h"
#include "support/Fault.h"

namespace marlwick {
namespace {

TEST(MappingArray, BehavesAsAnArrayOfNames) {
    MappingArray m;
    EXPECT_TRUE(m.empty());
    m.assign(4, "(Ignore)");
    m.set(1, "Works No");
    m.set(3, "Works No");
    m.push_back("");
    EXPECT_EQ(m, (std::vector<std::string>{"(Ignore)", "Works No", "(Ignore)", "Works No", ""}));
    EXPECT_EQ(m.find("Works No"), 1u) << "the first such column";
    EXPECT_EQ(m.find("works no"), MappingArray::npos) << "exact comparison";
    EXPECT_EQ(m.find("Amount"), MappingArray::npos);
    // The array holds five names here, so 5 is the first index past the end; set() must not grow
    // it.
    EXPECT_THROW(m.set(5, "x"), Fault);
    EXPECT_THROW((void)m.at(5), Fault);
    m.resize(2);
    EXPECT_EQ(m, (std::vector<std::string>{"(Ignore)", "Works No"}));
    m.resize(3);
    // The new column is empty and does not get back the "(Ignore)" it held before the shrink.
    EXPECT_EQ(m[2], "");
    m.clear();
    EXPECT_TRUE(m.empty());
    EXPECT_EQ(m.find("Works No"), MappingArray::npos);
}

TEST(MappingArray, ManyColumnsCostFourBytesEach) {
    MappingArray m;
    m.assign(1'000'000, "(Ignore)");
    m.set(7, "Gross");
    EXPECT_LT(m.bytesHeld(), 4'100'000u);
}

// While every column has one name (a file just loaded, or mappings set to
// one name), no column costs anything; the first column of another name
// gives each its index, and the array reads the same throughout.
TEST(MappingArray, ColumnsOfOneNameShareIt) {
    MappingArray m;
    m.assign(1'000'000, "(Ignore)");
    for (int i = 0; i < 1000; ++i) m.push_back("(Ignore)");
    m.set(5, "(Ignore)");
    m.resize(999'999);
    EXPECT_LT(m.bytesHeld(), 1000u);
    EXPECT_EQ(m.size(), 999'999u);
    EXPECT_EQ(m[999'998], "(Ignore)");
    EXPECT_EQ(m.find("(Ignore)"), 0u);
    m.push_back("Gross");
    EXPECT_EQ(m.find("Gross"), 999'999u);
    EXPECT_EQ(m[999'998], "(Ignore)");
    EXPECT_GT(m.bytesHeld(), 4'000'000u);

    MappingArray grown;
    grown.resize(3);
    grown.set(1, "Works No");
    EXPECT_EQ(grown, (std::vector<std::string>{"", "Works No", ""}));
}

}  // namespace
}  // namespace marlwick
