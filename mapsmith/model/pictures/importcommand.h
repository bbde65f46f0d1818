#pragma once
// `mapsmith --import FILE... --layer background|thing [--margin N]
// [--spacing N] [--passable|--blocking] [--front|--behind] [--water]
// [--name TEXT] [--game DIR]`: a map maker's own pictures or tile sheets
// into both trees, with no display. One line per cell on stdout
// ("FILE:COLUMN,ROW: thing -46", "FILE:COLUMN,ROW: same as thing -3"); a
// bad picture, an unwritable folder or a wrong command line ends with 2 and
// nothing written.
#include "common/core/cli.h"
#include "pictures/pictureimport.h"
#include "pictures/picturewrite.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace mapsmith {

enum ImportExit : int {
    ImportDone = 0,    // every cell was taken (added, or named as a picture already there)
    ImportRefused = 2, // a file or cell could not be taken, the trees could not be written, or a wrong command line
};

// The mode's rows of the command line (--game is the check's row, shared).
QList<common::OptionSpec> importOptions();
// The paragraph --help adds about the exit codes.
QString importHelp();

// Whether the command line asks for the mode (--import or one of its own options).
bool wantsImport(const common::CommandLine& line);

struct ImportRequest {
    QStringList files;
    ImportOptions options;
    PictureSources sources;
};

// The request a command line makes, or what is wrong with it. The game
// folder is the one given, or the one found beside the editor.
struct ImportRequestReading {
    std::optional<ImportRequest> request;
    QString error;
};
ImportRequestReading importRequest(const common::CommandLine& line, const QString& editorFolder);

struct ImportReport {
    QString out;  // one line per cell
    QString err;  // what was left out of sheets, or why nothing was written
    int code = ImportDone;
};

// Plans, and when every file and cell can be taken, writes both trees.
ImportReport importFiles(const ImportRequest& request, PictureFileWriter& writer);
ImportReport importFiles(const ImportRequest& request);

// Runs the mode when the command line asks for it: the code to end with.
// Needs no display (a core application object is made for the program's
// folder when there is none).
std::optional<int> runImportMode(const common::CommandLineSpec& spec, const common::CommandLine& line, char** argv);

} // namespace mapsmith
