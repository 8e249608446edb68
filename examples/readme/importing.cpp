#include <marlwick/HeadlessHost.h>
#include <marlwick/Import.h>
#include <marlwick/MappingHelp.h>

#include <cstdio>
#include <string>
#include <vector>

namespace im = marlwick::importing;

int main() {
    marlwick::HeadlessHost host(800, 600);
    marlwick::Tabulon& grid = host.control();
    const std::vector<im::TargetField> fields = {{"Works No"}, {"Employee Name"}, {"PPS No"},
                                               {"Hours", im::TargetKind::Amount}, {"Rate", im::TargetKind::Amount},
                                               {"Gross", im::TargetKind::Amount}};
    grid.SetMapList("(Ignore),Works No,Employee Name,PPS No,Hours,Rate,Gross");
    grid.HasHeaders(true);
    if (!grid.OpenFile("timesheet.csv", marlwick::eCommaFormat)) return 1;
    im::applyMappingHelp(grid, im::fieldNames(fields), nullptr);    // a header naming a field maps its column
    grid.SetEmpList("E-1001\tMary Smith\tW7\t1234567T\r\nE-1002\tTom Brown\tW9\t7654321X");
    grid.MatchWith(marlwick::eWorksNo);

    im::ImportRequest request;
    request.path = "timesheet.sqlite";
    request.format = im::OutputFormat::Sqlite;
    request.fields = fields;                        // the amounts written as numbers
    std::printf("%s\n", im::runImport(grid, request).message.c_str());
    std::printf("%s\n", im::runImport(grid, request).message.c_str());   // the table holds rows now
    request.ifExists = im::IfExists::Replace;       // its rows, in the transaction of the new ones
    std::printf("%s\n", im::runImport(grid, request).message.c_str());
}
