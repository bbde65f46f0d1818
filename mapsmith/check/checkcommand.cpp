/*
 * Runs the editor's command-line map check without opening any window. runCheckMode validates the
 * options, creates a core application when none exists, resolves the editor and game folders into
 * a CheckRequest, and passes it to checkFiles. checkFiles reads each file's prefix, runs one
 * MapChecker over it, and builds either plain-text lines or one JSON document, ending with a
 * summary and an exit code. runCheckMode then writes the report's out and err texts to stdout and
 * stderr. A failed write to stdout turns the exit code into CheckTrouble.
 */
#include "check/checkcommand.h"

#include "common/gamefolder.h"
#include "common/mapfile.h"
#include "common/mapfileprefix.h"
#include "common/paths.h"
#include "common/regularfile.h"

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

// For example, plural(1, "file", "files") gives "1 file", while plural(0, …) and plural(3, …) both
// use the many form: "0 files", "3 files".
QString plural(qsizetype n, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

// The file as far as the check looks at it, or the reason it cannot be read.
std::optional<common::MapFilePrefix> readWhole(const QString& path, QString* reason)
{
    const QFileInfo info(path);
    // The folder test comes before the existence test, so a folder gets its own reason instead of
    // the generic one.
    if (info.isDir()) {
        *reason = QStringLiteral("is a folder, not a map file");
        return std::nullopt;
    }
    if (!info.exists()) {
        *reason = QStringLiteral("no such file");
        return std::nullopt;
    }
    QFile file;
    if (!common::openRegularFile(file, path)) {
        *reason = QStringLiteral("cannot be read (not a readable regular file)");
        return std::nullopt;
    }
    auto prefix = common::readMapFilePrefix(file);
    // Past the open, the reason carries the file's own error text.
    if (!prefix) {
        *reason = QStringLiteral("cannot be read (%1)").arg(file.errorString());
        return std::nullopt;
    }
    return prefix;
}

} // namespace

QList<common::OptionSpec> checkOptions()
{
    return {
        {CheckOption, {}, QStringLiteral("检查给出的地图文件（可以多个），不打开窗口；每条发现一行"), true},
        {FormatOption, QStringLiteral("格式"), QStringLiteral("与 --check 一起：--format=json 输出一个 JSON 文档")},
        {GameOption, QStringLiteral("文件夹"),
         QStringLiteral("与 --check 一起：游戏所在的文件夹（默认：编辑器旁边的游戏，或 PATH 上的 wanderer）")},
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
    // A single checker serves every file; the parts it could not find become notes, which are JSON
    // entries or stderr lines.
    const common::MapChecker checker({request.editorFolder, request.gameFolder});
    QStringList notes;
    if (!checker.hasGame())
        notes << request.gameNote;
    // The editor note appears only when an editor folder was given and not found.
    if (!request.editorFolder.isEmpty() && !checker.hasEditor())
        notes << QStringLiteral("the editor's picture folders were not found: the palette rule is skipped");

    qsizetype errors = 0;
    qsizetype warnings = 0;
    qsizetype unreadable = 0;
    QJsonArray files;
    QString text;
    // An unreadable file is counted and still reported: a text error line, and in JSON an entry
    // with readable false. The loop goes on with the next file.
    for (const QString& path : request.files) {
        QString reason;
        const std::optional<common::MapFilePrefix> read = readWhole(path, &reason);
        if (!read) {
            ++unreadable;
            text += QStringLiteral("%1: error: %2\n").arg(path, reason);
            if (request.json)
                files.append(QJsonObject{{QStringLiteral("file"), path},
                                         {QStringLiteral("readable"), false},
                                         {QStringLiteral("error"), reason}});
            continue;
        }
        const std::vector<common::CheckFinding> findings = checker.check(read->bytes, read->linesBeyond);
        QJsonArray list;
        for (const common::CheckFinding& finding : findings) {
            (finding.severity == common::CheckSeverity::Error ? errors : warnings) += 1;
            if (!request.json) {
                // Compiler-style line, e.g. "a.map:12: error: …"; in text mode nothing else is
                // recorded per finding.
                text += QStringLiteral("%1:%2: %3: %4\n")
                            .arg(path)
                            .arg(finding.line)
                            .arg(severityWord(finding.severity), finding.text);
                continue;
            }
            QJsonObject entry{{QStringLiteral("line"), finding.line},
                              {QStringLiteral("severity"), severityWord(finding.severity)},
                              {QStringLiteral("rule"), finding.rule},
                              {QStringLiteral("text"), finding.text}};
            // A negative cell means the finding belongs to no cell. Otherwise column and row come
            // from the cell index; with 25 columns, cell 53 gives column 3, row 2.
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

    // The file count includes unreadable files. For example: "no findings in 3 files", or "2
    // errors, 0 warnings in 3 files", then "; 1 file could not be read" when some failed.
    QString summary = errors + warnings == 0
                        ? QStringLiteral("no findings in %1").arg(plural(request.files.size(), "file", "files"))
                        : QStringLiteral("%1, %2 in %3")
                              .arg(plural(errors, "error", "errors"), plural(warnings, "warning", "warnings"),
                                   plural(request.files.size(), "file", "files"));
    if (unreadable > 0)
        summary += QStringLiteral("; %1 could not be read").arg(plural(unreadable, "file", "files"));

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
            // DEL (0x7f) is escaped together with the C1 range.
            if (c >= 0x7f && c <= 0x9f)
                report.out.replace(i, 1, QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0')));
        }
    } else {
        // In text mode the summary follows the finding lines, and the notes go only to stderr.
        report.out = text + summary + QLatin1Char('\n');
        for (const QString& note : notes)
            report.err += QStringLiteral("mapsmith: note: %1\n").arg(note);
    }
    // An unreadable file outranks any findings: the code is CheckTrouble even when other files
    // have errors.
    report.code = unreadable > 0 ? CheckTrouble : (errors + warnings > 0 ? CheckFindings : CheckClean);
    return report;
}

// Returns no value when --check was not given and the other two options are absent; otherwise it
// returns the process exit code.
std::optional<int> runCheckMode(const common::CommandLineSpec& spec, const common::CommandLine& line, char** argv)
{
    // Each refusal writes the message plus a pointer to --help on stderr and ends with
    // CheckTrouble.
    const auto refuse = [&spec](const QString& message) {
        common::writeText(stderr, QStringLiteral("%1：%2\n用 %1 --help 查看用法。\n").arg(spec.program, message));
        return int(CheckTrouble);
    };
    if (!line.isSet(CheckOption)) {
        if (line.isSet(FormatOption) || line.isSet(GameOption))
            return refuse(QStringLiteral("--format 和 --game 只能与 --check 一起用"));
        return std::nullopt;
    }
    CheckRequest request;
    request.files = line.positional;
    if (request.files.isEmpty())
        return refuse(QStringLiteral("--check 需要至少一个地图文件"));
    if (line.isSet(FormatOption)) {
        const QString format = line.value(FormatOption);
        // The comparison is exact, so "JSON" is refused. Without --format, request.json keeps its
        // default.
        if (format != u"json" && format != u"text")
            return refuse(QStringLiteral("未知格式“%1”（可用：json、text）").arg(format));
        request.json = format == u"json";
    }

    // The program's folder comes from the application object; a core one is
    // enough, and no display is touched.
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance()) {
        // Static because Qt keeps a reference to argc for the application's lifetime. A count of 1
        // exposes only argv[0]. The unique_ptr destroys the application on every return below.
        static int appArgc = 1;
        app = std::make_unique<QCoreApplication>(appArgc, argv);
    }
    // programFolder is called only after an application object exists.
    request.editorFolder = common::programFolder();
    if (line.isSet(GameOption)) {
        const QString given = line.value(GameOption);
        // The given game path must be an existing folder; it is stored as an absolute path.
        if (!QFileInfo(given).isDir())
            return refuse(QStringLiteral("--game：“%1”不是文件夹").arg(given));
        request.gameFolder = QFileInfo(given).absoluteFilePath();
    } else {
        const common::GameLocation game = common::findGame(request.editorFolder);
        request.gameFolder = game.folder;
        // The note lists the places findGame searched. It is printed only when the checker then
        // reports no game.
        request.gameNote = QStringLiteral("no game found (looked at %1): the rules that need the game's data tree "
                                          "are skipped")
                               .arg(game.searched.join(QStringLiteral(", ")));
    }

    const CheckReport report = checkFiles(request);
    const bool written = common::writeText(stdout, report.out);
    if (!report.err.isEmpty())
        common::writeText(stderr, report.err);
    // stderr is written before this test, so notes still appear when stdout fails.
    if (!written) {
        common::writeText(stderr, QStringLiteral("%1：无法写出到标准输出\n").arg(spec.program));
        return int(CheckTrouble);
    }
    return report.code;
}

} // namespace mapsmith
