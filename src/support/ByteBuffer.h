#pragma once
// A growable block of bytes on the C heap, so that it can be shrunk in place
// (realloc) once a loader has compacted text into it.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace marlwick {

class ByteBuffer {
public:
    ByteBuffer() = default;
    explicit ByteBuffer(std::size_t size) { resize(size); }
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;
    ByteBuffer(ByteBuffer&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)) {}
    ByteBuffer& operator=(ByteBuffer&& other) noexcept {
        if (this != &other) {
            std::free(m_data);
            m_data = std::exchange(other.m_data, nullptr);
            m_size = std::exchange(other.m_size, 0);
        }
        return *this;
    }
    ~ByteBuffer() { std::free(m_data); }

    char* data() { return m_data; }
    const char* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    // Grows or shrinks; new bytes are uninitialised. Throws std::bad_alloc.
    void resize(std::size_t size) {
        if (size == 0) {
            std::free(m_data);
            m_data = nullptr;
            m_size = 0;
            return;
        }
        void* p = std::realloc(m_data, size);
        if (!p) throw std::bad_alloc();
        m_data = static_cast<char*>(p);
        m_size = size;
    }

    static ByteBuffer copyOf(const void* bytes, std::size_t size) {
        ByteBuffer b(size);
        if (size) std::memcpy(b.m_data, bytes, size);
        return b;
    }

private:
    char* m_data = nullptr;
    std::size_t m_size = 0;
};

}  // namespace marlwick
