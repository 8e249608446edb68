#pragma once
// The one thread's message queue. Input and repaint requests are posted and
// dispatched one at a time, first posted first run; `pump` is the message
// pass: it runs what was pending when it was called and returns. A message
// posted while the pass runs waits for the next pass, so a pass always ends.
//
// A message may itself run the message pass (a member that pumps while it
// works), and that pass takes the next messages from the same queue, so the
// order stays the order of posting however deep the passes nest. The nesting
// is bounded: a message that posts itself and pumps again would otherwise
// nest one level per message until the stack overflows. A pass entered
// `kMaxPassDepth` passes deep returns at once; its messages wait in the queue
// for an outer pass.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

namespace marlwick {

class MessageQueue {
public:
    using Message = std::function<void()>;

    // Passes running at once, the outermost included. Plenty for real
    // re-entrancy, and a few hundred kilobytes of stack at most even under
    // AddressSanitizer.
    static constexpr int kMaxPassDepth = 64;

    void post(Message message) { m_pending.push_back({m_nextSerial++, std::move(message)}); }

    // Cheap when nothing is pending: callers run it inside tight loops.
    void pump() {
        if (m_pending.empty() || m_depth >= kMaxPassDepth) return;
        const uint64_t end = m_nextSerial;  // messages posted from here on wait
        const Nesting nesting(m_depth);
        while (!m_pending.empty() && m_pending.front().serial < end) {
            // Taken off the queue before it runs: a pass nested in it must not
            // run it again, and a message that throws is not run twice.
            Message message = std::move(m_pending.front().message);
            m_pending.pop_front();
            if (message) message();
        }
    }

    bool empty() const { return m_pending.empty(); }
    std::size_t size() const { return m_pending.size(); }
    // Passes running now.
    int depth() const { return m_depth; }

private:
    struct Posted {
        uint64_t serial;
        Message message;
    };
    class Nesting {
    public:
        explicit Nesting(int& depth) : m_depth(depth) { ++m_depth; }
        ~Nesting() { --m_depth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        int& m_depth;
    };

    std::deque<Posted> m_pending;
    uint64_t m_nextSerial = 0;
    int m_depth = 0;
};

}  // namespace marlwick
