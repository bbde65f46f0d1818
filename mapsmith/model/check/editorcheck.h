#pragma once
// The map check on the map being edited: the same rules as `mapsmith --check`
// (check/mapcheck.h), run on the map as a save would write it. While the
// check window is open it follows the map, checking again shortly after
// each change.
#include "common/core/gamefolder.h"
#include "check/mapcheck.h"
#include "common/core/timer.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace mapsmith {

class MapDocument;

class EditorCheck : public QObject {
public:
    // Changes in quick succession (a drag) are checked once.
    static constexpr int RecheckDelayMs = 150;

    using GameFinder = std::function<common::GameLocation()>;

    // The palettes' pictures come from the editor's folder, the rules that
    // need the game's data tree from the game found (none: those rules are
    // skipped, with a note).
    EditorCheck(const MapDocument& document, QString editorFolder, GameFinder findGame, QObject* parent = nullptr);
    ~EditorCheck() override;

    // Checks the map now.
    void run();
    const std::vector<common::CheckFinding>& findings() const { return m_findings; }
    // What the check could not look at (no game found), in the user's words.
    const QString& note() const { return m_note; }

    // The pictures or the game's tables changed: they are read again, and
    // a check that follows the map runs at once.
    void reload();

    // While following, a change of the map checks it again.
    void setFollowing(bool on);
    bool following() const { return m_following; }
    common::Timer* recheckTimer() const { return m_recheck; }
    // The recheck timer's tick.
    void recheck_Timer();

    // Told after every check.
    std::function<void()> onChecked;

private:
    const MapDocument& m_document;
    QString m_editorFolder;
    GameFinder m_findGame;
    // Reads the picture listings and the thing table once, at the first check.
    std::unique_ptr<common::MapChecker> m_checker;
    std::vector<common::CheckFinding> m_findings;
    QString m_note;
    bool m_following = false;
    common::Timer* m_recheck;
};

} // namespace mapsmith
