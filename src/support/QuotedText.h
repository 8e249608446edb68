#pragma once
// The quoted, escaped form of a text that the stored-text formats (form
// storage, the registry file) share: in double quotes, with \" \\ \n \r \t,
// and every other byte outside printable ASCII as \xHH, so a stored text is
// ASCII whatever it holds and no editor or encoding can change what it reads
// as. Any byte string round-trips.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace marlwick {

// Appends `text` in quotes, escaped.
void appendQuotedText(std::string& out, std::string_view text);

// The text of a quoted string that runs to the end of `s`, `s` starting just
// after the opening quote; nothing when an escape is unknown or cut short,
// the closing quote is missing or not last, or the text passes `maxBytes`.
std::optional<std::string> unquotedText(std::string_view s, std::size_t maxBytes);

}  // namespace marlwick
