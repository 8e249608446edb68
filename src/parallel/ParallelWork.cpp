#include "parallel/ParallelWork.h"

#include <atomic>
#include <stdexcept>

#include "parallel/WorkerPool.h"

namespace marlwick {
namespace {

// The innermost PiecesInOrder alive, for the whole process rather than per
// thread: a thread_local here would live in the dynamic TLS of
// libMarlwick.so, which hosts load with dlopen, and the leak checker of the
// sanitizer build faults reading that at exit. Tests set it from one thread.
std::atomic<PiecesInOrder*> g_inOrder{nullptr};

bool isOrderOf(std::vector<std::size_t> order, std::size_t count) {
    std::sort(order.begin(), order.end());
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] != i) return false;
    return order.size() == count;
}

}  // namespace

PieceRunner& pieceRunner() {
    if (PiecesInOrder* inOrder = g_inOrder.load(std::memory_order_acquire)) return *inOrder;
    return WorkerPool::shared();
}

PiecesInOrder::PiecesInOrder(Order order) : m_order(std::move(order)), m_outer(g_inOrder.load()) {
    g_inOrder.store(this, std::memory_order_release);
}

PiecesInOrder::~PiecesInOrder() {
    g_inOrder.store(m_outer, std::memory_order_release);
}

void PiecesInOrder::finish(PieceJob& job) {
    if (job.m_taken >= job.count()) return;
    const std::vector<std::size_t> order = m_order(job.count());
    if (!isOrderOf(order, job.count())) throw std::logic_error("not an order of the pieces");
    job.m_taken = job.count();
    for (const std::size_t i : order) {
        job.run(i);
        ++job.m_finished;
    }
}

void PiecesInOrder::abandon(PieceJob& job) {
    job.m_taken = job.m_finished = job.count();
}

}  // namespace marlwick
