/*
 * Finds the picture ids a map's cells use and matches them against the differences between the
 * editor's and the game's picture trees, giving one warning per rule and id at that id's first
 * cell. Count-file disagreements become findings only when the map uses an id past the palette's
 * count or the editor's count is above the difference's number. addPictureFindings merges these
 * into an existing list ordered by line.
 */
#include "pictures/picturecheck.h"

#include "common/core/fields.h"
#include "common/core/mapfile.h"

#include <QHash>

#include <algorithm>
#include <map>

namespace mapsmith {

namespace {

// Cell index and 1-based line of an id's first use.
struct FirstUse {
    int cell = 0;
    int line = 1;
};

// The picture numbers a map uses, each with the first cell and its line, as
// the game reads the cells (field pairs, whatever the lines).
std::map<std::pair<PictureLayer, int>, FirstUse> picturesUsed(const QByteArray& bytes)
{
    std::vector<qsizetype> lineStarts{0};
    for (qsizetype k = 0; k < bytes.size(); ++k)
        if (bytes[k] == '\n')
            lineStarts.push_back(k + 1);
    const auto lineOf = [&lineStarts](qsizetype offset) {
        return int(std::upper_bound(lineStarts.begin(), lineStarts.end(), offset) - lineStarts.begin());
    };
    std::map<std::pair<PictureLayer, int>, FirstUse> used;
    common::FieldReader reader(bytes);
    // Fields alternate background then thing per cell, so field 7 is the thing of cell 3; reading
    // stops after the map's cells or when the fields run out.
    for (int field = 0; field < 2 * common::MapCellCount; ++field) {
        const auto text = reader.next();
        if (!text)
            break;
        const bool thing = field % 2 == 1;
        bool number = false;
        const int value = text->trimmed().toInt(&number);
        // Only the ids that are ids; the other rules name the rest.
        if (!number || value == 0 || (thing ? value > 0 : value < 0) || text->trimmed() != QByteArray::number(value))
            continue;
        // try_emplace keeps the first cell for an id, keyed by absolute value, thing -4 under
        // (Thing, 4); since the text must read back as the number, "+4" or "04" are skipped.
        used.try_emplace({thing ? PictureLayer::Thing : PictureLayer::Background, std::abs(value)},
                         FirstUse{field / 2, lineOf(reader.fieldStart())});
    }
    return used;
}

} // namespace

std::vector<common::CheckFinding> pictureFindings(const PictureSet& set, const QByteArray& mapBytes)
{
    std::vector<common::CheckFinding> findings;
    // Without both trees there is nothing to compare, so the list stays empty.
    if (!set.hasEditorTree() || !set.hasGameTree())
        return findings;
    // Differences are found by a kind/layer/number key; the pointers refer into differences, which
    // lives until the function returns.
    QHash<QString, const PictureDifference*> byPicture;
    const std::vector<PictureDifference> differences = set.differences();
    const auto key = [](DifferenceKind kind, PictureLayer layer, int number) {
        return QStringLiteral("%1/%2/%3").arg(int(kind)).arg(int(layer)).arg(number);
    };
    for (const PictureDifference& difference : differences)
        byPicture.insert(key(difference.kind, difference.layer, difference.number), &difference);

    const auto add = [&findings](const char* rule, const FirstUse& use, const QString& text) {
        findings.push_back({common::CheckSeverity::Warning, QString::fromLatin1(rule), use.line, use.cell,
                            QStringLiteral("%1：%2").arg(common::describeCell(use.cell), text)});
    };
    struct Rule {
        DifferenceKind kind;
        const char* id;
        const char* advice;
    };
    const Rule rules[] = {
        {DifferenceKind::PixelsDiffer, "pictures.differ", "游戏里看到的不是编辑器里画的"},
        {DifferenceKind::EditorOnly, "pictures.editor-only", "用“图片与规则”或 mapsmith --import 放进游戏"},
        {DifferenceKind::GameOnly, "pictures.game-only", "编辑器的调色板里没有它"},
    };
    const auto used = picturesUsed(mapBytes);
    std::map<PictureLayer, FirstUse> beyondCount; // the first use of a picture the palette does not show
    // used is ordered by layer then number, so beyondCount keeps, per layer, the use of the lowest
    // id past the editor's count, an unknown count counting as 0.
    for (const auto& [picture, use] : used) {
        const auto [layer, number] = picture;
        for (const Rule& rule : rules)
            if (const PictureDifference* difference = byPicture.value(key(rule.kind, layer, number)))
                add(rule.id, use, QStringLiteral("%1（%2）").arg(difference->text, QString::fromUtf8(rule.advice)));
        const std::optional<int> count = set.editorCount(layer);
        if (number > count.value_or(0) && !beyondCount.count(layer))
            beyondCount.emplace(layer, use);
    }
    for (const PictureDifference& difference : differences) {
        if (difference.kind != DifferenceKind::CountDisagrees)
            continue;
        // A count above the folder's pictures stops the palette's build, for
        // every map; one below hides pictures this map may use.
        const auto beyond = beyondCount.find(difference.layer);
        const bool countTooHigh = set.editorCount(difference.layer).value_or(0) > difference.number;
        if (beyond == beyondCount.end() && !countTooHigh)
            continue;
        FirstUse use = beyond != beyondCount.end() ? beyond->second : FirstUse{-1, 1};
        findings.push_back({common::CheckSeverity::Warning, QStringLiteral("pictures.count"), use.line, use.cell,
                            use.cell >= 0 ? QStringLiteral("%1：%2").arg(common::describeCell(use.cell), difference.text)
                                          : difference.text});
    }
    return findings;
}

void addPictureFindings(const PictureSet& set, const QByteArray& mapBytes, std::vector<common::CheckFinding>& findings)
{
    const std::vector<common::CheckFinding> more = pictureFindings(set, mapBytes);
    findings.insert(findings.end(), more.begin(), more.end());
    // A stable sort on line alone keeps the earlier order within a line, so picture findings
    // follow the others on the same line.
    std::stable_sort(findings.begin(), findings.end(),
                     [](const common::CheckFinding& a, const common::CheckFinding& b) { return a.line < b.line; });
}

} // namespace mapsmith
