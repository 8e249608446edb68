#pragma once
// A target field as a field list names it: its name, the kind of value an
// import writes for it, and whether a checked line may leave it empty.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marlwick::importing {

// What an import writes for a field: the cell's text, or the cell read as
// an amount and written as a number.
enum class TargetKind { Text, Amount };

struct TargetField {
    std::string name;
    TargetKind kind = TargetKind::Text;
    bool required = false;  // a checked line's cell for it may not be empty
    bool operator==(const TargetField&) const = default;
};

// The kind a field list's word names ("text", "amount"), or nullopt.
std::optional<TargetKind> targetKindOf(std::string_view word);
// The word a field list writes for a kind.
std::string_view targetKindWord(TargetKind kind);
// "text or amount": every word targetKindOf reads.
std::string targetKindWords();

std::vector<std::string> fieldNames(const std::vector<TargetField>& fields);

}  // namespace marlwick::importing
