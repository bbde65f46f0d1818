// Thing pictures: plants, stones, walls, fences, furniture of the village,
// the house and the arch (drawn whole and cut into cells), and the water
// markers that keep the figure out of the river.
#include <cmath>
#include <stdexcept>

#include "canvas.h"
#include "content.h"

namespace art {
namespace {

QImage cell()
{
    return newImage(kCell, kCell);
}

QImage cut(const QImage& big, int col, int row)
{
    return big.copy(col * kCell, row * kCell, kCell, kCell);
}

// Leaf texture: a few darker and lighter specks inside the canopy, so it is
// not a smooth ball.
void leafTexture(QImage& img, const QRgb* ramp, int n, std::uint64_t seed, int x0, int y0, int x1, int y1)
{
    // The specks are repeatable because the generator is seeded per call. There are
    // (x1-x0)*(y1-y0)/9 tries; for roundTree that is 24*20/9 = 53.
    Rng rng(seed);
    for (int i = 0; i < (x1 - x0) * (y1 - y0) / 9; ++i) {
        const int x = rng.range(x0, x1), y = rng.range(y0, y1);
        const QRgb c = get(img, x, y);
        // Transparent pixels are skipped, so a speck is never started outside the drawn shape.
        if (!qAlpha(c))
            continue;
        // Only pixels whose colour exactly equals an entry of ramp are changed, so the caller must
        // pass the same ramp and count that the shape was shaded with, or nothing happens.
        for (int k = 0; k < n; ++k)
            if (ramp[k] == c) {
                // There is a 60% chance of stepping one entry toward index 0; otherwise the step
                // goes one entry up.
                const int to = rng.chance(0.6) ? k - 1 : k + 1;
                // A step past either end of the ramp is dropped, so pixels at index 0 or n-1 keep
                // their colour on that try.
                if (to >= 0 && to < n) {
                    put(img, x, y, ramp[to]);
                    // Steps toward index 0 also paint the right neighbour, making a two-pixel
                    // speck; that neighbour's alpha is not tested.
                    if (to < k)
                        put(img, x + 1, y, ramp[to]);
                }
                // The search stops at the first matching entry, so a colour listed twice in ramp
                // only ever uses its first index.
                break;
            }
    }
}

// Fills columns x0..x0+w-1 over rows y0..y1 inclusive. The first column and the last column get
// their own colours; for w=4 the row reads pal::B[4], B[2], B[2], B[1].
void trunk(QImage& img, int x0, int y0, int w, int y1)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const int rel = x - x0;
            QRgb c = rel == 0 ? pal::B[4] : (rel >= w - 1 ? pal::B[1] : pal::B[2]);
            // Every third row (y divisible by 3) gets a pal::B[3] mark in the second column.
            if (rel == 1 && (y % 3) == 0)
                c = pal::B[3];
            put(img, x, y, c);
        }
    // Roots spread a little at the foot.
    put(img, x0 - 1, y1, pal::B[2]);
    // The root pixels sit one column outside the trunk on each side, on the bottom row only.
    put(img, x0 + w, y1, pal::B[1]);
}

// ------------------------------------------------------------------ plants
QImage roundTree()
{
    QImage img = cell();
    // The trunk is drawn first, so the canopy balls drawn after it cover its upper rows.
    trunk(img, 14, 19, 4, 28);
    // Each row is x, y and radius. The radius is passed as both radii, so each ball is round.
    const double balls[][3] = {{10.5, 14, 6.5}, {21.5, 14.5, 6.5}, {16, 8.5, 7.5}, {16, 16, 7}};
    for (auto& b : balls)
        shadeBall(img, b[0], b[1], b[2], b[2], pal::G + 1, 6);
    // The texture uses the same ramp (pal::G + 1, six entries) as the shadeBall calls, which
    // leafTexture needs in order to find matching pixels.
    leafTexture(img, pal::G + 1, 6, 41, 4, 2, 28, 22);
    // The outline comes after every fill, so it traces the finished shape including texture
    // specks.
    outline(img, pal::G[0]);
    castShadow(img, 19, 28.5, 10, 3);
    return img;
}

QImage pineTree()
{
    QImage img = cell();
    trunk(img, 14, 24, 4, 29);
    // Three tiers of needles, each a triangle lit on its left flank.
    const int tiers[][3] = {{2, 10, 7}, {8, 18, 10}, {14, 26, 12}}; // top, bottom, half width
    for (auto& t : tiers) {
        for (int y = t[0]; y <= t[1]; ++y) {
            // f runs from 1/rows at the tier's top to 1 at its bottom. For the first tier (rows
            // 2..10) row 2 gives f=1/9 and hw=max(1, round(0.78))=1, and row 10 gives hw=7,
            // covering x 9..22.
            const double f = double(y - t[0] + 1) / (t[1] - t[0] + 1);
            const int hw = std::max(1, static_cast<int>(std::lround(t[2] * f)));
            for (int x = 16 - hw; x < 16 + hw; ++x) {
                // across is 0 at the left edge and just under 1 at the right. The value v
                // therefore falls from 0.95 toward 0.2 across each row.
                const double across = double(x - (16 - hw)) / (2 * hw); // 0 at left
                // Bottom rows are pulled 0.3 darker, and every third pixel there loses another
                // 0.2, which makes a ragged lower edge.
                double v = 0.95 - across * 0.75 - (y == t[1] ? 0.3 : 0.0);
                if (y == t[1] && ((x + y) % 3 == 0))
                    v -= 0.2;
                put(img, x, y, ramp(pal::Pine, 5, v, x, y));
            }
        }
    }
    // This call uses the same pal::Pine ramp and count 5 as the tier shading, so leafTexture can
    // match those pixels.
    leafTexture(img, pal::Pine, 5, 43, 6, 3, 26, 25);
    outline(img, pal::Pine[0]);
    castShadow(img, 19, 29, 9, 2.5);
    return img;
}

QImage bigTree()
{
    // Two cells tall: the crown's top half hides the figure walking behind it.
    QImage img = newImage(kCell, 2 * kCell);
    // The trunk runs from row 40 to row 60, so it lies entirely in the lower cell that cut(big, 0,
    // 1) returns.
    trunk(img, 13, 40, 6, 60);
    put(img, 12, 59, pal::B[3]);
    put(img, 19, 60, pal::B[1]);
    const double balls[][3]
        = {{8, 30, 8}, {24, 30, 8}, {16, 19, 11}, {9, 21, 7.5}, {23, 20, 7.5}, {16, 32, 9}, {16, 10, 8}};
    for (auto& b : balls)
        shadeBall(img, b[0], b[1], b[2], b[2], pal::G + 1, 6);
    // The texture region spans both cells down to row 40, where the crown meets the trunk.
    leafTexture(img, pal::G + 1, 6, 47, 1, 2, 31, 40);
    // A few apples.
    for (auto p : {std::pair{10, 24}, {21, 28}, {15, 33}, {25, 18}}) {
        put(img, p.first, p.second, pal::R[3]);
        put(img, p.first + 1, p.second, pal::R[2]);
        put(img, p.first, p.second - 1, pal::R[5]);
    }
    outline(img, pal::G[0]);
    // The shadow sits at row 61, in the lower cell, so only the foot piece carries it.
    castShadow(img, 19, 61, 11, 3);
    return img;
}

QImage bush()
{
    QImage img = cell();
    const double balls[][3] = {{10, 21, 6.5}, {22, 21, 6.5}, {16, 17, 7.5}, {16, 23, 6.5}};
    for (auto& b : balls)
        shadeBall(img, b[0], b[1], b[2], b[2] - 0.5, pal::G, 6, -0.05);
    // The ramp here is pal::G from index 0, matching this function's shadeBall calls, not the
    // pal::G + 1 used by the trees.
    leafTexture(img, pal::G, 6, 53, 4, 10, 28, 28);
    // Each berry is two pixels: a pal::R[3] dot and a pal::R[5] pixel up and to the left of it.
    for (auto p : {std::pair{11, 18}, {19, 15}, {22, 22}, {14, 24}, {17, 20}}) {
        put(img, p.first, p.second, pal::R[3]);
        put(img, p.first - 1, p.second - 1, pal::R[5]);
    }
    outline(img, pal::G[0]);
    castShadow(img, 18, 28, 11, 2.5);
    return img;
}

QImage rock()
{
    QImage img = cell();
    // A lumpy boulder: a big ball and a smaller one leaning on it.
    shadeBall(img, 14, 19, 10.5, 8.5, pal::K + 1, 5);
    // The smaller ball is drawn second, so it overlaps the larger where they meet.
    shadeBall(img, 22, 22, 6.5, 5.5, pal::K + 1, 5, -0.05);
    // Flat top facet and cracks.
    hline(img, 9, 15, 12, pal::K[5]);
    // The crack runs in two segments, (16,16) to (19,21) and then on to (18,24), sharing the
    // middle point.
    line(img, 16, 16, 19, 21, pal::K[1]);
    line(img, 19, 21, 18, 24, pal::K[1]);
    put(img, 17, 16, pal::K[5]);
    // Moss on the lit top.
    for (auto p : {std::pair{10, 12}, {11, 11}, {12, 11}, {13, 12}, {9, 13}})
        put(img, p.first, p.second, pal::G[4]);
    put(img, 12, 12, pal::G[5]);
    // The rock is outlined with pal::Outline rather than a ramp entry, unlike the plants.
    outline(img, pal::Outline);
    castShadow(img, 18, 27.5, 12, 2.5);
    return img;
}

QImage pebbles()
{
    QImage img = cell();
    // Each row is x, y, horizontal radius and vertical radius. This picture gets no castShadow.
    const double stones[][4] = {{8, 20, 3, 2}, {19, 12, 2.5, 2}, {23, 24, 3.5, 2.5}, {13, 27, 2, 1.5}};
    for (auto& s : stones)
        shadeBall(img, s[0], s[1], s[2], s[3], pal::K + 2, 4);
    outline(img, pal::K[1]);
    return img;
}

// petals needs at least four entries. Index 0 fills the corners (except the lower right), 1 the
// lower right, 2 the up and left arms, and 3 the centre.
QImage flowers(const QRgb* petals)
{
    QImage img = cell();
    // A clump of leaves, then round blooms: light petals on the top-left,
    // darker ones on the bottom-right, a golden heart.
    const double leaves[][3] = {{11, 22, 5}, {21, 21, 5.5}, {16, 25, 5}};
    for (auto& l : leaves)
        shadeBall(img, l[0], l[1], l[2], l[2] * 0.7, pal::G + 1, 5);
    // There are seven bloom centres. Each bloom fills the 3x3 block around its centre.
    const int spots[][2] = {{10, 13}, {20, 11}, {15, 18}, {24, 19}, {8, 21}, {19, 24}, {13, 8}};
    for (auto& s : spots) {
        const int x = s[0], y = s[1];
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                // Diagonal offsets are skipped here and painted afterwards, so this loop draws a
                // plus shape.
                if (dx && dy)
                    continue;
                // The sign of dx+dy picks the colour: up or left gets petals[2], right or down
                // gets petals[1], and the centre gets petals[3].
                put(img, x + dx, y + dy, (dx + dy) < 0 ? petals[2] : ((dx + dy) > 0 ? petals[1] : petals[3]));
            }
        put(img, x - 1, y - 1, petals[0]);
        // The lower-right corner takes petals[1] like the lower and right arms. The other three
        // corners take petals[0].
        put(img, x + 1, y + 1, petals[1]);
        put(img, x + 1, y - 1, petals[0]);
        put(img, x - 1, y + 1, petals[0]);
    }
    outline(img, pal::G[1]);
    castShadow(img, 18, 28, 10, 2);
    return img;
}

QImage tallGrass()
{
    QImage img = cell();
    Rng rng(61);
    // Blades rise from the bottom half of the cell and lean slightly.
    for (int i = 0; i < 26; ++i) {
        // Each blade draws its x start, height (8..15) and lean (-1..1) in turn from the seeded
        // generator, so the clump is the same every run.
        int x = rng.range(2, 29);
        const int h = rng.range(8, 15);
        const int lean = rng.range(-1, 1);
        const QRgb dark = rng.chance(0.5) ? pal::G[2] : pal::G[3];
        for (int k = 0; k < h; ++k) {
            const int y = 31 - k;
            // Integer division makes the lean step once per five rows. For lean 1 and k=14 the
            // offset is 2; for lean -1 it is -2, since division truncates toward zero.
            const int xx = x + (k * lean) / 5;
            // For h=10, rows k=8 and 9 get pal::G[6], k=6 and 7 get pal::G[5], and k=0..5 get the
            // chosen dark colour.
            QRgb c = k > h - 3 ? pal::G[6] : (k > h / 2 ? pal::G[5] : dark);
            // Upper-half pixels left of x 12 are forced to pal::G[6], whatever the blade's height.
            if (xx < 12 && k > h / 2)
                c = pal::G[6]; // the lit side
            put(img, xx, y, c);
        }
    }
    outline(img, pal::G[1]);
    return img;
}

QImage mushrooms()
{
    QImage img = cell();
    const int caps[][3] = {{10, 20, 5}, {20, 24, 4}, {22, 15, 3}};
    for (auto& c : caps) {
        const int x = c[0], y = c[1], r = c[2];
        // The stalk is 3 pixels wide and r+1 rows tall, starting at the cap's centre row; the cap
        // drawn next covers its top.
        fillRect(img, x - 1, y, 3, r + 1, pal::S[3]); // stalk
        put(img, x + 1, y + 1, pal::S[1]);
        // The cap centre is half a pixel above y. It is r+0.5 wide and 0.7*r tall.
        shadeBall(img, x, y - 0.5, r + 0.5, r * 0.7, pal::R + 1, 5);
        // This loop runs once, for row y only, redrawing the cap's underside from x-r to x+r over
        // the stalk top.
        for (int y2 = y; y2 < y + 1; ++y2)
            hline(img, x - r, x + r, y2, pal::R[1]);
        put(img, x - 2, y - 2, pal::White);
        put(img, x + 1, y - 3, pal::White);
        // The third dot is added only for caps with r > 3, which here are the first two (r 5 and
        // 4).
        if (r > 3)
            put(img, x + 2, y - 1, pal::White);
    }
    outline(img, pal::Outline);
    castShadow(img, 17, 27, 9, 2);
    return img;
}

// ------------------------------------------------------------------ walls
// A wall course seen from the front-top: a lit cap, then staggered blocks.
void wallSpan(QImage& img, int x0, int x1, int top, int bottom)
{
    // The span covers columns x0..x1 and rows top..bottom inclusive. The first five rows are the
    // cap, and the rest are blocks.
    for (int x = x0; x <= x1; ++x) {
        for (int y = top; y < top + 5; ++y) {
            // The cap's first row takes pal::K[6] and its fifth row pal::K[3]. Between them,
            // columns where (x+3)%8==0 (x 5, 13, 21, 29) are marked from the third row on.
            QRgb c = y == top ? pal::K[6] : pal::K[5];
            if (y == top + 4)
                c = pal::K[3];
            else if (((x + 3) % 8 == 0) && y > top + 1)
                c = pal::K[4];
            put(img, x, y, c);
        }
        for (int y = top + 5; y <= bottom; ++y) {
            // Blocks are 6 rows by 10 columns. With top 8, the first course covers rows 13..18,
            // with mortar on row 18.
            const int row = (y - top - 5) / 6;
            const int ry = (y - top - 5) % 6;
            // Odd courses shift by 5 columns to stagger the joints. At x=4, course 0 is inside a
            // block (bx 4), but course 1 gives bx 9, a mortar column.
            const int off = row % 2 ? 5 : 0;
            // The double modulo keeps bx in 0..9 even when x+off is negative.
            const int bx = ((x + off) % 10 + 10) % 10;
            QRgb c = pal::K[3];
            // Mortar is tested first, so it wins over the lit and shaded block edges where they
            // coincide.
            if (ry == 5 || bx == 9)
                c = pal::K[1]; // mortar
            else if (ry == 0 || bx == 0)
                c = pal::K[4]; // lit edge of the block
            else if (ry == 4 || bx == 8)
                c = pal::K[2];
            put(img, x, y, c);
        }
    }
}

QImage wall(bool leftEnd, bool rightEnd)
{
    QImage img = cell();
    // Closed ends are inset 3 pixels. Open sides reach column 0 or 31, so neighbouring wall cells
    // meet without a gap.
    const int x0 = leftEnd ? 3 : 0, x1 = rightEnd ? 28 : 31;
    // Rows 8..28 are shared with arch(), so the wall courses line up across both kinds of pieces.
    wallSpan(img, x0, x1, 8, 28);
    // Ivy on one block, so long walls do not look stamped.
    if (!leftEnd && !rightEnd) {
        for (auto p : {std::pair{6, 14}, {7, 15}, {6, 16}, {8, 17}, {7, 18}, {5, 17}, {9, 19}})
            put(img, p.first, p.second, pal::G[3]);
        put(img, 6, 15, pal::G[5]);
    }
    outline(img, pal::Outline);
    // Outline only closes the wall where it ends; an open side joins the next cell.
    if (!leftEnd)
        for (int y = 0; y < kCell; ++y)
            if (get(img, 0, y) == pal::Outline && !opaque(img, 1, y))
                put(img, 0, y, kClear);
    // The shadow is wide (17) and shallow (1.6) and spans most of the cell.
    castShadow(img, 16, 30.5, 17, 1.6);
    return img;
}

// ------------------------------------------------------------------ fences
void post(QImage& img, int x, int top, int bottom)
{
    // The post is three columns wide with lit, middle and shaded colours. Rows top..bottom are
    // inclusive.
    for (int y = top; y <= bottom; ++y) {
        put(img, x, y, pal::B[5]);
        put(img, x + 1, y, pal::B[4]);
        put(img, x + 2, y, pal::B[2]);
    }
    // A single pixel above the middle column makes the point.
    put(img, x + 1, top - 1, pal::B[5]); // pointed top
    put(img, x + 1, bottom - 3, pal::B[3]);
}

void rails(QImage& img, int x0, int x1)
{
    // Two horizontal rails, at rows 13–14 and 20–21, each a lit row over a shaded row.
    for (int x = x0; x <= x1; ++x) {
        put(img, x, 13, pal::B[5]);
        put(img, x, 14, pal::B[3]);
        put(img, x, 20, pal::B[5]);
        put(img, x, 21, pal::B[3]);
    }
}

void railDown(QImage& img, int y0, int y1)
{
    // A vertical rail on columns 15–16, used to link cells above and below.
    for (int y = y0; y <= y1; ++y) {
        put(img, 15, y, pal::B[5]);
        put(img, 16, y, pal::B[3]);
    }
}

QImage fence(int kind)
{
    // kind: 0 across, 1 along, 2 NW, 3 NE, 4 SW, 5 SE corner.
    QImage img = cell();
    switch (kind) {
    case 0:
        rails(img, 0, 31);
        // Two posts, at x 6 and 22, are drawn over the rails, so they hide the rails where they
        // cross.
        post(img, 6, 8, 26);
        post(img, 22, 8, 26);
        break;
    case 1:
        railDown(img, 0, 31);
        // The vertical piece gets two posts, with a gap at rows 13..16 on the rail.
        post(img, 14, 0, 12);
        post(img, 14, 17, 29);
        break;
    default: {
        // east is true for kinds 2 and 4, so rails run from 16 to 31; kinds 3 and 5 run them from
        // 0 to 16. south is true for kinds 2 and 3, so the vertical stub goes down to row 31;
        // kinds 4 and 5 run it up from row 0. Example: kind 3 draws rails 0..16 and a stub at rows
        // 26..31.
        const bool east = kind == 2 || kind == 4;
        const bool south = kind == 2 || kind == 3;
        rails(img, east ? 16 : 0, east ? 31 : 16);
        if (south)
            railDown(img, 26, 31);
        else
            railDown(img, 0, 8);
        // The corner post at 14 stands where the rails meet.
        post(img, 14, 8, 26);
        break;
    }
    }
    outline(img, pal::B[0]);
    // Keep rails open where they run on into the next cell.
    auto open = [&](int x, int y) {
        if (get(img, x, y) == pal::B[0])
            put(img, x, y, kClear);
    };
    for (int y = 0; y < kCell; ++y) {
        open(0, y);
        open(31, y);
    }
    for (int x = 0; x < kCell; ++x) {
        open(x, 0);
        open(x, 31);
    }
    // The vertical piece gets a narrow shadow (4); the others get a wide one (14).
    castShadow(img, 18, 27.5, kind == 1 ? 4 : 14, 1.6);
    return img;
}

// ------------------------------------------------------------------ objects
QImage chest()
{
    QImage img = cell();
    // Lid (top face) and front, gold bands and a lock.
    for (int y = 10; y <= 27; ++y)
        for (int x = 5; x <= 26; ++x) {
            QRgb c;
            // The lid covers rows 10..15: its top row lit, its bottom row shaded and the rest
            // pal::B[4]. On the front, rows 19, 23 and 27 take pal::B[1] as plank seams.
            if (y <= 15)
                c = y == 10 ? pal::B[5] : (y == 15 ? pal::B[2] : pal::B[4]);
            else
                c = (y - 16) % 4 == 3 ? pal::B[1] : pal::B[3];
            if (x == 5 && y > 10)
                c = pal::B[4];
            // The right-column test comes last, so pal::B[1] overrides the lid and plank colours
            // on column 26.
            if (x == 26)
                c = pal::B[1];
            put(img, x, y, c);
        }
    // Each band covers two columns (8–9 and 23–24), with the lid's seam row 15 darker.
    for (int bx : {8, 23})
        for (int y = 10; y <= 27; ++y) {
            put(img, bx, y, y == 15 ? pal::Y[1] : pal::Y[3]);
            put(img, bx + 1, y, pal::Y[1]);
        }
    hline(img, 5, 26, 16, pal::Y[2]);
    // The lock covers x 14..17 and rows 15..19. It is drawn after the bands and the row-16 strip,
    // so it sits on top of them.
    fillRect(img, 14, 15, 4, 5, pal::Y[3]);
    put(img, 14, 15, pal::Y[5]);
    put(img, 15, 17, pal::Outline);
    put(img, 15, 18, pal::Outline);
    put(img, 17, 19, pal::Y[1]);
    outline(img, pal::Outline);
    castShadow(img, 18, 29, 13, 2);
    return img;
}

QImage sign()
{
    QImage img = cell();
    // The post is drawn first. The board covers rows 16 and 17 of it, so only rows 18..29 show.
    for (int y = 16; y <= 29; ++y) {
        put(img, 15, y, pal::B[4]);
        put(img, 16, y, pal::B[2]);
    }
    for (int y = 5; y <= 17; ++y)
        for (int x = 4; x <= 27; ++x) {
            QRgb c = pal::B[4];
            // The tests run in order and later ones win, so the left column stays pal::B[5] even
            // on row 17. Row 11 gets a groove between the columns.
            if (y == 5)
                c = pal::B[5];
            if (y == 17 || x == 27)
                c = pal::B[2];
            if (x == 4)
                c = pal::B[5];
            if (y == 11 && x > 4 && x < 27)
                c = pal::B[3];
            put(img, x, y, c);
        }
    // Carved lines of writing.
    for (int row : {8, 14}) {
        int x = 7;
        // The generator is seeded by the row number, so the two lines differ yet repeat every run.
        Rng rng(row);
        // Dashes are 2..4 pixels with one-pixel gaps, clipped at x 24. Example: x=7 with len 3
        // fills 7..9, and the next dash starts at 11.
        while (x < 24) {
            const int len = rng.range(2, 4);
            hline(img, x, std::min(24, x + len - 1), row, pal::B[1]);
            x += len + 1;
        }
    }
    outline(img, pal::Outline);
    castShadow(img, 18, 29.5, 6, 1.5);
    return img;
}

QImage well()
{
    QImage img = cell();
    // Roof beam on two posts, a rope and bucket, a round stone wall.
    for (int y = 4; y <= 22; ++y) {
        // The posts stand on columns 6–7 and 24–25, rows 4..22. The stone ring drawn later covers
        // their feet.
        put(img, 6, y, pal::B[4]);
        put(img, 7, y, pal::B[2]);
        put(img, 24, y, pal::B[4]);
        put(img, 25, y, pal::B[2]);
    }
    // The roof covers rows 2..5, stepping down through pal::R[4]..R[1] from top to bottom.
    for (int x = 3; x <= 28; ++x) {
        put(img, x, 2, pal::R[4]);
        put(img, x, 3, pal::R[3]);
        put(img, x, 4, pal::R[2]);
        put(img, x, 5, pal::R[1]);
    }
    hline(img, 5, 26, 7, pal::B[3]);
    vline(img, 16, 8, 13, pal::B[5]);
    // The bucket is 5x4 at (14,13), hanging from a rope at x 16. Its top row is repainted as a
    // rim.
    fillRect(img, 14, 13, 5, 4, pal::B[3]);
    hline(img, 14, 18, 13, pal::K[4]);
    // Stone ring.
    fillEllipse(img, 16, 21, 12, 5, pal::K[4]);
    fillEllipse(img, 16, 20.5, 8.5, 2.8, pal::W[0]);
    put(img, 13, 20, pal::W[2]);
    for (int y = 21; y <= 28; ++y)
        for (int x = 4; x <= 27; ++x) {
            // nx normalises the pixel centre to the ring's half width of 12, so columns 4..27 all
            // give nx*nx <= 1.
            const double nx = (x + 0.5 - 16) / 12.0;
            if (y < 23 && nx * nx > 1)
                continue;
            if (nx * nx > 1)
                continue;
            // Only rows 23..28 are repainted as the stone face. Rows 21 and 22 keep the ellipse
            // colours.
            if (y >= 23) {
                // Blocks are 6 columns wide and shift 3 columns every three rows. Example: y=23
                // gives a shift of 21, and x=9 lands on bx 0, a mortar column.
                const int bx = (x + (y / 3) * 3) % 6;
                // Columns left of 9 are lit and columns right of 22 are shaded, giving the round
                // wall its curve.
                QRgb c = x < 9 ? pal::K[5] : (x > 22 ? pal::K[2] : pal::K[3]);
                if (y % 3 == 2 || bx == 0)
                    c = pal::K[1];
                put(img, x, y, c);
            }
        }
    outline(img, pal::Outline);
    castShadow(img, 19, 29.5, 13, 2);
    return img;
}

QImage barrel()
{
    QImage img = cell();
    for (int y = 9; y <= 28; ++y) {
        // t runs from -0.95 at row 9 to 0.95 at row 28.
        const double t = (y - 18.5) / 10.0;
        // The half width bulges in the middle: 9 at t=0, and round(9 - 2*0.9025) = 7 at the top
        // and bottom rows.
        const int hw = static_cast<int>(std::lround(9 - 2 * t * t));
        for (int x = 16 - hw; x < 16 + hw; ++x) {
            const double across = double(x - (16 - hw)) / (2 * hw);
            // The shade falls from 0.95 at the left edge toward 0 at the right, along five entries
            // from pal::B + 1.
            QRgb c = ramp(pal::B + 1, 5, 0.95 - across, x, y);
            // Rows 12–13 and 24–25 are the hoops. Their left 30% is lit, and the rest is shaded.
            if (y == 12 || y == 13 || y == 24 || y == 25)
                c = across < 0.3 ? pal::K[4] : pal::K[2];
            // Every fourth column from the left edge is darkened as a stave seam. The first row of
            // each hoop is skipped.
            if ((x - (16 - hw)) % 4 == 3 && y != 12 && y != 24)
                c = darker(c);
            put(img, x, y, c);
        }
    }
    // The lid ellipse is drawn after the body, so it covers the body's top rows around 8..11.
    fillEllipse(img, 16, 9.5, 7, 2, pal::B[4]);
    hline(img, 11, 20, 9, pal::B[3]);
    outline(img, pal::Outline);
    castShadow(img, 19, 29, 10, 2);
    return img;
}

QImage crate()
{
    QImage img = cell();
    // Top face, then the front with a cross brace.
    for (int y = 8; y <= 13; ++y)
        hline(img, 7, 26, y, y == 8 ? pal::B[6] : pal::B[5]);
    // The front covers rows 14..28. Rows 18, 23 and 28 take pal::B[2] as board seams.
    for (int y = 14; y <= 28; ++y)
        for (int x = 6; x <= 26; ++x)
            put(img, x, y, (y - 14) % 5 == 4 ? pal::B[2] : pal::B[4]);
    // Two-column strips on each side frame the front: lit on the left (x 6–7), shaded on the right
    // (x 25–26).
    fillRect(img, 6, 14, 2, 15, pal::B[3]);
    fillRect(img, 25, 14, 2, 15, pal::B[2]);
    // The brace is two parallel lines a row apart, with a lit upper edge and a shaded lower one.
    line(img, 8, 15, 24, 27, pal::B[3]);
    line(img, 8, 16, 24, 28, pal::B[2]);
    hline(img, 6, 26, 14, pal::B[3]);
    outline(img, pal::Outline);
    castShadow(img, 19, 29.5, 12, 2);
    return img;
}

QImage campfire()
{
    QImage img = cell();
    // Stones around, crossed logs, a flame lit from within.
    for (int i = 0; i < 8; ++i) {
        // The eight stones sit at 45-degree steps on an ellipse about (16,23), 11 wide and 4.5
        // tall. They are drawn in index order, with no depth sorting.
        const double a = i * 3.14159265 / 4;
        shadeBall(img, 16 + 11 * std::cos(a), 23 + 4.5 * std::sin(a), 3, 2.2, pal::K + 1, 5);
    }
    line(img, 9, 26, 22, 20, pal::B[2]);
    line(img, 9, 25, 22, 19, pal::B[4]);
    line(img, 10, 19, 23, 25, pal::B[3]);
    line(img, 10, 20, 23, 26, pal::B[1]);
    // Each entry is column, top row and bottom row, all ending at row 22.
    const int flame[][3] = {{15, 7, 22},  {14, 10, 22}, {16, 9, 22},  {13, 14, 22},
                            {17, 12, 22}, {18, 15, 22}, {12, 16, 22}, {19, 17, 22}};
    for (auto& f : flame)
        vline(img, f[0], f[1], f[2], pal::R[3]);
    // The same columns are repainted from three rows lower, so each keeps a 3-pixel pal::R[3] tip
    // above pal::Y[2].
    for (auto& f : flame)
        vline(img, f[0], f[1] + 3, f[2], pal::Y[2]);
    // Two core columns and one bright pixel are drawn last, so they sit on top of everything else.
    // This picture gets no shadow.
    vline(img, 15, 13, 21, pal::Y[4]);
    vline(img, 16, 15, 21, pal::Y[4]);
    put(img, 15, 16, pal::Y[5]);
    outline(img, pal::Outline);
    return img;
}

QImage scarecrow()
{
    QImage img = cell();
    for (int y = 10; y <= 30; ++y) {
        put(img, 15, y, pal::B[4]);
        put(img, 16, y, pal::B[2]);
    }
    for (int x = 4; x <= 27; ++x) {
        put(img, x, 13, pal::B[4]);
        put(img, x, 14, pal::B[2]);
    }
    // Shirt, straw cuffs, head and hat.
    for (int y = 12; y <= 22; ++y)
        hline(img, 10, 21, y, ramp(pal::R, 6, 0.8 - (y - 12) * 0.04, 0, y));
    // Rows 12, 15, 18 and 21 are overwritten as stripes, after the shading.
    for (int y = 12; y <= 22; y += 3)
        hline(img, 10, 21, y, pal::R[2]);
    fillRect(img, 10, 12, 1, 11, pal::R[4]);
    // The cuffs sit on the two outer columns at each end of the crossbar.
    for (int x : {4, 5, 26, 27}) {
        put(img, x, 12, pal::Y[3]);
        put(img, x, 15, pal::Y[2]);
    }
    fillEllipse(img, 16, 8, 4, 3.5, pal::S[2]);
    put(img, 15, 8, pal::Outline);
    put(img, 18, 8, pal::Outline);
    // The brim is one row wide (row 5). The crown above it covers rows 1..4, and its bottom row is
    // recoloured as a band.
    hline(img, 10, 22, 5, pal::Y[2]);
    fillRect(img, 13, 1, 7, 4, pal::Y[3]);
    hline(img, 13, 19, 4, pal::R[2]);
    outline(img, pal::Outline);
    castShadow(img, 18, 30.5, 8, 1.5);
    return img;
}

QImage bridgeRails()
{
    QImage img = cell();
    // Each rail is two columns, running the full height with no outline, so it continues into the
    // cells above and below.
    for (int x : {4, 26}) {
        for (int y = 0; y < kCell; ++y) {
            put(img, x, y, pal::B[5]);
            put(img, x + 1, y, pal::B[3]);
        }
        for (int top : {2, 18}) {
            // Posts are 4x9 boxes at rows 2 and 18. The lit and shaded sides and the top and
            // bottom rows are drawn over the fill.
            fillRect(img, x - 1, top, 4, 9, pal::B[4]);
            vline(img, x - 1, top, top + 8, pal::B[5]);
            vline(img, x + 2, top, top + 8, pal::B[2]);
            hline(img, x - 1, x + 2, top, pal::B[6]);
            hline(img, x - 1, x + 2, top + 8, pal::B[1]);
        }
    }
    return img;
}

// ------------------------------------------------------------------ water markers
QImage waterGlints()
{
    QImage img = cell();
    // Two small sparkles, with no outline and no shadow.
    put(img, 9, 11, pal::W[7]);
    put(img, 8, 11, pal::W[6]);
    put(img, 10, 11, pal::W[6]);
    put(img, 22, 22, pal::W[6]);
    put(img, 23, 22, pal::W[7]);
    return img;
}

QImage lilies()
{
    QImage img = cell();
    const double pads[][3] = {{10, 12, 5}, {22, 20, 6}, {12, 25, 3.5}};
    for (auto& p : pads) {
        // Pads are flattened to 0.6 of their radius.
        shadeBall(img, p[0], p[1], p[2], p[2] * 0.6, pal::G + 2, 5);
        // The notch of the pad.
        for (int k = 0; k < static_cast<int>(p[2]); ++k)
            put(img, static_cast<int>(p[0]) + k, static_cast<int>(p[1]), kClear);
    }
    // The outline runs after the notch is cut, so it traces the notch too.
    outline(img, pal::G[1]);
    // A water-lily flower on the big pad.
    const int fx = 21, fy = 18;
    // The flower is drawn after the outline, so it has no outline of its own.
    put(img, fx, fy, pal::Y[3]);
    for (auto d : {std::pair{-1, 0}, {1, 0}, {0, -1}})
        put(img, fx + d.first, fy + d.second, pal::M[2]);
    put(img, fx - 1, fy - 1, pal::White);
    put(img, fx + 1, fy - 1, pal::M[1]);
    return img;
}

QImage reeds()
{
    QImage img = cell();
    const int stems[][3] = {{8, 9, 0}, {12, 5, 1}, {16, 11, 0}, {20, 7, 1}, {24, 12, 0}, {10, 14, 1}, {22, 15, 0}};
    for (auto& s : stems) {
        const int x = s[0], top = s[1];
        // Stems run from their top row down to row 27. The third value picks the colour and shifts
        // the cattail head one column right.
        vline(img, x, top, 27, s[2] ? pal::G[3] : pal::G[4]);
        fillRect(img, x - 1 + s[2], top, 2, 5, pal::B[2]); // cattail head
        put(img, x - 1 + s[2], top, pal::B[4]);
        put(img, x, top - 1, pal::G[5]);
    }
    // Leaves bending out from the base.
    line(img, 14, 27, 9, 20, pal::G[5]);
    line(img, 18, 27, 25, 21, pal::G[3]);
    // The ripples come after the outline, so they stay unoutlined.
    outline(img, pal::G[1]);
    // Ripples where the stems meet the water.
    hline(img, 6, 10, 29, pal::W[5]);
    hline(img, 18, 24, 29, pal::W[5]);
    hline(img, 12, 15, 30, pal::W[6]);
    return img;
}

// ------------------------------------------------------------------ house and arch
QImage house()
{
    // 3 x 3 cells. The hipped roof fills the two upper rows, the walls the last.
    QImage img = newImage(3 * kCell, 3 * kCell);
    // Row 62 is the eaves line, inside the second row of cells. The roof therefore runs down into
    // the eaves pieces.
    const int eaves = 62;
    for (int y = 4; y <= eaves; ++y) {
        // The inset shrinks from 18 at row 4 to 0 at row 24. Example: row 14 gives 18 - 10*18/20 =
        // 9, so the hips slope over 20 rows.
        const int inset = std::max(0, 18 - (y - 4) * 18 / 20); // hips near the ridge
        // At row 4 the roof spans 17..78. From row 24 on, -1..96 is clamped to 0..95 by the loop
        // bounds.
        const int x0 = -1 + inset, x1 = 96 - inset;
        for (int x = std::max(0, x0); x <= std::min(95, x1); ++x) {
            // Tile courses are 5 rows tall. Odd courses shift by 3 columns, and every sixth column
            // is a gap.
            const int course = (y - 4) / 5, ry = (y - 4) % 5;
            const int off = course % 2 ? 3 : 0;
            QRgb c = ry == 0 ? pal::R[4] : (ry == 4 ? pal::R[1] : pal::R[3]);
            if ((x + off) % 6 == 0 && ry != 0)
                c = pal::R[2];
            // Below row 52 the colours switch to a darker set: pal::R[0] where darker(c) equals
            // pal::Outline, otherwise pal::R[3] on course tops and pal::R[2] elsewhere.
            if (y > 52)
                c = darker(c) == pal::Outline ? pal::R[0] : (ry == 0 ? pal::R[3] : pal::R[2]);
            // These edges apply only above row 24, where the inset is non-zero, so they follow the
            // hips' slanted sides.
            if (x - x0 < 3 && y < 24)
                c = pal::R[4]; // lit hip edge
            if (x1 - x < 3 && y < 24)
                c = pal::R[1]; // shaded hip edge
            put(img, x, y, c);
        }
    }
    hline(img, 18, 77, 4, pal::R[5]); // ridge
    hline(img, 18, 77, 5, pal::R[4]);
    // Chimney.
    for (int y = 0; y <= 16; ++y)
        hline(img, 66, 73, y, y < 2 ? pal::K[5] : (y % 4 == 3 ? pal::K[2] : pal::K[3]));
    vline(img, 66, 2, 16, pal::K[4]);
    // The eaves line spans the full width, on row 62.
    hline(img, 0, 95, eaves, pal::R[0]);
    // Walls: plaster between timber posts, with two windows and a door.
    for (int y = eaves + 1; y <= 93; ++y)
        for (int x = 2; x <= 93; ++x) {
            QRgb c = pal::Paper[2];
            if (y <= eaves + 3)
                c = pal::Paper[0]; // under the eaves
            // Timber posts sit at x 2–3, 34–35 and 66–67, near the left edge of each cell. The
            // footing tests come later and override them.
            if (x % 32 == 2 || x % 32 == 3)
                c = x % 32 == 2 ? pal::B[4] : pal::B[2];
            if (y == 93)
                c = pal::K[2];
            if (y >= 90 && y < 93)
                c = pal::K[4]; // stone footing
            put(img, x, y, c);
        }
    // Windows sit at x 8 and 72, so each lies inside the outer cell of the bottom row.
    for (int wx : {8, 72}) {
        fillRect(img, wx, 70, 16, 14, pal::B[2]);
        fillRect(img, wx + 2, 72, 12, 10, pal::W[1]);
        fillRect(img, wx + 2, 72, 5, 4, pal::W[3]);
        put(img, wx + 3, 73, pal::W[6]);
        vline(img, wx + 8, 72, 81, pal::B[3]);
        hline(img, wx + 2, wx + 13, 76, pal::B[3]);
        hline(img, wx - 1, wx + 16, 84, pal::B[4]);  // sill
        // The sill is on row 84, and the box below it covers rows 85..87. The five blooms then
        // overwrite the sill at 3-column steps.
        fillRect(img, wx + 1, 85, 14, 3, pal::R[2]); // flower box
        for (int k = 0; k < 5; ++k)
            put(img, wx + 2 + 3 * k, 84, k % 2 ? pal::Y[3] : pal::M[2]);
    }
    // Door with a round top.
    for (int y = 68; y <= 92; ++y)
        for (int x = 38; x <= 57; ++x) {
            // The door's top is an ellipse about (48,76). The 1.3 factor makes it slightly flatter
            // than a circle.
            const double dx = x + 0.5 - 48, dy = y + 0.5 - 76;
            // Above row 76 a pixel survives only if dx*dx + 1.3*dy*dy <= 100. Example: at row 68,
            // |dx| <= about 5.2, so the top is about 10 pixels wide.
            if (y < 76 && dx * dx + dy * dy * 1.3 > 100)
                continue;
            // Plank seams fall on every fifth column from x 38. The two edge columns are dark.
            QRgb c = (x - 38) % 5 == 4 ? pal::B[1] : pal::B[3];
            if (x == 38 || x == 57)
                c = pal::B[1];
            put(img, x, y, c);
        }
    put(img, 53, 81, pal::Y[3]);
    put(img, 53, 82, pal::Y[1]);
    // The step is wider than the door (x 36..59) and replaces the footing's bottom row there.
    hline(img, 36, 59, 93, pal::K[5]); // door step
    outline(img, pal::Outline);
    return img;
}

QImage arch()
{
    // 3 x 2 cells: pillars left and right, the arch stones in the top middle.
    // The lower middle cell stays empty: that is where the figure walks.
    QImage img = newImage(3 * kCell, 2 * kCell);
    // Wall courses reaching out from the pillars, level with the wall pieces.
    QImage wallRow = newImage(3 * kCell, kCell);
    // The walls start at the outer edges and end at x 14 and from x 81, with the same top and
    // bottom as wall(), so these courses meet the wall pieces.
    wallSpan(wallRow, 0, 14, 8, 28);
    wallSpan(wallRow, 81, 95, 8, 28);
    // The walls are copied into the lower cell row before the pillars, so the pillars cover their
    // inner ends.
    blit(img, wallRow, 0, kCell);
    // Top and left edges are lit. Bottom and right edges come second and win at the corners.
    auto stoneBlock = [&](int x0, int y0, int w, int h) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                QRgb c = pal::K[4];
                if (y == y0 || x == x0)
                    c = pal::K[5];
                if (y == y0 + h - 1 || x == x0 + w - 1)
                    c = pal::K[2];
                put(img, x, y, c);
            }
    };
    // Pillars, block by block.
    for (int px : {14, 64})
        for (int y = 6, k = 0; y < 61; y += 7, ++k)
            stoneBlock(px + (k % 2), y, 17 - (k % 2), 7);
    // Pillar caps.
    for (int px : {12, 62}) {
        hline(img, px, px + 21, 3, pal::K[6]);
        fillRect(img, px, 4, 22, 3, pal::K[5]);
        hline(img, px, px + 21, 6, pal::K[3]);
    }
    // Arch stones above the opening: a band that bows down toward the pillars.
    for (int x = 31; x <= 64; ++x) {
        // t normalises x about the centre 48 over a half span of 17.
        const double t = (x + 0.5 - 48) / 17.0;
        // The band's lower edge is an arch. At the centre it gives round(31 - 15) = 16. At x 31, t
        // is about -0.97, giving round(31 - 15*0.24) = 27, so the band grows deeper toward the
        // pillars.
        const int inner = static_cast<int>(std::lround(31 - 15 * std::sqrt(std::max(0.0, 1 - t * t))));
        for (int y = 8; y <= inner; ++y) {
            // seg counts angle steps about (48,31). Adding 3.2 keeps the value positive so
            // truncation acts as floor, and odd and even steps alternate as separate stones.
            const int seg = static_cast<int>((std::atan2(y + 0.5 - 31, x + 0.5 - 48) + 3.2) * 3.2);
            QRgb c = seg % 2 ? pal::K[4] : pal::K[3];
            if (y >= inner - 1)
                c = pal::K[2];
            if (y == 8)
                c = pal::K[5];
            put(img, x, y, c);
        }
    }
    // Keystone.
    fillRect(img, 45, 7, 6, 10, pal::K[5]);
    vline(img, 50, 7, 16, pal::K[3]);
    hline(img, 45, 50, 16, pal::K[2]);
    // Ivy on the left pillar.
    for (auto p : {std::pair{15, 20}, {16, 21}, {15, 22}, {17, 23}, {16, 24}, {15, 26}, {16, 27}, {18, 25}})
        put(img, p.first, p.second, pal::G[3]);
    put(img, 16, 22, pal::G[5]);
    // The outline runs over the whole picture, including the lower middle cell, before it is
    // cleared.
    outline(img, pal::Outline);
    // Walls run on into the neighbouring cells: no outline at the far ends.
    for (int y = 0; y < 2 * kCell; ++y) {
        if (get(img, 0, y) == pal::Outline && !opaque(img, 1, y))
            put(img, 0, y, kClear);
        if (get(img, 95, y) == pal::Outline && !opaque(img, 94, y))
            put(img, 95, y, kClear);
    }
    // Nothing of the arch may fall into the opening cell.
    for (int y = kCell; y < 2 * kCell; ++y)
        for (int x = kCell; x < 2 * kCell; ++x)
            img.setPixel(x, y, kClear);
    return img;
}

} // namespace

std::vector<Thing> makeThings()
{
    std::vector<Thing> t;
    // Each entry pairs the key with a name converted from UTF-8, the pass flag, the fot value and
    // the picture.
    auto add = [&](const char* key, const char* name, bool pass, int fot, const QImage& img) {
        t.push_back({key, QString::fromUtf8(name), pass, fot, img});
    };
    // The big tree is drawn once and cut into its two cells. The top cell is added with pass true
    // and fot 0, as are the other top-row cuts, the roofs and the tall grass.
    const QImage big = bigTree();
    // Order here fixes every index that thingIndex returns, so inserting an entry shifts all those
    // after it.
    add("tree", "树", false, 1, roundTree());
    add("pine", "松树", false, 1, pineTree());
    add("bigtree-top", "大树（树冠）", true, 0, cut(big, 0, 0));
    add("bigtree-foot", "大树（树干）", false, 1, cut(big, 0, 1));
    add("bush", "灌木", false, 1, bush());
    add("rock", "岩石", false, 1, rock());
    add("pebbles", "碎石", true, 1, pebbles());
    // Each list gives flowers() its four colours; index 3 is the bloom centre.
    const QRgb red[4] = {pal::R[3], pal::R[2], pal::R[4], pal::Y[3]};
    const QRgb yellow[4] = {pal::Y[3], pal::Y[2], pal::Y[4], pal::B[3]};
    add("flowers-red", "红花丛", true, 1, flowers(red));
    add("flowers-yellow", "黄花丛", true, 1, flowers(yellow));
    add("tallgrass", "高草", true, 0, tallGrass());
    add("mushrooms", "蘑菇", true, 1, mushrooms());
    add("wall", "石墙", false, 1, wall(false, false));
    add("wall-left", "石墙（西端）", false, 1, wall(true, false));
    add("wall-right", "石墙（东端）", false, 1, wall(false, true));
    add("fence-h", "木栅栏（横）", false, 1, fence(0));
    add("fence-v", "木栅栏（竖）", false, 1, fence(1));
    add("fence-nw", "木栅栏（西北角）", false, 1, fence(2));
    add("fence-ne", "木栅栏（东北角）", false, 1, fence(3));
    add("fence-sw", "木栅栏（西南角）", false, 1, fence(4));
    add("fence-se", "木栅栏（东南角）", false, 1, fence(5));
    add("chest", "宝箱", false, 1, chest());
    add("sign", "路牌", false, 1, sign());
    add("well", "水井", false, 1, well());
    add("barrel", "木桶", false, 1, barrel());
    add("crate", "木箱", false, 1, crate());
    add("campfire", "篝火", false, 1, campfire());
    add("scarecrow", "稻草人", false, 1, scarecrow());
    add("bridge-rails", "桥栏", true, 1, bridgeRails());
    add("water", "水面", false, 1, waterGlints());
    add("lilies", "睡莲", false, 1, lilies());
    add("reeds", "芦苇", false, 1, reeds());
    // The house is cut into all nine cells, row by row.
    const QImage h = house();
    add("house-roof-w", "屋顶（西）", true, 0, cut(h, 0, 0));
    add("house-roof", "屋顶（中）", true, 0, cut(h, 1, 0));
    add("house-roof-e", "屋顶（东）", true, 0, cut(h, 2, 0));
    add("house-eaves-w", "屋檐（西）", false, 1, cut(h, 0, 1));
    add("house-eaves", "屋檐（中）", false, 1, cut(h, 1, 1));
    add("house-eaves-e", "屋檐（东）", false, 1, cut(h, 2, 1));
    add("house-wall-w", "屋墙（西窗）", false, 1, cut(h, 0, 2));
    add("house-door", "屋门", false, 1, cut(h, 1, 2));
    add("house-wall-e", "屋墙（东窗）", false, 1, cut(h, 2, 2));
    // Only five arch cells are added. The cleared lower middle cell has no entry.
    const QImage a = arch();
    add("arch-top-w", "拱门（西柱顶）", true, 0, cut(a, 0, 0));
    add("arch-top", "拱门（拱顶）", true, 0, cut(a, 1, 0));
    add("arch-top-e", "拱门（东柱顶）", true, 0, cut(a, 2, 0));
    add("arch-foot-w", "拱门（西柱）", false, 1, cut(a, 0, 1));
    add("arch-foot-e", "拱门（东柱）", false, 1, cut(a, 2, 1));
    return t;
}

// The search is linear and returns the first match plus one, so "tree" gives 1 and "pine" 2. A
// missing key throws.
int thingIndex(const std::vector<Thing>& things, const QString& key)
{
    for (size_t i = 0; i < things.size(); ++i)
        if (things[i].key == key)
            return static_cast<int>(i) + 1;
    throw std::runtime_error("no thing named " + key.toStdString());
}

} // namespace art
