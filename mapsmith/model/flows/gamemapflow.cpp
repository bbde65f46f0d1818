// "设为游戏地图": the check, a game folder that may be written, the write.
#include "flows/editorflows.h"
#include "flows/notices.h"

#include "game/gamenotfound.h"
#include "game/setgamemap.h"
#include "model.h"

namespace mapsmith {

void EditorFlows::setAsGameMap()
{
    // The check first: what it finds is shown; only a map the game could not
    // read as drawn is refused.
    const auto& findings = checkAndShow();
    const WritableGame target = m_gameFolders.writableGame(&m_prompts);
    const common::GameLocation& game = target.game;
    QString text;
    if (game.folder.isEmpty() && !target.message.isEmpty()) {
        text = target.message;
    } else if (game.folder.isEmpty()) {
        text = gameNotFound(game, QStringLiteral("地图没有写入。"));
    } else {
        const auto written = setGameMap(m_model.document().ids(), game.folder, findings);
        text = written ? written->message() : written.error().description();
        if (written && !findings.empty())
            text += QStringLiteral(" 地图检查有 %1 条发现，见“检查地图”窗口。").arg(findings.size());
        // A folder of one's own just made: said first.
        if (!target.message.isEmpty())
            text = target.message + QLatin1Char(' ') + text;
    }
    notices().show(text);
}

} // namespace mapsmith
