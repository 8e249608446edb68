#pragma once
// The per-column target-field names. A file can have millions of columns, all
// mapped to a handful of names, so each column keeps a 4-byte index into the
// distinct names rather than a string of its own.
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

    std::size_t size() const { return m_ids.size(); }
    // An empty array is one that does not exist: every read of it fails.
    bool empty() const { return m_ids.empty(); }

    // Unchecked, like a vector's; `at` raises a fault outside the array.
    const std::string& operator[](std::size_t column) const { return m_names[m_ids[column]]; }
    const std::string& at(std::size_t column) const;
    void set(std::size_t column, std::string_view name);  // raises a fault outside the array

    // `count` entries, all `name`.
    void assign(std::size_t count, std::string_view name);
    void push_back(std::string_view name) { m_ids.push_back(intern(name)); }
    // New entries are empty names.
    void resize(std::size_t count) { m_ids.resize(count, intern({})); }
    void clear();

    // The first column mapped to exactly `name`, or npos.
    std::size_t find(std::string_view name) const;

    std::size_t bytesHeld() const;

    friend bool operator==(const MappingArray& a, const std::vector<std::string>& b);

private:
    uint32_t intern(std::string_view name);

    std::vector<std::string> m_names;                      // the distinct names
    std::map<std::string, uint32_t, std::less<>> m_lookup;  // name -> its index in m_names
    std::vector<uint32_t> m_ids;                           // per column: index in m_names
};

}  // namespace marlwick
