#pragma once
// What the splash shows after n canvas cells are built (n = 1 to 450). The
// divisor and the shown total are 449, so the last cell reads "450/449" and
// the bar ends a little wider than the frame's inner width.
#include <QColor>
#include <QString>

#include <optional>

namespace mapsmith {

struct ProgressLook {
    double barWidthTwips = 0;        // n / 449 * 7455
    QString caption;                 // "n/449"
    std::optional<QColor> barColour; // red to green; none from n = 448 on (the colour stays)
};

ProgressLook progressLook(int n);

} // namespace mapsmith
