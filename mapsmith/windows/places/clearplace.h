#pragma once
// Where a window goes so that it covers none of the editor's other windows:
// plain geometry on frames (window rectangles with their title bars), no
// widgets, so that any screen and any set of windows can be worked out.
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

namespace mapsmith {

// The gap left between two windows placed side by side.
inline constexpr int WindowGap = 8;

// A top-left corner for a frame of `size` inside `available` that overlaps
// none of `taken`: beside one of them (right of it, below it, left of it,
// above it, in that order, each aligned with its top or left edge), else the
// screen's top-left corner. None when the screen has no such room.
std::optional<QPoint> clearPlace(QSize size, const std::vector<QRect>& taken, const QRect& available);

// Where the screen has no room for a clear place: the place beside one of
// `taken` (as clearPlace tries them, slid onto the screen) that covers the
// least of them.
QPoint leastCoveringPlace(QSize size, const std::vector<QRect>& taken, const QRect& available);

// The largest frame that starts at `origin`, lies in `available` and
// overlaps none of `keepClear`: a window grows into it rightwards and
// downwards only as far as leaves the others uncovered. A window of
// `keepClear` that already lies over the origin cannot be kept clear of and
// is left out.
QSize roomFrom(QPoint origin, const QRect& available, const std::vector<QRect>& keepClear);

} // namespace mapsmith
