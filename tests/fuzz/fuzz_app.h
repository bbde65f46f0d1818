#pragma once
// An offscreen application for the fuzz targets that build windows.
#include <QApplication>
#include <QCoreApplication>

namespace fuzz_support {

// Made once; a test program that runs the targets has its own already.
inline void makeApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv); // lives as long as the process
}

} // namespace fuzz_support
