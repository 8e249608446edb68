#pragma once
// A text of more bytes than a 32-bit count can say, without the memory: a
// private anonymous mapping reserves no memory, and its pages read as zeros
// and take none until written, so a text of 4 GiB costs only the few pages a
// test writes into it.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstring>
#include <string_view>

namespace marlwick::test {

class HugeText {
public:
    explicit HugeText(std::size_t size) : m_size(size) {
        void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        m_data = p == MAP_FAILED ? nullptr : static_cast<char*>(p);
    }
    ~HugeText() {
        if (m_data) ::munmap(m_data, m_size);
    }
    HugeText(const HugeText&) = delete;
    HugeText& operator=(const HugeText&) = delete;

    // False when the address space could not be had.
    bool ok() const { return m_data != nullptr; }
    // Writes `bytes` at `offset`; fails the test when they do not fit.
    void put(std::size_t offset, std::string_view bytes) {
        if (offset > m_size || bytes.size() > m_size - offset) {
            ADD_FAILURE() << bytes.size() << " bytes at " << offset << " do not fit in " << m_size;
            return;
        }
        std::memcpy(m_data + offset, bytes.data(), bytes.size());
    }
    std::string_view view() const { return {m_data, m_size}; }

private:
    std::size_t m_size;
    char* m_data = nullptr;
};

}  // namespace marlwick::test
