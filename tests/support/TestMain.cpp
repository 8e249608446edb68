// The suite's main: GoogleTest with the fault watch, so a fault the control
// drops fails the test that met it unless the test expects it.
#include <gtest/gtest.h>

#include "support/FaultWatch.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    marlwick::test::installFaultWatch();
    return RUN_ALL_TESTS();
}
