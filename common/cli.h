#pragma once
// The command line both programs share: --help and --version, and for the
// editor one map file to open at start. It is read before the application
// object exists, so the answers work without a display.
#include <QString>
#include <QStringList>

#include <optional>

namespace common {

// How a program ends; --help lists them.
enum ExitCode : int {
    ExitOk = 0,      // a normal end, --help and --version included
    ExitFailure = 1, // an unhandled failure, reported with its number and file
    ExitUsage = 2,   // a wrong command line, or no display to show anything on
};

struct CommandLineSpec {
    QString program;      // "wanderer"
    QString summary;      // one line saying what the program is
    QString fileArgument; // the name of the one file argument; empty: none taken
    QString fileHelp;     // what is done with that file
};

struct CommandLine {
    enum class Outcome { Run, Help, Version, Error };
    Outcome outcome = Outcome::Run;
    QString file;    // Run: the file argument as an absolute path, or empty
    QString message; // Error: what is wrong
};

// The arguments after the program name, decoded as the system encodes them.
QStringList argumentList(int argc, char** argv);

CommandLine parseCommandLine(const CommandLineSpec& spec, const QStringList& arguments);

QString helpText(const CommandLineSpec& spec);
QString versionText(const CommandLineSpec& spec);

// Parses argv and answers --help, --version and errors on stdout/stderr.
// Gives the code to end with at once, or nothing when the program goes on
// (then *file holds the file argument, if the program takes one).
std::optional<int> handleCommandLine(const CommandLineSpec& spec, int argc, char** argv, QString* file = nullptr);

} // namespace common
