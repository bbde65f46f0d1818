/*
 * Runs --convert with --import-tiles. It picks a writable game folder from the --game value and
 * imports the map's foreign tiles into the editor's and the game's picture folders. Then it writes
 * the output from the imported reading. Problems and findings go to err, and the lines the import
 * produced go to tilesOut.
 */
#include "convert/importtiles.h"

#include "convert/convertcommand.h"
#include "convert/tileimport.h"
#include "game/gamechoice.h"

#include <QFileInfo>

namespace mapsmith {

namespace {
int fail(std::FILE* err, const QString& message)
{
    common::writeText(err, QStringLiteral("mapsmith：%1\n").arg(message));
    return ConvertFailed;
}
} // namespace

common::OptionSpec importTilesOption()
{
    return {QStringLiteral("import-tiles"), QString(),
            QStringLiteral("与 --convert 同用：TMX/JSON 地图里编辑器没有的图块（自己的图片、图块表）先导入编辑器和游戏的"
                           "图片文件夹（图块的自定义属性 name、passable、front、water 成为它的规则），再转换；"
                           "可与 --game 一起用"),
            false};
}

int runConvertImportingTiles(const common::CommandLine& line, const QString& in, const QString& out,
                             common::MapFormat outFormat, const common::MapReadOptions& options,
                             const QString& editorFolder, std::FILE* err, std::FILE* tilesOut)
{
    const WritableGame game = commandLineGame(line.value(QStringLiteral("game")));
    // An empty folder means no game could be chosen; the message then says why.
    if (game.game.folder.isEmpty())
        return fail(err, game.message);
    if (const auto problem = common::dataTreeProblem(game.game.folder))
        return fail(err, *problem);
    const TilesImported imported = importMapTiles(in, {editorFolder, game.game.folder}, options);
    for (const QString& problem : imported.import.problems)
        common::writeText(err, QStringLiteral("mapsmith：%1：%2\n").arg(in, problem));
    // When problems were already listed, a short summary replaces the failure's own description so
    // they are not repeated.
    if (imported.failure)
        return fail(err, imported.import.problems.isEmpty() ? imported.failure->description()
                                                            : QStringLiteral("有图块不能导入：什么也没有写"));
    // The import has already written its pictures, so a failed write leaves them in place, as the
    // message says.
    if (const auto failure = common::writeMapAnyFormat(out, outFormat, imported.import.reading.ids, editorFolder))
        return fail(err, QStringLiteral("无法写出“%1”（导入的图片已写入）：%2").arg(out, failure->description()));
    // Tile lines are printed only once the output is written.
    for (const QString& tile : imported.import.lines)
        common::writeText(tilesOut, tile + QLatin1Char('\n'));
    const QStringList findings = imported.import.reading.findings + common::idsLostInFormat(imported.import.reading.ids, outFormat);
    for (const QString& finding : findings)
        common::writeText(err, QStringLiteral("mapsmith：%1：%2\n").arg(in, finding));
    return findings.isEmpty() ? ConvertDone : ConvertPartial;
}

} // namespace mapsmith
