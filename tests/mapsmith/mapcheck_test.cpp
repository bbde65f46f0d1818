// The map check: small maps with one fault each, a clean map and the quirky
// lines the reader takes as they are, against an editor and a game tree made
// for them; and the one passability rule shared with the walking figure.
#include "check/mapcheck.h"
#include "common/core/mapfile.h"
#include "common/core/thingtable.h"

#include "support/bad_files.h"
#include "support/fixtures.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using common::CheckFinding;
using common::MapCellCount;

// Failures show the texts themselves.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Every cell "1","0"; edit(k) may give a cell's line another text.
QByteArray mapWith(const std::function<std::optional<QByteArray>(int)>& edit = {}, int lines = MapCellCount)
{
    QByteArray out;
    for (int k = 0; k < lines; ++k) {
        std::optional<QByteArray> line = edit ? edit(k) : std::nullopt;
        out += line ? *line : QByteArray("\"1\",\"0\"");
        out += "\r\n";
    }
    return out;
}

QByteArray mapWithLine(int cell, const QByteArray& line, int lines = MapCellCount)
{
    return mapWith([&](int k) { return k == cell ? std::optional<QByteArray>(line) : std::nullopt; }, lines);
}

QString format(const CheckFinding& finding)
{
    return QStringLiteral("%1: %2: %3: %4")
        .arg(finding.line)
        .arg(finding.severity == common::CheckSeverity::Error ? QStringLiteral("error") : QStringLiteral("warning"),
             finding.rule, finding.text);
}

QStringList formatAll(const std::vector<CheckFinding>& findings)
{
    QStringList out;
    for (const CheckFinding& finding : findings)
        out << format(finding);
    return out;
}

// An editor whose palettes show backgrounds 1 and 2 and things 0 and -1, and
// a game with backgrounds 1 and 2, things 0 to -3 as pictures, and a thing
// table of records 0 (open), 1 (a wall) and 2 (open): thing -3 has a
// picture but no record.
class MapCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        editor.write("pic/块数量.txt", "2\r\n");
        editor.write("pic/1.jpg", "x");
        editor.write("pic/2.jpg", "x");
        editor.write("pic/3.jpg", "x"); // beyond the palette's count
        editor.write("thi/块数量.txt", "1\r\n");
        editor.write("thi/0.gif", "x");
        editor.write("thi/-1.gif", "x");
        game.write("bases/pic/1.jpg", "x");
        game.write("bases/pic/2.jpg", "x");
        for (const char* thing : {"0", "-1", "-2", "-3"})
            game.write(QStringLiteral("bases/thi/%1.gif").arg(QLatin1String(thing)), "x");
        game.write("bases/thi/TID.txt", "2\r\n0,\"\",1,1\r\n1,\"wall\",0,0\r\n2,\"tree\",1,0\r\n");
        checker = std::make_unique<common::MapChecker>(common::CheckSources{editor.root(), game.root()});
    }

    QStringList check(const QByteArray& bytes) const { return formatAll(checker->check(bytes)); }

    testing_support::DataTree editor;
    testing_support::DataTree game;
    std::unique_ptr<common::MapChecker> checker;
};

TEST_F(MapCheck, ACleanMapAndTheReadersQuirksThatReadTheSameHaveNoFindings)
{
    EXPECT_EQ(check(mapWith()), QStringList());
    // Unquoted fields, blanks before a field, no line end after the last line,
    // a lone LF or CR as the line end: all read exactly like the editor's lines.
    EXPECT_EQ(check(mapWithLine(4, "1,-1")), QStringList());
    EXPECT_EQ(check(mapWithLine(5, "  \"2\", \"0\"")), QStringList());
    // Text after a closing quote is dropped by the reader; in GBK it is no fault.
    EXPECT_EQ(check(mapWithLine(6, "\"2\",\"0\"\xbf\xd5")), QStringList());
    EXPECT_EQ(check(mapWith().chopped(2)), QStringList());
    QByteArray lf = mapWith();
    lf.replace("\r\n", "\n");
    EXPECT_EQ(check(lf), QStringList());
}

struct OneFault {
    const char* name;
    QByteArray map;
    QStringList findings;
};

class MapCheckFaults : public MapCheck, public ::testing::WithParamInterface<OneFault> { };

TEST_P(MapCheckFaults, GivesExactlyItsFindings)
{
    EXPECT_EQ(check(GetParam().map), GetParam().findings);
}

const OneFault oneFaultEach[] = {
    {"ShortFile",
     mapWith({}, 449),
     {"449: error: shape.cell-count: 文件在 449 个格子后就结束了，应有 450 个：从格子 449（列 24，行 17）起的格子都得到空的编号"}},
    {"HalfACell",
     mapWith({}, 449) + "\"1\"\r\n",
     {"450: error: shape.fields: 这一行有 1 个字段，应为 2 个",
      "450: error: shape.cell-count: 文件在 449 个格子和一个背景编号后就结束了，应有 450 个：格子 449（列 24，行 17）的物体编号为空，"
      "它后面的格子编号都为空"}},
    {"MoreThan450Cells",
     mapWith({}, 452),
     {"451: warning: shape.unread: 文件多于 450 个格子：第 451 到 452 行永远不会被读取"}},
    {"ContentAfterTheLastCell",
     mapWithLine(449, "\"1\",\"0\",\"2\""),
     {"450: error: shape.fields: 这一行有 3 个字段，应为 2 个", "450: warning: shape.unread: 最后一个格子后面的内容永远不会被读取"}},
    {"EmptyLine",
     mapWith([](int k) { return k == 99 ? std::optional<QByteArray>("\r\n\"1\",\"0\"") : std::nullopt; }),
     {"100: warning: shape.empty-line: 空行：读取时跳过它，所以它后面的行与格子的编号不再对应"}},
    {"NotGbk", mapWithLine(3, "\"1\",\"0\"\xff"), {"4: warning: shape.encoding: 有不是 GBK 文本的字节"}},
    {"BackgroundNotANumber",
     mapWithLine(7, "\"abc\",\"0\""),
     {"8: error: ids.background: 格子 7（列 7，行 0）：背景编号 \"abc\" 不是非负整数"}},
    {"EmptyBackground",
     mapWithLine(30, "\"\",\"0\""),
     {"31: error: ids.background: 格子 30（列 5，行 1）：背景编号 \"\" 不是非负整数"}},
    {"NegativeBackground",
     mapWithLine(2, "\"-1\",\"0\""),
     {"3: error: ids.background: 格子 2（列 2，行 0）：背景编号 \"-1\" 不是非负整数"}},
    {"PositiveThing",
     mapWithLine(8, "\"1\",\"3\""),
     {"9: error: ids.thing: 格子 8（列 8，行 0）：物体编号 \"3\" 不是 \"0\" 也不是负整数"}},
    {"NoPictureAnywhere",
     mapWithLine(60, "\"9\",\"0\""),
     {"61: warning: ids.editor-picture: 格子 60（列 10，行 2）：背景编号 \"9\" 在编辑器的调色板里没有图片",
      "61: error: ids.game-picture: 格子 60（列 10，行 2）：背景编号 \"9\" 在游戏的数据目录里没有图片"}},
    {"BeyondThePalettesCount",
     mapWithLine(61, "\"2\",\"-2\""),
     {"62: warning: ids.editor-picture: 格子 61（列 11，行 2）：物体编号 \"-2\" 在编辑器的调色板里没有图片"}},
    {"ThingWithoutRecord",
     mapWithLine(62, "\"1\",\"-3\""),
     {"63: warning: ids.editor-picture: 格子 62（列 12，行 2）：物体编号 \"-3\" 在编辑器的调色板里没有图片",
      "63: error: ids.thing-record: 格子 62（列 12，行 2）：物体 \"-3\" 在游戏的物体表里没有记录：人物永远走不进这个格子"}},
    {"StartWalledIn",
     mapWith([](int k) { return k == 1 || k == 25 ? std::optional<QByteArray>("\"1\",\"-1\"") : std::nullopt; }),
     {"1: error: play.start-blocked: 格子 0（列 0，行 0）：人物的起点格子四面都被堵住了"}},
    {"SealedCorner",
     mapWith([](int k) { return k == 448 || k == 424 ? std::optional<QByteArray>("\"1\",\"-1\"") : std::nullopt; }),
     {"450: warning: play.unreachable: 1 个可以走进的格子从起点永远走不到：格子 449（列 24，行 17）"}},
    {"SealedRoom",
     // A wall across the map at row 10 leaves rows 11 to 17 (175 cells) out of reach.
     mapWith([](int k) { return k / 25 == 10 ? std::optional<QByteArray>("\"1\",\"-1\"") : std::nullopt; }),
     {"276: warning: play.unreachable: 175 个可以走进的格子从起点永远走不到：格子 275（列 0，行 11），格子 276（列 1，行 11），"
      "格子 277（列 2，行 11），格子 278（列 3，行 11），格子 279（列 4，行 11），另有 170 个"}},
    {"EmptyFile", QByteArray(), {"1: error: shape.cell-count: 文件里没有一个格子（应有 450 个）：游戏读到的是一张全空的地图"}},
    {"OnlyBlankLines",
     QByteArray("\r\n\r\n  \r\n"),
     {"1: error: shape.cell-count: 文件里没有一个格子（应有 450 个）：游戏读到的是一张全空的地图"}},
};

INSTANTIATE_TEST_SUITE_P(OneFaultEach, MapCheckFaults, ::testing::ValuesIn(oneFaultEach),
                         [](const auto& info) { return std::string(info.param.name); });

// A third field on line 11: cell 10 is right, cell 11 takes the third
// field as its background and every later cell is shifted. The line is one
// finding that says how many cells it shifts; the shifted cells' ids, which
// belong to other cells, are not judged one by one, nor is the shifted map
// walked.
TEST_F(MapCheck, AThirdFieldIsOneFindingForTheCellsItShifts)
{
    const QStringList findings = check(mapWithLine(10, "\"1\",\"0\",\"3\""));
    EXPECT_EQ(findings,
              (QStringList{"11: error: shape.fields: 这一行有 3 个字段，应为 2 个；读取时字段跨行配对，所以从格子 11（列 11，行 0）"
                           "起的 439 个格子都错开了 1 个字段（这些格子的逐格发现不再一一列出）",
                           "450: warning: shape.unread: 最后一个格子后面的内容永远不会被读取"}));
    // A fault on a cell before the shift is still named; the same fault
    // on a shifted cell is the shift's.
    const QStringList before = check(mapWith([](int k) -> std::optional<QByteArray> {
        if (k == 3 || k == 40)
            return QByteArray("\"x\",\"0\"");
        if (k == 10)
            return QByteArray("\"1\",\"0\",\"3\"");
        return std::nullopt;
    }));
    EXPECT_EQ(before.size(), 3) << before.join('\n').toStdString();
    EXPECT_TRUE(before.contains("4: error: ids.background: 格子 3（列 3，行 0）：背景编号 \"x\" 不是非负整数"));
}

// A missing field on line 21 shifts the other way, and a field more on
// line 23 puts the cells back in line: the first finding counts the three
// cells between them (20 to 22), the cells after them are judged again.
TEST_F(MapCheck, AMissingFieldShiftsTheOtherWayAndAFieldMoreLaterPutsItRight)
{
    QByteArray bytes = mapWith([](int k) -> std::optional<QByteArray> {
        if (k == 20)
            return QByteArray("\"1\"");
        if (k == 22)
            return QByteArray("\"1\",\"0\",\"1\"");
        if (k == 21 || k == 30)
            return QByteArray("\"9\",\"0\"");
        return std::nullopt;
    });
    const QStringList findings = check(bytes);
    EXPECT_EQ(findings,
              (QStringList{"21: error: shape.fields: 这一行有 1 个字段，应为 2 个；读取时字段跨行配对，所以从格子 20（列 20，行 0）"
                           "起的 3 个格子都错开了 1 个字段（这些格子的逐格发现不再一一列出）",
                           "23: error: shape.fields: 这一行有 3 个字段，应为 2 个；读取时字段跨行配对，这一行让后面的格子重新对齐",
                           "31: warning: ids.editor-picture: 格子 30（列 5，行 1）：背景编号 \"9\" 在编辑器的调色板里没有图片",
                           "31: error: ids.game-picture: 格子 30（列 5，行 1）：背景编号 \"9\" 在游戏的数据目录里没有图片"}));
}

TEST_F(MapCheck, AnUnbalancedQuoteIsNamedOnItsLine)
{
    const QStringList findings = check(mapWithLine(2, "\"1,\"0\""));
    ASSERT_FALSE(findings.isEmpty());
    EXPECT_EQ(findings.first(), "3: error: shape.quotes: 引号不成对：带引号的字段一直延续到下一个引号，越过了行尾");
}

TEST_F(MapCheck, GarbageEndsInFindingsNotInACrash)
{
    // Long ids are cut short.
    QByteArray garbage(5000, '\x01');
    garbage += QByteArray(3000, 'x');
    garbage += '\0';
    EXPECT_FALSE(check(garbage).isEmpty());
}

// Without a game the rules that need its tree are left out; without an
// editor tree, the palettes' rule.
// Backgrounds the background table marks as water are walked on unless a
// blocking thing lies on them: one finding per connected area of such
// cells, with its size. Cells 24 and 25 touch only across the row's end.
TEST_F(MapCheck, OpenWaterIsOneFindingPerConnectedAreaWithItsSize)
{
    game.write("bases/pic/PID.txt", "2\r\n0,\"\",0\r\n1,\"grass\",0\r\n2,\"water\",1\r\n");
    // Record 3, "水面" (GBK), blocks.
    game.write("bases/thi/TID.txt",
               "3\r\n0,\"\",1,1\r\n1,\"wall\",0,0\r\n2,\"tree\",1,0\r\n3,\"\xcb\xae\xc3\xe6\",0,1\r\n");
    checker = std::make_unique<common::MapChecker>(common::CheckSources{editor.root(), game.root()});
    const QByteArray bytes = mapWith([](int k) -> std::optional<QByteArray> {
        switch (k) {
        case 30:
        case 31:
        case 55: return QByteArray("\"2\",\"0\""); // one area of three
        case 24:
        case 25: return QByteArray("\"2\",\"0\"");   // two areas of one
        case 200: return QByteArray("\"2\",\"-3\""); // covered by the blocking water
        case 201: return QByteArray("\"2\",\"-2\""); // a passable thing blocks nothing
        default: return std::nullopt;
        }
    });
    QStringList water;
    for (const CheckFinding& finding : checker->check(bytes)) {
        if (finding.rule == u"play.open-water")
            water << format(finding);
    }
    const QString blocker = QStringLiteral("（背景从不挡路）：在上面放挡路的物体，例如“水面”（物体 -3）");
    EXPECT_EQ(water, (QStringList{
                         QStringLiteral("25: warning: play.open-water: 格子 24（列 24，行 0）：1 个水面格子人物可以走上去")
                             + blocker,
                         QStringLiteral("26: warning: play.open-water: 格子 25（列 0，行 1）：1 个水面格子人物可以走上去")
                             + blocker,
                         QStringLiteral("31: warning: play.open-water: 格子 30（列 5，行 1）：3 个水面格子人物可以走上去")
                             + blocker,
                         QStringLiteral("202: warning: play.open-water: 格子 201（列 1，行 8）：1 个水面格子人物可以走上去")
                             + blocker,
                     }));
    // Without the blocking water thing the finding says what kind of thing.
    game.write("bases/thi/TID.txt", "1\r\n0,\"\",1,1\r\n1,\"wall\",0,0\r\n");
    checker = std::make_unique<common::MapChecker>(common::CheckSources{editor.root(), game.root()});
    const auto findings = checker->check(mapWithLine(60, "\"2\",\"0\""));
    const auto found = std::find_if(findings.begin(), findings.end(),
                                    [](const CheckFinding& f) { return f.rule == u"play.open-water"; });
    ASSERT_NE(found, findings.end());
    EXPECT_TRUE(found->text.endsWith(QStringLiteral("在上面放挡路的物体"))) << found->text.toStdString();
    EXPECT_EQ(found->cell, 60);
}

// Which findings mean the game cannot read the map as drawn.
TEST(MapCheckFindings, OnlyBrokenShapesAndNonIdsAreUnreadable)
{
    struct Row {
        common::CheckSeverity severity;
        const char* rule;
        bool unreadable;
    };
    using common::CheckSeverity;
    const Row rows[]
        = {{CheckSeverity::Error, "shape.fields", true},        {CheckSeverity::Error, "shape.cell-count", true},
           {CheckSeverity::Error, "ids.background", true},      {CheckSeverity::Error, "ids.thing", true},
           {CheckSeverity::Warning, "shape.empty-line", false}, {CheckSeverity::Error, "ids.game-picture", false},
           {CheckSeverity::Error, "play.start-blocked", false}, {CheckSeverity::Warning, "play.open-water", false}};
    for (const Row& row : rows) {
        CheckFinding finding;
        finding.severity = row.severity;
        finding.rule = QString::fromLatin1(row.rule);
        EXPECT_EQ(common::isUnreadable(finding), row.unreadable) << row.rule;
    }
}

TEST(MapCheckSources, RulesWithoutTheirTreeAreLeftOut)
{
    const QByteArray bytes = mapWith([](int k) -> std::optional<QByteArray> {
        if (k == 1 || k == 25)
            return QByteArray("\"9\",\"-1\"");
        return std::nullopt;
    });
    const common::MapChecker none({QString(), QString()});
    EXPECT_FALSE(none.hasGame());
    EXPECT_FALSE(none.hasEditor());
    EXPECT_EQ(formatAll(none.check(bytes)), QStringList());
    EXPECT_EQ(formatAll(none.check(mapWithLine(3, "\"x\",\"0\""))),
              QStringList{"4: error: ids.background: 格子 3（列 3，行 0）：背景编号 \"x\" 不是非负整数"});
}

// A table of the game's that cannot be read is one error naming it, and the
// rules that need it are left out: never one "no record" per cell, never a
// start cell walled in by things that only seem to block.
TEST_F(MapCheck, ATableThatCannotBeReadIsOneFindingAndItsRulesAreLeftOut)
{
    using testing_support::Damage;
    struct Row {
        const char* table;
        Damage damage;
    };
    const Row rows[] = {
        {"bases/thi/TID.txt", Damage::Missing}, {"bases/thi/TID.txt", Damage::Directory},
        {"bases/thi/TID.txt", Damage::Fifo},    {"bases/pic/PID.txt", Damage::Directory},
        {"bases/pic/PID.txt", Damage::Fifo},
    };
    // Every cell holds thing -1 (a wall in the table): the start is walled in.
    const QByteArray walls = mapWith([](int) { return std::optional<QByteArray>("\"1\",\"-1\""); });
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.table) + " " + testing_support::damageName(row.damage));
        testing_support::DataTree fresh;
        for (const char* thing : {"0", "-1"})
            fresh.write(QStringLiteral("bases/thi/%1.gif").arg(QLatin1String(thing)), "x");
        fresh.write("bases/pic/1.jpg", "x");
        fresh.write("bases/thi/TID.txt", "1\r\n0,\"\",1,1\r\n1,\"wall\",0,0\r\n");
        fresh.write("bases/pic/PID.txt", "1\r\n0,\"\",0\r\n1,\"grass\",0\r\n");
        const std::optional<QString> problem
            = testing_support::applyDamage(fresh.path(QLatin1String(row.table)), row.damage);
        ASSERT_FALSE(problem) << problem->toStdString();
        const common::MapChecker checker({QString(), fresh.root()});
        const auto findings = checker.check(walls);
        const auto tables = std::count_if(findings.begin(), findings.end(),
                                          [](const CheckFinding& f) { return f.rule == u"game.table"; });
        EXPECT_EQ(tables, 1) << formatAll(findings).join('\n').toStdString();
        for (const CheckFinding& finding : findings) {
            if (finding.rule == u"game.table") {
                EXPECT_TRUE(finding.text.contains(QLatin1String(row.table).mid(10))) << finding.text.toStdString();
            }
        }
        const bool thingTable = QLatin1String(row.table).endsWith(QLatin1String("TID.txt"));
        const auto played = std::count_if(findings.begin(), findings.end(), [](const CheckFinding& f) {
            return f.rule.startsWith(u"play.") || f.rule == u"ids.thing-record";
        });
        // With the thing table the walls still count: only the water rule needs the other.
        EXPECT_EQ(played, thingTable ? 0 : 1) << formatAll(findings).join('\n').toStdString();
    }
}

// The walking figure and the check decide with one rule.
TEST(ThingRule, TheTagSelectsARecordAsTheWalkerReadsIt)
{
    common::ThingTable table(3);
    table[0].Passable = true;
    table[1].Passable = false;
    table[2].Passable = true;
    struct Row {
        const char* tag;
        int record; // -1: none
    };
    const Row rows[] = {{"0", 0},   {"-1", 1}, {"-2", 2}, {" -2 ", 2}, {"-2.5", 2}, {"-1.5", 2},
                        {"-3", -1}, {"1", -1}, {"", -1},  {"x", -1},   {"-0", 0},   {"-999", -1}};
    for (const Row& row : rows) {
        const common::ThingInfo* record = common::thingRecordForTag(table, QString::fromLatin1(row.tag));
        EXPECT_EQ(record ? int(record - table.data()) : -1, row.record) << row.tag;
        EXPECT_EQ(common::canEnterThing(table, QString::fromLatin1(row.tag)), row.record == 0 || row.record == 2)
            << row.tag;
    }
}

} // namespace
