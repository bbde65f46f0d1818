#pragma once
// What the map check makes of a game map file given to `mapsmith --convert`:
// a file whose shape is broken (empty, garbage, cut short, a line of the
// wrong number of fields) is no map to convert, and ids the game cannot read
// or content it never reads are said, so that the exit code never calls
// such a file a clean conversion.
#include <QString>
#include <QStringList>

namespace mapsmith {

struct TextInputVerdict {
    bool refused = false; // the shape is broken: nothing is written
    QStringList said;     // the findings to put on stderr, one line each
};

// The rules that need neither the editor's nor the game's pictures, on the
// file as the check reads it (bounded however large the file is). A file
// that cannot be read gives no verdict: the reading itself reports it.
TextInputVerdict checkTextInput(const QString& path);

} // namespace mapsmith
