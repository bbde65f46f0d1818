/*
 * Implements the --copy-game command. copyGameOption declares the flag and wantsCopyGame detects
 * it. runCopyGame picks the source game, which is either the --game folder made absolute or the
 * finder's game, and passes it to GameFolders::copyGame. It then reports the result on out or err.
 * Every refusal goes through fail, which adds the program's prefix and returns ExitUsage.
 */
#include "game/copygamecommand.h"

#include "game/gamenotfound.h"

#include <QDir>
#include <QFileInfo>

namespace mapsmith {

namespace {
const QString CopyGameName = QStringLiteral("copy-game");
const QString GameName = QStringLiteral("game");

int fail(std::FILE* err, const QString& message)
{
    common::writeText(err, QStringLiteral("mapsmith：%1\n").arg(message));
    return common::ExitUsage;
}
} // namespace

common::OptionSpec copyGameOption()
{
    return {CopyGameName, QString(),
            QStringLiteral("把游戏的数据复制到你自己的游戏文件夹（~/.local/share/wanderer/games/…），"
                           "编辑器以后都用它；可与 --game 一起用"),
            false};
}

bool wantsCopyGame(const common::CommandLine& line)
{
    return line.isSet(CopyGameName);
}

int runCopyGame(const common::CommandLine& line, GameFolders& folders, std::FILE* out, std::FILE* err)
{
    if (!line.positional.isEmpty())
        return fail(err, QStringLiteral("--copy-game 不接受文件参数"));
    common::GameLocation game;
    if (line.isSet(GameName)) {
        game.folder = QFileInfo(line.value(GameName)).absoluteFilePath();
    } else {
        // The game as found, never a copy of one's own chosen earlier.
        game = folders.foundGame();
        if (game.folder.isEmpty()) {
            return fail(err, gameNotFound(game, QStringLiteral("用 --game 给出游戏文件夹")));
        }
    }
    const WritableGame copied = folders.copyGame(game);
    // An empty folder in the result means copyGame refused or failed, and its message then says
    // why.
    if (copied.game.folder.isEmpty())
        return fail(err, copied.message);
    // A failed write of the success message still returns ExitUsage, although the copy has already
    // been made and remembered.
    if (!common::writeText(out, copied.message + QLatin1Char('\n')))
        return common::ExitUsage;
    return common::ExitOk;
}

} // namespace mapsmith
