/*
 * Finds room for windows on a screen. clearPlace gives the first spot where a window of the given
 * size lies inside the available area and overlaps no taken rectangle. roomFrom shrinks the area
 * to the right of and below an origin until it clears every rectangle it must keep clear.
 */
#include "places/clearplace.h"

#include <algorithm>

namespace mapsmith {

std::optional<QPoint> clearPlace(QSize size, const std::vector<QRect>& taken, const QRect& available)
{
    const auto fits = [&](QPoint at) {
        const QRect frame(at, size);
        if (!available.contains(frame))
            return false;
        return std::none_of(taken.begin(), taken.end(), [&](const QRect& other) { return other.intersects(frame); });
    };
    std::vector<QPoint> candidates;
    for (const QRect& other : taken) {
        // Each taken rectangle offers four spots, WindowGap away from it: to its right, below it,
        // to its left and above it. The screen's top-left comes last, and the first spot that fits
        // wins.
        candidates.push_back({other.right() + 1 + WindowGap, other.top()});
        candidates.push_back({other.left(), other.bottom() + 1 + WindowGap});
        candidates.push_back({other.left() - WindowGap - size.width(), other.top()});
        candidates.push_back({other.left(), other.top() - WindowGap - size.height()});
    }
    candidates.push_back(available.topLeft());
    // A candidate that reaches past the screen's edge may still fit once
    // slid back along that edge (a short window beside a tall one).
    for (QPoint at : candidates) {
        if (fits(at))
            return at;
        // The std::max keeps clamp's upper bound from falling below its lower one when the window
        // is wider than the area. For example, with an area from x 0 to 1919, a width of 400 and x
        // at 1700, x becomes 1520.
        at.setX(std::clamp(at.x(), available.left(), std::max(available.left(), available.right() + 1 - size.width())));
        at.setY(std::clamp(at.y(), available.top(), std::max(available.top(), available.bottom() + 1 - size.height())));
        if (fits(at))
            return at;
    }
    // No spot beside any window, nor the top-left, fits.
    return std::nullopt;
}

QSize roomFrom(QPoint origin, const QRect& available, const std::vector<QRect>& keepClear)
{
    int right = available.right();
    int bottom = available.bottom();
    for (const QRect& other : keepClear) {
        // A rectangle holding the origin is skipped, because no cut to the right or below could
        // clear it.
        if (other.contains(origin))
            continue;
        const QRect room(origin, QPoint(right, bottom));
        if (!room.intersects(other))
            continue;
        // Stop short of it on the side that leaves the larger room.
        const int narrower = other.left() > origin.x() ? other.left() - 1 - WindowGap : -1;
        const int shorter = other.top() > origin.y() ? other.top() - 1 - WindowGap : -1;
        // The products are qint64 because width times height can pass int's range on large areas.
        const qint64 byWidth = narrower >= origin.x() ? qint64(narrower - origin.x() + 1) * (bottom - origin.y() + 1) : -1;
        const qint64 byHeight = shorter >= origin.y() ? qint64(right - origin.x() + 1) * (shorter - origin.y() + 1) : -1;
        if (byWidth < 0 && byHeight < 0)
            continue;
        // A tie narrows the room rather than shortening it.
        if (byWidth >= byHeight)
            right = narrower;
        else
            bottom = shorter;
    }
    // max(0, …) keeps a cut that ends before the origin from giving a negative size.
    return {std::max(0, right - origin.x() + 1), std::max(0, bottom - origin.y() + 1)};
}

} // namespace mapsmith
