#pragma once
// A play-test: the map on the canvas, played in the game at once. Starting
// writes the map to the editor's play-test file and starts the game on it
// (`wanderer --map FILE --cell N`, with `--data DIR` when the game folder is
// the map maker's own); while that game runs, every change of the
// map rewrites the file shortly after (the game reloads it as it changes).
// Starting again ends the running game first; the game ends with the
// play-test, also when the editor ends at once.
#include "playtest/playtestfile.h"

#include "common/core/errors.h"
#include "common/core/gamefolder.h"
#include "common/core/timer.h"

#include <QObject>
#include <QPoint>
#include <QProcess>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace mapsmith {

class MapDocument;

class PlayTest : public QObject {
public:
    // A change is in the file at most this long after it was made: the
    // rewrite timer is not restarted by further changes, so a long drag
    // still reaches the game as it goes, well within 200 ms.
    static constexpr int RewriteDelayMs = 100;

    using GameFinder = std::function<common::GameLocation()>;

    PlayTest(const MapDocument& document, GameFinder findGame, QObject* parent = nullptr);
    // Ends the running game.
    ~PlayTest() override;

    // Writes the map and starts the game with the figure on the cell, its
    // window's frame at `place` where one is given; a game still running
    // from the last start is ended first. When it did not start, the failure
    // says why in the user's words (where the game was looked for, what failed).
    std::optional<common::GameError> start(int cell, std::optional<QPoint> place = std::nullopt);
    // Ends the running game, if any.
    void stop();
    // The editor ends: the game ends and the play-test file goes.
    void finish();

    bool running() const;
    qint64 processId() const;
    // The play-test file (empty before the first start).
    const QString& file() const { return m_file.path(); }
    const QString& program() const { return m_program; }

    common::Timer* rewriteTimer() const { return m_rewrite; }
    // The rewrite timer's tick: the map as it is now goes into the file.
    void rewrite_Timer();

    // Told when a rewrite fails (the game keeps the map it has): why, in the
    // user's words; and with an empty text when a later one succeeds again.
    std::function<void(const QString& text)> onTrouble;
    // Told when the game ended by itself (the player closed it).
    std::function<void()> onEnded;
    // Told where the player moved the game's window (a moment after the move).
    std::function<void(QPoint place)> onPlaced;

    // One line the game wrote on its standard output: a place is told,
    // anything else goes on to the editor's own output.
    void gameSaid(const QByteArray& line);

private:
    void changed();

    const MapDocument& m_document;
    GameFinder m_findGame;
    PlayTestFile m_file;
    QString m_program;
    std::unique_ptr<QProcess> m_game;
    common::Timer* m_rewrite;
    bool m_troubled = false;
};

} // namespace mapsmith
