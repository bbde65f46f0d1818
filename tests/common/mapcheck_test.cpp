// The map check: small maps with one fault each, a clean map and the quirky
// lines the reader takes as they are, against an editor and a game tree made
// for them; and the one passability rule shared with the walking figure.
#include "common/mapcheck.h"
#include "common/mapfile.h"
#include "common/thingtable.h"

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
     {"449: error: shape.cell-count: the file ends after 449 cells, 450 expected: from cell 449 (column 24, row 17) "
      "on the cells get empty ids"}},
    {"HalfACell",
     mapWith({}, 449) + "\"1\"\r\n",
     {"450: error: shape.fields: line holds 1 field instead of 2",
      "450: error: shape.cell-count: the file ends after 449 cells and a background id, 450 expected: cell 449 "
      "(column 24, row 17) gets an empty thing id, the cells after it empty ids"}},
    {"MoreThan450Cells",
     mapWith({}, 452),
     {"451: warning: shape.unread: the file has more than 450 cells: lines 451 to 452 are never read"}},
    {"ContentAfterTheLastCell",
     mapWithLine(449, "\"1\",\"0\",\"2\""),
     {"450: error: shape.fields: line holds 3 fields instead of 2",
      "450: warning: shape.unread: content after the last cell is never read"}},
    {"EmptyLine",
     mapWith([](int k) { return k == 99 ? std::optional<QByteArray>("\r\n\"1\",\"0\"") : std::nullopt; }),
     {"100: warning: shape.empty-line: empty line: the reader skips it, so the lines after it no longer match their "
      "cells' numbers"}},
    {"NotGbk", mapWithLine(3, "\"1\",\"0\"\xff"), {"4: warning: shape.encoding: bytes that are not GBK text"}},
    {"BackgroundNotANumber",
     mapWithLine(7, "\"abc\",\"0\""),
     {"8: error: ids.background: cell 7 (column 7, row 0): background id \"abc\" is not a non-negative whole number"}},
    {"EmptyBackground",
     mapWithLine(30, "\"\",\"0\""),
     {"31: error: ids.background: cell 30 (column 5, row 1): background id \"\" is not a non-negative whole number"}},
    {"NegativeBackground",
     mapWithLine(2, "\"-1\",\"0\""),
     {"3: error: ids.background: cell 2 (column 2, row 0): background id \"-1\" is not a non-negative whole number"}},
    {"PositiveThing",
     mapWithLine(8, "\"1\",\"3\""),
     {"9: error: ids.thing: cell 8 (column 8, row 0): thing id \"3\" is not \"0\" or a negative whole number"}},
    {"NoPictureAnywhere",
     mapWithLine(60, "\"9\",\"0\""),
     {"61: warning: ids.editor-picture: cell 60 (column 10, row 2): background id \"9\" has no picture in the "
      "editor's palettes",
      "61: error: ids.game-picture: cell 60 (column 10, row 2): background id \"9\" has no picture in the game's "
      "data tree"}},
    {"BeyondThePalettesCount",
     mapWithLine(61, "\"2\",\"-2\""),
     {"62: warning: ids.editor-picture: cell 61 (column 11, row 2): thing id \"-2\" has no picture in the editor's "
      "palettes"}},
    {"ThingWithoutRecord",
     mapWithLine(62, "\"1\",\"-3\""),
     {"63: warning: ids.editor-picture: cell 62 (column 12, row 2): thing id \"-3\" has no picture in the editor's "
      "palettes",
      "63: error: ids.thing-record: cell 62 (column 12, row 2): thing \"-3\" has no record in the game's thing "
      "table: the figure can never enter this cell"}},
    {"StartWalledIn",
     mapWith([](int k) { return k == 1 || k == 25 ? std::optional<QByteArray>("\"1\",\"-1\"") : std::nullopt; }),
     {"1: error: play.start-blocked: cell 0 (column 0, row 0): the figure's start cell is walled in on every side"}},
    {"SealedCorner",
     mapWith([](int k) { return k == 448 || k == 424 ? std::optional<QByteArray>("\"1\",\"-1\"") : std::nullopt; }),
     {"450: warning: play.unreachable: 1 open cell can never be reached from the start cell: cell 449 (column 24, "
      "row 17)"}},
    {"SealedRoom",
     // A wall across the map at row 10 leaves rows 11 to 17 (175 cells) out of reach.
     mapWith([](int k) { return k / 25 == 10 ? std::optional<QByteArray>("\"1\",\"-1\"") : std::nullopt; }),
     {"276: warning: play.unreachable: 175 open cells can never be reached from the start cell: cell 275 (column "
      "0, row 11), cell 276 (column 1, row 11), cell 277 (column 2, row 11), cell 278 (column 3, row 11), cell 279 "
      "(column 4, row 11) and 170 more"}},
};

INSTANTIATE_TEST_SUITE_P(OneFaultEach, MapCheckFaults, ::testing::ValuesIn(oneFaultEach),
                         [](const auto& info) { return std::string(info.param.name); });

// The design's own example: line 11 holds a third field. Cell 10 is right,
// cell 11 takes the third field as its background and every later cell is
// shifted; the check names the line and the first shifted cell, and the
// field left over at the end.
TEST_F(MapCheck, AThirdFieldShiftsEveryLaterCell)
{
    const QStringList findings = check(mapWithLine(10, "\"7\",\"0\",\"3\""));
    ASSERT_GE(findings.size(), 3);
    EXPECT_EQ(findings.first(), "11: error: shape.fields: line holds 3 fields instead of 2; the reader pairs fields "
                                "across lines, so every cell from cell 11 (column 11, row 0) on is shifted by 1 field");
    EXPECT_TRUE(findings.contains("450: warning: shape.unread: content after the last cell is never read"));
    // The shifted cells show up as the ids they now read: cell 11's thing id
    // is line 12's background "1".
    EXPECT_TRUE(findings.contains("12: error: ids.thing: cell 11 (column 11, row 0): thing id \"1\" is not \"0\" or a "
                                  "negative whole number"));
}

TEST_F(MapCheck, AMissingFieldShiftsTheOtherWayAndAFieldMoreLaterPutsItRight)
{
    QByteArray bytes = mapWith([](int k) -> std::optional<QByteArray> {
        if (k == 20)
            return QByteArray("\"1\"");
        if (k == 22)
            return QByteArray("\"1\",\"0\",\"1\"");
        return std::nullopt;
    });
    const QStringList findings = check(bytes);
    EXPECT_TRUE(findings.contains("21: error: shape.fields: line holds 1 field instead of 2; the reader pairs fields "
                                  "across lines, so every cell from cell 20 (column 20, row 0) on is shifted by 1 "
                                  "field"))
        << findings.join('\n').toStdString();
    EXPECT_TRUE(findings.contains("23: error: shape.fields: line holds 3 fields instead of 2; the reader pairs fields "
                                  "across lines, and this puts the later cells back in line"))
        << findings.join('\n').toStdString();
    // Nothing is left over and nothing is missing at the end.
    for (const QString& finding : findings)
        EXPECT_FALSE(finding.contains("shape.unread") || finding.contains("shape.cell-count")) << finding.toStdString();
}

TEST_F(MapCheck, AnUnbalancedQuoteIsNamedOnItsLine)
{
    const QStringList findings = check(mapWithLine(2, "\"1,\"0\""));
    ASSERT_FALSE(findings.isEmpty());
    EXPECT_EQ(findings.first(), "3: error: shape.quotes: unbalanced quotes: the quoted field runs on to the next "
                                "quote, past the end of the line");
}

TEST_F(MapCheck, AnEmptyFileAndGarbage)
{
    const QStringList empty = check(QByteArray());
    ASSERT_FALSE(empty.isEmpty());
    EXPECT_EQ(empty.first(), "1: error: shape.cell-count: the file ends after 0 cells, 450 expected: from cell 0 "
                             "(column 0, row 0) on the cells get empty ids");
    // A start cell with no neighbour to walk to, since every cell is empty.
    EXPECT_TRUE(empty.contains("1: error: play.start-blocked: cell 0 (column 0, row 0): the figure's start cell is "
                               "walled in on every side"));
    // Binary garbage ends in findings, not in a crash; long ids are cut short.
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
    const QString blocker = QStringLiteral("put a blocking thing such as \"水面\" (thing -3) on ");
    EXPECT_EQ(water, (QStringList{
                         QStringLiteral("25: warning: play.open-water: cell 24 (column 24, row 0): 1 water cell the "
                                        "figure walks on (backgrounds never block): ")
                             + blocker + QStringLiteral("it"),
                         QStringLiteral("26: warning: play.open-water: cell 25 (column 0, row 1): 1 water cell the "
                                        "figure walks on (backgrounds never block): ")
                             + blocker + QStringLiteral("it"),
                         QStringLiteral("31: warning: play.open-water: cell 30 (column 5, row 1): 3 water cells the "
                                        "figure walks on (backgrounds never block): ")
                             + blocker + QStringLiteral("them"),
                         QStringLiteral("202: warning: play.open-water: cell 201 (column 1, row 8): 1 water cell the "
                                        "figure walks on (backgrounds never block): ")
                             + blocker + QStringLiteral("it"),
                     }));
    // Without the blocking water thing the finding says what kind of thing.
    game.write("bases/thi/TID.txt", "1\r\n0,\"\",1,1\r\n1,\"wall\",0,0\r\n");
    checker = std::make_unique<common::MapChecker>(common::CheckSources{editor.root(), game.root()});
    const auto findings = checker->check(mapWithLine(60, "\"2\",\"0\""));
    const auto found = std::find_if(findings.begin(), findings.end(),
                                    [](const CheckFinding& f) { return f.rule == u"play.open-water"; });
    ASSERT_NE(found, findings.end());
    EXPECT_TRUE(found->text.endsWith(QStringLiteral("put a blocking thing on it"))) << found->text.toStdString();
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
              QStringList{"4: error: ids.background: cell 3 (column 3, row 0): background id \"x\" is not a "
                          "non-negative whole number"});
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
        QString reason;
        ASSERT_TRUE(testing_support::applyDamage(fresh.path(QLatin1String(row.table)), row.damage, &reason))
            << reason.toStdString();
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
