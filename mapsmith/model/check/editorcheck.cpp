/*
 * Checks the map being edited with the same checker as the command line, built on the first run
 * from the editor folder and the game the finder returns. While following, each change of cells
 * enables the recheck timer; its tick disables it and runs the check once, so a burst of edits
 * gives one check. reload() drops the checker and its note so the next run builds them again.
 * onChecked is told after each run.
 */
#include "check/editorcheck.h"

#include "document/mapdocument.h"
#include "game/gamenotfound.h"

#include "common/core/mapfile.h"
#include "formats/mapformats.h"


namespace mapsmith {

EditorCheck::EditorCheck(const MapDocument& document, QString editorFolder, GameFinder findGame, QObject* parent)
    : QObject(parent)
    , m_document(document)
    , m_editorFolder(std::move(editorFolder))
    , m_findGame(std::move(findGame))
    , m_recheck(new common::Timer(
          RecheckDelayMs, [this] { recheck_Timer(); }, this))
{
    connect(&m_document, &MapDocument::cellsChanged, this, [this] {
        if (m_following)
            m_recheck->setEnabled(true);
    });
}

EditorCheck::~EditorCheck() = default;

void EditorCheck::run()
{
    // A direct run cancels a pending recheck, so the timer does not repeat the same check.
    m_recheck->setEnabled(false);
    // Without a finder the game location is empty, so the checker has no game and the note says
    // which rules were skipped.
    if (!m_checker) {
        const common::GameLocation game = m_findGame ? m_findGame() : common::GameLocation{};
        m_checker = std::make_unique<common::MapChecker>(common::CheckSources{m_editorFolder, game.folder});
        if (!m_checker->hasGame())
            m_note = gameNotFound(game, QStringLiteral("需要游戏数据的规则没有检查"));
    }
    // What a save writes is what the game reads.
    m_findings = m_checker->check(common::mapFileBytes(m_document.ids()));
    // A map kept in the peer editor's formats has no lines to point at: its
    // findings name their layer and cell instead.
    const auto format = common::mapFormatForPath(m_document.fileName());
    // Only maps kept in a non-text format lose their line numbers; a text or unnamed map keeps
    // them.
    if (format && *format != common::MapFormat::Text) {
        for (common::CheckFinding& finding : m_findings)
            finding.line = 0;
    }
    if (onChecked)
        onChecked();
}

void EditorCheck::reload()
{
    // The note is cleared as well, because run() writes it only when it builds a checker that
    // finds no game.
    m_checker.reset();
    m_note.clear();
    if (m_following)
        run();
}

void EditorCheck::setFollowing(bool on)
{
    m_following = on;
    if (!on)
        m_recheck->setEnabled(false);
}

void EditorCheck::recheck_Timer()
{
    // Disabled before running, so a burst of changes fires the check once until the next change
    // enables it again.
    m_recheck->setEnabled(false);
    if (m_following)
        run();
}

} // namespace mapsmith
