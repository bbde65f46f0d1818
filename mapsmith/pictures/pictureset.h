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
#include "common/errors.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace mapsmith {

enum class PictureLayer { Background, Thing };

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

    // Changes, as the document makes them (each keeps the set whole).
    // The item of a number, made when missing.
    PictureItem& itemForChange(PictureLayer layer, int number);
    // New contents for a picture file of one tree, written by the save.
    void setPendingEditorPicture(PictureLayer layer, int number, const QByteArray& bytes);
    void setPendingGamePicture(PictureLayer layer, int number, const QByteArray& bytes);
    // Bytes a save will write for a picture, none when its file stays.
    std::optional<QByteArray> pendingEditorPicture(PictureLayer layer, int number) const;
    std::optional<QByteArray> pendingGamePicture(PictureLayer layer, int number) const;
    // The editor's count file made to show every picture of its folder.
    void setEditorCount(PictureLayer layer, int count);

private:
    struct Layer {
        std::vector<PictureItem> items;
        QHash<int, QByteArray> pendingEditor;
        QHash<int, QByteArray> pendingGame;
        std::optional<int> count;      // the count file's number
        bool countRead = false;
        bool tableRead = false;
        int tableRecords = 0;          // the records the table holds (highest index + 1)
        std::vector<int> sameBytes;    // numbers whose two files hold equal pixels
    };
    Layer& layer(PictureLayer l) { return l == PictureLayer::Background ? m_backgrounds : m_things; }
    const Layer& layer(PictureLayer l) const { return l == PictureLayer::Background ? m_backgrounds : m_things; }

    PictureSources m_sources;
    Layer m_backgrounds;
    Layer m_things;
    QStringList m_problems;
};

} // namespace mapsmith
