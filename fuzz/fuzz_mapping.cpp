// Fuzzer of field mapping: loads, SetMapList, SetAllFieldMappings,
// SetFieldMappingForCol and GetFieldMappingForCol with every kind of variant,
// in a fuzzed order. A model kept here says what each answer must be (each
// string read first as text by the file's rule, marlwick/TextEncoding.h):
//
//   - SetMapList fills List1 with the comma-separated names (a list of only
//     spaces changes nothing);
//   - GetAllFieldMappings after SetAllFieldMappings(s) gives s back when s
//     is not empty and a file with columns is loaded; an empty s changes
//     nothing; a load keeps mappings of the file's width and resets others;
//   - SetFieldMappingForCol sets the one entry when the mappings have it and
//     the name holds no tab, and otherwise refuses and changes nothing;
//   - GetFieldMappingForCol answers the mapping of the column the variant
//     names (a number, rounded half to even) and "(Ignore)" for anything
//     outside the file's columns or the mappings, a null, a text that is no
//     number, or a value past the 32-bit range;
//   - a field-list file is refused, naming the first line that holds a
//     comma, a tab, a NUL or a line break, exactly when it has one; the
//     names of a list taken, given to every column, come back one a column.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzInputs.h"
#include "ScratchFolder.h"
#include "control/TabulonAccess.h"
#include "marlwick/HeadlessHost.h"
#include "marlwick/MappingHelp.h"
#include "marlwick/TextEncoding.h"
#include "marlwick/Variant.h"
#include "platform/container/HeadlessContainer.h"

namespace {

using namespace marlwick;

constexpr std::string_view kIgnore = "(Ignore)";

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "mapping: %s\n", what.c_str());
    std::abort();
}

const std::string& scratchFile() {
    static const std::string path = marlwick::fuzz::scratchPath("mapping.txt");
    return path;
}

std::vector<std::string> split(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + separator.size();
    }
}

std::string asText(std::string bytes) {
    decodeText(bytes);
    return bytes;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string s;
    for (std::size_t i = 0; i < parts.size(); ++i) s += (i ? "\t" : "") + parts[i];
    return s;
}

// A mapping name: the ones with a meaning, others, or fuzzed bytes.
std::string someName(FuzzedDataProvider& in) {
    static const char* const kNames[] = {"Works No", "Employee Name", "PPS No", "(Ignore)", "", "Amount", " Amount "};
    if (in.ConsumeIntegralInRange(0, 3) == 0) return in.ConsumeRandomLengthString(12);
    return kNames[in.ConsumeIntegralInRange(0, 6)];
}

// A field-list file's text: names a line, now and then holding what no
// field name may (a comma, a tab, a NUL, a lone CR), blank lines, spaces
// around a name, CR LF line ends.
std::string fieldListText(FuzzedDataProvider& in) {
    std::string text;
    const int lines = in.ConsumeIntegralInRange(0, 8);
    for (int i = 0; i < lines; ++i) {
        std::string name = someName(in);
        if (in.ConsumeIntegralInRange(0, 3) == 0) {
            static const char kFaults[] = {',', '\t', '\0', '\r'};
            name.insert(in.ConsumeIntegralInRange<std::size_t>(0, name.size()), 1, kFaults[in.ConsumeIntegralInRange(0, 3)]);
        }
        if (in.ConsumeBool()) name = " " + name + " ";
        text += name + (in.ConsumeBool() ? "\r\n" : "\n");
    }
    return text;
}

// The first line (from 1) holding what no field name may, and what; 0 when
// there is none. A CR ending a line is its line end.
// A tab starts a field's kind, read by its own tests: the names here are
// the text before any.
std::string withoutTabs(std::string text) {
    std::replace(text.begin(), text.end(), '\t', ' ');
    return text;
}

std::optional<std::vector<std::string>> namesOf(const std::optional<std::vector<importing::TargetField>>& fields) {
    if (!fields) return std::nullopt;
    return importing::fieldNames(*fields);
}

std::pair<std::size_t, std::string> firstForbidden(std::string_view text) {
    const std::vector<std::string> lines = split(text, "\n");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find(',') != std::string_view::npos) return {i + 1, "a comma"};
        for (char c : line) {
            if (c == '\0') return {i + 1, "a NUL"};
            if (c == '\r') return {i + 1, "a line break"};
        }
    }
    return {0, ""};
}

// Half to even, in the default rounding mode.
std::optional<int64_t> columnOf(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    const double r = std::nearbyint(v);
    if (r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
    return static_cast<int64_t>(r);
}

// Ten-thousandths to the nearest whole number, a half to the even one.
std::optional<int64_t> columnOf(Currency c) {
    int64_t q = c.units / 10000;
    int64_t rest = c.units % 10000;
    if (rest < 0) {  // floor division
        --q;
        rest += 10000;
    }
    if (rest > 5000 || (rest == 5000 && (q & 1))) ++q;
    if (q < INT32_MIN || q > INT32_MAX) return std::nullopt;
    return q;
}

// A variant naming a column, with the number it stands for (none when it
// stands for none) and the column that number rounds to.
struct ColumnVariant {
    Variant variant;
    std::optional<double> number;
    std::optional<int64_t> column;
};

ColumnVariant someVariant(FuzzedDataProvider& in, int32_t cols) {
    // Mostly near the columns, where the answers differ.
    const int32_t near = in.ConsumeIntegralInRange(-3, cols + 3);
    switch (in.ConsumeIntegralInRange(0, 12)) {
        case 0: return {Variant(), 0.0, 0};
        case 1: return {Variant::null(), std::nullopt, std::nullopt};
        case 2: {
            const auto v = in.ConsumeBool() ? static_cast<int16_t>(near) : in.ConsumeIntegral<int16_t>();
            return {Variant(v), v, v};
        }
        case 3: {
            const int32_t v = in.ConsumeBool() ? near : in.ConsumeIntegral<int32_t>();
            return {Variant(v), v, v};
        }
        case 4: {
            const float v = in.ConsumeBool() ? static_cast<float>(near) + in.ConsumeFloatingPointInRange(-1.0f, 1.0f)
                                             : in.ConsumeFloatingPoint<float>();
            return {Variant(v), v, columnOf(v)};
        }
        case 5: {
            static const double kSpecial[] = {std::numeric_limits<double>::quiet_NaN(),
                                              std::numeric_limits<double>::infinity(),
                                              -std::numeric_limits<double>::infinity(),
                                              1e300, -1e300, 2147483647.5, -2147483648.5, 2147483648.0, -0.5, 0.5,
                                              1.5, 2.5, -0.0, 4.9406564584124654e-324};
            const double v = in.ConsumeBool() ? kSpecial[in.ConsumeIntegralInRange(0, 13)]
                                              : in.ConsumeFloatingPoint<double>();
            return {Variant(v), std::isnan(v) ? std::optional<double>() : v, columnOf(v)};
        }
        case 6: {
            const double v = near + (in.ConsumeIntegralInRange(-4, 4) / 4.0);  // halves and quarters
            return {Variant(v), v, columnOf(v)};
        }
        case 7: {
            const bool v = in.ConsumeBool();
            return {Variant(v), v ? -1.0 : 0.0, v ? -1 : 0};
        }
        case 8: {  // a numeric text, in one of the shapes that read as a number
            const int32_t k = near;
            static const char* const kShapes[] = {"%d", " %d", "%d ", "\t%d\r\n", "+%d", "%d.0", "%d.", "%de0",
                                                  "%d.25", "%d.5", "%d.75", "%dE+0"};
            const int shape = in.ConsumeIntegralInRange(0, 11);
            char text[64];
            std::snprintf(text, sizeof text, kShapes[shape], k);
            const double fraction = shape == 8 ? 0.25 : shape == 9 ? 0.5 : shape == 10 ? 0.75 : 0.0;
            const double v = k < 0 ? k - fraction : k + fraction;
            return {Variant(std::string(text)), v, columnOf(v)};
        }
        case 9: {  // a text that is no number
            static const char* const kTexts[] = {"", " ", "abc", "1 2", "0x1", "inf", "nan", "1e", "--1", ".", "1..2",
                                                 "1e400", "+", "1,5", "\xEF\xBC\x91", "2 columns"};
            return {Variant(kTexts[in.ConsumeIntegralInRange(0, 15)]), std::nullopt, std::nullopt};
        }
        case 10: {
            const int64_t units = in.ConsumeBool() ? int64_t{near} * 10000 + in.ConsumeIntegralInRange(-9999, 9999)
                                                   : in.ConsumeIntegral<int64_t>();
            const Currency c{units};
            return {Variant(c), c.toDouble(), columnOf(c)};
        }
        default: {  // any text, read as a number by the variant's own rules
            Variant v(in.ConsumeRandomLengthString(24));
            const std::optional<double> number = v.toNumber();
            return {v, number, number ? columnOf(*number) : std::nullopt};
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    HeadlessHost host(fuzz::deepOrLight(300, 200), fuzz::deepOrLight(200, 100));
    Tabulon& grid = host.control();
    HeadlessContainer& container = TabulonAccess::container(host);

    std::vector<std::string> mappings;  // the model: every column's mapping
    std::vector<std::string> fieldList;
    bool anyList = false;

    // The answer for a variant naming a column, against the model.
    const auto check = [&](const ColumnVariant& c) {
        const int32_t cols = grid.Cols();
        const std::string answer = grid.GetFieldMappingForCol(c.variant);
        std::string_view expected = kIgnore;
        if (c.number && *c.number <= static_cast<double>(cols) - 1 && c.column && *c.column >= 0 &&
            *c.column < static_cast<int64_t>(mappings.size()))
            expected = mappings[static_cast<std::size_t>(*c.column)];
        if (answer != expected)
            fail("column variant of type " + std::to_string(static_cast<int>(c.variant.type())) + " got \"" + answer +
                 "\", expected \"" + std::string(expected) + "\"");
        if (c.column && (*c.column < 0 || *c.column >= cols) && answer != kIgnore)
            fail("a column outside the file got a mapping");
    };

    // Loads first and maps then, so that most inputs reach mapped columns.
    const bool startLoaded = in.remaining_bytes() > 0;
    for (int op = 0; op < fuzz::deepOrLight(40, 8) && in.remaining_bytes() > 0; ++op) {
        const int kind = op == 0 && startLoaded ? 0 : op == 1 ? 1 : in.ConsumeIntegralInRange(0, 6);
        switch (kind) {
            case 0: {  // a load: the mappings fit its width or are reset
                const int columns = in.ConsumeIntegralInRange(0, fuzz::deepOrLight(12, 6));
                const std::string file = fuzz::delimitedFile(in, in.ConsumeIntegralInRange<std::size_t>(0, 4), columns,
                                                             '\t', [&](int) { return std::string("v"); });
                {
                    std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
                    out.write(file.data(), static_cast<std::streamsize>(file.size()));
                }
                if (!grid.OpenFile(scratchFile(), eTabFormat)) fail("a small regular file did not load");
                const auto cols = static_cast<std::size_t>(grid.Cols());
                if (mappings.empty() || mappings.size() != cols) mappings.assign(cols, std::string(kIgnore));
                break;
            }
            case 1: {
                std::string s;
                if (in.ConsumeBool()) {
                    const int names = in.ConsumeIntegralInRange(0, 16);
                    for (int i = 0; i < names; ++i) s += (i ? "\t" : "") + someName(in);
                } else {
                    s = fuzz::sizeable(in, 64);
                }
                grid.SetAllFieldMappings(s);
                if (const std::string text = asText(s); !text.empty()) mappings = split(text, "\t");
                // Every column by its number, and those either side.
                const int64_t widest = std::max<int64_t>(grid.Cols(), static_cast<int64_t>(mappings.size()));
                for (int64_t c = -2; c <= std::min<int64_t>(widest + 1, 64); ++c)
                    check({Variant(static_cast<int32_t>(c)), static_cast<double>(c), c});
                break;
            }
            case 2: {
                const std::string s = in.ConsumeBool() ? fuzz::sizeable(in, 64) : someName(in) + "," + someName(in);
                grid.SetMapList(s);
                const std::string text = asText(s);
                std::string_view t = text;
                while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
                while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
                if (!t.empty()) {
                    fieldList = split(t, ",");
                    anyList = true;
                }
                if (anyList) {
                    const ListBox& list1 = container.List1();
                    if (list1.ListCount() != static_cast<int32_t>(fieldList.size())) fail("List1 has other items");
                    for (int32_t i = 0; i < list1.ListCount(); ++i)
                        if (list1.List(i) != fieldList[static_cast<std::size_t>(i)]) fail("List1 has another item");
                }
                break;
            }
            case 3: {  // a field list read as the host reads it, and its names given to the columns
                const std::string text = withoutTabs(asText(fieldListText(in)));
                std::string error;
                const std::optional<std::vector<std::string>> names = namesOf(importing::parseFieldList(text, error));
                const auto [line, what] = firstForbidden(text);
                if (line != 0) {
                    if (names) fail("a field list holding " + what + " on line " + std::to_string(line) + " was taken");
                    if (error != "line " + std::to_string(line) + ": a field name cannot hold " + what)
                        fail("a field list refused with \"" + error + "\" for " + what + " on line " + std::to_string(line));
                    break;
                }
                if (!names) fail("a field list of good names was refused: " + error);
                if (names->empty() || grid.Cols() < 1) break;
                std::string list;
                std::vector<std::string> given;
                for (std::size_t i = 0; i < names->size(); ++i) list += (i ? "," : "") + (*names)[i];
                for (int32_t c = 0; c < grid.Cols(); ++c) given.push_back((*names)[static_cast<std::size_t>(c) % names->size()]);
                grid.SetMapList(list);
                fieldList = *names;
                anyList = true;
                grid.SetAllFieldMappings(joined(given));
                mappings = split(asText(joined(given)), "\t");
                if (split(grid.GetAllFieldMappings(), "\t").size() != given.size())
                    fail("a field list's names given to the columns came back as another count of mappings");
                break;
            }
            case 4: {  // one column: taken where the mappings have it and the name holds no tab
                const int32_t col = in.ConsumeIntegralInRange(-2, static_cast<int32_t>(mappings.size()) + 2);
                std::string name = someName(in);
                if (in.ConsumeIntegralInRange(0, 5) == 0) name.insert(name.size() / 2, "\t");
                const std::string text = asText(name);
                const bool taken = col >= 0 && static_cast<std::size_t>(col) < mappings.size() &&
                                   text.find('\t') == std::string::npos;
                if (grid.SetFieldMappingForCol(col, name) != taken)
                    fail("SetFieldMappingForCol(" + std::to_string(col) + ") answered otherwise");
                if (taken) mappings[static_cast<std::size_t>(col)] = text;
                check({Variant(col), static_cast<double>(col), col});
                break;
            }
            default: {
                const int variants = in.ConsumeIntegralInRange(1, 8);
                for (int i = 0; i < variants; ++i) check(someVariant(in, grid.Cols()));
                break;
            }
        }
        const std::string all = grid.GetAllFieldMappings();
        const std::string expectedAll = grid.Cols() < 1 ? std::string() : joined(mappings);
        if (all != expectedAll) fail("GetAllFieldMappings does not give the mappings back");
    }
    std::remove(scratchFile().c_str());
    return 0;
}
