#include <marlwick/HeadlessHost.h>

#include <cstdint>
#include <cstdio>

// A window's texture upload: here it only counts the pixels it is given.
int64_t uploaded = 0;
void upload(const uint32_t* /*rows*/, int32_t /*stride*/, const marlwick::PixelRect& r) {
    uploaded += int64_t{r.width} * r.height;
}

int main() {
    marlwick::HeadlessHost host(800, 600);
    host.control().HasHeaders(true);
    if (!host.control().OpenFile("timesheet.csv", marlwick::eCommaFormat)) return 1;

    marlwick::Frame frame;
    for (int step = 0; step < 2; ++step) {
        uploaded = 0;
        if (host.present(frame))
            for (const marlwick::PixelRect& r : frame.changed())
                upload(frame.data() + r.top * frame.width() + r.left, frame.width(), r);  // 0x00RRGGBB rows
        std::printf("present %d: %lld pixels\n", step + 1, static_cast<long long>(uploaded));
        host.press(175, 50);  // a check box: the next present copies 13 x 13
    }
}
