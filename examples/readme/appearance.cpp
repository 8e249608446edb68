#include <marlwick/HeadlessHost.h>

#include <cstdio>
#include <vector>

int main() {
    std::vector<marlwick::HeadlessHost> hosts;  // a host moves: keep it in a member or a container
    hosts.emplace_back(800, 600);
    marlwick::Tabulon& grid = hosts.back().control();

    marlwick::StdFont font = grid.Font();         // read, change one member, write back
    font.Bold(true);                              // Bold and Weight are one fact: the weight is now 700
    grid.Font(font);
    grid.BackColor(marlwick::rgb(0x33, 0x66, 0x99));
    grid.ForeColor(marlwick::systemColour(8));    // the window text; 0x80000008 says the same
    grid.BorderStyle(1);                          // the client area shrinks: laid out and repainted at once
    grid.LayoutRectangles();                      // the font reaches the layout when asked
    grid.Refresh();

    std::printf("bold %d, weight %d, back colour 0x%08x\n", grid.Font().Bold(), grid.Font().Weight(),
                grid.BackColor());
    std::printf("%s", hosts.back().storedProperties().c_str());  // what a form saves
}
