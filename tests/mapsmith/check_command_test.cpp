// `mapsmith --check`: the lines and the summary, the JSON document, the exit
// codes, files that cannot be read; and the real program, run with no
// display, on the shipped map and on a damaged one.
#include "check/checkcommand.h"

#include "common/core/gamefolder.h"
#include "common/core/mapfile.h"
#include "formats/mapformats.h"

#include "support/bad_files.h"
#include "support/fixtures.h"
#include "support/program_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

// Failures show the texts themselves.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

QByteArray cleanMap()
{
    QByteArray out;
    for (int k = 0; k < common::MapCellCount; ++k)
        out += "\"1\",\"0\"\r\n";
    return out;
}

class CheckCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        files.write("clean.txt", cleanMap());
        QByteArray damaged = cleanMap();
        damaged.replace(9 * 9, 9, "\"x\",\"0\"\r\n"); // line 10
        files.write("damaged.txt", damaged);
        game.write("bases/pic/1.jpg", "x");
        game.write("bases/thi/0.gif", "x");
        game.write("bases/thi/TID.txt", "0\r\n0,\"\",1,1\r\n");
        request.gameFolder = game.root();
    }

    QString path(const char* name) const { return files.path(QLatin1String(name)); }

    testing_support::DataTree game;
    testing_support::DataTree files;
    mapsmith::CheckRequest request;
};

TEST_F(CheckCommand, LinesInTheCompilersFormThenASummary)
{
    request.files = {path("clean.txt")};
    mapsmith::CheckReport report = mapsmith::checkFiles(request);
    EXPECT_EQ(report.out, "1 个文件没有发现问题\n");
    EXPECT_EQ(report.err, "");
    EXPECT_EQ(report.code, 0);

    request.files = {path("damaged.txt"), path("clean.txt")};
    report = mapsmith::checkFiles(request);
    EXPECT_EQ(report.out, path("damaged.txt")
                              + ":10: error: 格子 9（列 9，行 0）：背景编号 \"x\" 不是非负整数\n"
                                "1 个错误，0 个警告，在 2 个文件里\n");
    EXPECT_EQ(report.code, 1);
}

// Content after the last cell is kept only a little way: the lines beyond
// are counted, so the finding still names the file's last line, and a file
// of gigabytes costs the check no more memory than a map (its own peak
// resident size, VmHWM, stays put).
TEST_F(CheckCommand, ContentFarAfterTheLastCellIsCountedNotKept)
{
    struct Row {
        const char* name;
        int linesAfter;       // whole cells after the map's 450
        qint64 zerosAfter;    // then a sparse run of zero bytes
        const char* finding;  // the end of the report's first line
    };
    const Row rows[] = {
        {"a few lines", 3, 0, ":451: warning: 文件多于 450 个格子：第 451 到 453 行永远不会被读取"},
        {"far more lines than are kept", 300000, 0,
         ":451: warning: 文件多于 450 个格子：第 451 到 300450 行永远不会被读取"},
        {"a gigabyte of zeros", 1, qint64(1) << 30,
         ":451: warning: 文件多于 450 个格子：第 451 到 452 行永远不会被读取"},
        {"a whole map, then a gigabyte of zeros", 0, qint64(1) << 30,
         ":451: warning: 文件多于 450 个格子：第 451 到 451 行永远不会被读取"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QByteArray bytes = cleanMap();
        for (int k = 0; k < row.linesAfter; ++k)
            bytes += "\"1\",\"0\"\r\n";
        files.write("long.txt", bytes);
        if (row.zerosAfter > 0) {
            ASSERT_TRUE(QFile(path("long.txt")).resize(bytes.size() + row.zerosAfter));
        }
        const qint64 before = testing_support::peakResidentBytes();
        request.files = {path("long.txt")};
        const mapsmith::CheckReport report = mapsmith::checkFiles(request);
        EXPECT_TRUE(report.out.startsWith(path("long.txt") + QString::fromUtf8(row.finding) + "\n"))
            << report.out.toStdString();
        // Half the gigabyte: a whole read takes all of it, while the chunks
        // read and let go stay far below (also under the address sanitizer,
        // whose quarantine keeps up to 256 MiB of freed memory resident).
        EXPECT_LT(testing_support::peakResidentBytes() - before, qint64(512) << 20);
    }

    // More than is kept on the last cell's own line: the cells are all kept
    // (the cut is never before them, so no cell goes missing), the rest is a
    // third field on that line and content never read.
    QByteArray longLast = cleanMap();
    longLast.chop(2);
    longLast += ',' + QByteArray(2 << 20, 'x') + "\r\n\"1\",\"0\"\r\n";
    files.write("longlast.txt", longLast);
    request.files = {path("longlast.txt")};
    const mapsmith::CheckReport report = mapsmith::checkFiles(request);
    EXPECT_EQ(report.out, path("longlast.txt") + ":450: error: 这一行有 3 个字段，应为 2 个\n"
                              + path("longlast.txt") + ":450: warning: 最后一个格子后面的内容永远不会被读取\n"
                                                       "1 个错误，1 个警告，在 1 个文件里\n");
}

TEST_F(CheckCommand, FilesThatCannotBeReadAreNamedAndTheOthersStillChecked)
{
    ASSERT_EQ(::mkfifo(path("pipe.txt").toLocal8Bit().constData(), 0600), 0);
    request.files = {path("missing.txt"), files.root(), path("pipe.txt"), path("damaged.txt")};
    const mapsmith::CheckReport report = mapsmith::checkFiles(request);
    const QStringList lines = report.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5) << report.out.toStdString();
    EXPECT_EQ(lines[0], path("missing.txt") + ": error: 文件不存在");
    EXPECT_EQ(lines[1], files.root() + ": error: 这是文件夹，不是文件");
    EXPECT_EQ(lines[2], path("pipe.txt") + ": error: 这不是普通文件");
    EXPECT_TRUE(lines[3].startsWith(path("damaged.txt") + ":10: error: "));
    // The summary counts the files that were checked apart from those that could not be.
    EXPECT_EQ(lines[4], "1 个错误，0 个警告，在 1 个文件里；3 个文件读不了");
    EXPECT_EQ(report.code, 2);
    request.files = {path("missing.txt"), path("clean.txt")};
    EXPECT_EQ(mapsmith::checkFiles(request).out,
              path("missing.txt") + ": error: 文件不存在\n1 个文件没有发现问题；1 个文件读不了\n");
    request.files = {path("missing.txt")};
    EXPECT_EQ(mapsmith::checkFiles(request).out, path("missing.txt") + ": error: 文件不存在\n1 个文件读不了\n");
    EXPECT_EQ(report.code, 2);
}

TEST_F(CheckCommand, WithoutAGameOneNoteAndTheGameRulesLeftOut)
{
    request.gameFolder.clear();
    request.gameNote = QStringLiteral("no game found (looked at X)");
    QByteArray walledIn = cleanMap();
    walledIn.replace(25 * 9, 9, "\"1\",\"-1\"\r\n"); // cell 25, then cell 1
    walledIn.replace(9, 9, "\"1\",\"-1\"\r\n");
    files.write("walled.txt", walledIn);
    request.files = {path("walled.txt"), path("clean.txt")};
    const mapsmith::CheckReport report = mapsmith::checkFiles(request);
    EXPECT_EQ(report.out, "2 个文件没有发现问题\n");
    EXPECT_EQ(report.err, "mapsmith: note: no game found (looked at X)\n");
    EXPECT_EQ(report.code, 0);
    // With the game, its movement rule finds the start walled in.
    request.gameFolder = game.root();
    game.write("bases/thi/-1.gif", "x");
    game.write("bases/thi/TID.txt", "1\r\n0,\"\",1,1\r\n1,\"wall\",0,0\r\n");
    EXPECT_EQ(mapsmith::checkFiles(request).out,
              path("walled.txt")
                  + ":1: error: 格子 0（列 0，行 0）：人物的起点格子四面都被堵住了\n1 个错误，0 个警告，在 2 个文件里\n");
}

TEST_F(CheckCommand, JsonHasTheSameFindingsWithRuleIdsAndCells)
{
    request.json = true;
    request.files = {path("damaged.txt"), path("missing.txt")};
    const mapsmith::CheckReport report = mapsmith::checkFiles(request);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(report.out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << report.out.toStdString();
    const QJsonObject root = document.object();
    EXPECT_EQ(root["errors"].toInt(), 1);
    EXPECT_EQ(root["warnings"].toInt(), 0);
    EXPECT_EQ(root["unreadable"].toInt(), 1);
    const QJsonArray files = root["files"].toArray();
    ASSERT_EQ(files.size(), 2);
    const QJsonArray findings = files[0]["findings"].toArray();
    ASSERT_EQ(findings.size(), 1);
    const QJsonObject finding = findings[0].toObject();
    EXPECT_EQ(finding["rule"].toString(), "ids.background");
    EXPECT_EQ(finding["severity"].toString(), "error");
    EXPECT_EQ(finding["line"].toInt(), 10);
    EXPECT_EQ(finding["cell"].toInt(), 9);
    EXPECT_EQ(finding["column"].toInt(), 9);
    EXPECT_EQ(finding["row"].toInt(), 0);
    EXPECT_FALSE(files[1]["readable"].toBool());
    EXPECT_EQ(files[1]["error"].toString(), "文件不存在");
    EXPECT_EQ(report.code, 2);
}

// A map in the peer editor's formats has the findings of the same map as a
// map file: each names its layer, column and row instead of a line.
TEST_F(CheckCommand, PeerFormatsHaveTheFindingsOfTheirTextForm)
{
    common::MapIds ids = common::readMapBytes(cleanMap());
    ids.background[9] = QStringLiteral("x"); // not a background id
    ids.thing[60] = QStringLiteral("-1");    // no picture and no record in the game
    ids.background[61] = QStringLiteral("5"); // no picture in the game
    ASSERT_EQ(common::writeMapFile(path("map.txt"), ids), std::nullopt);
    request.files = {path("map.txt")};
    const mapsmith::CheckReport text = mapsmith::checkFiles(request);
    const QStringList textLines = text.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(textLines.size(), 5) << text.out.toStdString();
    EXPECT_EQ(textLines[0], path("map.txt") + ":10: error: 格子 9（列 9，行 0）：背景编号 \"x\" 不是非负整数");

    for (const char* name : {"map.tmx", "map.tmj", "map.json"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(common::writeMapAnyFormat(path(name), ids, files.root()), std::nullopt);
        request.files = {path(name)};
        const mapsmith::CheckReport peer = mapsmith::checkFiles(request);
        EXPECT_EQ(peer.code, text.code);
        QStringList expected;
        for (const QString& line : textLines.mid(0, 4)) {
            // "FILE:LINE: error: 格子 9…" becomes "FILE: error: 图层 L：格子 9…".
            const qsizetype severity = line.indexOf(QStringLiteral(": error: "));
            const QString layer = line.contains(QStringLiteral("物体")) ? QStringLiteral("things")
                                                                       : QStringLiteral("background");
            expected << path(name) + ": error: 图层 " + layer + "：" + line.mid(severity + 9);
        }
        expected << textLines[4];
        EXPECT_EQ(peer.out.split('\n', Qt::SkipEmptyParts), expected) << peer.out.toStdString();

        request.json = true;
        const QJsonObject finding
            = QJsonDocument::fromJson(mapsmith::checkFiles(request).out.toUtf8())["files"][0]["findings"][0].toObject();
        request.json = false;
        EXPECT_EQ(finding["rule"].toString(), "ids.background");
        EXPECT_EQ(finding["layer"].toString(), "background");
        EXPECT_EQ(finding["cell"].toInt(), 9);
        EXPECT_FALSE(finding.contains("line"));
    }

    // A peer map of another size is one finding; broken XML cannot be read.
    files.write("small.tmj", R"({"type":"map","orientation":"orthogonal","width":2,"height":2,"tilewidth":32,
        "tileheight":32,"infinite":false,"layers":[{"type":"tilelayer","name":"background","width":2,"height":2,
        "data":[0,0,0,0]}],"tilesets":[]})");
    files.write("broken.tmx", "<map");
    request.files = {path("small.tmj"), path("broken.tmx")};
    const mapsmith::CheckReport odd = mapsmith::checkFiles(request);
    const QStringList oddLines = odd.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(oddLines.size(), 3) << odd.out.toStdString();
    EXPECT_TRUE(oddLines[0].startsWith(path("small.tmj") + ": error: ")) << oddLines[0].toStdString();
    EXPECT_TRUE(oddLines[0].contains("--crop")) << oddLines[0].toStdString();
    EXPECT_TRUE(oddLines[1].startsWith(path("broken.tmx") + ": error: ")) << oddLines[1].toStdString();
    EXPECT_EQ(oddLines[2], "1 个错误，0 个警告，在 1 个文件里；1 个文件读不了");
    EXPECT_EQ(odd.code, 2);
}

// The game beside the editor (build and install layouts), else the program
// on PATH taken from the folder it really lives in.
TEST(FindGame, BesideTheEditorElseOnPathThroughItsLinks)
{
    QTemporaryDir root;
    const auto program = [](const QString& path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    };
    program(root.path() + "/lib/mapsmith/mapsmith");
    program(root.path() + "/lib/wanderer/wanderer");
    common::GameLocation found = common::findGame(root.path() + "/lib/mapsmith");
    EXPECT_EQ(found.folder, root.path() + "/lib/wanderer");
    EXPECT_EQ(found.program, root.path() + "/lib/wanderer/wanderer");

    // Elsewhere: through PATH, where the install puts a link, into the
    // folder with the game's data tree.
    QDir().mkpath(root.path() + "/bin");
    ASSERT_TRUE(QFile::link(root.path() + "/lib/wanderer/wanderer", root.path() + "/bin/wanderer"));
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", (root.path() + "/bin").toLocal8Bit());
    found = common::findGame(root.path() + "/elsewhere");
    EXPECT_TRUE(found.folder.isEmpty()) << "a wanderer with no data tree beside it is no game";
    EXPECT_TRUE(found.searched.last().contains(root.path() + "/lib/wanderer/wanderer"))
        << found.searched.last().toStdString();
    EXPECT_TRUE(found.searched.last().contains("bases")) << found.searched.last().toStdString();
    QDir().mkpath(root.path() + "/lib/wanderer/bases");
    found = common::findGame(root.path() + "/elsewhere");
    EXPECT_EQ(found.folder, root.path() + "/lib/wanderer");
    qputenv("PATH", (root.path() + "/nothing").toLocal8Bit());
    found = common::findGame(root.path() + "/elsewhere");
    EXPECT_TRUE(found.folder.isEmpty());
    EXPECT_EQ(found.searched, QStringList({root.path() + "/wanderer/wanderer", "wanderer on PATH"}));
    qputenv("PATH", oldPath);
}

#ifdef MAPSMITH_PROGRAM
// The real program, with no display at all.
using testing_support::ProgramRun;

ProgramRun runMapsmith(const QStringList& arguments, const QString& stdoutFile = QString())
{
    return testing_support::runWithoutDisplay(QStringLiteral(MAPSMITH_PROGRAM), arguments, QString(), stdoutFile);
}

TEST_F(CheckCommand, TheProgramChecksWithNoDisplay)
{
    // The shipped map with the game found beside the editor in the build.
    const QString shipped = testing_support::sourceDataDir() + "/wanderer/data/maps/44.txt";
    ProgramRun run = runMapsmith({"--check", shipped});
    EXPECT_TRUE(run.out.endsWith("在 1 个文件里\n") || run.out == "1 个文件没有发现问题\n") << run.out.toStdString();
    EXPECT_EQ(run.err, "") << "a game beside the editor is found";
    EXPECT_EQ(run.code, 1) << "the shipped map has exactly one finding";
    EXPECT_TRUE(run.out.endsWith("0 个错误，1 个警告，在 1 个文件里\n")) << run.out.toStdString();

    run = runMapsmith({"--check", path("damaged.txt"), "--game", game.root()});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.out.startsWith(path("damaged.txt") + ":10: error: 格子 9（列 9，行 0）"))
        << run.out.toStdString();

    // The shipped palettes show background 1 and thing 0.
    run = runMapsmith({"--check", "--format=json", path("clean.txt"), "--game", game.root()});
    EXPECT_EQ(run.code, 0) << run.out.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(run.out.toUtf8()).object()["summary"].toString(), "1 个文件没有发现问题");
}

// Once the map maker has a game folder of their own (remembered in the
// editor's settings), the check reads it instead of the game beside the
// editor: a thing missing from the copy only is found missing.
TEST_F(CheckCommand, TheProgramReadsTheGameFolderOfOnesOwnOnceChosen)
{
    const QString shipped = testing_support::sourceDataDir() + "/wanderer/data/maps/44.txt";
    const common::MapIds ids = common::readMapFile(shipped);
    const auto used = std::find_if(ids.thing.begin(), ids.thing.end(), [](const QString& id) { return id != "0"; });
    ASSERT_NE(used, ids.thing.end());
    const QString missing = QStringLiteral("物体编号 \"%1\" 在游戏的数据目录里没有图片").arg(*used);
    EXPECT_FALSE(runMapsmith({"--check", shipped}).out.contains(missing));

    const testing_support::DataTree own(QStringLiteral("wanderer"));
    own.remove(QStringLiteral("bases/thi/%1.gif").arg(*used));
    QTemporaryDir config;
    QDir().mkpath(config.filePath("mapsmith"));
    QFile settings(config.filePath("mapsmith/mapsmith.conf"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[game]\nownFolder=" + own.root().toUtf8() + "\n");
    settings.close();
    const bool hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const ProgramRun run = runMapsmith({"--check", shipped});
    if (hadConfig)
        qputenv("XDG_CONFIG_HOME", oldConfig);
    else
        qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.out.contains(missing)) << run.out.toStdString();
}

TEST_F(CheckCommand, TheProgramRefusesWrongCheckLinesAndFailedWrites)
{
    struct Row {
        QStringList arguments;
        int code;
        const char* errorHas;
    };
    const Row rows[] = {
        {{"--check"}, 2, "--check"},
        {{"--check", path("clean.txt"), "--format=xml"}, 2, "xml"},
        {{"--check", path("clean.txt"), "--game", path("nowhere")}, 2, "nowhere"},
        {{"--format=json", path("clean.txt")}, 2, "--format"},
        {{"--check", path("missing.txt")}, 2, "missing.txt"},
    };
    for (const Row& row : rows) {
        const ProgramRun run = runMapsmith(row.arguments);
        EXPECT_EQ(run.code, row.code) << row.arguments.join(' ').toStdString();
        EXPECT_TRUE((run.err + run.out).contains(QLatin1String(row.errorHas)))
            << row.arguments.join(' ').toStdString() << ": " << run.err.toStdString();
    }
    // Output that cannot be written is no clean result.
    const ProgramRun full = runMapsmith({"--check", path("clean.txt"), "--game", game.root()}, "/dev/full");
    EXPECT_EQ(full.code, 2);
}
#endif

} // namespace
