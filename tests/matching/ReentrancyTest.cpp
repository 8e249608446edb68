// Messages that run inside the name keys' message pass and call the control
// again: loading a shorter file, another employee list, other mappings. Each
// run must stay in range and leave a consistent control.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "matching/Matching.h"
#include "support/FaultWatch.h"
#include "support/HostFixture.h"
#include "support/Readback.h"

namespace marlwick {
namespace {

using test::Items;
using test::itemsOf;

// A message that re-posts itself at every pass and runs `action` in the n-th.
struct AtPass {
    MessageQueue* queue;
    int remaining;
    std::function<void()> action;
    void operator()() {
        if (--remaining > 0) {
            queue->post(*this);
            return;
        }
        action();
    }
};

// Employees "Emp<k> Surname<k>" with works numbers W<k>.
std::string employeeList(int count, bool reversed = false) {
    std::string list;
    for (int i = 0; i < count; ++i) {
        const int k = reversed ? count - 1 - i : i;
        list += (i ? "\r\n" : "") + ("G" + std::to_string(k)) + "\tEmp" + std::to_string(k) + " Surname" +
                std::to_string(k) + "\tW" + std::to_string(k);
    }
    return list;
}

// One name per line, in another word order: line r names employee r % count,
// or (count - 1 - r % count) when reversed.
std::string nameFile(int lines, int count, bool reversed = false) {
    std::string file;
    for (int r = 0; r < lines; ++r) {
        const std::string k = std::to_string(reversed ? count - 1 - r % count : r % count);
        file += "Surname" + k + " Emp" + k + "\r\n";
    }
    return file;
}

class ReentrancyTest : public test::HostFixture {
protected:
    void atPass(int n, std::function<void()> action) {
        container.queue().post(AtPass{&container.queue(), n, [this, action] {
                                          action();
                                          ran = true;
                                      }});
    }
    // List2 describes exactly the table's named employees, in order.
    void expectListMatchesTable() {
        Items expected;
        for (int32_t k = 0; k <= state.m_strEmployees.lastIndex(); ++k)
            expected.emplace_back(state.m_strEmployees.field(k, EmpName), k);
        EXPECT_EQ(itemsOf(container.List2()), expected);
    }
    // Rows before `boundary` hold before(r), the others after(r).
    void expectMatches(std::size_t boundary, const std::function<int32_t(int32_t)>& before,
                       const std::function<int32_t(int32_t)>& after) {
        std::vector<int32_t> expected;
        for (std::size_t r = 0; r < state.m_iEmpMatch.size(); ++r) {
            const auto row = static_cast<int32_t>(r);
            expected.push_back(r < boundary ? before(row) : after(row));
        }
        EXPECT_EQ(state.m_iEmpMatch, expected);
    }
    bool ran = false;
};

// MatchUp by name with its rows' answers worked out on this many threads
// first (1: row by row), whatever the number of rows.
class ReentrancyDuringMatchUp : public ReentrancyTest, public ::testing::WithParamInterface<unsigned> {
protected:
    void matchByName() {
        state.m_eMatchWith = eName;
        matching::MatchUp(state, container, {GetParam(), 0});
    }
};

TEST_F(ReentrancyTest, HostCallsDuringSetEmpList) {
    load(nameFile(300, 300));
    const std::string shorter = dir.write("short.txt", "Surname1 Emp1\r\nx");
    atPass(50, [&] {
        grid.OpenFile(shorter, eTabFormat);
        grid.SetEmpList("H1\tAnn\r\nH2\tBob");
        grid.SetAllFieldMappings("Employee Name\tWorks No");
        grid.MatchWith(eName);
    });
    grid.SetEmpList(employeeList(300));
    ASSERT_TRUE(ran);

    EXPECT_EQ(state.m_strEmployees.lastIndex(), 299) << "the outer call finished last and its list stands";
    expectListMatchesTable();
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.GetAllFieldMappings(), "Employee Name\tWorks No");
    EXPECT_EQ(state.m_iEmpMatch, (std::vector<int32_t>{0, 0})) << "matched against the nested list";
}

TEST_F(ReentrancyTest, AnEmptyListDuringSetEmpList) {
    atPass(10, [&] { grid.SetEmpList(""); });
    grid.SetEmpList(employeeList(100));
    ASSERT_TRUE(ran);
    EXPECT_EQ(state.m_strEmployees.lastIndex(), 99);
    expectListMatchesTable();
}

// Every two-word name takes one message pass, so the message given to the
// n-th pass runs while row n - 1 builds its key. With the answers worked out
// on several threads first, the run still runs each row's passes in turn,
// so everything happens at the same passes.
//
// The run keeps going over the rows it started with: a row the new file does
// not have is skipped, the row whose key was being built when the file
// changed is left as the load set it, and later rows are matched from the new
// file's cells.
TEST_P(ReentrancyDuringMatchUp, AShorterFileLoadedDuringMatchUp) {
    grid.SetEmpList(employeeList(50));
    load(nameFile(2000, 50));
    grid.SetAllFieldMappings("Employee Name");
    const std::string shorter = dir.write("short.txt", nameFile(100, 50, true));
    atPass(41, [&] { grid.OpenFile(shorter, eTabFormat); });
    // The row whose key was being built keeps its match: its cell is gone.
    const test::ExpectFaults cellGone{"the cell changed while its key was built"};
    matchByName();
    ASSERT_TRUE(ran);

    ASSERT_EQ(grid.Rows(), 99);
    ASSERT_EQ(state.m_iEmpMatch.size(), 100u);
    expectMatches(41, [](int32_t) { return 0; }, [](int32_t r) { return 50 - r % 50; });
}

// Rows before the new list are matched against the old one, rows from the
// one whose key was being built against the new one: what FindBy per row
// would do.
TEST_P(ReentrancyDuringMatchUp, ANewEmployeeListDuringMatchUp) {
    grid.SetEmpList(employeeList(40));
    load(nameFile(400, 40));
    grid.SetAllFieldMappings("Employee Name");
    atPass(101, [&] { grid.SetEmpList(employeeList(40, true)); });
    matchByName();
    ASSERT_TRUE(ran);
    expectMatches(100, [](int32_t r) { return r % 40 + 1; }, [](int32_t r) { return 40 - r % 40; });
}

TEST_P(ReentrancyDuringMatchUp, EverythingAtOnceDuringMatchUp) {
    grid.SetEmpList(employeeList(30));
    load(nameFile(500, 30));
    grid.SetAllFieldMappings("Employee Name");
    const std::string shorter = dir.write("short.txt", "a\r\nb");
    atPass(60, [&] {
        grid.SetAllFieldMappings("Works No");
        grid.SetEmpList("");
        grid.OpenFile(shorter, eTabFormat);
        grid.MatchUp();
        grid.SetEmpList(employeeList(5));
    });
    // The row whose key was being built is past the new file's last one.
    const test::ExpectFaults rowGone{"no such cell"};
    matchByName();
    ASSERT_TRUE(ran);
    EXPECT_EQ(state.m_iEmpMatch, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(state.m_strEmployees.lastIndex(), 4);
    expectListMatchesTable();
}

INSTANTIATE_TEST_SUITE_P(Threads, ReentrancyDuringMatchUp, ::testing::Values(1u, 3u));

TEST_F(ReentrancyTest, ATableReplacedWhileFindByBuildsItsKey) {
    grid.SetEmpList(employeeList(10));
    atPass(1, [&] { grid.SetEmpList(employeeList(10, true)); });
    EXPECT_EQ(grid.FindBy("Surname2 Emp2", EmpNameKey), 7) << "searches the table as it is after the pass";
    atPass(1, [&] { grid.SetEmpList(""); });
    EXPECT_EQ(grid.FindBy("Surname2 Emp2", EmpNameKey), -1);
}

}  // namespace
}  // namespace marlwick
