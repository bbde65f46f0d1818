/*
 * Imports the foreign tiles of a peer map as the map is read. importMapTiles reads both picture
 * trees into one PictureSet and hands a TileImporter to the map reader as its foreignTile
 * callback. For each tile, the importer cuts the tile out of its sheet into a scratch PNG, plans
 * and applies it onto the set, and returns the id the cell takes. The set is saved only after the
 * whole map was read with no tile problem.
 */
#include "convert/tileimport.h"

#include "pictures/pictureimport.h"
#include "pictures/picturewrite.h"

#include "common/core/pictures.h"

#include <QDir>
#include <QHash>
#include <QImage>
#include <QTemporaryDir>

namespace mapsmith {

namespace {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Imports one foreign tile at a time into the set, each with its own rules.
class TileImporter {
public:
    TileImporter(PictureSet& set, TileImport& result)
        : m_set(set)
        , m_result(result)
    {
    }

    // Returns the cell's id, or nullopt once the tile's reason has been added to problems.
    std::optional<QString> import(const common::ForeignTile& tile)
    {
        const QString named = QStringLiteral("%1:%2").arg(tile.tileset).arg(tile.localId);
        const auto fail = [&](const QString& why) -> std::optional<QString> {
            m_result.problems << QStringLiteral("图块 %1：%2").arg(named, why);
            return std::nullopt;
        };
        ImportOptions options;
        options.layer = tile.background ? PictureLayer::Background : PictureLayer::Thing;
        options.name = tile.properties.value(QStringLiteral("name"));
        // Trimmed so that an empty tileset gives just the local id.
        if (options.name.isEmpty())
            options.name = QStringLiteral("%1 %2").arg(tile.tileset).arg(tile.localId).trimmed();
        std::optional<bool> water;
        // A present property must read as true/false or 1/0 in any case, else the tile fails; an
        // absent one stays unset, except water, which becomes false.
        for (const auto& [property, rule] : {std::pair{QStringLiteral("passable"), &options.passable},
                                             std::pair{QStringLiteral("front"), &options.front},
                                             std::pair{QStringLiteral("water"), &water}}) {
            if (!tile.properties.contains(property))
                continue;
            const QString text = tile.properties.value(property);
            *rule = truth(text);
            if (!*rule)
                return fail(QStringLiteral("属性 %1 的值“%2”不是 true 或 false").arg(property, text));
        }
        options.water = water.value_or(false);

        // The tile's pixels, as a picture file of its own for the importer.
        const std::optional<QImage>& sheet = picture(tile.imageFile);
        if (!sheet)
            return fail(QStringLiteral("图片 %1 读不了").arg(shown(tile.imageFile)));
        // A null rect means the whole sheet; either way it must be exactly one cell, so a 64 × 32
        // rect fails before the bounds check.
        const QRect rect = tile.rect.isNull() ? sheet->rect() : tile.rect;
        if (rect.size() != QSize(PictureCellSize, PictureCellSize))
            return fail(QStringLiteral("是 %1 × %2 像素，不是一格（32 × 32）").arg(rect.width()).arg(rect.height()));
        if (!sheet->rect().contains(rect))
            return fail(QStringLiteral("在图片 %1 之外").arg(shown(tile.imageFile)));
        if (!m_scratch.isValid())
            return fail(QStringLiteral("临时文件夹不能创建"));
        // Numbered from 1 per importer, so no two tiles share a file.
        const QString file = m_scratch.filePath(QStringLiteral("%1.png").arg(++m_files));
        if (!sheet->copy(rect).save(file, "PNG"))
            return fail(QStringLiteral("临时图片不能写入"));

        const ImportPlan plan = planImport(m_set, {file}, options);
        // The problems name the scratch file; it is swapped for the tile's name so the message
        // points at the map.
        if (plan.hasProblems() || plan.cells.size() != 1)
            return fail(plan.problems.join(QStringLiteral("；")).replace(shown(file), named));
        const ImportCell& cell = plan.cells.front();
        const QString layer = tile.background ? QStringLiteral("background") : QStringLiteral("thing");
        if (cell.transparent) {
            // Nothing to see: no thing; a background must show something.
            if (tile.background)
                return fail(QStringLiteral("全透明，不能做背景"));
            m_result.lines << QStringLiteral("%1: empty, no thing").arg(named);
            // A fully transparent thing becomes id 0 and adds no picture.
            return QStringLiteral("0");
        }
        // Pixels equal to a picture the layer has reuse its id; nothing is added to the set.
        if (cell.sameAs) {
            m_result.lines << QStringLiteral("%1: same as %2 %3").arg(named, layer, pictureId(options.layer, *cell.sameAs));
            return pictureId(options.layer, *cell.sameAs);
        }
        applyImport(m_set, plan, options);
        m_result.lines << QStringLiteral("%1: %2 %3").arg(named, layer, pictureId(options.layer, cell.number));
        return pictureId(options.layer, cell.number);
    }

private:
    static std::optional<bool> truth(const QString& text)
    {
        const QString value = text.trimmed().toLower();
        if (value == u"true" || value == u"1")
            return true;
        if (value == u"false" || value == u"0")
            return false;
        return std::nullopt;
    }

    // A sheet is decoded once for all its tiles.
    const std::optional<QImage>& picture(const QString& file)
    {
        // Unreadable sheets are cached as nullopt too, so each sheet is read once; readable ones
        // are converted to ARGB32 once.
        auto found = m_pictures.find(file);
        if (found == m_pictures.end()) {
            std::optional<QImage> image = common::readImage(file);
            if (image)
                *image = image->convertToFormat(QImage::Format_ARGB32);
            found = m_pictures.insert(file, image);
        }
        return *found;
    }

    PictureSet& m_set;
    TileImport& m_result;
    QTemporaryDir m_scratch;
    int m_files = 0;
    QHash<QString, std::optional<QImage>> m_pictures;
};

} // namespace

TilesImported importMapTiles(const QString& path, const PictureSources& sources, const common::MapReadOptions& options)
{
    TilesImported done;
    // Returns done as it stands, so lines and problems gathered so far go with the failure.
    const auto fail = [&done](int number, const QString& why) {
        done.failure = common::GameError(number, why);
        return done;
    };
    std::optional<common::GameError> unread;
    PictureSet set = PictureSet::read(sources, &unread);
    if (unread)
        return fail(unread->number(), unread->description());
    TileImporter importer(set, done.import);
    common::MapReadOptions importing = options;
    // The importer is called during readMapAnyFormat; its results land in done.import through the
    // reference it holds.
    importing.foreignTile = [&importer](const common::ForeignTile& tile) { return importer.import(tile); };
    common::Result<common::MapReading> reading = common::readMapAnyFormat(path, importing);
    if (!reading)
        return fail(reading.error().number(), QStringLiteral("无法读取“%1”：%2").arg(path, reading.error().description()));
    done.import.reading = std::move(*reading);
    // Any failed tile stops the import before the save, so neither tree is written.
    if (!done.import.problems.isEmpty())
        return fail(common::ErrPathFileAccess, done.import.problems.join(QLatin1Char('\n')));
    if (auto failure = savePictureSet(set))
        return fail(failure->number(), QStringLiteral("图片没有写入：%1").arg(failure->description()));
    return done;
}

} // namespace mapsmith
