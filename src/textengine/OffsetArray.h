#pragma once
// A fixed number of unsigned offsets on the C heap, 4 or 8 bytes each as
// chosen when made, left uninitialised: a table of millions of entries is
// then first touched, page by page, by whoever fills it (a loader's workers,
// each its own stretch) instead of being zeroed on one thread first. The
// narrow width halves a loaded file's tables wherever its offsets fit in 32
// bits, which is all but the largest files. It can only shrink, in place.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

namespace marlwick {

class OffsetArray {
public:
    enum class Width : uint8_t { Narrow = 4, Wide = 8 };

    OffsetArray() = default;
    // `size` entries of `width`, uninitialised. Throws std::bad_alloc.
    OffsetArray(std::size_t size, Width width) : m_width(width) {
        if (size == 0) return;
        if (size > SIZE_MAX / entryBytes()) throw std::bad_alloc();
        m_data = std::malloc(size * entryBytes());
        if (!m_data) throw std::bad_alloc();
        m_size = size;
    }
    OffsetArray(const OffsetArray&) = delete;
    OffsetArray& operator=(const OffsetArray&) = delete;
    OffsetArray(OffsetArray&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)), m_width(other.m_width) {}
    OffsetArray& operator=(OffsetArray&& other) noexcept {
        if (this != &other) {
            std::free(m_data);
            m_data = std::exchange(other.m_data, nullptr);
            m_size = std::exchange(other.m_size, 0);
            m_width = other.m_width;
        }
        return *this;
    }
    ~OffsetArray() { std::free(m_data); }

    Width width() const { return m_width; }
    std::size_t entryBytes() const { return static_cast<std::size_t>(m_width); }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    // The entries as the type of their width, for whoever fills them.
    template <class T>
    T* data() {
        static_assert(std::is_same_v<T, uint32_t> || std::is_same_v<T, uint64_t>);
        assert(sizeof(T) == entryBytes());
        return static_cast<T*>(m_data);
    }

    uint64_t operator[](std::size_t i) const {
        return m_width == Width::Wide ? static_cast<const uint64_t*>(m_data)[i]
                                      : static_cast<const uint32_t*>(m_data)[i];
    }

    // Keeps the first `size` entries (no more than there are).
    void shrink(std::size_t size) {
        if (size >= m_size) return;
        if (size == 0) {
            std::free(m_data);
            m_data = nullptr;
            m_size = 0;
            return;
        }
        if (void* p = std::realloc(m_data, size * entryBytes())) m_data = p;
        m_size = size;
    }

private:
    void* m_data = nullptr;
    std::size_t m_size = 0;
    Width m_width = Width::Wide;
};

}  // namespace marlwick
