// Background pictures: grass, paving, sand, dirt, water, shores, paths and
// the bridge deck. Every tile is seamless against itself and against the
// tiles it is meant to sit next to.
#include <cmath>
#include <stdexcept>

#include "canvas.h"
#include "content.h"

namespace art {
namespace {

constexpr double kPi = 3.14159265358979323846;

// ------------------------------------------------------------------ grass
void tuft(QImage& img, int x, int y, QRgb dark, QRgb light)
{
    // A small clump: two dark blades and one lit tip, wrapped at the edges.
    putWrap(img, x, y, dark);
    putWrap(img, x - 1, y - 1, dark);
    putWrap(img, x + 1, y - 1, dark);
    putWrap(img, x + 1, y - 2, light);
}

void blade(QImage& img, int x, int y, QRgb dark, QRgb light)
{
    putWrap(img, x, y, dark);
    putWrap(img, x, y - 1, dark);
    putWrap(img, x + 1, y - 2, light);
}

QImage grass(int variant)
{
    QImage img = newImage(kCell, kCell, pal::G[4]);
    Rng rng(100 + static_cast<std::uint64_t>(variant));
    // Soft darker patches first, so tufts sit on top of them.
    const int patches = variant == 3 ? 5 : 1;
    for (int i = 0; i < patches; ++i) {
        const int cx = rng.range(0, 31), cy = rng.range(0, 31);
        const int rx = rng.range(3, 6), ry = rng.range(2, 4);
        for (int y = -ry; y <= ry; ++y)
            for (int x = -rx; x <= rx; ++x) {
                const double d = double(x * x) / (rx * rx) + double(y * y) / (ry * ry);
                if (d < 0.55 || (d < 1.0 && ((x + y) & 1)))
                    putWrap(img, cx + x, cy + y, pal::G[3]);
            }
    }
    const int tufts = variant == 1 ? 11 : 7;
    for (int i = 0; i < tufts; ++i)
        tuft(img, rng.range(0, 31), rng.range(0, 31), pal::G[3], pal::G[5]);
    const int blades = variant == 1 ? 8 : 3;
    for (int i = 0; i < blades; ++i)
        blade(img, rng.range(0, 31), rng.range(0, 31), pal::G[3], pal::G[6]);
    for (int i = 0; i < 6; ++i)
        putWrap(img, rng.range(0, 31), rng.range(0, 31), pal::G[5]);
    if (variant == 3) {
        // Clover: three-leaf dots in a lighter green.
        for (int i = 0; i < 4; ++i) {
            const int x = rng.range(0, 31), y = rng.range(0, 31);
            putWrap(img, x, y, pal::G[5]);
            putWrap(img, x + 1, y, pal::G[5]);
            putWrap(img, x, y + 1, pal::G[5]);
            putWrap(img, x + 1, y + 1, pal::G[2]);
        }
    }
    if (variant == 2) {
        const QRgb petals[] = {pal::White, pal::Y[4], pal::M[2], pal::White, pal::R[5]};
        const int spots[][2]
            = {{5, 6}, {20, 4}, {12, 15}, {27, 18}, {6, 24}, {18, 27}, {25, 10}, {13, 3}, {29, 28}, {2, 15}};
        int k = 0;
        for (auto& s : spots) {
            const QRgb p = petals[k++ % 5];
            const int x = s[0] + rng.range(-1, 1), y = s[1] + rng.range(-1, 1);
            putWrap(img, x + 1, y + 1, pal::G[2]);
            putWrap(img, x - 1, y, p);
            putWrap(img, x + 1, y, p);
            putWrap(img, x, y - 1, p);
            putWrap(img, x, y + 1, p);
            putWrap(img, x, y, pal::Y[3]);
        }
    }
    return img;
}

// ------------------------------------------------------------------ paving
QImage paving()
{
    QImage img = newImage(kCell, kCell, pal::K[4]);
    Rng rng(7);
    // Two courses of flagstones, the second shifted by half a stone.
    for (int course = 0; course < 2; ++course) {
        const int y0 = course * 16;
        for (int s = 0; s < 2; ++s) {
            const int x0 = s * 16 + course * 8;
            const QRgb face = (s + course) % 2 ? pal::K[4] : pal::K[5];
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    QRgb c = face;
                    if (y == 0 || x == 0)
                        c = pal::K[2]; // joint
                    else if (y == 1 || x == 1)
                        c = pal::K[6]; // lit edge
                    else if (y == 15 || x == 15)
                        c = pal::K[3]; // shaded edge
                    else if (rng.chance(0.08))
                        c = (rng.chance(0.5) ? pal::K[3] : pal::K[6]);
                    putWrap(img, x0 + x, y0 + y, c);
                }
            // A crack or a speck of moss on some stones.
            if ((s + course) % 2 == 0) {
                int cx = x0 + rng.range(4, 10), cy = y0 + rng.range(4, 9);
                for (int i = 0; i < 4; ++i) {
                    putWrap(img, cx, cy, pal::K[2]);
                    cx += 1;
                    cy += rng.range(0, 1);
                }
            } else {
                const int mx = x0 + rng.range(3, 12), my = y0 + 14;
                putWrap(img, mx, my, pal::G[3]);
                putWrap(img, mx + 1, my, pal::G[4]);
            }
        }
    }
    return img;
}

// ------------------------------------------------------------------ sand and dirt
QImage sand()
{
    QImage img = newImage(kCell, kCell, pal::S[2]);
    Rng rng(11);
    for (int i = 0; i < 40; ++i)
        putWrap(img, rng.range(0, 31), rng.range(0, 31), pal::S[1]);
    for (int i = 0; i < 18; ++i)
        putWrap(img, rng.range(0, 31), rng.range(0, 31), pal::S[3]);
    for (int i = 0; i < 3; ++i) { // ripples left by wind
        const int x = rng.range(0, 31), y = rng.range(0, 31);
        for (int k = 0; k < 5; ++k)
            putWrap(img, x + k, y + (k == 2 ? -1 : 0), pal::S[1]);
    }
    // A tiny shell.
    putWrap(img, 22, 21, pal::S[3]);
    putWrap(img, 23, 21, pal::White);
    putWrap(img, 22, 22, pal::R[5]);
    putWrap(img, 23, 22, pal::S[0]);
    return img;
}

void pebble(QImage& img, int x, int y)
{
    putWrap(img, x, y, pal::D[4]);
    putWrap(img, x + 1, y, pal::D[3]);
    putWrap(img, x, y + 1, pal::D[3]);
    putWrap(img, x + 1, y + 1, pal::D[0]);
}

QImage dirt(std::uint64_t seed, int pebbles)
{
    QImage img = newImage(kCell, kCell, pal::D[2]);
    Rng rng(seed);
    for (int i = 0; i < 46; ++i)
        putWrap(img, rng.range(0, 31), rng.range(0, 31), pal::D[1]);
    for (int i = 0; i < 26; ++i)
        putWrap(img, rng.range(0, 31), rng.range(0, 31), pal::D[3]);
    for (int i = 0; i < pebbles; ++i)
        pebble(img, rng.range(0, 31), rng.range(0, 31));
    return img;
}

// ------------------------------------------------------------------ water
QImage water(int variant)
{
    QImage img = newImage(kCell, kCell, pal::W[3]);
    Rng rng(300 + static_cast<std::uint64_t>(variant));
    // Deeper bands give the surface some depth.
    for (int i = 0; i < 3; ++i) {
        const int cx = rng.range(0, 31), cy = rng.range(0, 31), rx = rng.range(5, 9), ry = rng.range(2, 3);
        for (int y = -ry; y <= ry; ++y)
            for (int x = -rx; x <= rx; ++x) {
                const double d = double(x * x) / (rx * rx) + double(y * y) / (ry * ry);
                if (d < 0.5 || (d < 1.0 && ((x + y) & 1)))
                    putWrap(img, cx + x, cy + y, pal::W[2]);
            }
    }
    // Wavelets: a light dash with a brighter crest.
    const int waves = 5 + variant;
    for (int i = 0; i < waves; ++i) {
        const int x = rng.range(0, 31), y = rng.range(0, 31), len = rng.range(3, 5);
        for (int k = 0; k < len; ++k)
            putWrap(img, x + k, y, pal::W[4]);
        putWrap(img, x + 1, y - 1, pal::W[5]);
        if (len > 3)
            putWrap(img, x + 2, y - 1, pal::W[5]);
    }
    if (variant == 2) {
        for (int i = 0; i < 3; ++i) {
            const int x = rng.range(2, 29), y = rng.range(2, 29);
            putWrap(img, x, y, pal::W[7]);
            putWrap(img, x - 1, y, pal::W[6]);
            putWrap(img, x + 1, y, pal::W[6]);
        }
    }
    return img;
}

// ------------------------------------------------------------------ edges
// Which sides of a tile border the "other" ground, and which corners get a
// small nub of it (the inside of a bend). Sides: 0 north, 1 east, 2 south,
// 3 west. Corners: 0 NW, 1 NE, 2 SE, 3 SW.
struct Edge {
    bool side[4] = {false, false, false, false};
    bool nub[4] = {false, false, false, false};
};

// Width of the border band along one side at position t (0..32). Periodic
// in 32 so that bands continue across neighbouring tiles.
double bandWidth(int side, double t, double base, double amp)
{
    const double ph[4] = {0.3, 1.7, 2.9, 4.4};
    const double ph2[4] = {2.2, 0.4, 5.1, 3.3};
    return base + amp * std::sin(2 * kPi * 2 * t / 32 + ph[side])
         + 0.5 * amp * std::sin(2 * kPi * 3 * t / 32 + ph2[side]);
}

// True where the pixel belongs to the border band (grass beside a path,
// land beside water). Also answers for pixels just outside the tile.
bool inBand(const Edge& e, int x, int y, double base, double amp, double round)
{
    const double px = x + 0.5, py = y + 0.5;
    double dy = 0, dx = 0;
    if (e.side[0])
        dy += std::max(0.0, bandWidth(0, px, base, amp) + round - py);
    if (e.side[2])
        dy += std::max(0.0, py - (32 - bandWidth(2, px, base, amp) - round));
    if (e.side[3])
        dx += std::max(0.0, bandWidth(3, py, base, amp) + round - px);
    if (e.side[1])
        dx += std::max(0.0, px - (32 - bandWidth(1, py, base, amp) - round));
    if (std::sqrt(dx * dx + dy * dy) > round)
        return true;
    const double cx[4] = {0, 32, 32, 0}, cy[4] = {0, 0, 32, 32};
    // Nub radii follow the bands of the neighbours that meet at the corner.
    for (int c = 0; c < 4; ++c) {
        if (!e.nub[c])
            continue;
        const int vside = (c == 0 || c == 3) ? 3 : 1; // band running down the side
        const int hside = (c == 0 || c == 1) ? 0 : 2; // band running along the top/bottom
        const double rx = bandWidth(vside, cy[c], base, amp) + 0.5;
        const double ry = bandWidth(hside, cx[c], base, amp) + 0.5;
        const double nx = (px - cx[c]) / rx, ny = (py - cy[c]) / ry;
        if (nx * nx + ny * ny <= 1.0)
            return true;
    }
    return false;
}

QImage shoreTile(const Edge& e, const QImage& waterBase, const QImage& grassBase)
{
    QImage img = waterBase.copy();
    const double base = 6.5, amp = 1.2, round = 3.0;
    auto land = [&](int x, int y) { return inBand(e, x, y, base, amp, round); };
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            if (land(x, y)) {
                QRgb c = grassBase.pixel(x, y);
                if (!land(x, y + 1))
                    c = pal::B[2]; // earth face just above the water
                else if (!land(x, y + 2))
                    c = pal::B[3];
                else if (!land(x, y + 3))
                    c = pal::S[1]; // lip of the bank
                else if (!land(x - 1, y) || !land(x + 1, y) || !land(x, y - 1))
                    c = pal::S[2];
                else if (!land(x - 2, y) || !land(x + 2, y) || !land(x, y - 2))
                    c = pal::G[3];
                img.setPixel(x, y, c);
            } else {
                QRgb c = img.pixel(x, y);
                if (land(x, y - 1))
                    c = pal::W[1]; // the bank shades the water below it
                else if (land(x, y - 2) || land(x - 1, y))
                    c = pal::W[2];
                else if (land(x, y + 1) || land(x + 1, y))
                    c = pal::W[6]; // foam on the lit side
                else if (land(x, y + 2))
                    c = pal::W[5];
                img.setPixel(x, y, c);
            }
        }
    return img;
}

QImage pathTile(const Edge& e, const QImage& dirtBase, const QImage& grassBase)
{
    QImage img = dirtBase.copy();
    const double base = 7.0, amp = 1.0, round = 2.5;
    auto grassy = [&](int x, int y) { return inBand(e, x, y, base, amp, round); };
    Rng rng(500);
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            if (grassy(x, y)) {
                QRgb c = grassBase.pixel(x, y);
                if (!grassy(x, y + 1) || !grassy(x + 1, y))
                    c = pal::G[3]; // rim toward the path
                img.setPixel(x, y, c);
            } else {
                QRgb c = img.pixel(x, y);
                if (grassy(x, y - 1) || grassy(x - 1, y))
                    c = pal::D[0]; // shade under the grass rim
                else if (grassy(x, y - 2) || grassy(x - 2, y))
                    c = pal::D[1];
                else if (grassy(x, y + 1) || grassy(x + 1, y))
                    c = pal::D[3];
                img.setPixel(x, y, c);
            }
        }
    // Blades that lean over the edge of the path.
    for (int y = 1; y < kCell - 1; ++y)
        for (int x = 1; x < kCell - 1; ++x)
            if (!grassy(x, y) && grassy(x, y - 1) && ((x * 7 + y * 3) % 5 == 0)) {
                img.setPixel(x, y, pal::G[4]);
                img.setPixel(x, y - 1, pal::G[5]);
            }
    return img;
}

QImage bridgeDeck(const QImage& under)
{
    QImage img = under.copy();
    // Shadow of the deck on the water, to the right of it.
    for (int y = 0; y < kCell; ++y) {
        img.setPixel(27, y, pal::W[1]);
        if (y % 2 == 0)
            img.setPixel(28, y, pal::W[2]);
    }
    Rng rng(77);
    for (int plank = 0; plank < 8; ++plank) {
        const int y0 = plank * 4;
        const int left = 5 - (plank % 3 == 1 ? 1 : 0), right = 26 + (plank % 3 == 2 ? 1 : 0);
        const QRgb face = plank % 2 ? pal::B[4] : pal::B[3];
        for (int x = left; x <= right; ++x) {
            img.setPixel(x, y0, pal::B[5]);
            img.setPixel(x, y0 + 1, face);
            img.setPixel(x, y0 + 2, rng.chance(0.15) ? pal::B[2] : face);
            img.setPixel(x, y0 + 3, pal::B[1]);
        }
        img.setPixel(left, y0 + 1, pal::B[2]);
        img.setPixel(left + 2, y0 + 1, pal::K[3]); // nails
        img.setPixel(right - 2, y0 + 1, pal::K[3]);
        img.setPixel(right, y0 + 2, pal::B[1]);
    }
    return img;
}

QString dirName(int side)
{
    static const char16_t* names[4] = {u"北", u"东", u"南", u"西"};
    return QString::fromUtf16(names[side]);
}

} // namespace

std::vector<Tile> makeTiles()
{
    std::vector<Tile> t;
    const QImage g0 = grass(0);
    t.push_back({"paving", QString::fromUtf8("石板地"), 0, paving()});
    t.push_back({"grass", QString::fromUtf8("草地"), 0, g0});
    t.push_back({"grass-tufts", QString::fromUtf8("草丛地"), 0, grass(1)});
    t.push_back({"grass-flowers", QString::fromUtf8("野花草地"), 0, grass(2)});
    t.push_back({"grass-clover", QString::fromUtf8("三叶草地"), 0, grass(3)});
    t.push_back({"sand", QString::fromUtf8("沙地"), 0, sand()});
    const QImage dirtBase = dirt(21, 3);
    t.push_back({"dirt", QString::fromUtf8("泥土地"), 0, dirt(22, 5)});
    const QImage w0 = water(0);
    t.push_back({"water", QString::fromUtf8("河水"), 1, w0});
    t.push_back({"water-2", QString::fromUtf8("河水（波纹）"), 1, water(1)});
    t.push_back({"water-3", QString::fromUtf8("河水（闪光）"), 1, water(2)});

    // Shores: land on one side, on two sides (outer corner), or only a nub in
    // one corner (the inside of a bend).
    for (int s = 0; s < 4; ++s) {
        Edge e;
        e.side[s] = true;
        t.push_back({QString("shore:") + QString("NESW").at(s), QString::fromUtf8("河岸（") + dirName(s) + "）", 1,
                     shoreTile(e, w0, g0)});
    }
    const char* cornerKeys[4] = {"NW", "NE", "SE", "SW"};
    const int cornerSides[4][2] = {{0, 3}, {0, 1}, {2, 1}, {2, 3}};
    for (int c = 0; c < 4; ++c) {
        Edge e;
        e.side[cornerSides[c][0]] = e.side[cornerSides[c][1]] = true;
        t.push_back({QString("shore:") + cornerKeys[c],
                     QString::fromUtf8("河岸（") + dirName(cornerSides[c][1]) + dirName(cornerSides[c][0]) + "角）", 1,
                     shoreTile(e, w0, g0)});
    }
    for (int c = 0; c < 4; ++c) {
        Edge e;
        e.nub[c] = true;
        t.push_back({QString("shore:i") + cornerKeys[c],
                     QString::fromUtf8("河湾（") + dirName(cornerSides[c][1]) + dirName(cornerSides[c][0]) + "）", 1,
                     shoreTile(e, w0, g0)});
    }

    // Paths: one piece for every set of open sides; grass fills the rest. An
    // open corner between two open sides gets a grass nub, since paths here
    // are one cell wide.
    for (int mask = 0; mask < 16; ++mask) {
        Edge e;
        QString open;
        for (int s = 0; s < 4; ++s) {
            const bool isOpen = mask & (1 << s);
            e.side[s] = !isOpen;
            if (isOpen)
                open += dirName(s);
        }
        for (int c = 0; c < 4; ++c)
            e.nub[c] = !e.side[cornerSides[c][0]] && !e.side[cornerSides[c][1]];
        const QString name
            = open.isEmpty() ? QString::fromUtf8("小路（独块）") : QString::fromUtf8("小路（通") + open + "）";
        t.push_back({"path:" + QString::number(mask), name, 0, pathTile(e, dirtBase, g0)});
    }

    // Bridge deck over the river, for a bridge that runs north to south.
    Edge north, south;
    north.side[0] = true;
    south.side[2] = true;
    t.push_back({"bridge:N", QString::fromUtf8("木桥（北端）"), 0, bridgeDeck(shoreTile(north, w0, g0))});
    t.push_back({"bridge:S", QString::fromUtf8("木桥（南端）"), 0, bridgeDeck(shoreTile(south, w0, g0))});
    t.push_back({"bridge", QString::fromUtf8("木桥（中段）"), 0, bridgeDeck(w0)});
    return t;
}

int tileId(const std::vector<Tile>& tiles, const QString& key)
{
    for (size_t i = 0; i < tiles.size(); ++i)
        if (tiles[i].key == key)
            return static_cast<int>(i) + 1;
    throw std::runtime_error("no background named " + key.toStdString());
}

} // namespace art
