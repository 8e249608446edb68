#pragma once
// A fixed number of 64-bit offsets on the C heap, left uninitialised when
// made: a table of millions of entries is then first touched, page by page,
// by whoever fills it (a loader's workers, each its own stretch) instead of
// being zeroed on one thread first. It can only shrink, in place.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

namespace marlwick {

class OffsetArray {
public:
    OffsetArray() = default;
    // `size` entries, uninitialised. Throws std::bad_alloc.
    explicit OffsetArray(std::size_t size) {
        if (size == 0) return;
        if (size > SIZE_MAX / sizeof(uint64_t)) throw std::bad_alloc();
        m_data = static_cast<uint64_t*>(std::malloc(size * sizeof(uint64_t)));
        if (!m_data) throw std::bad_alloc();
        m_size = size;
    }
    OffsetArray(const OffsetArray&) = delete;
    OffsetArray& operator=(const OffsetArray&) = delete;
    OffsetArray(OffsetArray&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)) {}
    OffsetArray& operator=(OffsetArray&& other) noexcept {
        if (this != &other) {
            std::free(m_data);
            m_data = std::exchange(other.m_data, nullptr);
            m_size = std::exchange(other.m_size, 0);
        }
        return *this;
    }
    ~OffsetArray() { std::free(m_data); }

    uint64_t* data() { return m_data; }
    const uint64_t* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    uint64_t& operator[](std::size_t i) { return m_data[i]; }
    const uint64_t& operator[](std::size_t i) const { return m_data[i]; }

    // Keeps the first `size` entries (no more than there are).
    void shrink(std::size_t size) {
        if (size >= m_size) return;
        if (size == 0) {
            std::free(m_data);
            m_data = nullptr;
            m_size = 0;
            return;
        }
        if (void* p = std::realloc(m_data, size * sizeof(uint64_t))) m_data = static_cast<uint64_t*>(p);
        m_size = size;
    }

private:
    uint64_t* m_data = nullptr;
    std::size_t m_size = 0;
};

}  // namespace marlwick
