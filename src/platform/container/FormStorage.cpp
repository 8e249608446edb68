#include "platform/container/FormStorage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "support/Fault.h"
#include "support/QuotedText.h"

namespace marlwick {
namespace {

// The carriage return is included so that lines ending in CR LF read like those ending in LF.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isKeyStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isKeyPart(char c) { return isKeyStart(c) || isDigit(c); }

// The result is a view into the same characters, so it must not outlive them.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The empty test comes first because front() and begin() + 1 need at least one character.
bool isKey(std::string_view key) {
    return !key.empty() && key.size() <= FormStorage::kMaxKeyBytes && isKeyStart(key.front()) &&
           std::all_of(key.begin() + 1, key.end(), isKeyPart);
}

// The value when the whole text is one, in range.
template <class T, class... Base>
std::optional<T> wholeNumber(std::string_view s, Base... base) {
    T value{};
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value, base...);
    // Both tests are needed: "12x" converts without an error but stops at the x, while a number
    // too large for T is read to its end and reports a range error.
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

bool allDigits(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), isDigit); }

}  // namespace

FormStorage::FormStorage() = default;
FormStorage::~FormStorage() = default;
FormStorage::FormStorage(FormStorage&&) noexcept = default;
FormStorage& FormStorage::operator=(FormStorage&&) noexcept = default;

// Finds or makes the entry for a key and empties it for a value of the given kind, which the
// caller then fills in. An existing key keeps its order number, so rewriting it leaves its place
// in the text; a key erased and put again moves to the end. A block held before is destroyed here,
// and references into it end with it.
FormStorage::Entry& FormStorage::put(std::string_view key, Kind kind) {
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        it = m_entries.emplace(std::string(key), Entry{}).first;
        it->second.order = m_next++;
    }
    Entry& entry = it->second;
    entry.kind = kind;
    entry.text.clear();
    entry.block.reset();
    return entry;
}

void FormStorage::erase(std::string_view key) {
    if (const auto it = m_entries.find(key); it != m_entries.end()) m_entries.erase(it);
}

FormStorage FormStorage::parse(std::string_view text) {
    struct Open {
        std::string key;
        FormStorage block;
    };
    FormStorage root;
    std::vector<Open> open;     // the blocks being read, innermost last
    std::size_t skipped = 0;    // depth inside a block nested too deep
    // Looked up afresh at each call, because adding to or removing from the open blocks can move
    // them or end their life.
    const auto current = [&]() -> FormStorage& { return open.empty() ? root : open.back().block; };

    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        // On a last line without a newline eol is npos: substr then takes all that is left, and
        // the next step empties the text, which ends the loop.
        const std::string_view line = trimmed(text.substr(0, eol));
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);

        if (line.empty() || line.front() == '#') continue;
        if (line == "}") {
            // Braces inside a skipped block are counted off first, so they cannot close a block
            // that is being kept. A closing brace with nothing open is ignored.
            if (skipped > 0) {
                --skipped;
            } else if (!open.empty()) {
                // The finished block is taken off the stack before it is stored, so that current()
                // is its parent. Since it is stored only at its closing brace, it replaces an
                // earlier value of the same key whole.
                Open done = std::move(open.back());
                open.pop_back();
                current().put(done.key, Kind::Block).block = std::make_unique<FormStorage>(std::move(done.block));
            }
            continue;
        }

        std::size_t keyEnd = 0;
        while (keyEnd < line.size() && isKeyPart(line[keyEnd])) ++keyEnd;
        const std::string_view key = line.substr(0, keyEnd);
        if (!isKey(key)) continue;
        const std::string_view rest = trimmed(line.substr(keyEnd));

        if (rest == "{") {
            // Once a block is skipped, blocks opened inside it only raise the count. With a depth
            // limit of 2, a third nested block makes it 1 and a fourth makes it 2, and two closing
            // braces bring it back to 0.
            if (skipped > 0 || open.size() >= kMaxDepth)
                ++skipped;
            else
                open.push_back({std::string(key), FormStorage()});
            continue;
        }
        // What follows the key must be an assignment: "a-b = 1" splits into the key "a" and the
        // rest "-b = 1", and is dropped.
        if (skipped > 0 || rest.empty() || rest.front() != '=') continue;

        const std::string_view value = trimmed(rest.substr(1));
        FormStorage& into = current();
        // A value that cannot be kept erases the key, so the last line for a key decides even when
        // it is unusable: "a = 1" followed by "a =" leaves no a.
        if (value.empty()) {
            into.erase(key);
        } else if (value.front() == '"') {
            std::optional<std::string> s = unquotedText(value.substr(1), FormStorage::kMaxValueBytes);
            if (s)
                into.put(key, Kind::Quoted).text = std::move(*s);
            else
                into.erase(key);
        } else if (value.size() > kMaxValueBytes) {
            into.erase(key);
        } else {
            // Stored as it stands. Whether it is a number, a colour or a flag is decided by the
            // reader that asks for it.
            into.put(key, Kind::Bare).text = std::string(value);
        }
    }
    return root;  // blocks still open are dropped
}

void FormStorage::appendText(std::string& out, std::size_t depth) const {
    // Pointers are sorted because an entry owns its block and cannot be copied. They stay good
    // since nothing changes the entries during the walk.
    std::vector<const std::pair<const std::string, Entry>*> inOrder;
    inOrder.reserve(m_entries.size());
    for (const auto& entry : m_entries) inOrder.push_back(&entry);
    std::sort(inOrder.begin(), inOrder.end(), [](auto a, auto b) { return a->second.order < b->second.order; });

    const std::string indent(depth * 4, ' ');
    for (const auto* item : inOrder) {
        const Entry& entry = item->second;
        out += indent;
        out += item->first;
        switch (entry.kind) {
            case Kind::Bare: out += " = " + entry.text + "\n"; break;
            case Kind::Quoted:
                out += " = ";
                appendQuotedText(out, entry.text);
                out += '\n';
                break;
            case Kind::Block:
                out += " {\n";
                // Each level of nesting is one call deeper and four spaces further in. An entry
                // without a block object is written as an empty pair of braces.
                if (entry.block) entry.block->appendText(out, depth + 1);
                out += indent + "}\n";
                break;
        }
    }
}

std::string FormStorage::text() const {
    std::string out;
    appendText(out, 0);
    return out;
}

// Null for a quoted value too, so "5" in quotes is a string and never a number. The pointer leads
// into the entry and holds only until that entry changes.
const std::string* FormStorage::bare(std::string_view key) const {
    const auto it = m_entries.find(key);
    if (it == m_entries.end() || it->second.kind != Kind::Bare) return nullptr;
    return &it->second.text;
}

std::optional<std::string> FormStorage::readString(std::string_view key) const {
    const auto it = m_entries.find(key);
    if (it == m_entries.end() || it->second.kind != Kind::Quoted) return std::nullopt;
    return it->second.text;
}

std::optional<int64_t> FormStorage::readInteger(std::string_view key) const {
    const std::string* s = bare(key);
    if (!s) return std::nullopt;
    // The minus is set aside only for the digit test, which refuses "-", "--5" and "+5". The
    // conversion gets the text with its sign, so the smallest 64-bit value can be read as well.
    const std::string_view digits = s->starts_with('-') ? std::string_view(*s).substr(1) : std::string_view(*s);
    if (!allDigits(digits)) return std::nullopt;
    return wholeNumber<int64_t>(*s);
}

std::optional<uint32_t> FormStorage::readColor(std::string_view key) const {
    const std::string* s = bare(key);
    if (!s) return std::nullopt;
    if (s->starts_with("0x") || s->starts_with("0X")) {
        // The prefix is cut off because from_chars does not take it. Eight hex digits always fit
        // 32 bits; a decimal colour may not, and 4294967296 gives nothing.
        const std::string_view digits = std::string_view(*s).substr(2);
        if (digits.empty() || digits.size() > 8 || !std::all_of(digits.begin(), digits.end(), isHexDigit))
            return std::nullopt;
        return wholeNumber<uint32_t>(digits, 16);
    }
    if (!allDigits(*s)) return std::nullopt;
    return wholeNumber<uint32_t>(*s);
}

// Only the exact texts count: "01" and "true" give nothing, not false.
std::optional<bool> FormStorage::readFlag(std::string_view key) const {
    const std::string* s = bare(key);
    if (!s || (*s != "0" && *s != "1")) return std::nullopt;
    return *s == "1";
}

std::optional<double> FormStorage::readNumber(std::string_view key) const {
    const std::string* s = bare(key);
    // Only decimal forms: no sign but a leading minus, no "inf" or "nan".
    if (!s || s->empty() || !(isDigit(s->front()) || s->front() == '-' || s->front() == '.')) return std::nullopt;
    const std::optional<double> value = wholeNumber<double>(*s);
    // "-inf" passes the test of the first character and converts, so the infinity is caught here.
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

const FormStorage* FormStorage::readBlock(std::string_view key) const {
    const auto it = m_entries.find(key);
    if (it == m_entries.end() || it->second.kind != Kind::Block) return nullptr;
    return it->second.block.get();
}

void FormStorage::writeString(std::string_view key, std::string_view value) {
    require(isKey(key), "not a storage key");
    // kMaxValueBytes is also the limit parse hands to unquotedText.
    require(value.size() <= kMaxValueBytes, "string too long to store");
    put(key, Kind::Quoted).text = std::string(value);
}

void FormStorage::writeInteger(std::string_view key, int64_t value) {
    require(isKey(key), "not a storage key");
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so the conversion
    // cannot run out of room.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    put(key, Kind::Bare).text.assign(buffer, result.ptr);
}

void FormStorage::writeColor(std::string_view key, uint32_t value) {
    require(isKey(key), "not a storage key");
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = "0x";
    // Runs from the top four bits down and keeps leading zeros, so 255 becomes 0x000000FF.
    for (int shift = 28; shift >= 0; shift -= 4) text += kHex[(value >> shift) & 15];
    put(key, Kind::Bare).text = std::move(text);
}

void FormStorage::writeFlag(std::string_view key, bool value) {
    require(isKey(key), "not a storage key");
    put(key, Kind::Bare).text.assign(1, value ? '1' : '0');
}

void FormStorage::writeNumber(std::string_view key, double value) {
    require(isKey(key), "not a storage key");
    // An infinity or a NaN would be written as a word that readNumber refuses.
    require(std::isfinite(value), "number not finite");
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as exactly the same
    // double.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    require(result.ec == std::errc(), "number not written");
    put(key, Kind::Bare).text.assign(buffer, result.ptr);
}

// The block starts empty even if the key had one before. The caller fills it through the
// reference, which is good until the key is written again or erased, or this storage goes away.
FormStorage& FormStorage::writeBlock(std::string_view key) {
    require(isKey(key), "not a storage key");
    Entry& entry = put(key, Kind::Block);
    entry.block = std::make_unique<FormStorage>();
    return *entry.block;
}

// The order of the keys does not count, but the spelling of values does: a bare 15 and a bare 0x0F
// differ although both read as the same colour. With the sizes equal, finding each key of a in b
// is enough.
bool operator==(const FormStorage& a, const FormStorage& b) {
    if (a.m_entries.size() != b.m_entries.size()) return false;
    for (const auto& [key, entry] : a.m_entries) {
        const auto it = b.m_entries.find(key);
        if (it == b.m_entries.end()) return false;
        const FormStorage::Entry& other = it->second;
        if (entry.kind != other.kind || entry.text != other.text) return false;
        if (entry.kind == FormStorage::Kind::Block) {
            // A missing block object compares as an empty block, in line with how appendText
            // writes it.
            const FormStorage none;
            const FormStorage& mine = entry.block ? *entry.block : none;
            const FormStorage& theirs = other.block ? *other.block : none;
            if (!(mine == theirs)) return false;
        }
    }
    return true;
}

}  // namespace marlwick
