#include <marlwick/HeadlessHost.h>

#include <cstdio>
#include <string>

int main() {
    marlwick::HeadlessHost host(800, 600);          // container + control, created and shown
    marlwick::Tabulon& grid = host.control();

    grid.HasHeaders(true);                          // row 0 is a header line
    if (!grid.OpenFile("timesheet.csv", marlwick::eCommaFormat)) {
        std::fprintf(stderr, "timesheet.csv could not be read\n");  // the previous document is unchanged
        return 1;
    }
    for (int32_t r = 1; r <= grid.Rows(); ++r) {    // Rows() is the highest row index
        if (!grid.GetChecked(r)) continue;
        std::string name = grid.GetCellText(r, 1);
        marlwick::Currency gross = grid.GetCellValue(r, 5);   // ten-thousandths in gross.units
        std::printf("%s: %.2f\n", name.c_str(), gross.toDouble());
    }
}
