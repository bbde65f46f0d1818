/*
 * Builds the --convert command-line mode: the option rows, the exit-code help, the check that the
 * mode was asked for, and the run itself. runConvert checks the arguments and hands off to the
 * tile-importing path when --import-tiles is set. Otherwise it reads the input in any format,
 * holds a text input to the map check, writes the output and reports each finding on err. The exit
 * code tells done, partial or failed.
 */
#include "convert/convertcommand.h"
#include "convert/textinput.h"

#include "convert/importtiles.h"

#include "formats/mapformats.h"

#include <QFileInfo>

namespace mapsmith {

namespace {

const QString ConvertName = QStringLiteral("convert");
const QString CropName = QStringLiteral("crop");
const QString UsedPicturesName = QStringLiteral("used-pictures");

// Writes one prefixed line to err and returns the code, so each failing check can end with a
// single return.
int fail(std::FILE* err, const QString& message, int code = ConvertFailed)
{
    common::writeText(err, QStringLiteral("mapsmith：%1\n").arg(message));
    return code;
}

} // namespace

common::OptionSpec convertOption()
{
    return {ConvertName, QString(),
            QStringLiteral("转换地图文件：--convert 输入 输出，格式按后缀（.txt、.tmx、.tmj 或 .json），不需要显示器"),
            true};
}

common::OptionSpec cropOption()
{
    return {CropName, QString(), QStringLiteral("与 --convert 同用：不是 25 × 18 的地图取左上角 25 × 18，其余格子同新画布"),
            false};
}

common::OptionSpec usedPicturesOption()
{
    return {UsedPicturesName, QString(),
            QStringLiteral("与 --convert 同用：TMX、JSON 的图块集只带地图用到的图片（默认带上编辑器两个图片面板的全部图片）"),
            false};
}

QString convertHelp()
{
    return QStringLiteral("--convert 的退出码：\n"
                          "  %1  转换完成\n"
                          "  %2  已写出，但有些内容没能带过去，或地图检查有发现（逐条写在标准错误上）\n"
                          "  %3  输入无法读取、不是完整的地图文件，或输出无法写出：什么也没写，已有的输出文件不变\n")
        .arg(int(ConvertDone))
        .arg(int(ConvertPartial))
        .arg(int(ConvertFailed));
}

bool wantsConvert(const common::CommandLine& line)
{
    // Any companion option counts, so a stray --crop without --convert still reaches runConvert
    // and is refused there with its own message.
    return line.isSet(ConvertName) || line.isSet(CropName) || line.isSet(UsedPicturesName)
           || line.isSet(importTilesOption().name);
}

int runConvert(const common::CommandLine& line, const QString& pictureFolder, std::FILE* err, std::FILE* tilesOut)
{
    // The message names the first companion option that is set, checked in the order crop,
    // used-pictures, import-tiles.
    if (!line.isSet(ConvertName))
        return fail(err, QStringLiteral("%1 只能和 --convert 一起用")
                             .arg(line.isSet(CropName)             ? QStringLiteral("--crop")
                                  : line.isSet(UsedPicturesName) ? QStringLiteral("--used-pictures")
                                                                 : QStringLiteral("--import-tiles")));
    if (line.positional.size() != 2)
        return fail(err, QStringLiteral("--convert 要两个文件：输入文件和输出文件（mapsmith --convert 输入 输出）"));
    const QString& in = line.positional[0];
    const QString& out = line.positional[1];
    const auto outFormat = common::mapFormatForPath(out);
    // A folder is refused before the format check, since a folder's name could also end in a known
    // suffix.
    if (QFileInfo(out).isDir())
        return fail(err, QStringLiteral("无法写出“%1”：这是文件夹，不是文件；请给出要写的地图文件名").arg(out));
    if (!outFormat)
        return fail(err, QStringLiteral("“%1”：不认识的输出格式，应以 .txt、.tmx、.tmj 或 .json 结尾").arg(out));

    common::MapReadOptions options;
    options.crop = line.isSet(CropName);
    // Tile import takes its own path with the crop choice already set; everything below is the
    // plain conversion.
    if (line.isSet(importTilesOption().name))
        return runConvertImportingTiles(line, in, out, *outFormat, options, pictureFolder, err, tilesOut);
    const common::Result<common::MapReading> read = common::readMapAnyFormat(in, options);
    if (!read) {
        QString message = QStringLiteral("无法读取“%1”：%2").arg(in, read.error().description());
        // A size failure gets a hint about --crop.
        if (read.error().number() == common::ErrMapSize)
            message += QStringLiteral("（加 --crop 可取左上角 25 × 18）");
        return fail(err, message);
    }
    const common::MapReading& reading = *read;
    // A game map file is held to the map check: no broken file passes as a
    // clean conversion.
    const TextInputVerdict verdict
        = common::mapFormatForPath(in) == common::MapFormat::Text ? checkTextInput(in) : TextInputVerdict{};
    if (verdict.refused) {
        for (const QString& finding : verdict.said)
            common::writeText(err, QStringLiteral("mapsmith：%1：%2\n").arg(in, finding));
        return fail(err, QStringLiteral("“%1”不是完整的地图文件：什么也没写").arg(in));
    }
    // By default the tileset carries every picture of both palettes; --used-pictures narrows it to
    // the pictures the map uses.
    const auto pictures = line.isSet(UsedPicturesName) ? common::TilesetPictures::Used
                                                       : common::TilesetPictures::Palettes;
    if (const auto failure = common::writeMapAnyFormat(out, *outFormat, reading.ids, pictureFolder, pictures))
        return fail(err, QStringLiteral("无法写出“%1”：%2").arg(out, failure->description()));
    // Findings gather the map check's notes, what the reading could not carry, and the ids the
    // output format loses. Foreign cells add one line suggesting --import-tiles.
    QStringList findings = verdict.said + reading.findings + common::idsLostInFormat(reading.ids, *outFormat);
    if (reading.foreignCells > 0)
        findings << QStringLiteral("%1 格的图块不是编辑器的图片：加 --import-tiles 可先把它们导入编辑器和游戏再转换")
                        .arg(reading.foreignCells);
    for (const QString& finding : findings)
        common::writeText(err, QStringLiteral("mapsmith：%1：%2\n").arg(in, finding));
    // Any finding makes the exit partial, even though the output was written.
    return findings.isEmpty() ? ConvertDone : ConvertPartial;
}

} // namespace mapsmith
