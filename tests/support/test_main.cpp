// One main for every test program: an offscreen QApplication, and unhandled
// game failures turned into test failures unless a test expects them.
#include "common/errors.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tests"));
    common::setFatalHandler(
        [](const common::GameError& error) { ADD_FAILURE() << "unexpected unhandled failure: " << error.what(); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
