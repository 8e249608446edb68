#include "textengine/ParallelWork.h"

#include <stdexcept>

#include "textengine/WorkerPool.h"

namespace marlwick {
namespace {

thread_local PiecesInOrder* t_inOrder = nullptr;

bool isOrderOf(std::vector<std::size_t> order, std::size_t count) {
    std::sort(order.begin(), order.end());
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] != i) return false;
    return order.size() == count;
}

}  // namespace

PieceRunner& pieceRunner() {
    if (t_inOrder) return *t_inOrder;
    return WorkerPool::shared();
}

PiecesInOrder::PiecesInOrder(Order order) : m_order(std::move(order)), m_outer(t_inOrder) {
    t_inOrder = this;
}

PiecesInOrder::~PiecesInOrder() {
    t_inOrder = m_outer;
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
