/*
 * Turns a cell block into clipboard data in two forms and reads a block back from either. Writing
 * puts the JSON payload under our own type and the map file's lines as text. Reading prefers our
 * own type and falls back to the text only when the payload gave neither a block nor a refusal.
 * Both readers check every id with foreignIdProblem before building any value, so one bad id
 * refuses the whole paste. Ids that pass go through the caller's valueOf to become cell values.
 */
#include "tools/clipboardcells.h"

#include "common/core/fields.h"
#include "formats/foreignid.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>

namespace mapsmith {

namespace {
// A block larger than the map is no copy of ours: nothing beyond it could
// ever be put down.
constexpr int MaxCells = common::MapCellCount;

// Ids come out in the block's row-by-row order, so the reader can pair them back up with width and
// height.
QJsonArray ids(const std::vector<CellValue>& values)
{
    QJsonArray array;
    for (const CellValue& value : values)
        array.append(value.id);
    return array;
}

QString layerWord(Layer layer)
{
    return layer == Layer::Background ? QStringLiteral("背景") : QStringLiteral("物体");
}

// Why the pasted cells are refused: the first id that cannot be taken.
QString refusal(qsizetype cell, Layer layer, const QString& problem)
{
    // Cells are counted from one in the message: index 0 reads as cell 1.
    return QStringLiteral("剪贴板里的格子不能粘贴：第 %1 格的%2%3。").arg(cell + 1).arg(layerWord(layer), problem);
}

// Only the text form uses this; the JSON payload carries every id as it is.
QByteArray field(const QString& id)
{
    // As a map file writes it: an id that cannot stand in a quoted field is
    // an empty background or the empty thing.
    return common::fitsMapField(id) ? id.toLatin1() : QByteArray();
}
} // namespace

QByteArray cellsPayload(const CellBlock& block)
{
    QJsonObject object;
    object.insert(QStringLiteral("width"), block.width);
    object.insert(QStringLiteral("height"), block.height);
    object.insert(QStringLiteral("background"), ids(block.background));
    object.insert(QStringLiteral("thing"), ids(block.thing));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray cellsText(const CellBlock& block)
{
    QByteArray out;
    out.reserve(qsizetype(block.background.size()) * 16);
    // One line per cell, row by row. The thing vector is read at the same index, so it must be at
    // least as long as the background vector.
    for (std::size_t k = 0; k < block.background.size(); ++k) {
        const QByteArray thing = field(block.thing[k].id);
        out += '"';
        out += field(block.background[k].id);
        out += "\",\"";
        // An empty thing field is written as 0, while an empty background stays an empty quoted
        // field.
        out += thing.isEmpty() ? QByteArray("0") : thing;
        out += "\"\r\n";
    }
    return out;
}

QMimeData* cellsMimeData(const CellBlock& block)
{
    auto* data = new QMimeData;
    data->setData(CellsMimeType, cellsPayload(block));
    // The text is the map file's lines read as Latin-1, the same encoding field() wrote them in.
    data->setText(QString::fromLatin1(cellsText(block)));
    return data;
}

CellsRead readCellsPayload(const QByteArray& payload, const ValueOf& valueOf)
{
    // Bad JSON or a non-object gives an empty object. Width and height then read 0, and the check
    // below returns no block and no refusal, so readCells falls back to the text.
    const QJsonObject object = QJsonDocument::fromJson(payload).object();
    const int width = object.value(QStringLiteral("width")).toInt();
    const int height = object.value(QStringLiteral("height")).toInt();
    const QJsonArray background = object.value(QStringLiteral("background")).toArray();
    const QJsonArray thing = object.value(QStringLiteral("thing")).toArray();
    // A size that disagrees with either array's length also gives no block and no refusal, the
    // same as data that is not ours.
    if (width <= 0 || height <= 0 || width > MaxCells || height > MaxCells || width * height > MaxCells
        || background.size() != width * height || thing.size() != width * height)
        return {};
    CellBlock block;
    block.width = width;
    block.height = height;
    // Both layers are checked at each index before moving on, so the refusal names the first bad
    // id in cell order, background before thing.
    for (qsizetype k = 0; k < background.size(); ++k) {
        for (const Layer layer : {Layer::Background, Layer::Thing}) {
            const QJsonValue value = (layer == Layer::Background ? background : thing).at(k);
            // A number, true or null is no id (it would become an empty one).
            if (!value.isString())
                return {std::nullopt, refusal(k, layer, QStringLiteral("编号不是文字"))};
            const QString id = value.toString();
            if (const auto problem = common::foreignIdProblem(id))
                return {std::nullopt, refusal(k, layer, *problem)};
            (layer == Layer::Background ? block.background : block.thing).push_back(valueOf(layer, id));
        }
    }
    return {std::move(block), {}};
}

CellsRead readCellsText(const QByteArray& text, const ValueOf& valueOf)
{
    common::FieldReader reader(text);
    std::vector<QString> fields;
    // Reading stops at two fields per map cell, so a longer text is cut to one whole map.
    while (fields.size() < std::size_t(2 * MaxCells)) {
        const auto next = reader.next();
        if (!next)
            break;
        fields.push_back(QString::fromLatin1(*next));
    }
    // Two fields per cell, rounded up: 5 fields make 3 cells, and the last cell has no thing
    // field.
    const int cells = int(fields.size() + 1) / 2;
    if (cells == 0)
        return {};
    // Field i belongs to cell i / 2, with even i on the background. Every field is checked before
    // any block is built.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (const auto problem = common::foreignIdProblem(fields[i]))
            return {std::nullopt, refusal(qsizetype(i / 2), i % 2 == 0 ? Layer::Background : Layer::Thing, *problem)};
    }
    CellBlock block;
    // Width is capped at MapColumns. For example, if the map had 25 columns, 60 cells would give a
    // block 25 wide and 3 rows high (75 cells), and the last 15 cells would be filled from missing
    // fields.
    block.width = std::min(cells, common::MapColumns);
    block.height = (cells + block.width - 1) / block.width;
    for (int k = 0; k < block.width * block.height; ++k) {
        // Cells past the text's last field get an empty id for valueOf to turn into a value.
        auto at = [&](std::size_t i) { return i < fields.size() ? fields[i] : QString(); };
        block.background.push_back(valueOf(Layer::Background, at(std::size_t(2 * k))));
        block.thing.push_back(valueOf(Layer::Thing, at(std::size_t(2 * k + 1))));
    }
    return {std::move(block), {}};
}

CellsRead readCells(const QMimeData* data, const ValueOf& valueOf)
{
    if (!data)
        return {};
    if (data->hasFormat(CellsMimeType)) {
        CellsRead read = readCellsPayload(data->data(CellsMimeType), valueOf);
        // A refusal is final, so a bad paste of our own type is never retried as text. Only a
        // payload that was not ours falls through.
        if (read.block || !read.refusal.isEmpty())
            return read;
    }
    if (data->hasText())
        return readCellsText(data->text().toLatin1(), valueOf);
    return {};
}

} // namespace mapsmith
