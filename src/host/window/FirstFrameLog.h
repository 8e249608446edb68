#pragma once
// For the start-up benchmarks (bench_first_frame, bench_idle_cpu): when
// MARLWICK_FIRST_FRAME_LOG names a file, the monotonic clock's reading is
// appended to it ("first-frame NANOSECONDS") once the widget's first frame
// has reached the screen. Without the variable nothing is watched.
class QWidget;

namespace marlwick::host {

void logFirstFrame(QWidget& widget);

}  // namespace marlwick::host
