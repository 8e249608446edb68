#include <marlwick/HeadlessHost.h>

#include <cstdio>
#include <string>

// Lines or columns as text: "1", "0-6", "1,3", or "all".
std::string text(const marlwick::IndexSet& set) {
    if (set.all()) return "all";
    std::string out;
    for (const marlwick::IndexSet::Run& r : set.runs())
        out += (out.empty() ? "" : ",") + std::to_string(r.first) + (r.last > r.first ? "-" + std::to_string(r.last) : "");
    return out;
}

int main() {
    marlwick::HeadlessHost host(800, 600);
    marlwick::Tabulon& grid = host.control();
    grid.HasHeaders(true);
    grid.SetEmpList("E-1001\tMary Smith\tW7\t1234567T\r\nE-1002\tTom Brown\tW9\t7654321X");

    // Once each call or input is done: what it changed, all of it in one notification.
    host.setChangeListener([&](const marlwick::GridChanges& c) {
        std::string heard;
        if (c.loaded) heard += " loaded " + std::to_string(grid.Rows()) + " lines;";
        if (!c.checks.empty()) heard += " checks " + text(c.checks) + ";";
        if (!c.mappings.empty()) heard += " mappings " + text(c.mappings) + ";";
        if (!c.matches.empty()) heard += " matches " + text(c.matches) + (c.matchedByRun ? " by a run;" : ";");
        std::printf("heard:%s %d checked\n", heard.c_str(), grid.CheckedRowsCount());
    });
    if (!grid.OpenFile("timesheet.csv", marlwick::eCommaFormat)) return 1;
    grid.SetAllFieldMappings("Works No\t(Ignore)\t(Ignore)\t(Ignore)\t(Ignore)\t(Ignore)\t(Ignore)");
    grid.MatchWith(marlwick::eWorksNo);  // the key's column maps to "Works No": MatchUp runs
    host.press(175, 50);                 // line 1's check box
    grid.SetChecked(3, false);
    grid.SelectAll();                    // lines 1 and 3 again
    grid.SelectAll();                    // nothing changed: nothing heard
}
