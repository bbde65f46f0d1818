/*
 * Reads the editor's and the game's picture trees into a PictureSet, one layer at a time.
 * picturesIn lists the numbered files of each folder, and then the count file and the table are
 * read. Every number that either tree or the table knows becomes one PictureItem, kept in
 * ascending order, and pairs whose bytes and decoded pixels both differ are marked. differences()
 * turns the items, the pixel marks and the count into messages. The change methods alter only the
 * in-memory set, and numberState/restoreNumber and layerState/restoreLayer save and put back
 * exactly the parts those changes touch, keeping the items sorted because item() and itemForChange
 * binary-search them.
 */
#include "pictures/pictureset.h"

#include "common/core/backgroundtable.h"
#include "common/core/fields.h"
#include "common/core/gamefolder.h"
#include "common/core/numbers.h"
#include "common/core/pictures.h"
#include "common/core/regularfile.h"
#include "common/core/thingtable.h"
#include "palettes/counts.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <algorithm>

namespace mapsmith {

namespace {

// Shown at warning level and above; it is handed to the table readers so that what they report
// lands in one category.
Q_LOGGING_CATEGORY(lcPictures, "mapsmith.pictures", QtWarningMsg)

// Pictures of one cell are a few kilobytes; anything near this is no picture
// of the game's.
constexpr qint64 MostPictureBytes = qint64(64) << 20;

// The picture numbers in a folder: "n.jpg" for backgrounds, "-n.gif" for
// things, n from 1 to the tables' highest, written as the ids are (no
// leading zeros, no plus sign).
QHash<int, QString> picturesIn(const QString& folder, PictureLayer layer)
{
    // One to five digits with no leading zero, so "0.jpg" and "07.jpg" never match. Five digits
    // reach 99999, which is why the number is checked against MaxPictureNumber below: "40000.jpg"
    // matches but is dropped.
    static const QRegularExpression backgrounds(QStringLiteral("^([1-9][0-9]{0,4})\\.jpg$"));
    static const QRegularExpression things(QStringLiteral("^-([1-9][0-9]{0,4})\\.gif$"));
    const QRegularExpression& pattern = isThing(layer) ? things : backgrounds;
    QHash<int, QString> found;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files)) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch())
            continue;
        // At most five digits, so toInt cannot overflow here.
        const int number = match.captured(1).toInt();
        if (number <= MaxPictureNumber)
            found.insert(number, dir.filePath(name));
    }
    return found;
}

// The pixels as the game shows them: fully transparent pixels are all
// alike, whatever colour they carry.
QImage comparable(const QImage& image)
{
    // Converting both sides to one format lets a JPEG and a GIF be compared pixel for pixel.
    // Clearing every fully transparent pixel to 0 makes two GIFs that differ only in hidden
    // colours compare equal.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (qAlpha(line[x]) == 0)
                line[x] = 0;
    }
    return out;
}

// None when the bytes do not decode as a picture, and the caller then skips the comparison.
std::optional<QImage> decodeFile(const QString& path, QByteArray bytes)
{
    auto image = common::decodePictureBytes(path, bytes);
    if (!image)
        return std::nullopt;
    return comparable(*image);
}

std::optional<QByteArray> fileBytes(const QString& path)
{
    // Reading is capped at MostPictureBytes. Any failure that readRegularFile reports gives none,
    // and the pair is then neither compared nor marked.
    common::Result<QByteArray> read = common::readRegularFile(path, MostPictureBytes);
    if (!read)
        return std::nullopt;
    return std::move(*read);
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The table's first field, checked before the records are read: a table
// that cannot be opened or does not begin with a record count is said to
// be unreadable instead of being read as records that all block.
std::optional<QString> tableProblem(const QString& path)
{
    // Three checks in order: the file exists, it opens, and its first field is a 16-bit whole
    // number that is not negative. A table that begins with "-1" or with text is reported as a
    // problem.
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("没有表格文件 %1").arg(shown(path));
    common::FieldFile file(path);
    if (!file.isOpen())
        return QStringLiteral("表格 %1 不能读取（%2）").arg(shown(path), common::openFailureReason(path));
    const std::optional<QString> first = file.next();
    if (!first || !common::wholeNumber16(*first) || *common::wholeNumber16(*first) < 0)
        return QStringLiteral("表格 %1 不能读取：第一项不是记录的最大编号").arg(shown(path));
    return std::nullopt;
}

// A picture's file name in either tree: "7.jpg", "-7.gif".
QString pictureFileName(PictureLayer l, int number)
{
    return pictureId(l, number) + (isThing(l) ? QStringLiteral(".gif") : QStringLiteral(".jpg"));
}

} // namespace

QString pictureId(PictureLayer layer, int number)
{
    // Number 0 gives "0" in both layers, never "-0".
    return isThing(layer) && number != 0 ? QStringLiteral("-%1").arg(number) : QString::number(number);
}

QString layerName(PictureLayer layer)
{
    return isThing(layer) ? QStringLiteral("物体") : QStringLiteral("背景");
}

// A given game folder is made absolute. Otherwise the game is located from the editor's folder,
// and an empty result leaves the set without a game tree.
PictureSources PictureSources::find(const QString& editorFolder, const QString& givenGameFolder)
{
    if (!givenGameFolder.isEmpty())
        return {editorFolder, QFileInfo(givenGameFolder).absoluteFilePath()};
    return {editorFolder, common::findGame(editorFolder).folder};
}

QString PictureSet::editorFolder(PictureLayer l) const
{
    // Empty when the tree is absent; the path helpers below build on this and return empty too.
    return hasEditorTree() ? QDir(m_sources.editorFolder).filePath(isThing(l) ? QStringLiteral("thi") : QStringLiteral("pic"))
                           : QString();
}

QString PictureSet::gameFolder(PictureLayer l) const
{
    return hasGameTree() ? QDir(m_sources.gameFolder)
                               .filePath(isThing(l) ? QStringLiteral("bases/thi") : QStringLiteral("bases/pic"))
                         : QString();
}

QString PictureSet::editorPicturePath(PictureLayer l, int number) const
{
    return hasEditorTree() ? QDir(editorFolder(l)).filePath(pictureFileName(l, number)) : QString();
}

QString PictureSet::gamePicturePath(PictureLayer l, int number) const
{
    return hasGameTree() ? QDir(gameFolder(l)).filePath(pictureFileName(l, number)) : QString();
}

QString PictureSet::countFilePath(PictureLayer l) const
{
    return hasEditorTree() ? QDir(editorFolder(l)).filePath(QStringLiteral("块数量.txt")) : QString();
}

QString PictureSet::tablePath(PictureLayer l) const
{
    return hasGameTree() ? QDir(gameFolder(l)).filePath(isThing(l) ? QStringLiteral("TID.txt")
                                                                   : QStringLiteral("PID.txt"))
                         : QString();
}

// Both layers are read before any problem is reported, so m_problems holds the problems of both.
// `failure` is reset first, so a caller's earlier value never survives, and it receives only the
// first problem.
PictureSet PictureSet::read(const PictureSources& sources, std::optional<common::GameError>* failure)
{
    PictureSet set;
    set.m_sources = sources;
    set.readLayer(PictureLayer::Background);
    set.readLayer(PictureLayer::Thing);
    if (failure) {
        failure->reset();
        if (!set.m_problems.isEmpty())
            *failure = common::GameError(common::ErrPathFileAccess, set.m_problems.first());
    }
    return set;
}

void PictureSet::readLayer(PictureLayer l)
{
    Layer& data = layer(l);
    // A missing tree gives an empty hash, so that layer's items come only from the other tree and
    // the table.
    const QHash<int, QString> editor = hasEditorTree() ? picturesIn(editorFolder(l), l) : QHash<int, QString>();
    const QHash<int, QString> game = hasGameTree() ? picturesIn(gameFolder(l), l) : QHash<int, QString>();

    // The count file.
    if (hasEditorTree() && QFileInfo::exists(countFilePath(l))) {
        try {
            data.countOnDisk = readPictureCount(countFilePath(l));
        } catch (const common::GameError& error) {
            data.countUnreadable = true;
            m_problems << QStringLiteral("块数量文件 %1 不能读取：%2").arg(shown(countFilePath(l)), error.description());
        }
    }
    // The editable count starts equal to the count as read, so an unchanged count is not rewritten
    // by the save.
    data.count = data.countOnDisk;

    // The table: records 1 upward describe pictures 1 upward.
    QHash<int, PictureRules> records;
    if (hasGameTree()) {
        const QString path = tablePath(l);
        // A table that fails these checks keeps tableRead false and tableHighest at -1, so no
        // records are read. The save then refuses to write that table when the game side has
        // changes.
        if (const auto problem = tableProblem(path)) {
            m_problems << *problem;
        } else {
            data.tableRead = true;
            if (isThing(l)) {
                common::ThingTable table;
                common::readThingTable(path, table, lcPictures);
                // tableHighest is the index of the last record; index 0 is included, so a table of
                // four records gives 3.
                data.tableHighest = int(table.size()) - 1;
                for (int k = 0; k < int(table.size()); ++k) {
                    const common::ThingInfo& info = table[std::size_t(k)];
                    // A thing is in front when FigureOnTop is 0. Water does not apply to things
                    // and is always false.
                    records.insert(k, PictureRules{info.Text, info.Passable, info.FigureOnTop == 0, false});
                }
            } else {
                common::BackgroundTable table;
                common::readBackgroundTable(path, table, lcPictures);
                data.tableHighest = int(table.size()) - 1;
                for (int k = 0; k < int(table.size()); ++k) {
                    const common::BackgroundInfo& info = table[std::size_t(k)];
                    // Background records carry only a name and water, so passable is always true
                    // and front always false.
                    records.insert(k, PictureRules{info.Text, true, false, info.Flag});
                }
            }
        }
    }
    // recordsOnDisk also keeps record 0, which becomes no item; the save compares against these
    // records.
    data.recordsOnDisk = records;

    // Every number that either tree or the table knows.
    QSet<int> numbers;
    for (auto it = editor.begin(); it != editor.end(); ++it)
        numbers.insert(it.key());
    for (auto it = game.begin(); it != game.end(); ++it)
        numbers.insert(it.key());
    // Every record index from 1 up becomes an item even without files, so records lacking pictures
    // are reported. With tableHighest 3 and only "1.jpg" on disk, the items are 1, 2 and 3.
    for (int k = 1; k <= data.tableHighest; ++k)
        numbers.insert(k);
    std::vector<int> sorted(numbers.begin(), numbers.end());
    std::sort(sorted.begin(), sorted.end());

    data.items.reserve(sorted.size());
    for (int number : sorted) {
        PictureItem item;
        item.number = number;
        item.id = pictureId(l, number);
        item.editorFile = editor.value(number);
        item.gameFile = game.value(number);
        // Records hold every index from 0 to tableHighest, so hasRecord is true exactly for
        // numbers up to tableHighest when the table was read.
        item.hasRecord = records.contains(number);
        if (item.hasRecord)
            item.rules = records.value(number);
        data.items.push_back(item);

        // Only numbers with a file in both trees are compared.
        if (item.editorFile.isEmpty() || item.gameFile.isEmpty())
            continue;
        const auto editorBytes = fileBytes(item.editorFile);
        const auto gameBytes = fileBytes(item.gameFile);
        // Identical bytes need no decoding. An unreadable file also leaves the number unmarked.
        if (!editorBytes || !gameBytes || *editorBytes == *gameBytes)
            continue;
        // Different files may still show the same pixels; a file that is no
        // picture is not compared (the game shows nothing there, which the
        // map check tells).
        const auto editorImage = decodeFile(item.editorFile, *editorBytes);
        const auto gameImage = decodeFile(item.gameFile, *gameBytes);
        // Marked only when both files decode and their comparable pixels differ.
        if (editorImage && gameImage && *editorImage != *gameImage)
            data.pixelsDiffer.insert(number);
    }
}

const std::vector<PictureItem>& PictureSet::items(PictureLayer l) const
{
    return layer(l).items;
}

const PictureItem* PictureSet::item(PictureLayer l, int number) const
{
    const std::vector<PictureItem>& items = layer(l).items;
    // lower_bound depends on items being sorted by number, which readLayer and itemForChange
    // maintain.
    const auto it = std::lower_bound(items.begin(), items.end(), number,
                                     [](const PictureItem& item, int n) { return item.number < n; });
    return it != items.end() && it->number == number ? &*it : nullptr;
}

int PictureSet::highestNumber(PictureLayer l) const
{
    const Layer& data = layer(l);
    // With no items and no table (tableHighest -1) this gives 0.
    const int highestItem = data.items.empty() ? 0 : data.items.back().number;
    return std::max({highestItem, data.tableHighest, 0});
}

bool PictureSet::tableRead(PictureLayer l) const
{
    return layer(l).tableRead;
}

std::optional<int> PictureSet::editorCount(PictureLayer l) const
{
    return layer(l).count;
}

std::optional<int> PictureSet::editorCountOnDisk(PictureLayer l) const
{
    return layer(l).countOnDisk;
}

std::optional<PictureRules> PictureSet::recordOnDisk(PictureLayer l, int number) const
{
    const Layer& data = layer(l);
    const auto it = data.recordsOnDisk.constFind(number);
    if (it == data.recordsOnDisk.constEnd())
        return std::nullopt;
    return *it;
}

int PictureSet::tableHighestOnDisk(PictureLayer l) const
{
    return layer(l).tableHighest;
}

int PictureSet::editorFolderCount(PictureLayer l) const
{
    // Items are sorted, so the last one with an editor file wins. With editor files 1, 2 and 5,
    // the result is 5, not 3.
    int highest = 0;
    for (const PictureItem& item : layer(l).items)
        if (!item.editorFile.isEmpty())
            highest = item.number;
    return highest;
}

std::vector<PictureDifference> PictureSet::differences() const
{
    std::vector<PictureDifference> out;
    for (const PictureLayer l : {PictureLayer::Background, PictureLayer::Thing}) {
        const Layer& data = layer(l);
        const QString what = layerName(l);
        const QString table = isThing(l) ? QStringLiteral("TID.txt") : QStringLiteral("PID.txt");
        const auto add = [&](DifferenceKind kind, int number, const QString& text) {
            out.push_back(PictureDifference{kind, l, number, text});
        };
        // Per-picture differences need both trees; the count check further down needs only the
        // editor's.
        if (hasEditorTree() && hasGameTree()) {
            for (const PictureItem& item : data.items) {
                const QString name = QStringLiteral("%1 %2").arg(what, item.id);
                const bool inEditor = !item.editorFile.isEmpty();
                const bool inGame = !item.gameFile.isEmpty();
                // This chain adds at most one of EditorOnly, GameOnly and RecordWithoutPicture.
                // PixelsDiffer and NoRecord can be added on top.
                if (inEditor && !inGame)
                    add(DifferenceKind::EditorOnly, item.number,
                        QStringLiteral("%1 只在编辑器里有图片，游戏里没有").arg(name));
                else if (!inEditor && inGame)
                    add(DifferenceKind::GameOnly, item.number,
                        QStringLiteral("%1 只在游戏里有图片，编辑器里没有").arg(name));
                else if (!inEditor && !inGame && item.hasRecord)
                    add(DifferenceKind::RecordWithoutPicture, item.number,
                        QStringLiteral("%1 第 %2 条记录没有图片（两边都没有 %3）")
                            .arg(table)
                            .arg(item.number)
                            .arg(name));
                if (data.pixelsDiffer.contains(item.number))
                    add(DifferenceKind::PixelsDiffer, item.number,
                        QStringLiteral("%1 在编辑器和游戏里的图片不同").arg(name));
                // A thing without a record blocks the figure; a background's
                // record is only its name and whether it is water.
                if (isThing(l) && data.tableRead && !item.hasRecord && (inEditor || inGame))
                    add(DifferenceKind::NoRecord, item.number,
                        QStringLiteral("%1 在游戏的物体表 TID.txt 里没有记录：人物走不进它的格子").arg(name));
            }
        }
        if (hasEditorTree()) {
            const int folder = editorFolderCount(l);
            const QString countFile = QStringLiteral("%1/块数量.txt").arg(isThing(l) ? QStringLiteral("thi")
                                                                                    : QStringLiteral("pic"));
            // No count, but pictures in the folder or an unreadable count file: the difference
            // carries the folder's count. A missing count file with pictures up to 5 gives
            // CountDisagrees 5. With a missing count file and an empty folder, nothing is
            // reported.
            if (!data.count && (folder > 0 || data.countUnreadable))
                add(DifferenceKind::CountDisagrees, folder,
                    QStringLiteral("编辑器的 %1 %2，文件夹里的%3图片到 %4 为止")
                        .arg(countFile, data.countUnreadable ? QStringLiteral("读不出数量") : QStringLiteral("不存在"),
                             what, pictureId(l, folder)));
            else if (data.count && *data.count != folder)
                add(DifferenceKind::CountDisagrees, folder,
                    QStringLiteral("编辑器的 %1 写着 %2，文件夹里的%3图片到 %4 为止")
                        .arg(countFile)
                        .arg(*data.count)
                        .arg(what, pictureId(l, folder)));
        }
    }
    return out;
}

// The new item is inserted at its lower_bound position, which keeps the vector sorted. The
// insertion can reallocate, invalidating references returned earlier.
PictureItem& PictureSet::itemForChange(PictureLayer l, int number)
{
    std::vector<PictureItem>& items = layer(l).items;
    auto it = std::lower_bound(items.begin(), items.end(), number,
                               [](const PictureItem& item, int n) { return item.number < n; });
    if (it == items.end() || it->number != number) {
        PictureItem item;
        item.number = number;
        item.id = pictureId(l, number);
        it = items.insert(it, item);
    }
    return *it;
}

// The item's editor file is set to where the save will write the bytes. The pixel mark is dropped
// because it compared the files being replaced.
void PictureSet::setPendingEditorPicture(PictureLayer l, int number, const QByteArray& bytes)
{
    layer(l).pendingEditor.insert(number, bytes);
    itemForChange(l, number).editorFile = editorPicturePath(l, number);
    layer(l).pixelsDiffer.remove(number);
}

void PictureSet::setPendingGamePicture(PictureLayer l, int number, const QByteArray& bytes)
{
    layer(l).pendingGame.insert(number, bytes);
    itemForChange(l, number).gameFile = gamePicturePath(l, number);
    layer(l).pixelsDiffer.remove(number);
}

std::optional<QByteArray> PictureSet::pendingEditorPicture(PictureLayer l, int number) const
{
    const auto it = layer(l).pendingEditor.constFind(number);
    return it == layer(l).pendingEditor.constEnd() ? std::nullopt : std::optional<QByteArray>(*it);
}

std::optional<QByteArray> PictureSet::pendingGamePicture(PictureLayer l, int number) const
{
    const auto it = layer(l).pendingGame.constFind(number);
    return it == layer(l).pendingGame.constEnd() ? std::nullopt : std::optional<QByteArray>(*it);
}

// A snapshot of everything about one number: the item if it exists, both pending pictures and the
// pixel mark. It is taken before a change and restored on undo.
PictureSet::NumberState PictureSet::numberState(PictureLayer l, int number) const
{
    NumberState state;
    if (const PictureItem* found = item(l, number))
        state.item = *found;
    state.pendingEditor = pendingEditorPicture(l, number);
    state.pendingGame = pendingGamePicture(l, number);
    state.pixelsDiffer = layer(l).pixelsDiffer.contains(number);
    return state;
}

void PictureSet::restoreNumber(PictureLayer l, int number, const NumberState& state)
{
    Layer& data = layer(l);
    // When the snapshot had no item, any item made since then is erased, so a number created by
    // itemForChange disappears again on undo.
    if (state.item) {
        itemForChange(l, number) = *state.item;
    } else {
        const auto it = std::lower_bound(data.items.begin(), data.items.end(), number,
                                         [](const PictureItem& item, int n) { return item.number < n; });
        if (it != data.items.end() && it->number == number)
            data.items.erase(it);
    }
    // A snapshot without pending bytes removes them, which restores "the file stays as it is".
    const auto put = [number](QHash<int, QByteArray>& pending, const std::optional<QByteArray>& bytes) {
        if (bytes)
            pending.insert(number, *bytes);
        else
            pending.remove(number);
    };
    put(data.pendingEditor, state.pendingEditor);
    put(data.pendingGame, state.pendingGame);
    if (state.pixelsDiffer)
        data.pixelsDiffer.insert(number);
    else
        data.pixelsDiffer.remove(number);
}

PictureSet::LayerState PictureSet::layerState(PictureLayer l) const
{
    // Only count and countUnreadable; the change methods never alter the values read from disk.
    return {layer(l).count, layer(l).countUnreadable};
}

void PictureSet::restoreLayer(PictureLayer l, const LayerState& state)
{
    layer(l).count = state.count;
    layer(l).countUnreadable = state.countUnreadable;
}

// A count that has been set counts as known, so the unreadable flag is cleared. The save writes it
// whenever it differs from countOnDisk.
void PictureSet::setEditorCount(PictureLayer l, int count)
{
    layer(l).count = count;
    layer(l).countUnreadable = false;
}

} // namespace mapsmith
