#pragma once
// A control on a 600 x 400 headless surface and a temporary directory to load
// files from: the starting point of the document's tests.
#include <gtest/gtest.h>

#include <string_view>

#include "marlwick/HeadlessHost.h"
#include "support/TempFile.h"

namespace marlwick::test {

class GridFixture : public ::testing::Test {
protected:
    HeadlessHost host{600, 400};
    Tabulon& grid = host.control();
    TempDir dir;

    // Loads a file holding exactly these bytes.
    bool load(std::string_view bytes, ImportFormats format = eTabFormat) {
        return grid.OpenFile(dir.write("file.txt", bytes), format);
    }
};

}  // namespace marlwick::test
