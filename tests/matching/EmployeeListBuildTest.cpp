// Building the employee table: it holds at most twice the list's text plus
// 64 bytes per record, however the list is made up, and a build that fails
// leaves the table and List2 as they were.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "state/GridState.h"
#include "support/FaultWatch.h"
#include "support/HostFixture.h"
#include "support/Readback.h"

namespace marlwick {
namespace {

class EmployeeListBuildTest : public test::HostFixture {};

TEST_F(EmployeeListBuildTest, AtMostTwiceTheTextPlus64BytesPerRecord) {
    std::string emptyLines;
    for (int k = 0; k < 500000; ++k) emptyLines += "\r\n";
    std::string employees;
    std::string namesOnly;  // the most text per byte of list: a name and its key
    for (int k = 0; k < 20000; ++k) {
        employees += "{" + std::to_string(k) + "}\tMary O'Brien-" + std::to_string(k) + "\tW" + std::to_string(k) + "\t" +
                     std::to_string(1000000 + k) + "T\r\n";
        namesOnly += "\tNAME" + std::to_string(k) + "\r\n";
    }
    struct Case {
        const char* name;
        const std::string& list;
        int32_t records;
    };
    const Case cases[] = {
        {"empty lines", emptyLines, 500001},
        {"employees", employees, 20001},
        {"names only", namesOnly, 20001},
    };
    for (const Case& c : cases) {
        grid.SetEmpList(c.list);
        ASSERT_EQ(state.m_strEmployees.lastIndex() + 1, c.records) << c.name;
        const std::size_t held = state.m_strEmployees.records()->bytesHeld();
        EXPECT_LE(held, 2 * c.list.size() + 64u * static_cast<std::size_t>(c.records)) << c.name;
    }
}

// An allocation that fails halfway through the build (thrown here from the
// message pass the name keys run, as an allocation there would be) abandons
// the new table before anything is installed.
TEST_F(EmployeeListBuildTest, AFailedBuildKeepsTheOldTableAndList) {
    grid.SetEmpList("G1\tMary Smith\tW7\r\nG2\tTom Brown\tW9");
    const auto before = state.m_strEmployees.records();
    const test::Items items = test::itemsOf(container.List2());

    int passes = 0;
    struct Failing {
        MessageQueue* queue;
        int* passes;
        void operator()() const {
            if (++*passes == 3) throw std::bad_alloc();
            queue->post(*this);
        }
    };
    container.queue().post(Failing{&container.queue(), &passes});
    const test::ExpectFaults failed{"bad_alloc"};
    grid.SetEmpList("H1\tAnn Lee\r\nH2\tBob Ray\r\nH3\tCy Day\r\nH4\tDi Fay");
    ASSERT_EQ(passes, 3) << "the build ran into the failure";

    EXPECT_EQ(state.m_strEmployees.records(), before);
    EXPECT_EQ(test::itemsOf(container.List2()), items);
    EXPECT_EQ(grid.FindBy("W9", EMPWorks), 1);
}

}  // namespace
}  // namespace marlwick
