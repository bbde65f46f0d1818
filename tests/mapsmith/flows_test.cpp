// The editor's flows without any window: what F5, "设为游戏地图", a finding's
// quick fix and the recovery files tell the map maker, through the prompts
// and the notices line alone.
#include "flows/editorflows.h"
#include "flows/notices.h"
#include "flows/recoverynotices.h"
#include "game/setgamemap.h"
#include "model.h"
#include "scripted_prompts.h"

#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace mapsmith;
using mapsmith_testing::ScriptedPrompts;

namespace {

// One editor's model and flows on a copy of the shipped data tree, with the
// notices line's texts and the requests to show the findings recorded.
class Flows : public ::testing::Test {
protected:
    Flows()
    {
        model.palettes().load();
        QObject::connect(&model.notices(), &Notices::changed, [this](const QString& text) { shown.push_back(text); });
        flows.onShowFindings = [this] { ++findingsShown; };
    }

    void findGameIn(const QString& program, const QString& folder, const QStringList& searched = {})
    {
        flows.setGameFinder([=] { return common::GameLocation{program, folder, searched}; });
    }

    testing_support::DataTree tree{QStringLiteral("mapsmith")};
    ScriptedPrompts prompts;
    EditorModel model{prompts};
    EditorFlows flows{model, prompts};
    std::vector<QString> shown;
    int findingsShown = 0;
};

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(Flows, PlayTestWithoutAGameIsToldInAMessageAndLeavesTheNoticeLine)
{
    model.notices().show(QStringLiteral("earlier"));
    findGameIn(QString(), QString(), {QStringLiteral("/nowhere/wanderer"), QStringLiteral("wanderer on PATH")});
    flows.playTest();
    ASSERT_EQ(prompts.told.size(), 1u);
    EXPECT_EQ(prompts.told[0], QStringLiteral("没有找到游戏 wanderer，找过：\n/nowhere/wanderer\nwanderer on PATH"));
    EXPECT_EQ(model.notices().text(), QStringLiteral("earlier"));
    EXPECT_FALSE(flows.playTests().running());

    // The check still ran first, and what it found was asked to be shown.
    model.document().paint(Layer::Background, 0, CellValue{QString(), {}});
    flows.playTest();
    EXPECT_FALSE(flows.check().findings().empty());
    EXPECT_EQ(findingsShown, 1);
    EXPECT_EQ(prompts.told.size(), 2u);
}

TEST_F(Flows, SetAsGameMapWritesTheMapAndSaysWhereOnTheNoticeLine)
{
    QTemporaryDir game;
    findGameIn(QString(), game.path());
    const QString map = gameMapPath(game.path());
    const QString shown44 = QDir::toNativeSeparators(map);

    // The game's folder is empty: the check finds what it cannot look at,
    // which is shown and counted, and the map is written all the same.
    flows.setAsGameMap();
    const auto findings = flows.check().findings().size();
    ASSERT_GT(findings, 0u);
    EXPECT_EQ(findingsShown, 1);
    const QString counted = QStringLiteral(" 地图检查有 %1 条发现，见“检查地图”窗口。").arg(findings);
    EXPECT_EQ(model.notices().text(), QStringLiteral("已设为游戏地图：%1").arg(shown44) + counted);
    EXPECT_TRUE(readAll(map).startsWith("\"2\",\"0\""));

    // Again: the first one is kept as a numbered copy.
    flows.setAsGameMap();
    EXPECT_EQ(model.notices().text(), QStringLiteral("已设为游戏地图：%1（旧地图保存为 44.txt.1）").arg(shown44) + counted);
    EXPECT_TRUE(QFileInfo::exists(map + QStringLiteral(".1")));
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_TRUE(prompts.told.empty());
}

TEST_F(Flows, SetAsGameMapRefusesWhatTheGameCannotReadOrWhereNothingMayBeWritten)
{
    // A cell without a background id: the game could not read the map.
    QTemporaryDir game;
    findGameIn(QString(), game.path());
    model.document().paint(Layer::Background, 7, CellValue{QString(), {}});
    flows.setAsGameMap();
    EXPECT_TRUE(model.notices().text().startsWith(QStringLiteral("地图检查发现游戏读不懂的地方（1 处")))
        << model.notices().text().toStdString();
    EXPECT_GE(findingsShown, 1);
    EXPECT_FALSE(QFileInfo::exists(gameMapPath(game.path())));
    model.document().undoStack().setIndex(0);

    // A game folder that may not be written, its copy declined: asked once,
    // told on the notice line, nothing written.
    flows.gameFolders().setCanWrite([](const QString&) { return false; });
    flows.gameFolders().setGamesFolder(game.filePath(QStringLiteral("own")));
    prompts.answers = {Answer::Cancel};
    flows.setAsGameMap();
    EXPECT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(model.notices().text(), QStringLiteral("游戏文件夹 %1 不能写入（没有复制到你自己的文件夹）：什么也没有写入。")
                                          .arg(QDir::toNativeSeparators(game.path())));
    EXPECT_FALSE(QFileInfo::exists(gameMapPath(game.path())));

    // No game at all.
    findGameIn(QString(), QString(), {QStringLiteral("/nowhere/wanderer")});
    flows.setAsGameMap();
    EXPECT_EQ(model.notices().text(), QStringLiteral("没有找到游戏（找过：/nowhere/wanderer）：地图没有写入。"));
    EXPECT_TRUE(prompts.told.empty());
}

TEST_F(Flows, NoticesAreTakenBackOnlyByWhatTheyWereAbout)
{
    QTemporaryDir recoveryFolder;
    model.setRecoveryFolder(recoveryFolder.path());
    Recovery& recovery = *model.recovery();
    const common::GameError diskFull(common::ErrPathFileAccess, QStringLiteral("设备上没有空间"));

    // A gesture's notice goes with a change of the brush or of the layer;
    // a plain one stays.
    model.notices().showGesture(QStringLiteral("填充改变了 2 个格子"));
    model.editing().select(Layer::Thing, 1);
    EXPECT_EQ(model.notices().text(), QString());
    model.notices().show(QStringLiteral("加载了"));
    model.notices().showGesture(QString());
    model.document().setLayer(Layer::Background);
    EXPECT_EQ(model.notices().text(), QStringLiteral("加载了"));
    model.notices().showGesture(QStringLiteral("填充改变了 3 个格子"));
    model.document().setLayer(Layer::Thing);
    EXPECT_EQ(model.notices().text(), QString());

    // A failed recovery write is told; the next good one takes back only that.
    recovery.onResult(diskFull);
    EXPECT_EQ(model.notices().text(), QStringLiteral("自动恢复文件未能写入：设备上没有空间"));
    EXPECT_EQ(model.notices().kind(), Notices::Kind::RecoveryTrouble);
    recovery.onResult(std::nullopt);
    EXPECT_EQ(model.notices().text(), QString());
    recovery.onResult(diskFull);
    model.notices().show(QStringLiteral("试玩：人物站在格子 0（列 0，行 0）。"));
    recovery.onResult(std::nullopt);
    EXPECT_EQ(model.notices().text(), QStringLiteral("试玩：人物站在格子 0（列 0，行 0）。"));
    recovery.onSetAside(QStringLiteral("set aside"));
    EXPECT_EQ(model.notices().text(), QStringLiteral("set aside"));
}

TEST_F(Flows, CoveringAFindingsAreaIsOneStepToldOnTheNoticeLine)
{
    common::CheckFinding finding;
    finding.cover = QStringLiteral("-3");
    finding.area = {4, 5, 30};
    const int before = model.document().undoStack().count();
    EXPECT_EQ(flows.coverArea(finding), 3);
    EXPECT_EQ(model.document().undoStack().count(), before + 1);
    EXPECT_EQ(model.document().ids().thing[30], QStringLiteral("-3"));
    EXPECT_EQ(model.notices().text(), QStringLiteral("已用“水面”（物体 -3）覆盖 3 个格子，人物不会再走上这片水。"));
    EXPECT_EQ(shown.back(), model.notices().text());
}
