#pragma once
// A notification as one line of text, the parts in a fixed order, so that a
// table of cases reads as what a host hears: "checks 2; mappings 0-1",
// "matches 0,2 by run", "checks all; matches all; widths all; loaded".
#include <ostream>
#include <string>

#include "marlwick/GridChanges.h"

namespace marlwick {

inline std::string describe(const IndexSet& set) {
    if (set.all()) return "all";
    std::string text;
    for (const IndexSet::Run& r : set.runs()) {
        if (!text.empty()) text += ',';
        text += std::to_string(r.first);
        if (r.last != r.first) text += '-' + std::to_string(r.last);
    }
    return text;
}

inline std::string describe(const GridChanges& c) {
    std::string text;
    const auto part = [&](const std::string& p) { text += (text.empty() ? "" : "; ") + p; };
    if (!c.checks.empty()) part("checks " + describe(c.checks));
    if (!c.mappings.empty()) part("mappings " + describe(c.mappings));
    if (!c.matches.empty())
        part("matches " + describe(c.matches) +
             (c.matchedByHand && c.matchedByRun ? " by hand and run"
              : c.matchedByHand                 ? " by hand"
              : c.matchedByRun                  ? " by run"
                                                : ""));
    if (!c.widths.empty()) part("widths " + describe(c.widths));
    if (c.currentCell) part("current cell");
    if (c.loaded) part("loaded");
    if (c.headerLine) part("header line");
    if (c.fieldList) part("field list");
    if (c.employeeList) part("employee list");
    return text;
}

inline void PrintTo(const GridChanges& c, std::ostream* os) { *os << '"' << describe(c) << '"'; }

}  // namespace marlwick
