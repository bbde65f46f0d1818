#pragma once
// The map check: what in a map file will not play the way its maker thinks.
// One set of rules, used by the editor and by `mapsmith --check`; it needs no
// display.
//
// Rules, each with a short id:
//   shape.fields         a line with more or fewer than two fields (the reader
//                        pairs fields across lines, so later cells shift)
//   shape.quotes         a line with an unbalanced double quote
//   shape.empty-line     an empty line (skipped by the reader; the lines after
//                        it no longer match their cells)
//   shape.cell-count     fewer than 450 cells
//   shape.unread         content after the last cell, never read
//   shape.encoding       bytes that are not GBK text
//   ids.background       a background id that is not a non-negative whole number
//   ids.thing            a thing id that is not "0" or a negative whole number
//   ids.editor-picture   an id with no picture in the editor's palettes
//   ids.game-picture     an id with no picture in the game's data tree
//   ids.thing-record     a thing with no record in the game's thing table
//   play.start-blocked   the start cell is walled in on every side
//   play.unreachable     cells the figure can never reach from the start cell
//   play.open-water      water the figure walks on: backgrounds the background
//                        table marks as water with no blocking thing on them,
//                        one finding per connected area
//   game.table           a table of the game's that cannot be read (missing,
//                        a folder, a FIFO, no permission): one finding, and
//                        the rules that need it are skipped
// The rules that need the game's data tree (ids.game-picture,
// ids.thing-record, play.*) run only when a game folder is given.
#include "common/core/backgroundtable.h"
#include "common/core/thingtable.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <vector>

namespace common {

enum class CheckSeverity { Error, Warning };

// The layer a finding is about, for files that have layers but no lines.
enum class CheckLayer { None, Background, Things };

struct CheckFinding {
    CheckSeverity severity = CheckSeverity::Error;
    QString rule;  // "shape.fields"
    int line = 0;  // 1-based line of the file
    int cell = -1; // the cell it concerns, or -1
    QString text;  // names the cell as "格子 K（列 C，行 R）" where it concerns one
    CheckLayer layer = CheckLayer::None;
    // A finding about an area (open water): its cells, and the thing that
    // would mend it painted over them ("-29", the blocking water), if any.
    std::vector<int> area = {};
    QString cover = {};
};

// "格子 K（列 C，行 R）", column and row counted from 0 as in the cell index.
QString describeCell(int cell);

// The layer's name in a map written for the peer editor ("background",
// "things"), empty for None.
QString layerName(CheckLayer layer);

// Whether a finding means the game cannot read the map as it was drawn: a
// file whose shape is broken, or ids that are no ids (the game shows
// nothing it can name there). The other findings leave a map that plays.
bool isUnreadable(const CheckFinding& finding);

// Where the pictures and the thing table come from. An empty folder leaves
// out the rules that need it.
struct CheckSources {
    QString editorFolder; // the editor's program folder, with "pic" and "thi"
    QString gameFolder;   // the game's program folder, with "bases"
};

class MapChecker {
public:
    // Reads the picture folders' listings, the palette counts and the thing
    // table once; every check after that works from memory.
    explicit MapChecker(const CheckSources& sources);

    bool hasEditor() const { return m_hasEditor; }
    bool hasGame() const { return m_hasGame; }

    // The findings for a map file's bytes, in line order. A line whose
    // field count shifts the later cells is one finding that says how many
    // it shifts; the shifted cells' own findings and the play rules (which
    // would judge the shifted ids) are left out until the line is mended.
    // `linesBeyond`: the file's further lines that were counted but not kept
    // (past the content the game reads; see mapfileprefix.h).
    std::vector<CheckFinding> check(const QByteArray& bytes, qint64 linesBeyond = 0) const;

private:
    bool m_hasEditor = false;
    bool m_hasGame = false;
    QSet<QString> m_editorBackgrounds; // ids the palettes show a picture for
    QSet<QString> m_editorThings;
    QSet<QString> m_gameBackgrounds; // ids with a picture in the game's tree
    QSet<QString> m_gameThings;
    ThingTable m_things;
    BackgroundTable m_backgrounds;
    // Why a table could not be read, empty when it was.
    QString m_thingTableProblem;
    QString m_backgroundTableProblem;
};

} // namespace common
