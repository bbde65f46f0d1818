// F5: the check, then the play-test.
#include "flows/editorflows.h"
#include "flows/notices.h"

#include "commands/prompts.h"

#include "common/core/mapfile.h"

namespace mapsmith {

void EditorFlows::playTest()
{
    // The check first: what it finds is shown, and the play starts anyway.
    const auto& findings = checkAndShow();
    const int cell = m_startCell.cell();
    const auto failure = playTests().start(cell, gamePlace ? gamePlace() : std::nullopt);
    if (failure) {
        m_prompts.tell(Tone::Warning, failure->description());
        return;
    }
    const int column = cell % common::MapColumns;
    const int row = cell / common::MapColumns;
    notices().show(findings.empty()
                       ? QStringLiteral("试玩：人物站在格子 %1（列 %2，行 %3）。").arg(cell).arg(column).arg(row)
                       : QStringLiteral("试玩：人物站在格子 %1（列 %2，行 %3）。地图检查有 %4 条发现，见“检查地图”窗口。")
                             .arg(cell)
                             .arg(column)
                             .arg(row)
                             .arg(findings.size()));
}

} // namespace mapsmith
