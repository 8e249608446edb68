#include "support/FaultWatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

#include "marlwick/Faults.h"

namespace marlwick::test {

// Faults come from any thread (the loader's and the matcher's workers too),
// so everything here is under one lock.
class FaultWatch final : public ::testing::EmptyTestEventListener {
public:
    static FaultWatch& instance() {
        static FaultWatch* const one = new FaultWatch;  // outlives every test and static
        return *one;
    }

    void heard(const FaultReport& report) {
        const std::string text = describeFault(report);
        std::lock_guard lock(m_mutex);
        for (ExpectFaults* e : m_expected) {
            if (text.find(e->m_text) != std::string::npos) {
                ++e->m_count;
                return;
            }
        }
        if (!m_inTest) {
            std::fprintf(stderr, "fault outside any test: %s\n", text.c_str());
            return;
        }
        const auto seen = std::find_if(m_unexpected.begin(), m_unexpected.end(),
                                       [&](const auto& u) { return u.first == text; });
        if (seen != m_unexpected.end()) ++seen->second;
        else m_unexpected.emplace_back(text, 1);
    }

    void expect(ExpectFaults* e) {
        std::lock_guard lock(m_mutex);
        m_expected.push_back(e);
    }
    void unexpect(ExpectFaults* e) {
        std::lock_guard lock(m_mutex);
        std::erase(m_expected, e);
    }
    int countOf(const ExpectFaults* e) {
        std::lock_guard lock(m_mutex);
        return e->m_count;
    }

    void OnTestStart(const ::testing::TestInfo&) override {
        std::lock_guard lock(m_mutex);
        m_unexpected.clear();
        m_inTest = true;
    }

    void OnTestEnd(const ::testing::TestInfo&) override {
        std::vector<std::pair<std::string, int>> unexpected;
        {
            std::lock_guard lock(m_mutex);
            unexpected.swap(m_unexpected);
            m_inTest = false;
        }
        if (unexpected.empty()) return;
        std::string list;
        for (const auto& [text, times] : unexpected)
            list += "\n  " + text + (times > 1 ? " (" + std::to_string(times) + " times)" : "");
        ADD_FAILURE() << "the control dropped faults the test did not expect (ExpectFaults marks one that is "
                         "meant):"
                      << list;
    }

private:
    FaultWatch() = default;

    std::mutex m_mutex;
    std::vector<ExpectFaults*> m_expected;
    std::vector<std::pair<std::string, int>> m_unexpected;
    bool m_inTest = false;
};

ExpectFaults::ExpectFaults(std::string text) : m_text(std::move(text)) { FaultWatch::instance().expect(this); }

ExpectFaults::~ExpectFaults() {
    FaultWatch& watch = FaultWatch::instance();
    watch.unexpect(this);
    if (watch.countOf(this) == 0) ADD_FAILURE() << "no fault matching \"" << m_text << "\" came";
}

int ExpectFaults::count() const { return FaultWatch::instance().countOf(this); }

void installFaultWatch() {
    FaultWatch& watch = FaultWatch::instance();
    // The watch is never deleted; gtest owns what it is given, so it is given
    // a forwarding listener of its own.
    class Forward final : public ::testing::EmptyTestEventListener {
    public:
        explicit Forward(FaultWatch& w) : m_watch(w) {}
        void OnTestStart(const ::testing::TestInfo& t) override { m_watch.OnTestStart(t); }
        void OnTestEnd(const ::testing::TestInfo& t) override { m_watch.OnTestEnd(t); }

    private:
        FaultWatch& m_watch;
    };
    ::testing::UnitTest::GetInstance()->listeners().Append(new Forward(watch));
    setFaultListener([&watch](const FaultReport& report) { watch.heard(report); });
}

}  // namespace marlwick::test
