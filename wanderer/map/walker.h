#pragma once
// The walking rules of the map screen, without any widget: which way the
// figure faces, which walking frame comes next, the two timers' on/off
// switches, the look-ahead into the map and the thing table and the move of a fifth of a
// cell per tick. The map screen forwards its keys and timer ticks here and
// draws what the answers say; a test drives it tick by tick.
//
// The two timers are the whole mechanism. walk1 (30 ms) runs while a
// direction key is held: it shows the next walking frame and keeps walk2
// going. walk2 (45 ms) moves the figure a fifth of a cell per tick and turns
// itself off after five ticks, so a step always ends on a cell; a key
// released mid-step stops walk1 only, and the figure slides on to the next
// cell.
//
//   walk1 walk2
//   off   off   standing
//   on    off   about to step (the next walk1 tick starts a step)
//   on    on    walking
//   off   on    finishing the step without animation
#include "common/widgets/mapcells.h"

#include <QString>

#include <optional>

namespace world {
class GameSession;
}

namespace walking {

class Walker {
public:
    static constexpr int CellTwips = common::MapCellTwips;
    static constexpr int TickTwips = 96; // one movement tick: a fifth of a cell
    static constexpr int TicksPerStep = 5;
    static constexpr int Walk1IntervalMs = 30;
    static constexpr int Walk2IntervalMs = 45;

    // Facing up, both timers off, the figure at the top-left corner of cell
    // 0; placeFigure() copies its position into the session's PlayerX and
    // PlayerY. The session's map and thing table are read at every
    // look-ahead.
    explicit Walker(world::GameSession& session);

    // Map units: 1 + twips / 480 on both axes.
    static double unitsFromTwips(int twips) { return 1.0 + double(twips) / CellTwips; }
    double figureX() const { return unitsFromTwips(FigureLeft); }
    double figureY() const { return unitsFromTwips(FigureTop); }
    // Puts the figure's top-left corner at a position in whole twips and
    // copies it to PlayerX and PlayerY.
    void placeFigure(int leftTwips, int topTwips);

    // The timers' switches. Turning on a timer that is on keeps its
    // countdown; the screen's real timers follow these.
    bool walk1On() const { return m_walk1; }
    bool walk2On() const { return m_walk2; }

    // A character key: W, A, S, D (either case) choose a direction and start
    // the animation, but only between steps; any other character does
    // nothing here. True when the key was a direction key.
    bool keyPress(int keyAscii);
    // A key released: the animation stops whatever the key. For W, A, D and
    // S the standing picture of that key's direction ("u3", "l3", "r3",
    // "d3"); it follows the key, not WalkDir.
    std::optional<QString> keyUp(int keyCode);
    // The animation stops; a step under way finishes.
    void stopAnimation() { m_walk1 = false; }

    // The walking frame the next animation tick shows, as "r2".
    QString nextFrame() const;
    // The animation tick, once its frame is shown: the next frame, and
    // walk2 on.
    void animationTick();

    // What a movement tick did.
    struct Tick {
        bool refused = false;     // the cell ahead cannot be entered
        int raisedThingCell = -1; // this cell's thing picture goes in front
        bool raiseFigure = false; // the figure goes in front
        QString coordinateLine;   // "X= 1.2  Y= 1"; empty when refused
    };
    Tick movementTick();

    // Walking state, named as the screen's design names it.
    QString WalkDir = QStringLiteral("u");
    int WalkFrame = 1;
    int StepTicks = 0;
    QString AheadTag;
    int AheadCell = 0;
    int FigureLeft = 0; // the figure's top-left corner in whole twips
    int FigureTop = 0;

private:
    world::GameSession* m_session;
    bool m_walk1 = false;
    bool m_walk2 = false;
};

} // namespace walking
