#pragma once
// The start prompt's fall: a drop from above the top edge onto an invisible
// floor, two bounces, and a last drop to rest. Positions are whole twips and
// the step sizes come from powers taken in double precision and truncated, so
// every run traces exactly the same path.
#include <cstdint>

namespace storyfall {

constexpr int FloorTwips = 4800; // where the prompt's top edge lands
constexpr int DriftTwips = 8;    // sideways drift on every tick
constexpr int StartLeftTwips = 2160;
constexpr int StartTopTwips = -525; // wholly above the top edge

// Phases: 0 first drop, 1 first bounce, 2 second drop, 3 second bounce,
// 4 last drop, 5 at rest.
constexpr std::int16_t RestPhase = 5;

struct Fall {
    int Left = StartLeftTwips; // the prompt's top-left corner in twips
    int Top = StartTopTwips;
    std::int16_t FallPhase = 0;
    std::int16_t FallSpeed = 0; // speed counter
    std::int16_t FallStep = 0;  // twips moved (or that would be moved) this tick
};

// The step of a phase at a speed: floor(factor * speed ^ power) + 1.
std::int16_t stepFor(std::int16_t phase, std::int16_t speed);

// One tick of the fall. Returns true on the tick the prompt comes to rest
// (the caller stops its timer then).
bool advance(Fall& fall);

} // namespace storyfall
