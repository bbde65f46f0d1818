#pragma once
// `mapsmith --check FILE... [--format=json] [--game DIR]`: the map check on
// the command line, with no display. Findings come one to a line in the form
// compilers use (FILE:LINE: error: TEXT), so that any editor can jump to
// them, then a line that sums up; or one JSON document for tools.
#include "common/core/cli.h"
#include "check/mapcheck.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace mapsmith {

// Exit codes of the check.
enum CheckExit : int {
    CheckClean = 0,    // no findings
    CheckFindings = 1, // findings
    CheckTrouble = 2,  // a file could not be read, or the output not written, or a wrong command line
};

// The check's rows of the command line, kept together.
QList<common::OptionSpec> checkOptions();
// The paragraph --help adds about the check's exit codes.
QString checkHelp();

struct CheckRequest {
    QStringList files;
    bool json = false;
    // Where the game's data tree is, or empty when there is none (the rules
    // that need it are skipped, with one note).
    QString gameFolder;
    QString gameNote; // the note told when there is no game
    QString editorFolder;
};

struct CheckReport {
    QString out; // the findings and the summary, or the JSON document
    QString err; // notes
    int code = CheckClean;
};

CheckReport checkFiles(const CheckRequest& request);

// Runs the check when the command line asks for it: the code to end with.
// Nothing when it does not, so that the editor starts as usual. Needs no
// display and no application object (it makes a core one for the program's
// folder when there is none).
std::optional<int> runCheckMode(const common::CommandLineSpec& spec, const common::CommandLine& line, char** argv);

} // namespace mapsmith
