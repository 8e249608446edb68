#include "support/CsvToTabLine.h"

namespace marlwick::UserFunc {

std::string CsvToTabLine(std::string_view line) {
    std::string out(line);
    bool inside = false;
    for (char& c : out) {
        if (c == '"')
            inside = !inside;
        else if (c == ',' && !inside)
            c = '\t';
    }
    return out;
}

}  // namespace marlwick::UserFunc
