#pragma once
// The one thread's message queue. Input and repaint requests are posted and
// dispatched one at a time; `pump` is the message pass: it runs what was
// pending when it was called and returns. A message posted while the pass runs
// waits for the next pass, so a pass always ends.
#include <cstddef>
#include <deque>
#include <functional>

namespace marlwick {

class MessageQueue {
public:
    using Message = std::function<void()>;

    void post(Message message) { m_pending.push_back(std::move(message)); }

    // Cheap when nothing is pending: callers run it inside tight loops.
    void pump() {
        if (m_pending.empty()) return;
        std::deque<Message> batch;
        batch.swap(m_pending);
        for (auto& message : batch) {
            if (message) message();
        }
    }

    bool empty() const { return m_pending.empty(); }
    std::size_t size() const { return m_pending.size(); }

private:
    std::deque<Message> m_pending;
};

}  // namespace marlwick
