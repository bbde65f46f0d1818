#include "splash/progress.h"

namespace mapsmith {

namespace {
constexpr double Divisor = 449.0;
constexpr double FullWidthTwips = 7455.0;
constexpr int LastColouredStep = 447;
} // namespace

ProgressLook progressLook(int n)
{
    ProgressLook look;
    look.barWidthTwips = n / Divisor * FullWidthTwips;
    look.caption = QString::number(n) + QStringLiteral("/449");
    if (n <= LastColouredStep) {
        // Truncated towards zero, like the classic conversion of a colour part.
        const int red = int((Divisor - n) / Divisor * 255.0);
        const int green = int(n / Divisor * 255.0);
        look.barColour = QColor(red, green, 0);
    }
    return look;
}

} // namespace mapsmith
