/*
 * Runs a map conversion that first imports the tiles the editor lacks. It finds the game folder
 * (from --game or the editor's writable game), reads the picture set of the editor and game
 * folders, reads the input map while adding its missing tiles to that set, writes the pictures,
 * writes the converted map, then prints the imported tiles and any findings. Every failure before
 * the pictures are written leaves nothing written. The result is ConvertFailed, ConvertDone, or
 * ConvertPartial when findings were reported.
 */
#include "convert/importtiles.h"

#include "convert/convertcommand.h"
#include "convert/tileimport.h"
#include "game/gamechoice.h"
#include "pictures/picturewrite.h"

#include <QFileInfo>

namespace mapsmith {

namespace {
int fail(std::FILE* err, const QString& message)
{
    common::writeText(err, QStringLiteral("mapsmith：%1\n").arg(message));
    // Every failure prints one line prefixed "mapsmith：" to err and gives ConvertFailed.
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
    QString gameFolder;
    if (line.isSet(QStringLiteral("game"))) {
        // The folder is made absolute before it is checked and used, so a relative --game means
        // the same thing in each step.
        gameFolder = QFileInfo(line.value(QStringLiteral("game"))).absoluteFilePath();
        if (const auto problem = common::dataTreeProblem(gameFolder))
            return fail(err, QStringLiteral("--game：%1").arg(*problem));
    } else {
        const WritableGame game = editorGameFolders()->writableGame(nullptr);
        // An empty folder means no writable game was found. Its message explains why, and without
        // a message the places searched are listed.
        if (game.game.folder.isEmpty()) {
            QString why = game.message;
            if (why.isEmpty())
                why = QStringLiteral("没有找到游戏（找过：%1），用 --game 给出游戏文件夹")
                          .arg(game.game.searched.join(QStringLiteral("，")));
            return fail(err, why);
        }
        gameFolder = game.game.folder;
    }

    std::optional<common::GameError> unread;
    PictureSet set = PictureSet::read({editorFolder, gameFolder}, &unread);
    if (unread)
        return fail(err, unread->description());
    const TileImport imported = readMapImportingTiles(in, set, options);
    if (!imported.reading.ok)
        return fail(err, QStringLiteral("无法读取“%1”：%2").arg(in, imported.reading.error));
    // Every problem is printed before the run stops. Nothing has been written yet, because the
    // pictures are saved only after this point.
    if (!imported.problems.isEmpty()) {
        for (const QString& problem : imported.problems)
            common::writeText(err, QStringLiteral("mapsmith：%1：%2\n").arg(in, problem));
        return fail(err, QStringLiteral("有图块不能导入：什么也没有写"));
    }
    // The pictures first: a map on ids that have no pictures would be of no use.
    if (const auto failure = savePictureSet(set))
        return fail(err, QStringLiteral("图片没有写入：%1").arg(failure->description()));
    QString reason;
    // If the map cannot be written the imported pictures stay in place, and the message says so.
    if (!common::writeMapAnyFormat(out, outFormat, imported.reading.ids, editorFolder, &reason))
        return fail(err, QStringLiteral("无法写出“%1”（导入的图片已写入）：%2").arg(out, reason));
    for (const QString& tile : imported.lines)
        common::writeText(tilesOut, tile + QLatin1Char('\n'));
    // The findings are those from reading the map plus the ids the output format cannot hold. Any
    // finding turns a fully written result into ConvertPartial.
    const QStringList findings = imported.reading.findings + common::idsLostInFormat(imported.reading.ids, outFormat);
    for (const QString& finding : findings)
        common::writeText(err, QStringLiteral("mapsmith：%1：%2\n").arg(in, finding));
    return findings.isEmpty() ? ConvertDone : ConvertPartial;
}

} // namespace mapsmith
