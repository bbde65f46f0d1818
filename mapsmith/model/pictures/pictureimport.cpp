/*
 * Cuts picture files into 32 × 32 cells and turns the cells that are not fully transparent into
 * new pictures of a PictureSet layer. planImport checks and reads each sheet through readSheet and
 * sizes its grid with cellsAlong, then cuts every cell. Each cell is encoded with store and looked
 * up by pixelKey in the map that existingPictures builds, so a cell with the same pixels as a
 * picture the layer already has takes that picture's number. Only new cells take numbers above the
 * layer's highest. applyImport later writes the plan into a set as pending picture bytes and table
 * records.
 */
#include "pictures/pictureimport.h"

#include "common/core/fields.h"
#include "common/core/gifdecode.h"
#include "common/core/pictures.h"
#include "pictures/pictureencode.h"
#include "common/core/regularfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>

#include <algorithm>

namespace mapsmith {

namespace {

// Paths in messages use the platform's own separators, for example backslashes on Windows.
QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// What tells one picture's pixels from another's, fully transparent pixels
// all alike whatever colour they carry.
QByteArray pixelKey(const QImage& image)
{
    // The ARGB32 result gives every source format one 4-byte pixel layout, and scanLine() detaches
    // the shared data, so zeroing pixels below never changes the caller's image.
    QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Width and height are hashed first, so a 32 × 64 and a 64 × 32 image with the same pixel
    // bytes get different keys.
    const int size[2] = {pixels.width(), pixels.height()};
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(size), sizeof size));
    for (int y = 0; y < pixels.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        // A pixel with alpha 0 is set to all zeros before its line is hashed, so a transparent red
        // pixel and a transparent black pixel hash alike.
        for (int x = 0; x < pixels.width(); ++x)
            if (qAlpha(line[x]) == 0)
                line[x] = 0;
        // Only width × 4 bytes of each line go into the hash, so padding at the end of a scan line
        // cannot change the key.
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(line), qsizetype(pixels.width()) * 4));
    }
    return hash.result();
}

// An image without an alpha channel counts as not transparent straight away. Otherwise the first
// pixel with alpha above 0 ends the scan. Cells cut from readSheet's ARGB32 result always have an
// alpha channel.
bool fullyTransparent(const QImage& cell)
{
    if (!cell.hasAlphaChannel())
        return false;
    for (int y = 0; y < cell.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(cell.constScanLine(y));
        for (int x = 0; x < cell.width(); ++x)
            if (qAlpha(line[x]) != 0)
                return false;
    }
    return true;
}

// The picture file a cell becomes, and its pixels as the programs will
// read them back from it.
struct Stored {
    QByteArray bytes;
    QImage pixels;
};

// Things go to GIF and are read back with decodePlainGif at cell size. Backgrounds go to JPEG and
// are read back through decodePictureBytes under a .jpg name. If decoding fails, pixels stays a
// null image, and planImport reports this for any cell that would be added.
Stored store(PictureLayer layer, const QImage& cell)
{
    Stored out;
    if (isThing(layer)) {
        out.bytes = common::encodeThingGif(cell);
        out.pixels = common::decodePlainGif(out.bytes, PictureCellSize).value_or(QImage());
    } else {
        out.bytes = common::encodeBackgroundJpeg(cell);
        out.pixels = common::decodePictureBytes(QStringLiteral("cell.jpg"), out.bytes).value_or(QImage());
    }
    return out;
}

// The pixels of every picture the layer has, by their key: both trees'
// files, and what a save would write.
QHash<QByteArray, int> existingPictures(const PictureSet& set, PictureLayer layer)
{
    // QHash::insert replaces the value of a key that is already there, so the number inserted last
    // for a key is the one that stays.
    QHash<QByteArray, int> known;
    const auto add = [&known](int number, const std::optional<QImage>& image) {
        if (image)
            known.insert(pixelKey(*image), number);
    };
    const auto& items = set.items(layer);
    // From the highest down, so that the lowest number of equal pictures is named.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // In each tree, pending bytes are decoded and that tree's file on disk is skipped, because
        // the pending picture is what the next save writes. The .gif or .jpg name only chooses the
        // decoder for the layer's format.
        for (const auto& pending : {set.pendingEditorPicture(layer, it->number), set.pendingGamePicture(layer, it->number)})
            if (pending) {
                QByteArray bytes = *pending;
                add(it->number, common::decodePictureBytes(isThing(layer) ? QStringLiteral("p.gif")
                                                                           : QStringLiteral("p.jpg"),
                                                           bytes));
            }
        if (!it->editorFile.isEmpty() && !set.pendingEditorPicture(layer, it->number))
            add(it->number, common::readImage(it->editorFile));
        if (!it->gameFile.isEmpty() && !set.pendingGamePicture(layer, it->number))
            add(it->number, common::readImage(it->gameFile));
    }
    return known;
}

// The sheet's picture, or why it cannot be one. The size is looked at
// before anything is decoded.
std::optional<QImage> readSheet(const QString& file, QString* problem)
{
    // The checks run from cheapest to dearest: exists, regular file, not empty, header size, then
    // the full decode. Each failure writes its message through problem, which must not be null,
    // and returns nullopt.
    const QFileInfo info(file);
    if (!info.exists()) {
        *problem = QStringLiteral("%1：没有这个文件").arg(shown(file));
        return std::nullopt;
    }
    if (!info.isFile()) {
        *problem = QStringLiteral("%1：不是普通文件").arg(shown(file));
        return std::nullopt;
    }
    if (info.size() == 0) {
        *problem = QStringLiteral("%1：是空文件，不是图片").arg(shown(file));
        return std::nullopt;
    }
    // QImageReader reads only the header here. A format that reports no size gives an invalid
    // QSize, and then the full read goes ahead anyway.
    QImageReader header(file);
    const QSize size = header.size();
    if (size.isValid() && (size.width() > common::MaxPictureSide || size.height() > common::MaxPictureSide)) {
        *problem = QStringLiteral("%1：%2 × %3 像素太大（每边最多 %4 像素），没有读取")
                       .arg(shown(file))
                       .arg(size.width())
                       .arg(size.height())
                       .arg(common::MaxPictureSide);
        return std::nullopt;
    }
    std::optional<QImage> image = common::readImage(file);
    if (!image || image->isNull()) {
        *problem = QStringLiteral("%1：不是图片（可用 PNG、JPEG、GIF、BMP）").arg(shown(file));
        return std::nullopt;
    }
    // A sheet below one cell on either side is refused here. A margin too wide to leave room for a
    // cell is caught later in planImport.
    if (image->width() < PictureCellSize || image->height() < PictureCellSize) {
        *problem = QStringLiteral("%1：只有 %2 × %3 像素，比一格（32 × 32）小")
                       .arg(shown(file))
                       .arg(image->width())
                       .arg(image->height());
        return std::nullopt;
    }
    // Cells are later cut with QImage::copy, which keeps this format, so every cell is ARGB32.
    return image->convertToFormat(QImage::Format_ARGB32);
}

// How many cells fit along one side: the margin before the first cell, the
// spacing between cells, as the peer tile-map editor's tile sheets have them.
int cellsAlong(int length, int margin, int spacing)
{
    // With length 100, margin 2 and spacing 1, room is 98 and (98 + 1) / 33 gives 3 cells, which
    // take 3 × 32 + 2 × 1 = 98 pixels.
    const int room = length - margin;
    return room < PictureCellSize ? 0 : (room + spacing) / (PictureCellSize + spacing);
}

// What is left beyond the last cell.
int leftOver(int length, int cells, int margin, int spacing)
{
    // With length 105, 3 cells, margin 2 and spacing 1, the result is 105 − 2 − 96 − 2 = 5. With
    // no cells the result is 0.
    return cells == 0 ? 0 : length - margin - cells * PictureCellSize - (cells - 1) * spacing;
}

} // namespace

int ImportPlan::addedCount() const
{
    // Counts only cells for which added() holds: not transparent, not equal to an existing
    // picture, and given a number.
    return int(std::count_if(cells.begin(), cells.end(), [](const ImportCell& cell) { return cell.added(); }));
}

QString importName(const QString& file, const ImportOptions& options)
{
    // completeBaseName keeps everything up to the last dot, so "trees.v2.png" becomes "trees.v2".
    return options.name.isEmpty() ? QFileInfo(file).completeBaseName() : options.name;
}

std::optional<QString> tableNameProblem(const QString& name)
{
    // A quoted field runs to the next quote, so a quote cannot be inside
    // one; a line end would split the record's line.
    if (name.contains(QLatin1Char('"')))
        return QStringLiteral("名称“%1”里有双引号，表格里写不下").arg(name);
    // Other_Control covers characters such as line feed, carriage return and tab.
    if (std::any_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return QStringLiteral("名称里有控制字符（换行、制表符等），表格里写不下");
    if (!common::encodeText(name))
        return QStringLiteral("名称“%1”里有 GBK 里没有的字，游戏的表格写不下").arg(name);
    return std::nullopt;
}

ImportPlan planImport(const PictureSet& set, const QStringList& files, const ImportOptions& options,
                      const ImportProgress& progress)
{
    ImportPlan plan;
    const PictureLayer layer = options.layer;
    // A negative margin or spacing stops the whole plan before any file is read, leaving one
    // problem and no cells.
    if (options.margin < 0 || options.spacing < 0) {
        plan.problems << QStringLiteral("边距和间距不能是负数");
        return plan;
    }

    // The sheets first: how many cells there are in all, for the progress.
    struct Sheet {
        QString file;
        QImage image;
        int columns = 0;
        int rows = 0;
    };
    std::vector<Sheet> sheets;
    int total = 0;
    for (const QString& file : files) {
        // The record name is checked before the picture is read, so a file whose name cannot be
        // written is never decoded. A file that fails adds one problem, and the other files still
        // go on.
        if (auto problem = tableNameProblem(importName(file, options))) {
            plan.problems << QStringLiteral("%1：%2").arg(shown(file), *problem);
            continue;
        }
        QString problem;
        std::optional<QImage> image = readSheet(file, &problem);
        if (!image) {
            plan.problems << problem;
            continue;
        }
        Sheet sheet{file, *image, cellsAlong(image->width(), options.margin, options.spacing),
                    cellsAlong(image->height(), options.margin, options.spacing)};
        // Both sides are at least 32 here, so a zero count means the margin left less than a cell,
        // for example width 40 with margin 10.
        if (sheet.columns == 0 || sheet.rows == 0) {
            plan.problems << QStringLiteral("%1：%2 × %3 像素，去掉边距 %4 后放不下一格")
                                 .arg(shown(file))
                                 .arg(image->width())
                                 .arg(image->height())
                                 .arg(options.margin);
            continue;
        }
        // Beyond the last cell up to the margin is the margin on that side;
        // more is a part of a cell that does not fit.
        const int right = leftOver(image->width(), sheet.columns, options.margin, options.spacing) - options.margin;
        const int bottom = leftOver(image->height(), sheet.rows, options.margin, options.spacing) - options.margin;
        QStringList sides;
        if (right > 0)
            sides << QStringLiteral("右边多出 %1 像素").arg(right);
        if (bottom > 0)
            sides << QStringLiteral("下边多出 %1 像素").arg(bottom);
        if (!sides.isEmpty())
            plan.notes << QStringLiteral("%1：%2，不够一格，没有取（取了 %3 列 %4 行）")
                              .arg(shown(file), sides.join(QStringLiteral("、")))
                              .arg(sheet.columns)
                              .arg(sheet.rows);
        // The total counts every cell, transparent ones too, because the progress counter below
        // advances once for each cell cut.
        total += sheet.columns * sheet.rows;
        sheets.push_back(std::move(sheet));
    }
    if (sheets.empty())
        return plan;

    // The map grows as cells are added, so two equal cells in the files get one number: the later
    // cell is marked sameAs the earlier.
    QHash<QByteArray, int> known = existingPictures(set, layer);
    int next = set.highestNumber(layer) + 1;
    int done = 0;
    bool exhausted = false;
    for (const Sheet& sheet : sheets) {
        for (int row = 0; row < sheet.rows; ++row) {
            for (int column = 0; column < sheet.columns; ++column) {
                ImportCell cell;
                cell.file = sheet.file;
                cell.column = column;
                cell.row = row;
                // Column 2 with margin 2 and spacing 1 starts at x = 2 + 2 × 33 = 68.
                cell.image = sheet.image.copy(options.margin + column * (PictureCellSize + options.spacing),
                                              options.margin + row * (PictureCellSize + options.spacing),
                                              PictureCellSize, PictureCellSize);
                if (progress)
                    progress(++done, total);
                cell.transparent = fullyTransparent(cell.image);
                // A transparent cell is kept in the plan with number 0, so added() is false, and
                // it is never encoded or numbered.
                if (cell.transparent) {
                    plan.cells.push_back(std::move(cell));
                    continue;
                }
                const Stored stored = store(layer, cell.image);
                const QByteArray rawKey = pixelKey(cell.image);
                // Two keys are looked up. The raw key finds a picture equal to the source pixels.
                // The stored key finds one equal to what the game would show after GIF or JPEG
                // loss. An empty stored key, left when the read-back failed, is never looked up.
                const QByteArray storedKey = stored.pixels.isNull() ? QByteArray() : pixelKey(stored.pixels);
                if (auto found = known.constFind(rawKey); found != known.constEnd())
                    cell.sameAs = *found;
                else if (found = known.constFind(storedKey); !storedKey.isEmpty() && found != known.constEnd())
                    cell.sameAs = *found;
                if (!cell.sameAs) {
                    // A cell equal to a known picture skips this check, so only a cell that would
                    // be added is refused for failed encoding. It is left out of plan.cells.
                    if (stored.bytes.isEmpty() || stored.pixels.isNull()) {
                        plan.problems << QStringLiteral("%1:%2,%3：这一格不能写成图片")
                                             .arg(shown(sheet.file))
                                             .arg(column)
                                             .arg(row);
                        continue;
                    }
                    // Once numbers run out, only the first such cell adds a problem. Later new
                    // cells are dropped without a message, but cells equal to known pictures are
                    // still kept.
                    if (next > MaxPictureNumber) {
                        if (!exhausted)
                            plan.problems << QStringLiteral("%1:%2,%3 起：%4编号用完了（表格的编号最多到 %5）")
                                                 .arg(shown(sheet.file))
                                                 .arg(column)
                                                 .arg(row)
                                                 .arg(layerName(layer))
                                                 .arg(MaxPictureNumber);
                        exhausted = true;
                        continue;
                    }
                    cell.number = next++;
                    cell.bytes = stored.bytes;
                    // Both keys map to the new number, so a later cell matching either the raw or
                    // the stored pixels reuses it.
                    known.insert(rawKey, cell.number);
                    known.insert(storedKey, cell.number);
                }
                plan.cells.push_back(std::move(cell));
            }
        }
    }
    return plan;
}

void applyImport(PictureSet& set, const ImportPlan& plan, const ImportOptions& options)
{
    const PictureLayer layer = options.layer;
    bool added = false;
    for (const ImportCell& cell : plan.cells) {
        // Transparent cells and cells equal to existing pictures are skipped.
        if (!cell.added())
            continue;
        added = true;
        if (set.hasEditorTree())
            set.setPendingEditorPicture(layer, cell.number, cell.bytes);
        // Without a game tree, a cell only becomes a pending editor picture and gets no table
        // record.
        if (!set.hasGameTree())
            continue;
        set.setPendingGamePicture(layer, cell.number, cell.bytes);
        PictureItem& item = set.itemForChange(layer, cell.number);
        item.hasRecord = true;
        item.rules.name = importName(cell.file, options);
        // An unset passable option counts as passable, an unset front option counts as behind, and
        // water is taken as given.
        item.rules.passable = options.passable.value_or(true);
        item.rules.front = options.front.value_or(false);
        item.rules.water = options.water;
    }
    // Run once after the loop, after every pending editor picture is set, and only when at least
    // one cell was added.
    if (added && set.hasEditorTree())
        set.setEditorCount(layer, set.editorFolderCount(layer));
}

} // namespace mapsmith
