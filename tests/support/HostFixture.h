#pragma once
// A control on a 600 x 400 headless host, reached as a host reaches it and
// from inside (its state, its container), with a temporary directory for the
// files it loads: the starting point of every test that needs a whole control.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "control/TabulonAccess.h"
#include "marlwick/HeadlessHost.h"
#include "platform/container/HeadlessContainer.h"
#include "support/TempFile.h"

namespace marlwick::test {

class HostFixture : public ::testing::Test {
protected:
    HeadlessHost host{600, 400};
    Tabulon& grid = host.control();
    GridState& state = TabulonAccess::state(grid);
    HeadlessContainer& container = TabulonAccess::container(host);
    TempDir dir;

    // Loads a file holding exactly these bytes and fails the test when the
    // load fails. Each call writes a new file.
    void load(std::string_view bytes, ImportFormats format = eTabFormat) { ASSERT_TRUE(tryLoad(bytes, format)); }
    // The same load, for a test that judges its outcome itself (and may stop
    // at once, with a word on which case it was loading).
    bool tryLoad(std::string_view bytes, ImportFormats format = eTabFormat) {
        return grid.OpenFile(dir.write("file" + std::to_string(++m_files) + ".txt", bytes), format);
    }

    // Paint passes the container has run so far.
    int paints() const { return container.paintCount(); }

private:
    int m_files = 0;
};

}  // namespace marlwick::test
