#include <marlwick/HeadlessHost.h>

#include <cstdio>

using namespace marlwick;

int main() {
    HeadlessHost host(640, 240);         // room for six lines: the grid scrolls
    Tabulon& grid = host.control();
    grid.HasHeaders(true);
    grid.SetMapList("(Ignore),Works No,Employee Name,Gross");
    if (!grid.OpenFile("timesheet.csv", eCommaFormat)) return 1;

    host.press(175, 50);                 // left button down, up, click: flips line 1's check box
    std::printf("line 1 checked: %d\n", grid.GetChecked(1));
    host.press(300, 30);                 // opens the field list under the column at x 300
    std::printf("field list shown: %d, focus: %s\n", host.window("List1").visible, host.focusedWindow().c_str());
    host.key(kKeyDown);                  // a whole key stroke to the focused window
    host.key(kKeyReturn);                // picks the field: the list closes
    std::printf("column 1 maps to: %s\n", grid.GetFieldMappingForCol(1).c_str());

    host.mouseDown(kLeftButton, kShiftMask, 400, 200);   // one press at a time: down, then up
    host.mouseUp(kLeftButton, kShiftMask, 400, 200);
    host.doubleClick(400, 200);          // down, up, click, double click, up
    std::printf("wheel status: %d\n", host.wheel(-120, 400, 200));  // MouseWheel with the screen point,
                                                                     // then the focused window
    host.focusAway();                    // the host's window loses the focus
    std::printf("focus: \"%s\"\n", host.focusedWindow().c_str());
    host.scrollLines(3);                 // the grid three lines on, by VScroll1's own line step
    HeadlessHost::WindowState bar = host.window("VScroll1");   // visible, enabled, left, top, width, height
    std::printf("VScroll1: visible %d at %d,%d, %d x %d\n", bar.visible, bar.left, bar.top, bar.width, bar.height);
}
