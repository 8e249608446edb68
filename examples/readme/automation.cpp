#include <marlwick/Automation.h>
#include <marlwick/HeadlessHost.h>

#include <cstdio>
#include <string>
#include <vector>

int main() {
    marlwick::HeadlessHost host(800, 600);
    if (!host.control().OpenFile("timesheet.csv", marlwick::eCommaFormat)) return 1;

    marlwick::TabulonDispatch dispatch(host.control());  // destroy it before the control
    int32_t id = 0;
    dispatch.GetIDsOfNames("getcelltext", id);          // ASCII case ignored
    marlwick::Variant text;
    std::vector<marlwick::Variant> args{1, "2"};         // row 1, column "2"
    int32_t status = dispatch.Invoke(id, marlwick::kInvokeMethod, args, &text);
    if (const std::string* s = text.asString()) std::printf("status %d: %s\n", status, s->c_str());
}
