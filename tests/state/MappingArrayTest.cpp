/*
 * Takes a MappingArray through the steps of a vector of strings, with exact lookup and faults for
 * bad indexes, then limits its memory for a million columns.
 */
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
    // Four bytes a column make 4,000,000, which leaves 100,000 for everything else. Storing the
    // eight letters of "(Ignore)" per column would already exceed it.
    EXPECT_LT(m.bytesHeld(), 4'100'000u);
}

}  // namespace
}  // namespace marlwick
