#include "state/MappingArray.h"

#include <algorithm>

#include "support/Fault.h"

namespace marlwick {

const std::string& MappingArray::at(std::size_t column) const {
    require(column < m_size, "no mapping for that column");
    return (*this)[column];
}

void MappingArray::set(std::size_t column, std::string_view name) {
    require(column < m_size, "no mapping for that column");
    const uint32_t id = intern(name);
    if (staysShared(id)) return;
    perColumn();
    m_ids[column] = id;
}

void MappingArray::assign(std::size_t count, std::string_view name) {
    clear();
    m_sharedId = intern(name);
    m_size = count;
}

void MappingArray::push_back(std::string_view name) {
    const uint32_t id = intern(name);
    if (staysShared(id)) {
        m_sharedId = id;
    } else {
        perColumn();
        m_ids.push_back(id);
    }
    ++m_size;
}

void MappingArray::resize(std::size_t count) {
    const uint32_t id = intern({});
    if (count > m_size && staysShared(id)) {
        m_sharedId = id;
    } else if (!m_ids.empty() || count > m_size) {
        perColumn();
        m_ids.resize(count, id);
    }
    m_size = count;
}

void MappingArray::clear() {
    m_ids.clear();
    m_names.clear();
    m_lookup.clear();
    m_size = 0;
    m_sharedId = 0;
}

void MappingArray::perColumn() {
    if (!m_ids.empty()) return;
    m_ids.reserve(std::max(m_reserve, m_size + 1));
    m_ids.assign(m_size, m_sharedId);
}

std::size_t MappingArray::find(std::string_view name) const {
    const auto known = m_lookup.find(name);
    if (known == m_lookup.end()) return npos;
    if (m_ids.empty()) return m_size > 0 && known->second == m_sharedId ? 0 : npos;
    const auto at = std::find(m_ids.begin(), m_ids.end(), known->second);
    return at == m_ids.end() ? npos : static_cast<std::size_t>(at - m_ids.begin());
}

std::size_t MappingArray::bytesHeld() const {
    std::size_t bytes = m_ids.capacity() * sizeof(uint32_t);
    for (const auto& name : m_names) bytes += sizeof(std::string) + name.capacity() + 48;  // 48: a map node
    return bytes;
}

uint32_t MappingArray::intern(std::string_view name) {
    const auto known = m_lookup.find(name);
    if (known != m_lookup.end()) return known->second;
    // Taken before the append, so it is the new name's position: with two names held, the third
    // gets 2.
    const auto id = static_cast<uint32_t>(m_names.size());
    m_names.emplace_back(name);
    m_lookup.emplace(m_names.back(), id);
    return id;
}

bool operator==(const MappingArray& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < b.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace marlwick
