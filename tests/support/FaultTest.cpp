// The fault listener hears every fault a step or a public member drops, with
// its message, where it was raised and where it was dropped; the suite's
// watch fails a test on any fault it did not expect.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "marlwick/Faults.h"
#include "marlwick/HeadlessHost.h"
#include "support/Checked.h"
#include "support/FaultWatch.h"
#include "support/Fault.h"

namespace marlwick::test {
namespace {

struct Heard {
    std::string message;
    std::string file;
    uint32_t line = 0;
    std::string droppedFile;
    uint32_t droppedLine = 0;
};

Heard copyOf(const FaultReport& r) {
    return {std::string(r.message), std::string(r.file), r.line, std::string(r.droppedFile), r.droppedLine};
}

// Puts a listener that writes the reports down in the watch's place while it
// lives.
class Listening {
public:
    Listening() : m_previous(setFaultListener([this](const FaultReport& r) { heard.push_back(copyOf(r)); })) {}
    ~Listening() { setFaultListener(std::move(m_previous)); }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;

    std::vector<Heard> heard;

private:
    FaultListener m_previous;
};

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(FaultListener, HearsWhatAStepDropsWithWhereItWasRaisedAndDropped) {
    struct Case {
        const char* name;
        std::function<void()> body;
        const char* message;  // nullptr: the step completes and nothing is heard
        bool raisedByTheControl;
    };
    const Case cases[] = {
        {"a completed step", [] {}, nullptr, false},
        {"raiseFault", [] { raiseFault("no such thing"); }, "no such thing", true},
        {"require", [] { require(1 > 2, "one is not above two"); }, "one is not above two", true},
        {"checked arithmetic", [] { checkedAdd(std::numeric_limits<int32_t>::max(), 1); }, "overflow", true},
        {"a container's refusal", [] { (void)std::vector<int>().at(3); }, "vector", false},
        {"an allocation", [] { throw std::bad_alloc(); }, "bad_alloc", false},
    };
    for (const Case& c : cases) {
        Listening listening;
        const uint32_t stepLine = __LINE__ + 1;
        const bool completed = step(c.body);
        EXPECT_EQ(completed, c.message == nullptr) << c.name;
        if (!c.message) {
            EXPECT_TRUE(listening.heard.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(listening.heard.size(), 1u) << c.name;
        const Heard& h = listening.heard[0];
        EXPECT_NE(h.message.find(c.message), std::string::npos) << c.name << ": " << h.message;
        EXPECT_TRUE(endsWith(h.droppedFile, "FaultTest.cpp")) << c.name << ": " << h.droppedFile;
        EXPECT_EQ(h.droppedLine, stepLine) << c.name;
        if (c.raisedByTheControl) {
            EXPECT_TRUE(endsWith(h.file, "FaultTest.cpp")) << c.name << ": raised at " << h.file;
            EXPECT_GT(h.line, 0u) << c.name;
        } else {
            EXPECT_EQ(h.file, "") << c.name << ": the standard library says nothing of where";
        }
    }
}

TEST(FaultListener, RaisedWhereTheCheckWasCalledNotInsideIt) {
    Listening listening;
    const uint32_t raisedLine = __LINE__ + 1;
    step([] { (void)checkedMul(65536, 65536); });
    ASSERT_EQ(listening.heard.size(), 1u);
    EXPECT_EQ(listening.heard[0].line, raisedLine);
    EXPECT_EQ(describeFault(FaultReport{"overflow", "a.cpp", 3, "b.cpp", 9}),
              "overflow (raised at a.cpp:3; dropped at b.cpp:9)");
    EXPECT_EQ(describeFault(FaultReport{"std::bad_alloc", "", 0, "b.cpp", 9}), "std::bad_alloc (dropped at b.cpp:9)");
}

TEST(FaultListener, HearsWhatAPublicMemberDrops) {
    HeadlessHost host(300, 200);
    Listening listening;
    const TabulonHit hit = host.control().HitTest(std::nanf(""), 10.0f);
    EXPECT_EQ(hit.part, TabulonPart::Nothing) << "the member's empty answer";
    ASSERT_EQ(listening.heard.size(), 1u);
    EXPECT_EQ(listening.heard[0].message, "overflow");
    EXPECT_TRUE(endsWith(listening.heard[0].droppedFile, "control/Tabulon.cpp")) << listening.heard[0].droppedFile;

    Listening unknown;
    guarded([] { throw 42; });
    ASSERT_EQ(unknown.heard.size(), 1u);
    EXPECT_EQ(unknown.heard[0].message, "an exception of unknown type");
}

TEST(FaultListener, SetFromInsideAReportTheReportEndsWithTheOldOne) {
    std::vector<std::string> first;
    std::vector<std::string> second;
    const FaultListener replacement = [&](const FaultReport& r) { second.emplace_back(r.message); };
    FaultListener watch = setFaultListener([&](const FaultReport& r) {
        first.emplace_back(r.message);
        setFaultListener(replacement);
        first.emplace_back("still heard");
    });
    step([] { raiseFault("one"); });
    step([] { raiseFault("two"); });
    // A listener that throws is dropped too; the step still reports its fault.
    setFaultListener([](const FaultReport&) { throw std::runtime_error("the listener's own"); });
    EXPECT_FALSE(step([] { raiseFault("three"); }));
    setFaultListener(std::move(watch));
    EXPECT_EQ(first, (std::vector<std::string>{"one", "still heard"}));
    EXPECT_EQ(second, (std::vector<std::string>{"two"}));
}

// A report under way on another thread holds no lock: the listener is
// replaced meanwhile, and the report ends with the listener it began with.
TEST(FaultListener, ReplacedWhileAnotherThreadIsInsideAReport) {
    std::mutex m;
    std::condition_variable changed;
    bool inside = false;
    bool replaced = false;
    std::vector<std::string> old;
    std::vector<std::string> next;
    FaultListener watch = setFaultListener([&](const FaultReport& r) {
        std::unique_lock lock(m);
        inside = true;
        changed.notify_all();
        changed.wait(lock, [&] { return replaced; });
        old.emplace_back(r.message);
    });
    std::thread worker([] { step([] { raiseFault("on the worker"); }); });
    {
        std::unique_lock lock(m);
        changed.wait(lock, [&] { return inside; });
    }
    const FaultListener taken = setFaultListener([&](const FaultReport& r) {
        std::lock_guard lock(m);
        next.emplace_back(r.message);
    });
    EXPECT_TRUE(static_cast<bool>(taken));
    {
        std::lock_guard lock(m);
        replaced = true;
    }
    changed.notify_all();
    worker.join();
    step([] { raiseFault("after"); });
    setFaultListener(std::move(watch));
    EXPECT_EQ(old, (std::vector<std::string>{"on the worker"}));
    EXPECT_EQ(next, (std::vector<std::string>{"after"}));
}

TEST(FaultWatch, AnExpectedFaultIsCountedAndOneThatNeverCameFails) {
    {
        const ExpectFaults expected{"counted"};
        step([] { raiseFault("counted once"); });
        step([] { raiseFault("counted twice"); });
        EXPECT_EQ(expected.count(), 2);
    }
    EXPECT_NONFATAL_FAILURE({ const ExpectFaults never{"never raised"}; }, "no fault matching \"never raised\" came");
}

// Run by the test below in a program of its own: it fails there.
TEST(FaultWatchProbe, DISABLED_DropsAFaultNobodyExpects) { step([] { raiseFault("the probe's fault"); }); }

TEST(FaultWatch, AFaultTheTestDidNotExpectFailsIt) {
    const std::string command = "/proc/" + std::to_string(::getpid()) +
                                "/exe --gtest_filter=FaultWatchProbe.DISABLED_DropsAFaultNobodyExpects "
                                "--gtest_also_run_disabled_tests 2>&1";
    FILE* probe = ::popen(command.c_str(), "r");
    ASSERT_NE(probe, nullptr);
    std::string output;
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, probe)) > 0;) output.append(chunk, got);
    const int status = ::pclose(probe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << output;
    EXPECT_NE(output.find("the control dropped faults the test did not expect"), std::string::npos) << output;
    EXPECT_NE(output.find("the probe's fault (raised at"), std::string::npos) << output;
    EXPECT_NE(output.find("[  FAILED  ] FaultWatchProbe.DISABLED_DropsAFaultNobodyExpects"), std::string::npos)
        << output;
}

}  // namespace
}  // namespace marlwick::test
