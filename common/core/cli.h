#pragma once
// The command line both programs share: --help and --version, and for the
// editor one map file to open at start. It is read before the application
// object exists, so the answers work without a display.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace common {

// How a program ends; --help lists them.
enum ExitCode : int {
    ExitOk = 0,      // a normal end, --help and --version included
    ExitFailure = 1, // an unhandled failure, reported with its number and file
    ExitUsage = 2,   // a wrong command line, or no display to show anything on
};

// An option a program adds to --help and --version: "--map 文件" or a switch.
struct OptionSpec {
    QString name;      // "map" for --map
    QString valueName; // what its value is, for --help ("文件"); empty: a switch
    QString help;      // one line for --help
    // The option starts a mode that takes its own list of files (--check
    // FILE...): the positional arguments are handed over as they are, for
    // that mode to check, instead of being read as the one file argument.
    bool takesFiles = false;
};

struct CommandLineSpec {
    QString program;      // "wanderer"
    QString summary;      // one line saying what the program is
    QString fileArgument; // the name of the one file argument; empty: none taken
    QString fileHelp;     // what is done with that file
    QList<OptionSpec> options = {}; // the program's own options, in --help's order
    QString moreHelp = {};          // paragraphs --help adds at its end (modes' own exit codes)
};

struct CommandLine {
    enum class Outcome { Run, Help, Version, Error };
    Outcome outcome = Outcome::Run;
    QString file;    // Run: the file argument as an absolute path, or empty
    QString message; // Error: what is wrong
    // Run: the program's own options that were given, by name, with their
    // values (empty for a switch), and the positional arguments as given.
    QHash<QString, QString> options = {};
    QStringList positional = {};

    bool isSet(const QString& name) const { return options.contains(name); }
    QString value(const QString& name) const { return options.value(name); }
};

// The arguments after the program name, decoded as the system encodes them.
QStringList argumentList(int argc, char** argv);

CommandLine parseCommandLine(const CommandLineSpec& spec, const QStringList& arguments);

QString helpText(const CommandLineSpec& spec);
QString versionText(const CommandLineSpec& spec);

// Writes text to a standard stream in the system's encoding. False when it
// could not all be written (a closed stream, a full disk, /dev/full): a
// program whose output is its result must then not report success. Control
// characters other than line breaks and tabs are written escaped ("\x1b").
bool writeText(std::FILE* stream, const QString& text);

// Answers --help, --version and errors on stdout/stderr. Gives the code to
// end with at once, or nothing when the program goes on. Help or version text
// that cannot be written ends with ExitFailure, said on stderr when it can.
std::optional<int> answerCommandLine(const CommandLineSpec& spec, const CommandLine& line);

// Without a display the toolkit would abort: says so and gives ExitUsage.
std::optional<int> requireDisplay(const CommandLineSpec& spec);

// Parses argv, answers it (answerCommandLine) and requires a display. Gives
// the code to end with at once, or nothing when the program goes on (then
// *file holds the file argument, if the program takes one).
std::optional<int> handleCommandLine(const CommandLineSpec& spec, int argc, char** argv, QString* file = nullptr);

} // namespace common
