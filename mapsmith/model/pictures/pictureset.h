#pragma once
// The pictures a map is made of, as both programs keep them: the editor's
// folders "pic/" and "thi/" with their count files "块数量.txt", and the
// game's "bases/pic/" and "bases/thi/" with the tables "PID.txt" and
// "TID.txt". A map drawn in the editor looks the same in the game only when
// both trees hold the same pictures under the same ids, so the set reads
// both, puts each picture number's two files and its table record side by
// side, and names every place where the trees disagree.
//
// No windows and no undo here: the set is a value, read from disk, changed
// by the picture document (picturesdocument.h) and written back by
// savePictureSet (picturewrite.h).
#include "common/core/errors.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace mapsmith {

enum class PictureLayer { Background, Thing };

inline bool isThing(PictureLayer layer)
{
    return layer == PictureLayer::Thing;
}

// What the game's tables say about one picture.
struct PictureRules {
    QString name;          // the record's Text ("PID.txt"/"TID.txt")
    bool passable = true;  // things: Passable
    bool front = false;    // things: drawn in front of the figure (FigureOnTop == 0)
    bool water = false;    // backgrounds: Flag non-zero

    bool operator==(const PictureRules&) const = default;
};

// One picture number of one layer, as both trees hold it.
struct PictureItem {
    int number = 0;        // background n has id "n"; thing n has id "-n"
    QString id;
    QString editorFile;    // full path in the editor's tree; empty: none there
    QString gameFile;      // full path in the game's tree; empty: none there
    bool hasRecord = false; // the game's table has a record for it
    PictureRules rules;

    bool operator==(const PictureItem&) const = default;
};

enum class DifferenceKind { EditorOnly, GameOnly, PixelsDiffer, NoRecord, RecordWithoutPicture, CountDisagrees };

struct PictureDifference {
    DifferenceKind kind = DifferenceKind::EditorOnly;
    PictureLayer layer = PictureLayer::Thing;
    int number = 0;        // the picture number (for CountDisagrees: the count the folder shows)
    QString text;          // Simplified Chinese, for the window and the check
};

// The program folders: the editor's (holding pic/ and thi/) and the game's
// (holding bases/). Either may be empty: the set then has that tree empty.
struct PictureSources {
    QString editorFolder;
    QString gameFolder;

    // The editor's folder with the game found as the play-test finds it
    // (common::findGame), unless a game folder is given.
    static PictureSources find(const QString& editorFolder, const QString& givenGameFolder = {});
};

// The highest picture number either table can describe: record indexes are
// 16-bit signed numbers.
inline constexpr int MaxPictureNumber = 32767;

// The picture id of a number of a layer: "7" or "-7".
QString pictureId(PictureLayer layer, int number);
// A layer's name in the map maker's words ("背景", "物体").
QString layerName(PictureLayer layer);

class PictureSet {
public:
    // Reads both trees: every picture file of both layers, the count files
    // and the tables. A folder that is missing gives an empty tree; a table
    // or count file that cannot be read is said as such (failure and
    // problems()), never read as empty records, and a set read so is not
    // saved (the table would lose its records). `failure`, when given,
    // receives the first such problem as an error naming the file.
    static PictureSet read(const PictureSources& sources, std::optional<common::GameError>* failure = nullptr);

    const PictureSources& sources() const { return m_sources; }

    // A layer's items in number order (numbers 1 upward; thing 0, the empty
    // thing, and background 0 are no items).
    const std::vector<PictureItem>& items(PictureLayer layer) const;
    const PictureItem* item(PictureLayer layer, int number) const;
    // The highest number used by either tree or table of the layer.
    int highestNumber(PictureLayer layer) const;

    std::vector<PictureDifference> differences() const;

    // What could not be read (Chinese, each naming its file).
    const QStringList& problems() const { return m_problems; }
    // Whether the tables were read, so that writing them keeps every record.
    bool tableRead(PictureLayer layer) const;
    // The count file's number as read; none when missing or unreadable.
    std::optional<int> editorCount(PictureLayer layer) const;

    // Changes, as the document and the import make them.
    //
    // The item of a number, made (with no files and no record) when missing.
    // The reference lasts until the next item is made.
    PictureItem& itemForChange(PictureLayer layer, int number);
    // New contents for a picture file of one tree, written by the save; the
    // item's file in that tree is set to where it will be.
    void setPendingEditorPicture(PictureLayer layer, int number, const QByteArray& bytes);
    void setPendingGamePicture(PictureLayer layer, int number, const QByteArray& bytes);
    // Bytes a save will write for a picture, none when its file stays.
    std::optional<QByteArray> pendingEditorPicture(PictureLayer layer, int number) const;
    std::optional<QByteArray> pendingGamePicture(PictureLayer layer, int number) const;
    // The number the editor's count file will hold.
    void setEditorCount(PictureLayer layer, int count);
    // The number the count file must hold to show every picture of the
    // editor's folder: the highest number there.
    int editorFolderCount(PictureLayer layer) const;

    // What the save compares with: the count file and the table records as
    // they were read (none: no count file, no record).
    std::optional<int> editorCountOnDisk(PictureLayer layer) const;
    std::optional<PictureRules> recordOnDisk(PictureLayer layer, int number) const;
    // The highest record index of the table as read (-1: no record).
    int tableHighestOnDisk(PictureLayer layer) const;

    // Everything the set holds about one picture number, and about a layer
    // as a whole: what an undo step keeps of the pictures it changes, so
    // that a step on one picture of ten thousand stays small.
    struct NumberState {
        std::optional<PictureItem> item;
        std::optional<QByteArray> pendingEditor;
        std::optional<QByteArray> pendingGame;
        bool pixelsDiffer = false;
        bool operator==(const NumberState&) const = default;
    };
    struct LayerState {
        std::optional<int> count;
        bool countUnreadable = false;
        bool operator==(const LayerState&) const = default;
    };
    NumberState numberState(PictureLayer layer, int number) const;
    void restoreNumber(PictureLayer layer, int number, const NumberState& state);
    LayerState layerState(PictureLayer layer) const;
    void restoreLayer(PictureLayer layer, const LayerState& state);

    // The folders and files of each tree.
    QString editorFolder(PictureLayer layer) const;       // ".../pic", ".../thi"
    QString gameFolder(PictureLayer layer) const;         // ".../bases/pic", ".../bases/thi"
    QString editorPicturePath(PictureLayer layer, int number) const;
    QString gamePicturePath(PictureLayer layer, int number) const;
    QString countFilePath(PictureLayer layer) const;      // the editor's "块数量.txt"
    QString tablePath(PictureLayer layer) const;          // "PID.txt", "TID.txt"
    bool hasEditorTree() const { return !m_sources.editorFolder.isEmpty(); }
    bool hasGameTree() const { return !m_sources.gameFolder.isEmpty(); }

private:
    struct Layer {
        std::vector<PictureItem> items;           // by number
        QHash<int, QByteArray> pendingEditor;
        QHash<int, QByteArray> pendingGame;
        std::optional<int> count;                 // what the count file will hold
        std::optional<int> countOnDisk;           // what it held when read
        bool countUnreadable = false;             // there, but no count in it
        bool tableRead = false;
        int tableHighest = -1;                    // as read
        QHash<int, PictureRules> recordsOnDisk;   // as read
        QSet<int> pixelsDiffer;                   // numbers whose two pictures differ
    };
    Layer& layer(PictureLayer l) { return l == PictureLayer::Background ? m_backgrounds : m_things; }
    const Layer& layer(PictureLayer l) const { return l == PictureLayer::Background ? m_backgrounds : m_things; }
    void readLayer(PictureLayer l);

    PictureSources m_sources;
    Layer m_backgrounds;
    Layer m_things;
    QStringList m_problems;
};

} // namespace mapsmith
