// Map "44": the little river valley the game opens in.
//
// The world is written as two letter grids, ground and things. Ground is
// turned into picture ids by looking at the neighbours (shores, path
// pieces, bridge ends); things are looked up by letter, and the house, the
// arch and the big trees are spread over their cells. The builder refuses
// a map it cannot draw or one whose start is shut in.
#include <QTextStream>

#include <cstdio>
#include <deque>
#include <stdexcept>
#include <string>

#include "canvas.h"
#include "content.h"

namespace art {
namespace {

// Ground: . grass  f flowery grass  p path  w water  B bridge  c paving
const char* const kGround[kRows] = {
    "pppppp...................", // 0
    ".....p...................", ".....p...................", ".....ppppp...............", "...p.p...................",
    "...ppp...................", // 5
    ".....p..fff..............", ".....p...ff.....ff.......", ".....p...........wwwwww..", "wwwwwBwwwwwwwwwwwwwwwwwww",
    "wwwwwBwwwwwwwwwwwwwwwwwww", // 10
    ".....ppppppppp...wwwwww..", "...f.........p...........", ".............p...........", "........ccccccccccc......",
    "........ccccccccccc......", // 15
    "........ccccccccccc......", ".........................",
};

// Things: see thingKey() for the letters. H marks the house door (the house
// takes the 3 x 3 block above and beside it), A the arch opening, O the foot
// of a big tree (its crown goes into the cell above).
const char* const kThings[kRows] = {
    "......T...b.....P....P..P", // 0
    ".......(---).O...O..P.T..", ".......|121|..T..P....T.P", "..........#|..b......r..T", "...H...|212|....O...P....",
    ".......[---]...k....T..P.", // 5
    "..T...S........t.m......P", ".O.......tt..r........T..", "O.....r..2......b.L..R.T.", "..R......................",
    "...........L.............", // 10
    "..k............r.R..L..T.", ".b..tt..........m....t.b.", "..F...<=====.A.=======>..", "r......b.oo......xxb...P.",
    "..t....T..U.....C..T...r.", // 15
    ".m.....bx........ob..P...", "P.TP..bPTPTPTPTPTPTP.T.P.",
};

// Maps a thing letter to its key. 'H' and 'A' have no case here because buildWorldMap expands them
// itself, and any other letter not listed throws, so a typo in kThings stops the build instead of
// drawing a blank.
QString thingKey(char ch)
{
    switch (ch) {
    case 'T': return "tree";
    case 'P': return "pine";
    case 'O': return "bigtree-foot";
    case 'b': return "bush";
    case 'r': return "rock";
    case 'k': return "pebbles";
    case '1': return "flowers-red";
    case '2': return "flowers-yellow";
    case 't': return "tallgrass";
    case 'm': return "mushrooms";
    case '=': return "wall";
    case '<': return "wall-left";
    case '>': return "wall-right";
    case '-': return "fence-h";
    case '|': return "fence-v";
    case '(': return "fence-nw";
    case ')': return "fence-ne";
    case '[': return "fence-sw";
    case ']': return "fence-se";
    case 'C': return "chest";
    case 'S': return "sign";
    case 'U': return "well";
    case 'o': return "barrel";
    case 'x': return "crate";
    case 'F': return "campfire";
    case '#': return "scarecrow";
    case 'L': return "lilies";
    case 'R': return "reeds";
    default: throw std::runtime_error(std::string("unknown thing letter ") + ch);
    }
}

// Reads ground with bounds checking: any cell outside the grid yields 0, which callers treat as
// "no cell". wet() and walkway() both return false for 0.
char ground(int c, int r)
{
    if (c < 0 || r < 0 || c >= kCols || r >= kRows)
        return 0;
    return kGround[r][c];
}

bool wet(char g)
{
    return g == 'w' || g == 'B';
}
bool walkway(char g)
{
    return g == 'p' || g == 'B' || g == 'c';
}

// Every map error goes through here, so messages always carry the (column,row) of the cell at
// fault.
[[noreturn]] void bad(int c, int r, const std::string& why)
{
    throw std::runtime_error("map cell (" + std::to_string(c) + "," + std::to_string(r) + "): " + why);
}

// Picks the shore piece for a water cell from which of its four sides, and which diagonals, touch
// land.
QString waterKey(int c, int r)
{
    // The map edge counts as water: the river runs on beyond it.
    auto land = [&](int dc, int dr) {
        const char g = ground(c + dc, r + dr);
        return g != 0 && !wet(g);
    };
    const bool n = land(0, -1), e = land(1, 0), s = land(0, 1), w = land(-1, 0);
    const int sides = n + e + s + w;
    // A diagonal counts as an inner-corner nub only when both sides next to it are water;
    // otherwise that corner is already covered by a side piece.
    const bool nw = !n && !w && land(-1, -1), ne = !n && !e && land(1, -1);
    const bool se = !s && !e && land(1, 1), sw = !s && !w && land(-1, 1);
    const int nubs = nw + ne + se + sw;
    // Open water takes one of five entries, three of them plain "water", indexed by hash3 of the
    // cell.
    if (sides == 0 && nubs == 0) {
        static const char* plain[] = {"water", "water", "water-2", "water", "water-3"};
        return plain[hash3(c, r, 5) % 5];
    }
    if (sides == 0 && nubs == 1)
        return nw ? "shore:iNW" : ne ? "shore:iNE" : se ? "shore:iSE" : "shore:iSW";
    if (sides == 1 && nubs == 0)
        return n ? "shore:N" : e ? "shore:E" : s ? "shore:S" : "shore:W";
    // Example: the water cell at (17,8) has grass to the north and west and water to the south and
    // east, giving sides=2 with n and w, so "shore:NW". Opposite sides, three sides, or sides
    // mixed with nubs fall through to bad().
    if (sides == 2 && nubs == 0) {
        if (n && w)
            return "shore:NW";
        if (n && e)
            return "shore:NE";
        if (s && e)
            return "shore:SE";
        if (s && w)
            return "shore:SW";
    }
    bad(c, r, "no shore piece for this water shape");
}

QString groundKey(int c, int r)
{
    const char g = kGround[r][c];
    switch (g) {
    case '.': {
        // h runs 0..19: 0-12 give grass, 13-16 tufts and 17-19 clover, roughly 65/20/15 percent.
        const std::uint32_t h = hash3(c, r, 1) % 20;
        return h < 13 ? "grass" : (h < 17 ? "grass-tufts" : "grass-clover");
    }
    case 'f': return "grass-flowers";
    case 'c': return "paving";
    case 's': return "sand";
    case 'd': return "dirt";
    case 'w': return waterKey(c, r);
    // Example: (5,9) has water left and right, path above and bridge below, so it becomes
    // "bridge:N". The cell under it, (5,10), has bridge above and path below, so "bridge:S".
    case 'B': {
        if (!wet(ground(c - 1, r)) || !wet(ground(c + 1, r)))
            bad(c, r, "a bridge needs water on both sides");
        // The `ground(...) &&` part makes an off-map neighbour count as no land, the same as in
        // waterKey.
        const bool n = ground(c, r - 1) && !wet(ground(c, r - 1));
        const bool s = ground(c, r + 1) && !wet(ground(c, r + 1));
        if (n && s)
            bad(c, r, "bridge over a one-cell river");
        return n ? "bridge:N" : (s ? "bridge:S" : "bridge");
    }
    // Bit 0 is north, 1 east, 2 south, 3 west. Example: (5,3) has path north, east and south and
    // grass to the west, so mask=7 and the key is "path:7". Bridge and paving also join a path.
    case 'p': {
        int mask = 0;
        const int dc[4] = {0, 1, 0, -1}, dr[4] = {-1, 0, 1, 0};
        for (int s = 0; s < 4; ++s)
            if (walkway(ground(c + dc[s], r + dr[s])))
                mask |= 1 << s;
        return "path:" + QString::number(mask);
    }
    default: bad(c, r, std::string("unknown ground letter ") + g);
    }
}

} // namespace

std::vector<Cell> buildWorldMap(const std::vector<Tile>& tiles, const std::vector<Thing>& things)
{
    // The widths are checked first because every later loop reads kGround[r][c] and kThings[r][c]
    // up to kCols without further checks.
    for (int r = 0; r < kRows; ++r)
        if (std::string(kGround[r]).size() != kCols || std::string(kThings[r]).size() != kCols)
            throw std::runtime_error("map row " + std::to_string(r) + " is not 25 letters wide");

    // Holds the thing key of each cell at index r*kCols+c. An empty string means the cell has no
    // thing.
    std::vector<QString> thingAt(kCols * kRows);
    // Multi-cell pieces may spill into neighbouring cells. A piece that lands off the map or on a
    // cell already filled aborts the build, so kThings must leave room around H, A and O.
    auto place = [&](int c, int r, const QString& key) {
        if (c < 0 || r < 0 || c >= kCols || r >= kRows)
            bad(c, r, "piece outside the map");
        QString& slot = thingAt[static_cast<size_t>(r * kCols + c)];
        if (!slot.isEmpty())
            bad(c, r, "two things in one cell");
        slot = key;
    };
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            const char ch = kThings[r][c];
            const char g = kGround[r][c];
            // Open water and the bridge get a thing of their own. A water cell holding lilies or
            // reeds carries that thing instead of "water".
            if (ch == '.') {
                if (g == 'w')
                    place(c, r, "water");
                if (g == 'B')
                    place(c, r, "bridge-rails");
                continue;
            }
            if (g == 'B')
                bad(c, r, "thing on the bridge");
            if (g == 'w' && ch != 'L' && ch != 'R')
                bad(c, r, "only lilies and reeds grow in the water");
            // The door goes on the H cell itself, and the 3x3 block spans c-1..c+1 and r-2..r.
            // Example: H at (3,4) fills columns 2-4 of rows 2-4.
            if (ch == 'H') {
                const char* part[3][3] = {{"house-roof-w", "house-roof", "house-roof-e"},
                                          {"house-eaves-w", "house-eaves", "house-eaves-e"},
                                          {"house-wall-w", "house-door", "house-wall-e"}};
                for (int dr = 0; dr < 3; ++dr)
                    for (int dc = 0; dc < 3; ++dc)
                        place(c - 1 + dc, r - 2 + dr, part[dr][dc]);
            } else if (ch == 'A') {
                place(c - 1, r - 1, "arch-top-w");
                place(c, r - 1, "arch-top");
                place(c + 1, r - 1, "arch-top-e");
                place(c - 1, r, "arch-foot-w");
                place(c + 1, r, "arch-foot-e");
            } else if (ch == 'O') {
                place(c, r, "bigtree-foot");
                place(c, r - 1, "bigtree-top");
            } else {
                place(c, r, thingKey(ch));
            }
        }

    std::vector<Cell> cells;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            const QString& tk = thingAt[static_cast<size_t>(r * kCols + c)];
            // The ground column holds the tile id. The thing column holds the negated thingIndex,
            // with "0" for an empty cell.
            cells.push_back({QString::number(tileId(tiles, groundKey(c, r))),
                             tk.isEmpty() ? QString("0") : QString::number(-thingIndex(things, tk))});
        }

    // Walk the map the way the game does: a cell can be entered when its thing
    // is passable. The start must open onto the valley, and the chest, the
    // bridge and the arch must all be within reach.
    auto passable = [&](int i) {
        const QString& tk = thingAt[static_cast<size_t>(i)];
        // thingIndex is used as one-based here, hence the -1 when indexing things.
        return tk.isEmpty() || things[static_cast<size_t>(thingIndex(things, tk) - 1)].passable;
    };
    // Breadth-first flood from cell 0 (column 0, row 0) over the four neighbours. A cell is marked
    // seen when it is queued, so no cell is queued twice.
    std::vector<bool> seen(cells.size(), false);
    std::deque<int> todo;
    if (!passable(0))
        bad(0, 0, "the start cell is blocked");
    seen[0] = true;
    todo.push_back(0);
    while (!todo.empty()) {
        const int i = todo.front();
        todo.pop_front();
        const int c = i % kCols, r = i / kCols;
        const int dc[4] = {0, 1, 0, -1}, dr[4] = {-1, 0, 1, 0};
        for (int s = 0; s < 4; ++s) {
            const int nc = c + dc[s], nr = r + dr[s];
            if (nc < 0 || nr < 0 || nc >= kCols || nr >= kRows)
                continue;
            const int j = nr * kCols + nc;
            if (!seen[static_cast<size_t>(j)] && passable(j)) {
                seen[static_cast<size_t>(j)] = true;
                todo.push_back(j);
            }
        }
    }
    int reachable = 0;
    for (bool b : seen)
        reachable += b;
    // Every cell whose key matches is checked. With beside set, a cell also counts as reached when
    // any of its four in-map neighbours was reached, so a piece that cannot be entered is still
    // accepted if it can be walked up to.
    auto mustReach = [&](const QString& key, bool beside) {
        for (size_t i = 0; i < thingAt.size(); ++i) {
            if (thingAt[i] != key)
                continue;
            const int c = static_cast<int>(i) % kCols, r = static_cast<int>(i) / kCols;
            bool ok = seen[i];
            if (beside)
                for (int j : {i >= kCols ? static_cast<int>(i) - kCols : -1, static_cast<int>(i) + kCols,
                              c > 0 ? static_cast<int>(i) - 1 : -1, c + 1 < kCols ? static_cast<int>(i) + 1 : -1})
                    if (j >= 0 && j < static_cast<int>(seen.size()) && seen[static_cast<size_t>(j)])
                        ok = true;
            if (!ok)
                bad(c, r, ("cannot reach " + key).toStdString());
        }
    };
    // Only the middle "arch-top" and "house-roof" cells are tested, one per arch and house, and
    // these must themselves have been reached.
    mustReach("chest", true);
    mustReach("bridge-rails", false);
    mustReach("arch-top", false);
    mustReach("house-roof", false);
    // Prints how many cells the flood reached, counted from seen, as a check on how open the map
    // is.
    std::fprintf(stderr, "map 44: %d of %d cells reachable from the start\n", reachable, kCols * kRows);
    return cells;
}

} // namespace art
