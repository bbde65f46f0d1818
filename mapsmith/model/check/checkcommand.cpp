#include "check/checkcommand.h"

#include "game/gamechoice.h"
#include "pictures/picturecheck.h"

#include "common/core/gamefolder.h"
#include "common/core/mapfile.h"
#include "formats/mapfileprefix.h"
#include "formats/mapformats.h"
#include "common/core/paths.h"
#include "common/core/regularfile.h"
#include "formats/tiled/document.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace mapsmith {

namespace {

const QString CheckOption = QStringLiteral("check");
const QString FormatOption = QStringLiteral("format");
const QString GameOption = QStringLiteral("game");

QString severityWord(common::CheckSeverity severity)
{
    return severity == common::CheckSeverity::Error ? QStringLiteral("error") : QStringLiteral("warning");
}

// A text map as far as the check looks at it (never more than a map's worth
// kept), or the failure that stops reading it.
common::Result<common::MapFilePrefix> readTextMap(const QString& path)
{
    QFile file;
    if (!common::openRegularFile(file, path))
        return common::openFailure(path);
    auto prefix = common::readMapFilePrefix(file);
    if (!prefix)
        return common::GameError(common::ErrDeviceIO, QStringLiteral("读取失败：%1").arg(file.errorString()));
    return std::move(*prefix);
}

// What the check found in one file, or why the file could not be read.
struct FileCheck {
    std::optional<QString> unreadable;
    std::vector<common::CheckFinding> findings;
};

// A map of the peer editor's formats has no lines to point at: its
// findings are those of the same map in the game's own form, each naming
// its layer, column and row instead. What the file holds that the map
// cannot take, and a map of another size, are findings too.
// The check's findings for a map in the game's own form, and where both
// picture trees are known, the pictures it uses that they hold differently.
std::vector<common::CheckFinding> checkMapBytes(const common::MapChecker& checker, const PictureSet* pictures,
                                                const QByteArray& bytes)
{
    std::vector<common::CheckFinding> findings = checker.check(bytes);
    if (pictures)
        addPictureFindings(*pictures, bytes, findings);
    return findings;
}

FileCheck checkPeerMap(const common::MapChecker& checker, const PictureSet* pictures, const QByteArray& bytes,
                       common::MapFormat format, const QString& path)
{
    const common::Result<common::MapReading> reading
        = common::readMapBytesInFormat(bytes, format, QFileInfo(path).absolutePath());
    FileCheck result;
    if (!reading && reading.error().number() != common::ErrMapSize) {
        result.unreadable = reading.error().description();
        return result;
    }
    if (!reading) {
        result.findings.push_back({common::CheckSeverity::Error, QStringLiteral("shape.cell-count"), 0, -1,
                                   QStringLiteral("%1（mapsmith --convert 加 --crop 可取左上角 25 × 18）")
                                       .arg(reading.error().description()),
                                   common::CheckLayer::None});
        return result;
    }
    for (const QString& text : reading->findings)
        result.findings.push_back(
            {common::CheckSeverity::Warning, QStringLiteral("shape.unread"), 0, -1, text, common::CheckLayer::None});
    for (common::CheckFinding finding : checkMapBytes(checker, pictures, common::mapFileBytes(reading->ids))) {
        finding.line = 0;
        result.findings.push_back(std::move(finding));
    }
    return result;
}

// A file checked as the format its name says, anything else as a map
// file: a peer map read whole within its readers' limit, a text map as far
// as the check looks at it.
FileCheck checkFile(const common::MapChecker& checker, const PictureSet* pictures, const QString& path)
{
    const std::optional<common::MapFormat> format = common::mapFormatForPath(path);
    if (format && *format != common::MapFormat::Text) {
        const common::Result<QByteArray> bytes = common::readRegularFile(path, common::tiled::MaxFileBytes);
        if (!bytes)
            return {bytes.error().description(), {}};
        return checkPeerMap(checker, pictures, *bytes, *format, path);
    }
    const common::Result<common::MapFilePrefix> read = readTextMap(path);
    if (!read)
        return {read.error().description(), {}};
    std::vector<common::CheckFinding> findings = checker.check(read->bytes, read->linesBeyond);
    if (pictures)
        addPictureFindings(*pictures, read->bytes, findings);
    return {std::nullopt, std::move(findings)};
}

// "FILE:LINE: " for a text map, "FILE: 图层 things：" for a map with layers.
QString findingPlace(const QString& path, const common::CheckFinding& finding)
{
    if (finding.line > 0)
        return QStringLiteral("%1:%2").arg(path).arg(finding.line);
    return path;
}

QString findingText(const common::CheckFinding& finding)
{
    if (finding.line > 0 || finding.layer == common::CheckLayer::None)
        return finding.text;
    return QStringLiteral("图层 %1：%2").arg(common::layerName(finding.layer), finding.text);
}

QString summaryLine(qsizetype errors, qsizetype warnings, qsizetype readable, qsizetype unreadable)
{
    QStringList parts;
    if (readable > 0 || unreadable == 0)
        parts << (errors + warnings == 0
                      ? QStringLiteral("%1 个文件没有发现问题").arg(readable)
                      : QStringLiteral("%1 个错误，%2 个警告，在 %3 个文件里").arg(errors).arg(warnings).arg(readable));
    if (unreadable > 0)
        parts << QStringLiteral("%1 个文件读不了").arg(unreadable);
    return parts.join(QStringLiteral("；"));
}

} // namespace

QList<common::OptionSpec> checkOptions()
{
    return {
        {CheckOption, {}, QStringLiteral("检查给出的地图文件（可以多个），不打开窗口；每条发现一行"), true},
        {FormatOption, QStringLiteral("格式"), QStringLiteral("与 --check 一起：--format=json 输出一个 JSON 文档")},
        {GameOption, QStringLiteral("文件夹"),
         QStringLiteral("与 --check、--import、--convert --import-tiles 或 --copy-game 一起：游戏所在的文件夹"
                        "（默认：编辑器用的游戏文件夹——你自己的，或编辑器旁边的游戏，或 PATH 上的 wanderer）")},
    };
}

QString checkHelp()
{
    return QStringLiteral("--check 的退出码：\n"
                          "  0  没有发现\n"
                          "  1  有发现（错误或警告）\n"
                          "  2  有文件读不了（其余文件照样检查），输出写不出，或命令行有误\n");
}

CheckReport checkFiles(const CheckRequest& request)
{
    CheckReport report;
    const common::MapChecker checker({request.editorFolder, request.gameFolder});
    // The rules about both picture trees, where both are there.
    std::optional<PictureSet> pictures;
    if (!request.editorFolder.isEmpty() && !request.gameFolder.isEmpty())
        pictures = PictureSet::read({request.editorFolder, request.gameFolder});
    QStringList notes;
    if (!checker.hasGame())
        notes << request.gameNote;
    if (!request.editorFolder.isEmpty() && !checker.hasEditor())
        notes << QStringLiteral("没有找到编辑器的图片文件夹：调色板的规则没有检查");

    qsizetype errors = 0;
    qsizetype warnings = 0;
    qsizetype unreadable = 0;
    QJsonArray files;
    QString text;
    for (const QString& path : request.files) {
        const FileCheck checked = checkFile(checker, pictures ? &*pictures : nullptr, path);
        if (checked.unreadable) {
            ++unreadable;
            text += QStringLiteral("%1: error: %2\n").arg(path, *checked.unreadable);
            if (request.json)
                files.append(QJsonObject{{QStringLiteral("file"), path},
                                         {QStringLiteral("readable"), false},
                                         {QStringLiteral("error"), *checked.unreadable}});
            continue;
        }
        const std::vector<common::CheckFinding>& findings = checked.findings;
        QJsonArray list;
        for (const common::CheckFinding& finding : findings) {
            (finding.severity == common::CheckSeverity::Error ? errors : warnings) += 1;
            if (!request.json) {
                text += QStringLiteral("%1: %2: %3\n")
                            .arg(findingPlace(path, finding), severityWord(finding.severity), findingText(finding));
                continue;
            }
            QJsonObject entry{{QStringLiteral("severity"), severityWord(finding.severity)},
                              {QStringLiteral("rule"), finding.rule},
                              {QStringLiteral("text"), finding.text}};
            if (finding.line > 0)
                entry.insert(QStringLiteral("line"), finding.line);
            if (finding.layer != common::CheckLayer::None)
                entry.insert(QStringLiteral("layer"), common::layerName(finding.layer));
            if (finding.cell >= 0) {
                entry.insert(QStringLiteral("cell"), finding.cell);
                entry.insert(QStringLiteral("column"), finding.cell % common::MapColumns);
                entry.insert(QStringLiteral("row"), finding.cell / common::MapColumns);
            }
            list.append(entry);
        }
        if (request.json)
            files.append(QJsonObject{{QStringLiteral("file"), path},
                                     {QStringLiteral("readable"), true},
                                     {QStringLiteral("findings"), list}});
    }

    const QString summary = summaryLine(errors, warnings, request.files.size() - unreadable, unreadable);

    if (request.json) {
        QJsonArray noteList;
        for (const QString& note : notes)
            noteList.append(note);
        const QJsonObject document{{QStringLiteral("files"), files},           {QStringLiteral("notes"), noteList},
                                   {QStringLiteral("errors"), errors},         {QStringLiteral("warnings"), warnings},
                                   {QStringLiteral("unreadable"), unreadable}, {QStringLiteral("summary"), summary}};
        report.out = QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Indented));
        // JSON escapes C0 controls itself; the C1 ones (a damaged file's bytes
        // read as Latin-1) are escaped here the JSON way, before the output's
        // own escaping could write them in a form JSON does not know.
        for (qsizetype i = report.out.size() - 1; i >= 0; --i) {
            const char16_t c = report.out.at(i).unicode();
            if (c >= 0x7f && c <= 0x9f)
                report.out.replace(i, 1, QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0')));
        }
    } else {
        report.out = text + summary + QLatin1Char('\n');
        for (const QString& note : notes)
            report.err += QStringLiteral("mapsmith: note: %1\n").arg(note);
    }
    report.code = unreadable > 0 ? CheckTrouble : (errors + warnings > 0 ? CheckFindings : CheckClean);
    return report;
}

std::optional<int> runCheckMode(const common::CommandLineSpec& spec, const common::CommandLine& line, char** argv)
{
    const auto refuse = [&spec](const QString& message) {
        common::writeText(stderr, QStringLiteral("%1：%2\n用 %1 --help 查看用法。\n").arg(spec.program, message));
        return int(CheckTrouble);
    };
    if (!line.isSet(CheckOption)) {
        // --game also tells --convert --import-tiles and --copy-game which game.
        if (line.isSet(FormatOption) || (line.isSet(GameOption) && !line.isSet(QStringLiteral("convert"))))
            return refuse(QStringLiteral("--format 和 --game 只能与 --check 一起用"));
        return std::nullopt;
    }
    CheckRequest request;
    request.files = line.positional;
    if (request.files.isEmpty())
        return refuse(QStringLiteral("--check 需要至少一个地图文件"));
    if (line.isSet(FormatOption)) {
        const QString format = line.value(FormatOption);
        if (format != u"json" && format != u"text")
            return refuse(QStringLiteral("未知格式“%1”（可用：json、text）").arg(format));
        request.json = format == u"json";
    }

    // The program's folder comes from the application object; a core one is
    // enough, and no display is touched.
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance()) {
        static int appArgc = 1;
        app = std::make_unique<QCoreApplication>(appArgc, argv);
    }
    request.editorFolder = common::programFolder();
    if (line.isSet(GameOption)) {
        const QString given = line.value(GameOption);
        if (!QFileInfo(given).isDir())
            return refuse(QStringLiteral("--game：“%1”不是文件夹").arg(given));
        request.gameFolder = QFileInfo(given).absoluteFilePath();
    } else {
        // The game folder the editor works with: the map maker's own, once chosen.
        const common::GameLocation game = editorGameFolders()->location();
        request.gameFolder = game.folder;
        request.gameNote = QStringLiteral("没有找到游戏（找过：%1）：需要游戏数据的规则没有检查")
                               .arg(game.searched.join(QStringLiteral("，")));
    }

    const CheckReport report = checkFiles(request);
    const bool written = common::writeText(stdout, report.out);
    if (!report.err.isEmpty())
        common::writeText(stderr, report.err);
    if (!written) {
        common::writeText(stderr, QStringLiteral("%1：无法写出到标准输出\n").arg(spec.program));
        return int(CheckTrouble);
    }
    return report.code;
}

} // namespace mapsmith
