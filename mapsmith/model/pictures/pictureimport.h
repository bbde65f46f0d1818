#pragma once
// Bringing a map maker's own pictures in: single 32 × 32 pictures or tile
// sheets (PNG, JPEG, GIF, BMP) cut into cells with a margin around the sheet
// and spacing between cells, left to right, top to bottom. A plan is made
// first and nothing is written: each cell either gets the next free number
// (after the highest of either tree) or is named as equal to a picture the
// layer already has; fully transparent cells are left out. Applying the plan
// puts the cells into the set as pictures to be written by the next save:
// things as GIF (transparency from the alpha), backgrounds as JPEG.
#include "pictures/pictureset.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace mapsmith {

inline constexpr int PictureCellSize = 32;

struct ImportOptions {
    PictureLayer layer = PictureLayer::Thing;
    int margin = 0;
    int spacing = 0;
    std::optional<bool> passable; // none: passable
    std::optional<bool> front;    // none: behind the figure
    bool water = false;
    QString name;                 // empty: the file's base name
};

struct ImportCell {
    QString file;
    int column = 0;
    int row = 0;
    QImage image;                 // the cell's pixels (ARGB32)
    std::optional<int> sameAs;    // an existing picture number with equal pixels: not added
    int number = 0;               // the new picture number when added
    QByteArray bytes;             // the picture file as it will be written (added cells)
    bool transparent = false;     // fully transparent: left out
    bool added() const { return !transparent && !sameAs && number > 0; }
};

struct ImportPlan {
    std::vector<ImportCell> cells;
    QStringList problems;         // named, Chinese: files (or cells) that cannot be taken
    QStringList notes;            // named, Chinese: what is left out of a sheet that is taken

    bool hasProblems() const { return !problems.isEmpty(); }
    int addedCount() const;
};

// Told how far the plan is: cells cut so far of all cells found.
using ImportProgress = std::function<void(int done, int total)>;

// The plan for the files against the set; nothing changes.
ImportPlan planImport(const PictureSet& set, const QStringList& files, const ImportOptions& options,
                      const ImportProgress& progress = {});

// Puts the plan's added cells into the set: both trees' picture files, the
// table records with the options' rules, the editor's count file.
void applyImport(PictureSet& set, const ImportPlan& plan, const ImportOptions& options);

// The name a record gets for a file: the option's name, or the file's base name.
QString importName(const QString& file, const ImportOptions& options);

// Whether a name can stand in the game's tables, and why not (Chinese): a
// quote or a control character cannot be written in a field, and the name
// must be writable in the tables' code page.
std::optional<QString> tableNameProblem(const QString& name);

} // namespace mapsmith
