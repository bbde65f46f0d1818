/*
 * Serves one layer of the document's pictures to a list view. Rows are indexes into the layer's
 * item vector, read from the document again on each call, while m_rows holds the count the view
 * was last told. data() turns an item into a caption, a tooltip, an icon and the rule flags that
 * the mark delegate reads through the custom roles. Icons are decoded only when first asked for
 * and cached by picture number in a bounded QCache. refresh() empties that cache and then either
 * resets the model, when the row count changed, or reports every row's data as changed.
 */
#include "picturewindow/picturelist.h"

#include "common/core/pictures.h"

#include <QFileInfo>

namespace mapsmith {

namespace {
// Icons kept: several screens full of the largest window.
constexpr int KeptIcons = 4000;
// Longest side of an icon: larger pictures are scaled down to fit a 32 by 32 box, and smaller ones
// are kept at their own size.
constexpr int IconPixels = 32;

// Backgrounds carry only the water rule. A thing without a record is described as blocking, which
// matches what BlocksRole reports in data().
QString rulesText(PictureLayer layer, const PictureItem& item)
{
    if (layer == PictureLayer::Background)
        return item.rules.water ? QStringLiteral("水面") : QStringLiteral("不是水面");
    if (!item.hasRecord)
        return QStringLiteral("游戏的物体表里没有它：挡路");
    return QStringList{item.rules.passable ? QStringLiteral("可通行") : QStringLiteral("挡路"),
                       item.rules.front ? QStringLiteral("在人物前") : QStringLiteral("在人物后")}
        .join(QStringLiteral("，"));
}
} // namespace

// m_rows is taken once here, so later changes to the layer's length reach the view only through
// refresh().
PictureList::PictureList(PicturesDocument& document, PictureLayer layer, QObject* parent)
    : QAbstractListModel(parent)
    , m_document(document)
    , m_layer(layer)
    , m_rows(int(document.pictures().items(layer).size()))
    , m_icons(KeptIcons)
{
}

// Gives null for any row outside the layer's current items, so a view that still holds an older
// row count gets nothing rather than reading past the end.
const PictureItem* PictureList::item(int row) const
{
    const auto& items = m_document.pictures().items(m_layer);
    if (row < 0 || row >= int(items.size()))
        return nullptr;
    return &items[std::size_t(row)];
}

// Scans the rows one by one, because rows follow the layer's order rather than its picture
// numbers; the first matching row wins.
int PictureList::rowOf(int number) const
{
    const auto& items = m_document.pictures().items(m_layer);
    for (std::size_t row = 0; row < items.size(); ++row) {
        if (items[row].number == number)
            return int(row);
    }
    return -1;
}

void PictureList::refresh(const QSet<int>& differing)
{
    m_differing = differing;
    // The cache is keyed by picture number, so without this a picture whose bytes changed under
    // the same number would keep its old icon.
    m_icons.clear();
    const int rows = int(m_document.pictures().items(m_layer).size());
    // A reset is the only way this model tells the view that rows were added or removed. With an
    // unchanged count, dataChanged over rows 0 to rows-1 repaints every row instead.
    if (rows != m_rows) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
        return;
    }
    // With zero rows, index(0) would be invalid, so no signal is sent.
    if (rows > 0)
        emit dataChanged(index(0), index(rows - 1));
}

int PictureList::rowCount(const QModelIndex& parent) const
{
    // The list is flat: only the invisible root has children.
    return parent.isValid() ? 0 : m_rows;
}

QVariant PictureList::data(const QModelIndex& index, int role) const
{
    const PictureItem* shown = index.isValid() ? item(index.row()) : nullptr;
    if (!shown)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // The caption is the id alone, or the id, a space and the name when a name is set.
        return shown->rules.name.isEmpty() ? shown->id : shown->id + QLatin1Char(' ') + shown->rules.name;
    case Qt::DecorationRole:
        return icon(*shown);
    case Qt::ToolTipRole: {
        QStringList lines{QStringLiteral("ID：%1").arg(shown->id)};
        if (!shown->rules.name.isEmpty())
            lines << QStringLiteral("名称：%1").arg(shown->rules.name);
        lines << rulesText(m_layer, *shown);
        lines << QStringLiteral("编辑器：%1")
                     .arg(shown->editorFile.isEmpty() ? QStringLiteral("（没有图片）")
                                                      : QFileInfo(shown->editorFile).fileName());
        lines << QStringLiteral("游戏：%1")
                     .arg(shown->gameFile.isEmpty() ? QStringLiteral("（没有图片）")
                                                    : QFileInfo(shown->gameFile).fileName());
        return lines.join(QLatin1Char('\n'));
    }
    case NumberRole:
        return shown->number;
    case BlocksRole:
        // A thing with no record blocks whatever its stored passable flag says. Backgrounds never
        // report blocking or front, and things never report water.
        return m_layer == PictureLayer::Thing && (!shown->hasRecord || !shown->rules.passable);
    case FrontRole:
        return m_layer == PictureLayer::Thing && shown->hasRecord && shown->rules.front;
    case WaterRole:
        return m_layer == PictureLayer::Background && shown->rules.water;
    case DiffersRole:
        return m_differing.contains(shown->number);
    default:
        return {};
    }
}

QPixmap PictureList::icon(const PictureItem& item) const
{
    if (const QPixmap* kept = m_icons.object(item.number))
        return *kept;
    // The editor's picture is what the palettes paint with; a picture only
    // the game has shows that one. Pictures not saved yet (imported, or
    // taken from the other tree) show the bytes the save will write.
    const PictureSet& pictures = m_document.pictures();
    std::optional<QImage> read;
    auto pending = pictures.pendingEditorPicture(m_layer, item.number);
    if (!pending)
        pending = pictures.pendingGamePicture(m_layer, item.number);
    if (pending) {
        // The suffix picks the decoder.
        const QString kind = m_layer == PictureLayer::Background ? QStringLiteral("new.jpg") : QStringLiteral("new.gif");
        read = common::decodePictureBytes(kind, *pending);
    } else if (const QString& file = item.editorFile.isEmpty() ? item.gameFile : item.editorFile; !file.isEmpty()) {
        read = common::readImage(file);
    }
    QPixmap picture;
    if (read) {
        // Only pictures wider or taller than IconPixels are scaled, keeping their aspect ratio:
        // 64x48 becomes 32x24, while 20x20 stays 20x20.
        picture = QPixmap::fromImage(read->width() > IconPixels || read->height() > IconPixels
                                         ? read->scaled(IconPixels, IconPixels, Qt::KeepAspectRatio,
                                                        Qt::SmoothTransformation)
                                         : *read);
    }
    // The pixmap is cached even when nothing could be read. A missing or undecodable picture is
    // therefore stored as a null pixmap and not read again until refresh() clears the cache.
    m_icons.insert(item.number, new QPixmap(picture));
    return picture;
}

} // namespace mapsmith
