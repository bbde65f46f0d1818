// One main for every test program, built three ways: the application object
// a test program's area needs (TEST_APPLICATION_GUI: QGuiApplication for
// pictures; TEST_APPLICATION_WIDGETS: QApplication for screens and windows;
// neither: QCoreApplication, no display at all), offscreen where there is a
// platform, and unhandled game failures turned into test failures unless a
// test expects them.
#include "common/core/errors.h"

#if defined(TEST_APPLICATION_WIDGETS)
#include <QApplication>
using TestApplication = QApplication;
#elif defined(TEST_APPLICATION_GUI)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    TestApplication::setApplicationName(QStringLiteral("tests"));
    // Settings made without a file of their own go to a folder of this run,
    // never the user's.
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    common::setFatalHandler(
        [](const common::GameError& error) { ADD_FAILURE() << "unexpected unhandled failure: " << error.what(); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
