#pragma once
// Painting one canvas cell with a palette entry. Kept apart from the windows
// so the rule can be exercised on bare cells.
#include <cstdint>

namespace common {
class Sprite;
}

namespace mapsmith {

// entry is the palette entry the brush selects on the cell's layer, or null
// when that palette has no such entry (a thing brush on the background layer,
// a background brush other than 0 on the thing layer): then nothing changes.
// Otherwise the cell takes the picture of the file the entry's tag names (an
// empty tag clears the picture; a file that cannot be read keeps the old
// picture) and the brush's id as its tag. Nothing is reported.
void paintCell(common::Sprite& cell, const common::Sprite* entry, std::int16_t brush);

} // namespace mapsmith
