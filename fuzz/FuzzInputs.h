#pragma once
// Host inputs built from fuzzed bytes: employee lists, delimited files and
// mapping strings shaped like the real ones (so that lines match, columns
// map and quotes and line ends land where they matter), and a way for a short
// input to make a long text.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <string>
#include <vector>

namespace marlwick::fuzz {

// A light sibling (NAME_light) is its target built with MARLWICK_FUZZ_LIGHT:
// small surfaces, few operations and short texts an input, so that it runs
// a thousand inputs a second or more on one core. The deep target keeps the
// sizes that reach long paint passes, many columns and the loader's pieces.
#ifdef MARLWICK_FUZZ_LIGHT
inline constexpr bool kLight = true;
#else
inline constexpr bool kLight = false;
#endif
template <class T>
constexpr T deepOrLight(T deep, T light) {
    return kLight ? light : deep;
}

// The longest list, file or mapping string a fuzzer builds.
inline constexpr std::size_t kMaxText = deepOrLight<std::size_t>(64 * 1024, 4 * 1024);

// `piece` repeated up to `times`, as long as the whole stays within kMaxText.
inline std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    if (piece.empty()) return text;
    const std::size_t most = kMaxText / piece.size();
    for (std::size_t i = 0; i < times && i < most; ++i) text += piece;
    return text;
}

// A piece of fuzzed bytes, now and then repeated into a long text.
inline std::string sizeable(FuzzedDataProvider& in, std::size_t pieceLength) {
    const std::string piece = in.ConsumeRandomLengthString(pieceLength);
    if (!in.ConsumeBool()) return piece;
    return repeated(piece, in.ConsumeIntegralInRange<std::size_t>(1, kMaxText));
}

// The values employees and cells are made of: few enough that lines match
// employees and several employees share a value, varied enough to reach the
// name key's word sort (several words, case, punctuation, accents).
inline const std::vector<std::string>& employeeNames() {
    static const std::vector<std::string> names = {
        "Mary Smith", "Smith Mary", "mary  smith", "Tom Brown", "O'Brien Seán", "Ann-Marie Ó Sé", "Brown, Tom", "",
        "A B C D E F G", "x", "  Mary Smith ", "Z\xC3\xA9 Z\xC3\xA9"};
    return names;
}
inline std::string someEmployeeValue(FuzzedDataProvider& in, int column) {
    switch (column) {
        case 0: return "G" + std::to_string(in.ConsumeIntegralInRange(0, 9));
        case 1: {
            const auto& names = employeeNames();
            return names[in.ConsumeIntegralInRange<std::size_t>(0, names.size() - 1)];
        }
        case 2: return in.ConsumeBool() ? "W" + std::to_string(in.ConsumeIntegralInRange(0, 9)) : "";
        case 3: return std::to_string(in.ConsumeIntegralInRange(0, 9)) + "T";
        default: return in.ConsumeRandomLengthString(8);
    }
}

// A value as it may appear in a file's cell: as stored, or changed so that
// only an exact comparison tells it apart.
inline std::string cellFrom(FuzzedDataProvider& in, const std::string& value) {
    switch (in.ConsumeIntegralInRange(0, 7)) {
        case 0: return "";
        case 1: return value + " ";
        case 2: return " " + value;
        case 3: return "x" + value;
        case 4: return in.ConsumeRandomLengthString(8);
        default: return value;
    }
}

// An employee list: records of tab-separated fields (identifier, name, works
// number, PPS number, and now and then a fifth that is never cut out), CR LF
// between records; sometimes quotes around or inside a field, a lone CR or
// LF, spaces around a field, an empty line, fewer fields, or raw bytes.
inline std::string employeeList(FuzzedDataProvider& in, std::size_t maxRecords) {
    std::string list;
    const std::size_t records = in.ConsumeIntegralInRange<std::size_t>(0, maxRecords);
    for (std::size_t k = 0; k < records && list.size() < kMaxText; ++k) {
        if (k) list += "\r\n";
        const int fields = in.ConsumeIntegralInRange(0, 8) == 0 ? in.ConsumeIntegralInRange(0, 5) : 4;
        for (int f = 0; f < fields; ++f) {
            if (f) list += '\t';
            std::string value = someEmployeeValue(in, f);
            switch (in.ConsumeIntegralInRange(0, 11)) {
                case 0: value = "\"" + value + "\""; break;
                case 1: value.insert(value.size() / 2, "\""); break;
                case 2: value = " " + value + "  "; break;
                case 3: value += in.ConsumeBool() ? "\r" : "\n"; break;
                case 4: value = in.ConsumeRandomLengthString(16); break;
                default: break;
            }
            list += value;
        }
    }
    return list;
}

// A delimited file of `columns` fields a line at most, each line's cells
// made by `cell(column)`, lines ended by CR LF, LF or CR.
template <class Cell>
std::string delimitedFile(FuzzedDataProvider& in, std::size_t lines, int columns, char separator, Cell cell) {
    std::string file;
    for (std::size_t r = 0; r < lines && file.size() < kMaxText; ++r) {
        const int fields = in.ConsumeIntegralInRange(0, 6) == 0 ? in.ConsumeIntegralInRange(0, columns) : columns;
        for (int c = 0; c < fields; ++c) {
            if (c) file += separator;
            file += cell(c);
        }
        switch (in.ConsumeIntegralInRange(0, 5)) {
            case 0: file += '\n'; break;
            case 1: file += '\r'; break;
            default: file += "\r\n"; break;
        }
    }
    return file;
}

}  // namespace marlwick::fuzz
