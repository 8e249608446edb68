// One QApplication for every test of the widget, on Qt's offscreen platform
// unless the environment names another: no display is needed. A fault the
// control drops fails the test that met it unless the test expects it.
#include <gtest/gtest.h>

#include <QApplication>

#include "support/FaultWatch.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    marlwick::test::installFaultWatch();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
