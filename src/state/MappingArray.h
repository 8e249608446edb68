#pragma once
// The per-column target-field names. A file can have millions of columns, all
// mapped to a handful of names, so each column keeps a 4-byte index into the
// distinct names rather than a string of its own; and while every column has
// the same name (a file just loaded: all "(Ignore)") not even that.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace marlwick {

class MappingArray {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    MappingArray() = default;

    std::size_t size() const { return m_size; }
    // An empty array is one that does not exist: every read of it fails.
    bool empty() const { return m_size == 0; }

    // Unchecked, like a vector's; `at` raises a fault outside the array.
    const std::string& operator[](std::size_t column) const { return m_names[idAt(column)]; }
    const std::string& at(std::size_t column) const;
    void set(std::size_t column, std::string_view name);  // raises a fault outside the array

    // `count` entries, all `name`.
    void assign(std::size_t count, std::string_view name);
    void push_back(std::string_view name);
    // Room for `count` entries, taken once the entries differ.
    void reserve(std::size_t count) { m_reserve = count; }
    // New entries are empty names.
    void resize(std::size_t count);
    void clear();

    // The first column mapped to exactly `name`, or npos.
    std::size_t find(std::string_view name) const;

    std::size_t bytesHeld() const;

    friend bool operator==(const MappingArray& a, const std::vector<std::string>& b);

private:
    uint32_t intern(std::string_view name);
    uint32_t idAt(std::size_t column) const { return m_ids.empty() ? m_sharedId : m_ids[column]; }
    // Whether the entries can stay one shared name with `id` added.
    bool staysShared(uint32_t id) const { return m_ids.empty() && (m_size == 0 || id == m_sharedId); }
    // One index per column from here on.
    void perColumn();

    std::vector<std::string> m_names;                      // the distinct names
    std::map<std::string, uint32_t, std::less<>> m_lookup;  // name -> its index in m_names
    std::size_t m_size = 0;                                // entries
    uint32_t m_sharedId = 0;                               // while m_ids is empty: every entry's name
    std::vector<uint32_t> m_ids;                           // per column: index in m_names; empty while shared
    std::size_t m_reserve = 0;
};

}  // namespace marlwick
