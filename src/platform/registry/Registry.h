#pragma once
// The registry's entries and their text: a key naming what is registered,
// each with named string values.
//
//     marlwick-registry 1
//     [CLSID/{4f1c2a3b-0d5e-4c6f-8a7b-9c0d1e2f3a4b}]
//     name = "Tabulon"
//     path = "/opt/marlwick/lib/libMarlwick.so"
//     [ProgId/Marlwick.Tabulon]
//     clsid = "{4f1c2a3b-0d5e-4c6f-8a7b-9c0d1e2f3a4b}"
//     end
//
// - The text is printable ASCII (0x20 to 0x7E) in lines that each end with
//   LF; any other byte (a NUL, a CR, a byte of 0x80 or more) makes it not a
//   registry. Written values escape every such byte, so nothing an editor or
//   an encoding does to the text can change what it reads as unnoticed.
// - The first line is exactly `marlwick-registry 1`. A first line of
//   `marlwick-registry` and another version is a registry of a version this
//   reader does not know; any other first line is not a registry.
// - An entry is a line `[key]` followed by its values, one line each:
//   `name = "value"`, exactly so spaced. A key is 1 to 1024 bytes of
//   printable ASCII other than space, `[` and `]`; a name is a letter or `_`
//   then letters, digits, `_`, `.` or `-`, at most 64 bytes. A value is in
//   double quotes with the escapes \" \\ \n \r \t and \xHH (two hex digits),
//   at most 65536 bytes once read. Keys and names are case-sensitive.
// - The last line is `end`, and nothing follows its LF. A file cut short
//   anywhere therefore never reads as a smaller registry: it is refused.
// - A key given twice, a name given twice in one entry, a value before the
//   first key, or any other line makes the text not a registry: the file is
//   only ever written by this code, so anything else is damage or another
//   program's file, and it must not be overwritten as if it were empty.
// - An empty text (zero bytes) is an empty registry.
//
// Written text lists the keys, and each entry's names, in byte order; its
// reading is the same entries.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace marlwick {

using RegistryValues = std::map<std::string, std::string, std::less<>>;

class RegistryEntries {
public:
    static constexpr std::size_t kMaxKeyBytes = 1024;
    static constexpr std::size_t kMaxNameBytes = 64;
    static constexpr std::size_t kMaxValueBytes = 65536;

    static bool isKey(std::string_view key);
    static bool isName(std::string_view name);

    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }
    bool contains(std::string_view key) const { return m_entries.find(key) != m_entries.end(); }
    // The entry's values, or null when the key has none.
    const RegistryValues* find(std::string_view key) const;
    // Every entry, in key order.
    const std::map<std::string, RegistryValues, std::less<>>& all() const { return m_entries; }

    // Adds the entry or replaces all its values; every other entry stays as
    // it was. False, with nothing changed, when the key, a name or a value
    // cannot be stored (see the rules above).
    bool set(std::string_view key, RegistryValues values);
    // Takes away exactly the keys given that are present, and nothing else;
    // answers how many were taken.
    std::size_t remove(std::initializer_list<std::string_view> keys);
    std::size_t remove(const std::vector<std::string>& keys);

    // The registry's text, which reads back as these entries.
    std::string text() const;

    friend bool operator==(const RegistryEntries&, const RegistryEntries&) = default;

private:
    friend struct RegistryText;
    std::map<std::string, RegistryValues, std::less<>> m_entries;
};

enum class RegistryReadError : uint8_t {
    None,
    CannotRead,      // the file exists but could not be read
    NotARegistry,    // its bytes do not read as a registry
    UnknownVersion,  // a registry of a version this reader does not know
};

struct RegistryRead {
    RegistryReadError error = RegistryReadError::None;
    RegistryEntries entries;  // empty unless error is None
    bool ok() const { return error == RegistryReadError::None; }
};

// The entries a text holds, or why it is not a registry. Never reads past
// the text and never fails otherwise.
RegistryRead parseRegistry(std::string_view text);

}  // namespace marlwick
