#pragma once
// Runs one of the built programs as a child process with no display at all
// (no X, no Wayland, no platform chosen), as the command-line modes that
// need none are run, and gives back how it ended and what it printed.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace testing_support {

struct ProgramRun {
    int code = -1; // -1: it did not end normally
    QString out;
    QString err;
};

inline ProgramRun runWithoutDisplay(const QString& program, const QStringList& arguments,
                                    const QString& workingDirectory = QString(), const QString& stdoutFile = QString())
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    if (!stdoutFile.isEmpty())
        process.setStandardOutputFile(stdoutFile);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

} // namespace testing_support
