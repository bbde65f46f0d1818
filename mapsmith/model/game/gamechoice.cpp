/*
 * Decides which game folder the editor reads from and writes into. GameFolders combines a finder
 * for the game with a remembered folder of the user's own, kept in QSettings when settings are set
 * and otherwise only in memory. location() prefers the own folder while it still holds a data
 * tree. writableGame() falls back to asking, through Prompts, whether to copy the game when that
 * folder fails the writability test. editorGameFolders and commandLineGame set up the finder and
 * settings for the editor and for command-line runs.
 */
#include "game/gamechoice.h"

#include "game/gamecopy.h"
#include "game/gamenotfound.h"

#include "common/core/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <unistd.h>

namespace mapsmith {

namespace {
const QString OwnFolderKey = QStringLiteral("game/ownFolder");

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}
} // namespace

bool canWriteGameFolder(const QString& folder)
{
    // The empty entry tests the game folder itself. Subfolders that do not exist are skipped, so a
    // folder lacking maps or pictures still counts as writable when the folder itself is.
    for (const char* below : {"", "data/maps", "bases/pic", "bases/thi"}) {
        const QString path = QDir(folder).filePath(QLatin1String(below));
        // ::access tests with the process's real user and group IDs, and only entries that exist
        // are tested.
        if (QFileInfo::exists(path) && ::access(QFile::encodeName(path).constData(), W_OK) != 0)
            return false;
    }
    return true;
}

std::unique_ptr<QSettings> editorSettings()
{
    return std::make_unique<QSettings>(QStringLiteral("mapsmith"), QStringLiteral("mapsmith"));
}

std::unique_ptr<GameFolders> editorGameFolders()
{
    auto folders = std::make_unique<GameFolders>([] { return common::findGame(common::programFolder()); });
    folders->setSettings(editorSettings());
    return folders;
}

WritableGame commandLineGame(const QString& given)
{
    const std::unique_ptr<GameFolders> folders = editorGameFolders();
    if (!given.isEmpty()) {
        const QString folder = QFileInfo(given).absoluteFilePath();
        // No program: the folder given is used as it is, never one's own instead.
        folders->setFinder([folder] { return common::GameLocation{QString(), folder, {folder}}; });
    }
    // This location's program is empty, so location() keeps the given folder. Passing no prompts
    // makes an unwritable folder give a message instead of a question.
    WritableGame game = folders->writableGame(nullptr);
    // An empty folder with an empty message means no game was found at all. Every other
    // empty-folder result from writableGame already carries its own message.
    if (game.game.folder.isEmpty() && game.message.isEmpty()) {
        game.message = gameNotFound(game.game, QStringLiteral("用 --game 给出游戏所在的文件夹"));
    }
    return game;
}

GameFolders::GameFolders(GameFinder findGame)
    : m_findGame(std::move(findGame))
    , m_canWrite(canWriteGameFolder)
    , m_gamesFolder(ownGamesFolder())
{
}

GameFolders::~GameFolders() = default;

void GameFolders::setSettings(std::unique_ptr<QSettings> settings)
{
    m_settings = std::move(settings);
}

QString GameFolders::ownFolder() const
{
    // With settings, the stored value is read on each call, so m_ownFolder only matters when no
    // settings were set.
    return m_settings ? m_settings->value(OwnFolderKey).toString() : m_ownFolder;
}

void GameFolders::rememberOwnFolder(const QString& folder)
{
    m_ownFolder = folder;
    if (m_settings) {
        m_settings->setValue(OwnFolderKey, folder);
        // sync writes the choice to the settings file at once, instead of leaving it until the
        // settings object is destroyed.
        m_settings->sync();
    }
    if (onChanged)
        onChanged();
}

common::GameLocation GameFolders::foundGame() const
{
    // Without a finder the location is empty, which callers read as no game found.
    return m_findGame ? m_findGame() : common::GameLocation{};
}

common::GameLocation GameFolders::location() const
{
    common::GameLocation game = foundGame();
    // A folder of one's own that has gone (deleted by hand, an unmounted
    // disk) is not played: the game's own folder serves again.
    const QString own = ownFolder();
    // The own folder replaces the found one only when a program was found and the own folder
    // passes dataTreeProblem. Otherwise the found folder stays.
    if (!game.program.isEmpty() && !own.isEmpty() && !common::dataTreeProblem(own))
        game.folder = own;
    return game;
}

WritableGame GameFolders::copyGame(const common::GameLocation& game)
{
    // The target is chosen before copying. copyDataTree refuses it if something has appeared there
    // by then.
    const QString target = freeOwnGamePath(m_gamesFolder);
    // On failure nothing is remembered and the returned game is empty, which callers read as
    // "nothing may be written".
    if (const auto failure = copyDataTree(game.folder, target))
        return {{}, QStringLiteral("游戏没有复制到你自己的文件夹：%1").arg(failure->description())};
    rememberOwnFolder(target);
    common::GameLocation copied = game;
    copied.folder = target;
    return {copied, QStringLiteral("游戏已复制到你自己的文件夹 %1，以后都用它（玩：wanderer --data %1）。")
                        .arg(shown(target))};
}

WritableGame GameFolders::writableGame(Prompts* prompts)
{
    const common::GameLocation game = location();
    // An empty folder (no game) also returns here, with no message. commandLineGame supplies one
    // for that case.
    if (game.folder.isEmpty() || m_canWrite(game.folder))
        return {game, {}};
    if (game.folder == ownFolder()) {
        // Never copied again: a folder of one's own is fixed by hand.
        return {{}, QStringLiteral("你自己的游戏文件夹 %1 不能写入：没有写入。").arg(shown(game.folder))};
    }
    // Computed before asking, so that the question and the command-line message name the folder
    // the copy would get.
    const QString target = freeOwnGamePath(m_gamesFolder);
    if (!prompts) {
        return {{},
                QStringLiteral("游戏文件夹 %1 不能写入（安装的游戏属于系统）：没有写入。"
                               "用 mapsmith --copy-game 把游戏复制到你自己的文件夹 %2，以后就写入那里。")
                    .arg(shown(game.folder), shown(target))};
    }
    Question question;
    question.text = QStringLiteral("游戏文件夹 %1 不能写入（安装的游戏属于系统）。\n\n"
                                   "把游戏的数据复制到你自己的文件夹\n%2\n"
                                   "以后试玩、检查地图和“设为游戏地图”都用它吗？（玩它：wanderer --data %2）")
                        .arg(shown(game.folder), shown(target));
    question.answers = {{Answer::Yes, QStringLiteral("复制")}, {Answer::Cancel, QStringLiteral("取消")}};
    question.escape = Answer::Cancel;
    // Any answer but Yes declines, including Cancel given by the escape key.
    if (prompts->ask(question) != Answer::Yes)
        return {{}, QStringLiteral("游戏文件夹 %1 不能写入（没有复制到你自己的文件夹）：什么也没有写入。").arg(shown(game.folder))};
    return copyGame(game);
}

} // namespace mapsmith
