#include "story/fall.h"

#include <cmath>

namespace storyfall {

namespace {
struct PhaseCurve {
    double factor;
    double power;
};

// Drops speed up, bounces slow down; the second bounce is lower and quicker
// than the first.
constexpr PhaseCurve Curves[] = {
    {0.04, 2.35}, // first drop
    {0.3, 2.1},   // first bounce
    {0.35, 2.1},  // second drop
    {0.2, 2.0},   // second bounce
    {0.25, 2.0},  // last drop
};
} // namespace

std::int16_t stepFor(std::int16_t phase, std::int16_t speed)
{
    if (phase < 0 || phase >= RestPhase)
        return 0;
    const PhaseCurve& curve = Curves[phase];
    return std::int16_t(std::floor(curve.factor * std::pow(double(speed), curve.power)) + 1);
}

bool advance(Fall& fall)
{
    fall.Left += DriftTwips;

    // Speed first, then the step from the new speed, then the move or the
    // change of phase.
    auto drop = [&fall](std::int16_t speedGain, std::int16_t nextPhase, std::int16_t nextSpeed) {
        fall.FallSpeed = std::int16_t(fall.FallSpeed + speedGain);
        fall.FallStep = stepFor(fall.FallPhase, fall.FallSpeed);
        if (fall.Top + fall.FallStep < FloorTwips) {
            fall.Top += fall.FallStep;
            return false;
        }
        fall.Top = FloorTwips;
        fall.FallPhase = nextPhase;
        fall.FallSpeed = nextSpeed;
        return true;
    };
    auto bounce = [&fall](std::int16_t nextPhase) {
        fall.FallSpeed = std::int16_t(fall.FallSpeed - 1);
        fall.FallStep = stepFor(fall.FallPhase, fall.FallSpeed);
        if (fall.FallSpeed >= 1) {
            fall.Top -= fall.FallStep;
        } else {
            // The top of the bounce: no move on this tick.
            fall.FallPhase = nextPhase;
            fall.FallSpeed = 0;
        }
    };

    switch (fall.FallPhase) {
    case 0: drop(2, 1, 20); return false;
    case 1: bounce(2); return false;
    case 2: drop(1, 3, 12); return false;
    case 3: bounce(4); return false;
    case 4: return drop(1, RestPhase, 0);
    default: return false;
    }
}

} // namespace storyfall
