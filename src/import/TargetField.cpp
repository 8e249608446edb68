#include "marlwick/TargetField.h"

#include <array>
#include <utility>

namespace marlwick::importing {
namespace {

// One row a kind: a new kind is a new row here.
constexpr std::array<std::pair<std::string_view, TargetKind>, 2> kKindWords = {{
    {"text", TargetKind::Text},
    {"amount", TargetKind::Amount},
}};

}  // namespace

std::optional<TargetKind> targetKindOf(std::string_view word) {
    for (const auto& [w, kind] : kKindWords)
        if (w == word) return kind;
    return std::nullopt;
}

std::string_view targetKindWord(TargetKind kind) {
    for (const auto& [w, k] : kKindWords)
        if (k == kind) return w;
    return kKindWords[0].first;
}

std::string targetKindWords() {
    std::string words;
    for (std::size_t i = 0; i < kKindWords.size(); ++i)
        words += std::string(i == 0 ? "" : i + 1 == kKindWords.size() ? " or " : ", ") + std::string(kKindWords[i].first);
    return words;
}

std::vector<std::string> fieldNames(const std::vector<TargetField>& fields) {
    std::vector<std::string> names;
    names.reserve(fields.size());
    for (const TargetField& f : fields) names.push_back(f.name);
    return names;
}

}  // namespace marlwick::importing
