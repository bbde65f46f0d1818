#pragma once
// Where the map screen puts the things of its own that lie over the grid: the
// figure's start, the sword token and the return button. The game places
// them from here, and the editor outlines the same places on its canvas, so a
// map maker sees what the game will cover. Positions in twips (15 to the
// pixel), relative to the top-left corner of the grid.
namespace common::gamelayout {

// The figure stands on this cell when the map screen opens.
constexpr int StartCell = 0;

// The sword token: where it lies when the map screen opens (not on a cell's
// corner: it covers parts of four cells), its size, and the fixed place a
// click makes it jump to (the corner of column 6, row 11, counted from 0).
constexpr int SwordLeftTwips = 3255;
constexpr int SwordTopTwips = 3255;
constexpr int SwordSizeTwips = 480;
constexpr int SwordJumpLeftTwips = 2880;
constexpr int SwordJumpTopTwips = 5280;

// The return button: the empty zone around it, its face and its caption.
struct TwipBox {
    int left;
    int top;
    int width;
    int height;
};
constexpr TwipBox ReturnZone{9600, 120, 1995, 795};
constexpr TwipBox ReturnFace{9720, 240, 1680, 510};
constexpr TwipBox ReturnCaption{10080, 360, 975, 255};

} // namespace common::gamelayout
