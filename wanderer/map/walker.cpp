#include "map/walker.h"

#include "world/session.h"

#include "common/core/mapfile.h"
#include "common/core/numbers.h"
#include "common/core/thingtable.h"

namespace walking {

namespace {

// Furthest top-left corner of the figure on the grid, in twips.
constexpr int LastColumnLeft = (common::MapColumns - 1) * Walker::CellTwips;
constexpr int LastRowTop = (common::MapRows - 1) * Walker::CellTwips;

} // namespace

Walker::Walker(world::GameSession& session)
    : m_session(&session)
{
}

void Walker::placeFigure(int leftTwips, int topTwips)
{
    FigureLeft = leftTwips;
    FigureTop = topTwips;
    m_session->PlayerX = float(figureX());
    m_session->PlayerY = float(figureY());
}

bool Walker::keyPress(int keyAscii)
{
    QString direction;
    switch (keyAscii) {
    case 'w':
    case 'W': direction = QStringLiteral("u"); break;
    case 'a':
    case 'A': direction = QStringLiteral("l"); break;
    case 's':
    case 'S': direction = QStringLiteral("d"); break;
    case 'd':
    case 'D': direction = QStringLiteral("r"); break;
    default: return false;
    }
    // A step under way keeps its direction: the key is dropped, and the next
    // repeat that arrives between steps turns the figure.
    if (m_walk2)
        return true;
    WalkDir = direction;
    m_walk1 = true;
    return true;
}

std::optional<QString> Walker::keyUp(int keyCode)
{
    // Any release ends the animation; a step under way still completes.
    m_walk1 = false;
    switch (keyCode) {
    case 'W': return QStringLiteral("u3");
    case 'A': return QStringLiteral("l3");
    case 'D': return QStringLiteral("r3");
    case 'S': return QStringLiteral("d3");
    default: return std::nullopt;
    }
}

QString Walker::nextFrame() const
{
    return WalkDir + QString::number(WalkFrame);
}

void Walker::animationTick()
{
    WalkFrame = WalkFrame % 3 + 1;
    m_walk2 = true; // keeps its countdown when already on
}

Walker::Tick Walker::movementTick()
{
    Tick tick;
    // The look-ahead: a step begins only where the figure stands exactly on a
    // cell. Off the grid there is nothing to look at, and the move below
    // leaves the figure where it is.
    if (FigureLeft % CellTwips == 0 && FigureTop % CellTwips == 0) {
        int column = FigureLeft / CellTwips + 1;
        int row = FigureTop / CellTwips + 1;
        if (WalkDir == QLatin1String("d"))
            ++row;
        else if (WalkDir == QLatin1String("l"))
            --column;
        else if (WalkDir == QLatin1String("r"))
            ++column;
        else if (WalkDir == QLatin1String("u"))
            --row;
        if (column >= 1 && column <= common::MapColumns && row >= 1 && row <= common::MapRows) {
            AheadCell = (row - 1) * common::MapColumns + (column - 1);
            AheadTag = m_session->Map.thing(AheadCell);
            // The same rule as the map check's (common/thingtable.h).
            const world::ThingInfo* record = common::thingRecordForTag(m_session->ThingTable, AheadTag);
            if (!record || !record->Passable) {
                m_walk2 = false;
                tick.refused = true;
                return tick;
            }
            // The raised picture stays in front until the next raise.
            if (record->FigureOnTop == 0)
                tick.raisedThingCell = AheadCell;
            else
                tick.raiseFigure = true;
        }
    }

    // The move, a fifth of a cell; at the edge of the grid the tick still counts.
    int left = FigureLeft;
    int top = FigureTop;
    if (WalkDir == QLatin1String("d")) {
        if (top < LastRowTop)
            top += TickTwips;
    } else if (WalkDir == QLatin1String("l")) {
        if (left > 0)
            left -= TickTwips;
    } else if (WalkDir == QLatin1String("r")) {
        if (left < LastColumnLeft)
            left += TickTwips;
    } else if (WalkDir == QLatin1String("u")) {
        if (top > 0)
            top -= TickTwips;
    }
    placeFigure(left, top);

    tick.coordinateLine = QStringLiteral("X= ") + common::formatSingle(m_session->PlayerX) + QStringLiteral("  Y= ")
                        + common::formatSingle(m_session->PlayerY);

    if (++StepTicks >= TicksPerStep) {
        StepTicks = 0;
        m_walk2 = false;
    }
    return tick;
}

} // namespace walking
