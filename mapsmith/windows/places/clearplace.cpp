/*
 * Rectangle arithmetic for placing windows: placesBeside lists candidate corners around the taken
 * frames, and covered sums how much of them a frame would overlap. clearPlace and
 * leastCoveringPlace walk that same list in order: the first takes the first spot that fits on the
 * screen and overlaps nothing, the second takes the spot that overlaps least. roomFrom works apart
 * from them and cuts back how far a frame may reach from a fixed origin.
 */
#include "places/clearplace.h"

#include <algorithm>

namespace mapsmith {

namespace {

// The places beside each of `taken`, each slid onto the screen where it
// reaches past an edge, then the screen's top-left corner.
std::vector<QPoint> placesBeside(QSize size, const std::vector<QRect>& taken, const QRect& available)
{
    std::vector<QPoint> candidates;
    for (const QRect& other : taken) {
        // Beside a taken frame at (100,50) that is 200 wide (right() is 299), this candidate is
        // (308,50): one pixel past its right edge plus the gap.
        candidates.push_back({other.right() + 1 + WindowGap, other.top()});
        candidates.push_back({other.left(), other.bottom() + 1 + WindowGap});
        candidates.push_back({other.left() - WindowGap - size.width(), other.top()});
        candidates.push_back({other.left(), other.top() - WindowGap - size.height()});
    }
    candidates.push_back(available.topLeft());
    std::vector<QPoint> out;
    // Each candidate appears twice, first as it is and then slid onto the screen, so a place that
    // already fits is tried before its slid twin; n taken frames give 2·(4n+1) places.
    for (QPoint at : candidates) {
        out.push_back(at);
        // The max keeps the clamp range valid when the frame is wider than the screen, and the
        // corner then stays on the left edge.
        at.setX(std::clamp(at.x(), available.left(), std::max(available.left(), available.right() + 1 - size.width())));
        at.setY(std::clamp(at.y(), available.top(), std::max(available.top(), available.bottom() + 1 - size.height())));
        out.push_back(at);
    }
    return out;
}

qint64 covered(const QRect& frame, const std::vector<QRect>& taken)
{
    qint64 area = 0;
    for (const QRect& other : taken) {
        const QRect both = frame.intersected(other);
        // Overlaps are summed frame by frame, so an area under two taken frames that overlap each
        // other counts twice; a frame that misses gives an empty intersection and adds nothing.
        area += qint64(both.width()) * both.height();
    }
    return area;
}

} // namespace

std::optional<QPoint> clearPlace(QSize size, const std::vector<QRect>& taken, const QRect& available)
{
    // The right side of the first taken frame wins whenever it fits, because candidates come in
    // placesBeside's order.
    for (const QPoint at : placesBeside(size, taken, available)) {
        const QRect frame(at, size);
        if (available.contains(frame) && covered(frame, taken) == 0)
            return at;
    }
    return std::nullopt;
}

QPoint leastCoveringPlace(QSize size, const std::vector<QRect>& taken, const QRect& available)
{
    std::optional<QPoint> best;
    qint64 least = 0;
    for (const QPoint at : placesBeside(size, taken, available)) {
        const QRect frame(at, size);
        // Skips a spot that lies off the screen although the frame would fit on it; a frame larger
        // than the screen in either direction is still weighed.
        if (!available.contains(frame) && frame.size().boundedTo(available.size()) == frame.size())
            continue;
        const qint64 area = covered(frame, taken);
        // Strict less keeps the earliest of equally covering spots.
        if (!best || area < least) {
            best = at;
            least = area;
        }
    }
    // Reached only when every spot was skipped.
    return best ? *best : available.topLeft();
}

QSize roomFrom(QPoint origin, const QRect& available, const std::vector<QRect>& keepClear)
{
    int right = available.right();
    int bottom = available.bottom();
    for (const QRect& other : keepClear) {
        if (other.contains(origin))
            continue;
        // Earlier frames have already shrunk the room, so a frame outside it is passed over; the
        // order of keepClear can change the result.
        const QRect room(origin, QPoint(right, bottom));
        if (!room.intersects(other))
            continue;
        // Stop short of it on the side that leaves the larger room.
        const int narrower = other.left() > origin.x() ? other.left() - 1 - WindowGap : -1;
        const int shorter = other.top() > origin.y() ? other.top() - 1 - WindowGap : -1;
        // Origin (0,0) on a 1000×800 screen with a frame at left 600, top 100: narrower is 591,
        // giving 592×800 = 473600; shorter is 91, giving 1000×92 = 92000; so the width is cut to
        // 592.
        const qint64 byWidth = narrower >= origin.x() ? qint64(narrower - origin.x() + 1) * (bottom - origin.y() + 1) : -1;
        const qint64 byHeight = shorter >= origin.y() ? qint64(right - origin.x() + 1) * (shorter - origin.y() + 1) : -1;
        // A frame that starts neither right of nor below the origin cannot be stopped short of and
        // is passed over.
        if (byWidth < 0 && byHeight < 0)
            continue;
        // On a tie the width is cut.
        if (byWidth >= byHeight)
            right = narrower;
        else
            bottom = shorter;
    }
    // Never negative, as when the origin lies past the screen's right or bottom edge.
    return {std::max(0, right - origin.x() + 1), std::max(0, bottom - origin.y() + 1)};
}

} // namespace mapsmith
