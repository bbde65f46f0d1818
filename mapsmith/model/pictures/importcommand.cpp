/*
 * Turns the command line into an import request, runs the import and reports it. runImportMode
 * checks wantsImport, builds the request with importRequest, which refuses any wrong option before
 * a file is read, then importFiles reads both picture trees, plans every file and cell, and writes
 * only when the plan has no problems. Output lines are built only after the trees are saved, so
 * stdout lists cells only when they were written. The exit code is ImportDone or ImportRefused.
 */
#include "pictures/importcommand.h"

#include "game/gamechoice.h"

#include "common/core/paths.h"
#include "pictures/picturewrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <memory>

namespace mapsmith {

namespace {

// Option names without the leading dashes; the error texts add "--" where they name one.
const QString ImportName = QStringLiteral("import");
const QString LayerName = QStringLiteral("layer");
const QString MarginName = QStringLiteral("margin");
const QString SpacingName = QStringLiteral("spacing");
const QString PassableName = QStringLiteral("passable");
const QString BlockingName = QStringLiteral("blocking");
const QString FrontName = QStringLiteral("front");
const QString BehindName = QStringLiteral("behind");
const QString WaterName = QStringLiteral("water");
const QString NameName = QStringLiteral("name");
const QString GameName = QStringLiteral("game"); // the check's row

// A pixel count from the command line: a whole number from 0 up.
std::optional<int> pixels(const QString& text)
{
    // Example: "12" gives 12; "-1", "5000" or "abc" give none, and the caller names the option and
    // its text in the error.
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= 0 && value <= 4096 ? std::optional<int>(value) : std::nullopt;
}

QString cellLine(const ImportCell& cell, PictureLayer layer)
{
    // One stdout line per cell, e.g. column 2, row 0 of sheet.png on the thing layer gives
    // "sheet.png:2,0: thing " and the id pictureId makes; a cell matching a picture already there
    // names that one, and a transparent cell is reported as skipped.
    const QString what = layer == PictureLayer::Thing ? QStringLiteral("thing") : QStringLiteral("background");
    QString result;
    if (cell.transparent)
        result = QStringLiteral("transparent, skipped");
    else if (cell.sameAs)
        result = QStringLiteral("same as %1 %2").arg(what, pictureId(layer, *cell.sameAs));
    else
        result = QStringLiteral("%1 %2").arg(what, pictureId(layer, cell.number));
    return QStringLiteral("%1:%2,%3: %4\n").arg(cell.file).arg(cell.column).arg(cell.row).arg(result);
}

} // namespace

QList<common::OptionSpec> importOptions()
{
    return {
        {ImportName, {}, QStringLiteral("把图片或整张图块表（PNG、JPEG、GIF、BMP，可以多个）切成 32 × 32 的格子，同时放进编辑器和游戏"), true},
        {LayerName, QStringLiteral("层"), QStringLiteral("与 --import 一起：background（背景）或 thing（物体），必须给出")},
        {MarginName, QStringLiteral("像素"), QStringLiteral("与 --import 一起：图块表四周的边距（默认 0）")},
        {SpacingName, QStringLiteral("像素"), QStringLiteral("与 --import 一起：格子之间的间距（默认 0）")},
        {PassableName, {}, QStringLiteral("与 --import 一起：物体可通行（默认）")},
        {BlockingName, {}, QStringLiteral("与 --import 一起：物体挡路")},
        {FrontName, {}, QStringLiteral("与 --import 一起：物体画在人物前面")},
        {BehindName, {}, QStringLiteral("与 --import 一起：物体画在人物后面（默认）")},
        {WaterName, {}, QStringLiteral("与 --import 一起：背景是水面")},
        {NameName, QStringLiteral("名称"), QStringLiteral("与 --import 一起：表格里的名称（默认：文件名）")},
    };
}

QString importHelp()
{
    return QStringLiteral("--import 的退出码：\n"
                          "  %1  每一格都放进去了（或者认出是已有的图片）\n"
                          "  %2  有图片或格子不能用、文件夹不能写入，或命令行有误：什么都没有写入\n")
        .arg(int(ImportDone))
        .arg(int(ImportRefused));
}

bool wantsImport(const common::CommandLine& line)
{
    // Any of the mode's own options counts, so a stray --layer without --import still enters the
    // mode and importRequest refuses it; --game is not among them, so it alone does not.
    for (const common::OptionSpec& option : importOptions())
        if (line.isSet(option.name))
            return true;
    return false;
}

ImportRequestReading importRequest(const common::CommandLine& line, const QString& editorFolder)
{
    const auto wrong = [](const QString& text) { return ImportRequestReading{std::nullopt, text}; };
    // The checks run in this order and the first that fails is the one reported.
    if (!line.isSet(ImportName))
        return wrong(QStringLiteral("--layer、--margin、--spacing、--passable、--blocking、--front、--behind、--water "
                                    "和 --name 只能与 --import 一起用"));
    if (line.isSet(QStringLiteral("check")) || line.isSet(QStringLiteral("convert")))
        return wrong(QStringLiteral("--import 不能与 --check 或 --convert 一起用"));
    ImportRequest request;
    request.files = line.positional;
    if (request.files.isEmpty())
        return wrong(QStringLiteral("--import 需要至少一个图片文件"));
    // With no --layer the value matches neither name, and the isSet test tells a missing layer
    // from an unknown one.
    const QString layer = line.value(LayerName);
    if (layer == u"thing")
        request.options.layer = PictureLayer::Thing;
    else if (layer == u"background")
        request.options.layer = PictureLayer::Background;
    else if (!line.isSet(LayerName))
        return wrong(QStringLiteral("--import 需要 --layer background 或 --layer thing"));
    else
        return wrong(QStringLiteral("未知的层“%1”（可用：background、thing）").arg(layer));
    // Margin and spacing are handled alike through a pointer to their field; an option not given
    // keeps the value ImportOptions already holds.
    for (const auto& [name, target] : {std::pair{MarginName, &request.options.margin},
                                       std::pair{SpacingName, &request.options.spacing}}) {
        if (!line.isSet(name))
            continue;
        const auto value = pixels(line.value(name));
        if (!value)
            return wrong(QStringLiteral("--%1 要 0 到 4096 的整数像素，不是“%2”").arg(name, line.value(name)));
        *target = *value;
    }
    const bool thing = request.options.layer == PictureLayer::Thing;
    // Contradictory pairs are refused before the layer checks, so --passable --blocking on a
    // background reports the pair.
    if (line.isSet(PassableName) && line.isSet(BlockingName))
        return wrong(QStringLiteral("--passable 和 --blocking 只能给一个"));
    if (line.isSet(FrontName) && line.isSet(BehindName))
        return wrong(QStringLiteral("--front 和 --behind 只能给一个"));
    for (const QString& name : {PassableName, BlockingName, FrontName, BehindName})
        if (line.isSet(name) && !thing)
            return wrong(QStringLiteral("--%1 只用于物体（--layer thing）").arg(name));
    if (line.isSet(WaterName) && thing)
        return wrong(QStringLiteral("--water 只用于背景（--layer background）"));
    // Passable and front change only when one of their pair is given; water is always set, false
    // unless given, since it was already refused for things.
    if (line.isSet(PassableName) || line.isSet(BlockingName))
        request.options.passable = line.isSet(PassableName);
    if (line.isSet(FrontName) || line.isSet(BehindName))
        request.options.front = line.isSet(FrontName);
    request.options.water = line.isSet(WaterName);
    if (line.isSet(NameName)) {
        request.options.name = line.value(NameName);
        if (request.options.name.isEmpty())
            return wrong(QStringLiteral("--name 不能是空的"));
        if (auto problem = tableNameProblem(request.options.name))
            return wrong(*problem);
    }

    // An empty folder asks commandLineGame for the game found beside the editor; a given path must
    // already be a folder.
    QString gameFolder;
    if (line.isSet(GameName)) {
        const QString given = line.value(GameName);
        if (!QFileInfo(given).isDir())
            return wrong(QStringLiteral("--game：“%1”不是文件夹").arg(given));
        gameFolder = given;
    }
    // The folder the editor works with (one's own, once made); an installed
    // game's cannot be written, and nobody can be asked here.
    const WritableGame game = commandLineGame(gameFolder);
    // An empty folder in the result means no game that can be written; its message is passed on
    // with why both trees are needed.
    if (game.game.folder.isEmpty())
        return wrong(game.message + QStringLiteral("（图片要同时放进编辑器和游戏）"));
    request.sources = PictureSources::find(editorFolder, game.game.folder);
    return {request, QString()};
}

ImportReport importFiles(const ImportRequest& request, PictureFileWriter& writer)
{
    ImportReport report;
    std::optional<common::GameError> readFailure;
    // A failed read leaves its error in readFailure; without one, the report names the layer's
    // table path instead.
    PictureSet set = PictureSet::read(request.sources, &readFailure);
    const PictureLayer layer = request.options.layer;
    if (!set.tableRead(layer)) {
        report.err = QStringLiteral("mapsmith：%1：什么都没有写入\n")
                         .arg(readFailure ? readFailure->description() : set.tablePath(layer));
        report.code = ImportRefused;
        return report;
    }
    // Notes are reported whether or not the plan fails; problems only when it does, and then
    // nothing is applied or saved.
    const ImportPlan plan = planImport(set, request.files, request.options);
    for (const QString& note : plan.notes)
        report.err += QStringLiteral("mapsmith：%1\n").arg(note);
    if (plan.hasProblems()) {
        for (const QString& problem : plan.problems)
            report.err += QStringLiteral("mapsmith：%1\n").arg(problem);
        report.err += QStringLiteral("mapsmith：什么都没有写入\n");
        report.code = ImportRefused;
        return report;
    }
    applyImport(set, plan, request.options);
    // Saving can still fail after the plan is applied in memory; then the code is ImportRefused
    // and no cell lines are produced.
    if (auto failure = savePictureSet(set, writer)) {
        report.err += QStringLiteral("mapsmith：%1\n").arg(failure->description());
        report.code = ImportRefused;
        return report;
    }
    for (const ImportCell& cell : plan.cells)
        report.out += cellLine(cell, layer);
    return report;
}

ImportReport importFiles(const ImportRequest& request)
{
    // Uses a default writer; the other overload takes a caller's own.
    PictureFileWriter writer;
    return importFiles(request, writer);
}

std::optional<int> runImportMode(const common::CommandLineSpec& spec, const common::CommandLine& line, char** argv)
{
    // None lets the caller go on with its normal start.
    if (!wantsImport(line))
        return std::nullopt;
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance()) {
        // QCoreApplication keeps a reference to argc, so the count must outlive it, which static
        // gives; an existing instance is reused and app stays empty, and a made one is destroyed
        // on return.
        static int appArgc = 1;
        app = std::make_unique<QCoreApplication>(appArgc, argv);
    }
    const ImportRequestReading reading = importRequest(line, common::programFolder());
    if (!reading.request) {
        // A wrong command line gets the program's name and a pointer to --help, and nothing is
        // read or written.
        common::writeText(stderr, QStringLiteral("%1：%2\n用 %1 --help 查看用法。\n").arg(spec.program, reading.error));
        return int(ImportRefused);
    }
    const ImportReport report = importFiles(*reading.request);
    if (!report.err.isEmpty())
        common::writeText(stderr, report.err);
    // A failed stdout write is told on stderr but keeps the report's code, as the trees were
    // already written.
    if (!common::writeText(stdout, report.out))
        common::writeText(stderr, QStringLiteral("%1：无法写出到标准输出（图片已经写入）\n").arg(spec.program));
    return report.code;
}

} // namespace mapsmith
