#pragma once
// Form storage: the text in which a host saves the properties of a control's
// placement, read into keys and values and written back.
//
//     BackColor = 0x000000FF
//     Enabled = 0
//     Font {
//         Name = "DejaVu Serif"
//         Size = 12.5
//         Bold = 1
//     }
//
// - A line holds `Key = value`, `Key {` (the start of a block of the key's own
//   properties, which a line `}` ends), a comment (`#` first) or nothing.
//   Lines end with LF; spaces, tabs and CRs around what a line holds are
//   ignored.
// - A key is a letter or `_` followed by letters, digits or `_`, at most 64
//   bytes; keys are case-sensitive.
// - A value is a string in double quotes, with the escapes \" \\ \n \r \t and
//   \xHH (two hex digits) and any other byte as it is (a written string
//   escapes every byte outside printable ASCII), or a bare token, which
//   runs to the end of the line: an integer (`-12`), a colour (`0x` and one to
//   eight hex digits, or a decimal up to 4294967295), a flag (`0` or `1`), a
//   number (`8.25`, `1e3`). A value holds at most 1024 bytes (a string once
//   its escapes are read).
// - The last line that gives a key a value or a block decides it. A line with
//   a key and `=` whose value cannot be read (none, an unterminated string, an
//   unknown escape, anything after the closing quote, too long) takes away
//   what earlier lines gave the key.
// - Everything else is skipped: a line that is none of the above, a `}` with
//   no block open, a block nested more than 8 deep with all it holds. A block
//   still open where the text ends is dropped with all it holds.
//
// Reading never fails and never reads past the text; a value of the wrong
// kind reads as nothing, so the caller keeps its default.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace marlwick {

class FormStorage {
public:
    static constexpr std::size_t kMaxKeyBytes = 64;
    static constexpr std::size_t kMaxValueBytes = 1024;
    static constexpr std::size_t kMaxDepth = 8;

    FormStorage();
    ~FormStorage();
    FormStorage(FormStorage&&) noexcept;
    FormStorage& operator=(FormStorage&&) noexcept;
    FormStorage(const FormStorage&) = delete;
    FormStorage& operator=(const FormStorage&) = delete;

    static FormStorage parse(std::string_view text);
    // Every key in the order it was first given, a block's keys indented by
    // four spaces; the empty string for no key. Its parse is this storage.
    std::string text() const;

    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }
    bool contains(std::string_view key) const { return m_entries.find(key) != m_entries.end(); }

    // Nothing when the key is missing or its value is not of that kind.
    std::optional<std::string> readString(std::string_view key) const;
    std::optional<int64_t> readInteger(std::string_view key) const;
    std::optional<uint32_t> readColor(std::string_view key) const;
    std::optional<bool> readFlag(std::string_view key) const;
    std::optional<double> readNumber(std::string_view key) const;  // finite
    const FormStorage* readBlock(std::string_view key) const;

    // Each replaces what the key had. A key that is not one, a string longer
    // than a value may be, or a number that is not finite raises a fault and
    // writes nothing.
    void writeString(std::string_view key, std::string_view value);
    void writeInteger(std::string_view key, int64_t value);
    void writeColor(std::string_view key, uint32_t value);  // as 0x and eight hex digits
    void writeFlag(std::string_view key, bool value);
    void writeNumber(std::string_view key, double value);  // the shortest text that reads back the same
    // An empty block under the key, to write its properties into.
    FormStorage& writeBlock(std::string_view key);

    // The same keys with the same values; the order they came in aside.
    friend bool operator==(const FormStorage& a, const FormStorage& b);

private:
    enum class Kind : uint8_t { Bare, Quoted, Block };
    struct Entry {
        Kind kind = Kind::Bare;
        std::string text;                    // a bare token, or a string as read
        std::unique_ptr<FormStorage> block;  // for a block
        uint64_t order = 0;
    };

    Entry& put(std::string_view key, Kind kind);
    const std::string* bare(std::string_view key) const;
    void erase(std::string_view key);
    void appendText(std::string& out, std::size_t depth) const;

    std::map<std::string, Entry, std::less<>> m_entries;
    uint64_t m_next = 0;
};

}  // namespace marlwick
