/*
 * Converts between the registry's text and its entries, and holds stored keys, names and values to
 * the format's rules. Parsing is one forward pass that cuts lines off the front of the text and,
 * at the first departure from the format, gives up everything gathered so far. The parser and set
 * use the same isKey and isName checks, so an entry added by set has a key and names the parser
 * accepts. Writing walks the sorted maps, so equal entries give equal text.
 */
#include "platform/registry/Registry.h"

#include <algorithm>
#include <optional>

#include "support/QuotedText.h"

namespace marlwick {
namespace {

constexpr std::string_view kHeader = "marlwick-registry 1";
// The trailing space is part of the word, so a first line of `marlwick-registry` alone is not
// taken for a registry of another version.
constexpr std::string_view kHeaderWord = "marlwick-registry ";
constexpr std::string_view kEnd = "end";
// Includes the opening quote, so what follows a match starts at the value's first character.
constexpr std::string_view kAssign = " = \"";

// Bytes of 0x80 and above fail whether char is signed or not: they are either negative or greater
// than 0x7E.
bool isPrintable(char c) { return c >= 0x20 && c <= 0x7E; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isNameStart(char c) { return isLetter(c) || c == '_'; }
bool isNamePart(char c) { return isNameStart(c) || isDigit(c) || c == '.' || c == '-'; }
bool isKeyByte(char c) { return isPrintable(c) && c != ' ' && c != '[' && c != ']'; }

}  // namespace

// Reads the text into the entries a friend may fill directly.
struct RegistryText {
    static RegistryRead parse(std::string_view text);
};

bool RegistryEntries::isKey(std::string_view key) {
    return !key.empty() && key.size() <= kMaxKeyBytes && std::all_of(key.begin(), key.end(), isKeyByte);
}

bool RegistryEntries::isName(std::string_view name) {
    // The empty check has to come first, since front() and begin() + 1 are undefined on an empty
    // view.
    return !name.empty() && name.size() <= kMaxNameBytes && isNameStart(name.front()) &&
           std::all_of(name.begin() + 1, name.end(), isNamePart);
}

const RegistryValues* RegistryEntries::find(std::string_view key) const {
    const auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : &it->second;
}

bool RegistryEntries::set(std::string_view key, RegistryValues values) {
    if (!isKey(key)) return false;
    // Everything is checked before the map is touched, so a refusal cannot leave the entry half
    // replaced.
    for (const auto& [name, value] : values)
        if (!isName(name) || value.size() > kMaxValueBytes) return false;
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        m_entries.emplace(std::string(key), std::move(values));
    else
        it->second = std::move(values);
    return true;
}

std::size_t RegistryEntries::remove(std::initializer_list<std::string_view> keys) {
    std::size_t removed = 0;
    // A key listed twice is counted once, because the second lookup no longer finds it.
    for (const std::string_view key : keys) {
        if (const auto it = m_entries.find(key); it != m_entries.end()) {
            m_entries.erase(it);
            ++removed;
        }
    }
    return removed;
}

std::size_t RegistryEntries::remove(const std::vector<std::string>& keys) {
    std::size_t removed = 0;
    for (const std::string& key : keys) {
        if (const auto it = m_entries.find(key); it != m_entries.end()) {
            m_entries.erase(it);
            ++removed;
        }
    }
    return removed;
}

std::string RegistryEntries::text() const {
    std::string out(kHeader);
    out += '\n';
    for (const auto& [key, values] : m_entries) {
        out += '[';
        out += key;
        out += "]\n";
        for (const auto& [name, value] : values) {
            out += name;
            out += " = ";
            appendQuotedText(out, value);
            out += '\n';
        }
    }
    out += kEnd;
    out += '\n';
    return out;
}

RegistryRead RegistryText::parse(std::string_view text) {
    RegistryRead read;
    // Must precede the header check, which would refuse an empty text.
    if (text.empty()) return read;
    // Answers with a new result, so entries read before the fault never reach the caller.
    const auto refuse = [](RegistryReadError error) {
        RegistryRead r;
        r.error = error;
        return r;
    };

    // The first line decides whose file this is, before anything else is read.
    const std::size_t firstEnd = text.find('\n');
    // Without an LF, firstEnd is npos and this takes the whole text. The wording is therefore
    // judged first, and a correct header lacking its LF is refused further down.
    const std::string_view first = text.substr(0, firstEnd);
    if (first != kHeader) {
        // `marlwick-registry 27` is an unknown version, while `marlwick-registry 1a` is not a
        // registry.
        const bool ours = first.starts_with(kHeaderWord) && first.size() > kHeaderWord.size() &&
                          std::all_of(first.begin() + static_cast<std::ptrdiff_t>(kHeaderWord.size()), first.end(),
                                      isDigit);
        return refuse(ours ? RegistryReadError::UnknownVersion : RegistryReadError::NotARegistry);
    }
    if (firstEnd == std::string_view::npos) return refuse(RegistryReadError::NotARegistry);
    text.remove_prefix(firstEnd + 1);

    // Null until the first key line. It points into the map, whose elements stay in place as
    // others are added.
    RegistryValues* current = nullptr;
    for (;;) {
        const std::size_t eol = text.find('\n');
        if (eol == std::string_view::npos) return refuse(RegistryReadError::NotARegistry);  // cut short
        const std::string_view line = text.substr(0, eol);
        text.remove_prefix(eol + 1);
        if (!std::all_of(line.begin(), line.end(), isPrintable)) return refuse(RegistryReadError::NotARegistry);

        if (line == kEnd) {
            if (!text.empty()) return refuse(RegistryReadError::NotARegistry);
            return read;
        }
        if (line.starts_with('[')) {
            if (!line.ends_with(']')) return refuse(RegistryReadError::NotARegistry);
            const std::string_view key = line.substr(1, line.size() >= 2 ? line.size() - 2 : 0);
            if (line.size() < 2 || !RegistryEntries::isKey(key)) return refuse(RegistryReadError::NotARegistry);
            // try_emplace keeps an entry that is already there and reports that nothing was added,
            // which is how a repeated key shows.
            const auto [it, added] = read.entries.m_entries.try_emplace(std::string(key));
            if (!added) return refuse(RegistryReadError::NotARegistry);
            current = &it->second;
            continue;
        }

        // For `path = "x"` nameEnd stops at 4, the four bytes from there match kAssign, and the
        // value's text starts at 8. The scan would also accept a leading digit, so isName still
        // has to check the name.
        std::size_t nameEnd = 0;
        while (nameEnd < line.size() && isNamePart(line[nameEnd])) ++nameEnd;
        const std::string_view name = line.substr(0, nameEnd);
        if (!current || !RegistryEntries::isName(name) || line.substr(nameEnd, kAssign.size()) != kAssign)
            return refuse(RegistryReadError::NotARegistry);
        std::optional<std::string> value =
            unquotedText(line.substr(nameEnd + kAssign.size()), RegistryEntries::kMaxValueBytes);
        if (!value) return refuse(RegistryReadError::NotARegistry);
        if (!current->try_emplace(std::string(name), std::move(*value)).second)
            return refuse(RegistryReadError::NotARegistry);
    }
}

RegistryRead parseRegistry(std::string_view text) { return RegistryText::parse(text); }

}  // namespace marlwick
