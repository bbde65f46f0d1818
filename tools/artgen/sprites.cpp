// The walking figure and the item pictures of the bag.
#include <cmath>
#include <stdexcept>
#include <string>

#include "canvas.h"
#include "content.h"

namespace art {
namespace {

// ------------------------------------------------------------------ figure
// The figure is drawn as character art, one letter per pixel, so each pose
// can be tuned by hand. Every row must be exactly 32 letters.
QRgb figureColour(char ch)
{
    // The letter '.' never reaches this switch, because fromArt skips it. Any other letter not
    // listed falls to kClear.
    switch (ch) {
    case 'o': return pal::Outline;
    case 'h': return pal::B[4]; // hat, lit
    case 'H': return pal::B[3]; // hat
    case 'j': return pal::B[2]; // hat, shaded
    case 'b': return pal::R[2]; // hat band
    case 'A': return pal::B[1]; // hair
    case 'a': return pal::B[2]; // hair, lit
    case 'S': return pal::F[2]; // skin
    case 's': return pal::F[1]; // skin, shaded
    case 'e': return pal::Outline;
    case 'n': return pal::R[5]; // cheek
    case 'R': return pal::R[3]; // scarf
    case 'r': return pal::R[2];
    case 'c': return pal::C[3]; // tunic, lit
    case 'C': return pal::C[2]; // tunic
    case 'd': return pal::C[1]; // tunic, shaded
    case 'L': return pal::B[1]; // belt
    case 'y': return pal::Y[3]; // buckle
    case 'P': return pal::B[2]; // trousers
    case 'p': return pal::B[1];
    case 'K': return pal::B[1]; // boots
    case 'V': return pal::B[4]; // pack, lit
    case 'W': return pal::B[3]; // pack
    case 'X': return pal::B[2]; // pack, shaded
    default: return kClear;
    }
}

// Draws rows onto a fresh picture, one letter per pixel. Both sizes are checked first, and an
// error names the pose and the row. Pixels marked '.' keep the picture's starting colour.
QImage fromArt(const std::vector<std::string>& rows, const char* what)
{
    if (rows.size() != 32)
        throw std::runtime_error(std::string("figure art ") + what + " needs 32 rows");
    QImage img = newImage(kCell, kCell);
    for (int y = 0; y < 32; ++y) {
        if (rows[static_cast<size_t>(y)].size() != 32)
            throw std::runtime_error(std::string("figure art ") + what + " row " + std::to_string(y) + " is "
                                     + std::to_string(rows[static_cast<size_t>(y)].size()) + " wide");
        for (int x = 0; x < 32; ++x) {
            const char ch = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            if (ch == '.')
                continue;
            const QRgb c = figureColour(ch);
            // Letters that fall to the default colour are caught here: any letter whose colour has
            // zero alpha throws.
            if (!qAlpha(c))
                throw std::runtime_error(std::string("figure art ") + what + ": unknown letter " + ch);
            img.setPixel(x, y, c);
        }
    }
    return img;
}

// Rows 0 to 8, shared by the front and back views. Each body adds rows 9 to 23, and the legs add
// the last 8 rows to make 32.
const std::vector<std::string> kHat = {
    "................................", "................................", "................................",
    "............oooooooo............", "...........ohhhHHHHjo...........", "...........ohhHHHHHjo...........",
    "...........obbbbbbbbo...........", ".......ohhhHHHHHHHHHHjjjo.......", ".......oojjjjjjjjjjjjjjoo.......",
};

std::vector<std::string> frontBody()
{
    // Copies the shared hat so the body rows can be appended without changing kHat.
    std::vector<std::string> r = kHat;
    const std::vector<std::string> rest = {
        "..........oAssssssssAo..........", // 9
        "..........oASSSSSSSSAo..........", "..........oSSeSSSSeSso..........", "..........oSSeSSSSeSso..........",
        "..........oSnSSSSSSnso..........",
        "...........osSSSSSSso...........", // 14
        "..........oRRRRRRRRRro..........", ".........ocRRRRRRRRRrdo.........", "........ocCdcCCCCCCCdCdo........",
        "........ocCdcCCCrCCCdCdo........",
        "........ocCdcCCCrrCCdCdo........", // 19
        "........ocCLLLLyyLLLLCdo........", "........oSSdcCCCCCCCdSso........", ".........oodcCCCCCCCdoo.........",
        "..........oddddddddddo..........", // 23
    };
    // 9 hat rows plus 15 body rows make 24; pose adds the 8 leg rows.
    r.insert(r.end(), rest.begin(), rest.end());
    return r;
}

std::vector<std::string> backBody()
{
    std::vector<std::string> r = kHat;
    const std::vector<std::string> rest = {
        "..........oaAAAAAAAAAo..........", // 9
        "..........oaAAAAAAAAAo..........", "..........oaAAAAAAAAAo..........", "..........oAAAAAAAAAAo..........",
        "..........oAAAAAAAAAAo..........",
        "...........osssssssso...........", // 14
        "..........oRRRRRRRRRro..........", ".........ocRRRrRRRRRrdo.........", "........ocCdooooooooCdo.........",
        "........ocCoVVVVVVWXoCdo........",
        "........ocCoVWWyyWWXoCdo........", // 19
        "........ocLoWWWWWWWXoLdo........", "........oSSoXXXXXXXXoSso........", ".........ooddooooooddoo.........",
        "..........oddddddddddo..........", // 23
    };
    r.insert(r.end(), rest.begin(), rest.end());
    return r;
}

// Legs of the front and back views: standing, left foot up, right foot up.
const std::vector<std::string> kLegsFront[3] = {
    {
        "...........oPPPooPPPo...........",
        "...........oPPpooPPPo...........",
        "...........oKKKooPPpo...........",
        "..........oKKKKooKKKo...........",
        "..........ooooo.oKKKKo..........",
        "................ooooo...........",
        "................................",
        "................................",
    },
    {
        "...........oPPPooPPPo...........",
        "...........oPPPooPPpo...........",
        "...........oPPpooKKKo...........",
        "...........oKKKooKKKKo..........",
        "..........oKKKKo.ooooo..........",
        "..........ooooo.................",
        "................................",
        "................................",
    },
    {
        "...........oPPPooPPPo...........",
        "...........oPPPooPPPo...........",
        "...........oPPpooPPpo...........",
        "...........oKKKooKKKo...........",
        "..........oKKKKooKKKKo..........",
        "..........ooooo..ooooo..........",
        "................................",
        "................................",
    },
};

// Side view, facing left; the right-facing frames are mirror images.
std::vector<std::string> sideBody(int arm)
{
    // The side head is 17 rows (0 to 16), and each torso below is 7 rows, which makes 24 like the
    // other bodies.
    std::vector<std::string> r = {
        "................................", "................................", "................................",
        ".............oooooo.............", "............ohhHHHjo............", "............ohHHHHjo............",
        "............obbbbbbo............", ".........oohhHHHHHHHjjo.........", "........oojjjjjjjjjjjjoo........",
        "..........ossssssAAAo...........", // 9
        "..........oSSSSSSAAAo...........", "..........oSeSSSSAAAAo..........", ".........oSSeSSSSAAAAo..........",
        ".........oSSSSSSAAAAo...........",
        "..........oosSSsAAAo............", // 14
        "...........oRRRRRRo.............", "..........oRRRRRRRrRRo..........",
    };
    // Torso with the arm hanging (0), swung forward (1) or back (2).
    const std::vector<std::string> torso[3] = {
        {
            "..........ocCcdCdVVVo...........", // 17
            "..........ocCcdCdVWWo...........", "..........ocCcdCdVWXo...........", "..........oLLcdLLVWXo...........",
            "..........ocCSsCdXXXo...........", "...........oddoddooo............",
            "...........oddddddo.............", // 23
        },
        {
            "..........ocCCCCdVVVo...........",
            ".........occCCCCdVWWo...........",
            "........occdCCCCdVWXo...........",
            ".......oSSoLLLLLLVWXo...........",
            ".......oSsocCCCCdXXXo...........",
            "........oo.oddddoooo............",
            "...........oddddddo.............",
        },
        {
            "..........ocCCCCdVVVo...........",
            "..........ocCCcCdVWWo...........",
            "..........ocCCCcdVWXo...........",
            "..........oLLLLLcdWXo...........",
            "..........ocCCCCdcdXo...........",
            "...........oddddooSso...........",
            "...........oddddddo.oo..........",
        },
    };
    // arm must be 0, 1 or 2; it indexes torso directly.
    r.insert(r.end(), torso[arm].begin(), torso[arm].end());
    return r;
}

const std::vector<std::string> kLegsSide[3] = {
    {
        "..........oPPPPPPo..............", // stride
        ".........oPPPoPPPPo.............",
        "........oPPPo.oPPPo.............",
        "........oKKo...oKKo.............",
        ".......oKKKo...oKKKo............",
        ".......ooooo...ooooo............",
        "................................",
        "................................",
    },
    {
        "...........oPPPPPo..............", // passing, back foot lifted
        "...........oPPPPPPo.............",
        "...........oPPpooPPo............",
        "...........oKKKo.oKKo...........",
        "..........oKKKKo..oo............",
        "..........oooooo................",
        "................................",
        "................................",
    },
    {
        "...........oPPPPPo..............", // standing
        "...........oPPPPpo..............",
        "...........oPPPPpo..............",
        "...........oKKKKKo..............",
        "..........oKKKKKKo..............",
        "..........oooooooo..............",
        "................................",
        "................................",
    },
};

// body is taken by value, so appending the legs does not change the caller's rows.
QImage pose(std::vector<std::string> body, const std::vector<std::string>& legs, const char* what)
{
    body.insert(body.end(), legs.begin(), legs.end());
    QImage img = fromArt(body, what);
    castShadow(img, 16, 29.5, 7, 1.6);
    return img;
}

// ------------------------------------------------------------------ items
QImage potion()
{
    QImage img = newImage(kCell, kCell);
    // Glass neck and cork.
    fillRect(img, 13, 4, 6, 3, pal::B[4]);
    hline(img, 13, 18, 4, pal::B[5]);
    fillRect(img, 14, 7, 4, 6, pal::W[6]);
    vline(img, 14, 7, 12, pal::W[7]);
    vline(img, 17, 7, 12, pal::W[5]);
    // Round body with the red drink.
    shadeBall(img, 16, 20, 9, 9, pal::R + 1, 5);
    // Over rows 11 to 13, the red ball pixels between x 10 and 22 become glass colour. This leaves
    // an empty band above the drink, whose surface is the line on row 14.
    for (int y = 11; y < 14; ++y)
        for (int x = 8; x < 25; ++x)
            if (opaque(img, x, y) && y < 14 && x > 9 && x < 23)
                put(img, x, y, pal::W[6]);
    hline(img, 10, 22, 14, pal::R[4]);
    put(img, 11, 16, pal::White);
    put(img, 12, 16, pal::White);
    put(img, 11, 17, pal::White);
    put(img, 11, 19, pal::R[5]);
    outline(img, pal::Outline);
    return img;
}

QImage key()
{
    QImage img = newImage(kCell, kCell);
    // Ring.
    fillEllipse(img, 10, 10, 7, 7, pal::Y[2]);
    shadeBall(img, 10, 10, 7, 7, pal::Y + 1, 4);
    fillEllipse(img, 10, 10, 3, 3, kClear);
    // Shaft from the ring to the far corner, two pixels thick.
    for (int i = 0; i < 16; ++i) {
        put(img, 14 + i, 14 + i, pal::Y[3]);
        put(img, 15 + i, 14 + i, pal::Y[1]);
        put(img, 14 + i, 15 + i, pal::Y[2]);
    }
    // Bit.
    for (int k = 0; k < 3; ++k) {
        put(img, 22 + k, 26 - k, pal::Y[2]);
        put(img, 23 + k, 27 - k, pal::Y[1]);
    }
    fillRect(img, 19, 24, 2, 3, pal::Y[2]);
    fillRect(img, 24, 20, 3, 2, pal::Y[2]);
    put(img, 7, 6, pal::Y[5]);
    outline(img, pal::Outline);
    return img;
}

QImage coins()
{
    QImage img = newImage(kCell, kCell);
    auto coin = [&](double cx, double cy, double r) {
        fillEllipse(img, cx, cy, r + 1, r + 1, pal::Y[1]);
        shadeBall(img, cx, cy, r, r, pal::Y + 1, 5);
        fillEllipse(img, cx + 0.5, cy + 0.5, r - 3, r - 3, pal::Y[2]);
        fillEllipse(img, cx, cy, r - 3, r - 3, pal::Y[3]);
        put(img, static_cast<int>(cx) - 2, static_cast<int>(cy) - 3, pal::Y[5]);
    };
    // The smaller back coin is drawn first, so the front coin at (11, 14) overlaps it. The hole
    // below is centred on that front coin.
    coin(20, 20, 7);
    coin(11, 14, 8);
    // A square hole, as on old coins.
    fillRect(img, 10, 13, 3, 3, pal::Y[0]);
    outline(img, pal::Outline);
    return img;
}

QImage sword()
{
    QImage img = newImage(kCell, kCell);
    // Blade from the guard to the tip in the top-right corner.
    for (int i = 0; i < 17; ++i) {
        const int x = 11 + i, y = 20 - i;
        put(img, x, y, pal::K[6]);
        put(img, x + 1, y, pal::K[4]);
        put(img, x, y + 1, pal::K[5]);
        put(img, x + 1, y + 1, pal::K[3]);
    }
    put(img, 28, 3, pal::K[6]);
    // Cross guard, grip and pommel.
    line(img, 6, 17, 14, 25, pal::Y[3]);
    line(img, 7, 17, 15, 25, pal::Y[2]);
    line(img, 6, 18, 14, 26, pal::Y[1]);
    for (int i = 0; i < 5; ++i) {
        put(img, 9 - i, 23 + i, pal::B[3]);
        put(img, 10 - i, 23 + i, pal::B[2]);
        put(img, 9 - i, 24 + i, pal::B[1]);
    }
    fillRect(img, 3, 27, 3, 3, pal::Y[3]);
    put(img, 3, 27, pal::Y[5]);
    outline(img, pal::Outline);
    return img;
}

QImage shield()
{
    QImage img = newImage(kCell, kCell);
    // Heater shield: straight top, sides curving to a point.
    for (int y = 4; y <= 29; ++y) {
        // t stays 0 down to row 14, so the top keeps the full half-width of 11 (x 5 to 26). Below
        // that, hw = round(11√(1 − t²)) shrinks, for example to 8 at row 24 and to 0 at row 29.
        const double t = std::max(0.0, (y - 14) / 15.0);
        const int hw = static_cast<int>(std::lround(11 * std::sqrt(1 - t * t)));
        for (int x = 16 - hw; x < 16 + hw; ++x) {
            const int rel = x - (16 - hw);
            // Planks are 4 pixels wide, counted from x = 5, the left edge at full width. The left
            // two columns and rows 4 and 5 get the lit metal colour; the right two columns get the
            // dark one.
            QRgb c = ((x - 5) / 4) % 2 ? pal::B[4] : pal::B[3]; // planks
            if (rel < 2 || x >= 16 + hw - 2 || y < 6)
                c = (rel < 2 || y < 6) ? pal::K[5] : pal::K[3];
            put(img, x, y, c);
        }
    }
    // A red band and a boss.
    for (int y = 6; y <= 26; ++y) {
        put(img, 14, y, pal::R[4]);
        put(img, 15, y, pal::R[3]);
        put(img, 16, y, pal::R[3]);
        put(img, 17, y, pal::R[2]);
    }
    shadeBall(img, 16, 14, 3.5, 3.5, pal::K + 2, 5);
    outline(img, pal::Outline);
    return img;
}

QImage mapScroll()
{
    QImage img = newImage(kCell, kCell);
    // The sheet covers x 6 to 26 and rows 8 to 24, with its right column and bottom row shaded.
    fillRect(img, 6, 8, 21, 17, pal::Paper[3]);
    for (int y = 8; y < 25; ++y)
        put(img, 26, y, pal::Paper[1]);
    hline(img, 6, 26, 24, pal::Paper[1]);
    // A little map: a river, a path and the place of the chest.
    line(img, 7, 20, 13, 17, pal::W[3]);
    line(img, 13, 17, 20, 19, pal::W[3]);
    line(img, 20, 19, 26, 16, pal::W[3]);
    for (int x = 10; x < 24; x += 2)
        put(img, x, 12, pal::B[3]);
    // These five pixels form a small X centred on (22, 11), above the end of the dotted path.
    put(img, 21, 10, pal::R[3]);
    put(img, 23, 12, pal::R[3]);
    put(img, 22, 11, pal::R[3]);
    put(img, 21, 12, pal::R[3]);
    put(img, 23, 10, pal::R[3]);
    // Rolled ends and a ribbon.
    for (int x : {4, 27}) {
        fillRect(img, x, 6, 3, 21, pal::Paper[2]);
        vline(img, x, 6, 26, pal::Paper[3]);
        vline(img, x + 2, 6, 26, pal::Paper[0]);
    }
    fillRect(img, 4, 14, 3, 4, pal::R[3]);
    put(img, 3, 18, pal::R[2]);
    put(img, 3, 19, pal::R[2]);
    outline(img, pal::Outline);
    return img;
}

QImage apple()
{
    QImage img = newImage(kCell, kCell);
    shadeBall(img, 12.5, 18, 8, 8.5, pal::R + 1, 5);
    // The right half is drawn second, so it covers the overlap of the two balls.
    shadeBall(img, 19.5, 18, 8, 8.5, pal::R + 1, 5, -0.05);
    put(img, 16, 11, pal::R[1]);
    vline(img, 16, 6, 11, pal::B[2]);
    fillEllipse(img, 20, 7, 3.5, 2, pal::G[4]);
    hline(img, 18, 22, 7, pal::G[3]);
    put(img, 11, 14, pal::White);
    put(img, 10, 15, pal::R[5]);
    outline(img, pal::Outline);
    return img;
}

QImage gem()
{
    QImage img = newImage(kCell, kCell);
    // Crown (top facets) and pavilion (the point), lit from the top-left.
    for (int y = 8; y <= 27; ++y) {
        // The crown widens one pixel per row, from half-width 6 at row 8 to 11 at row 13. The
        // pavilion shrinks with integer division, for example to 11 − 77 / 14 = 6 at row 20 and to
        // 0 at row 27.
        const int hw = y <= 13 ? 6 + (y - 8) : std::max(0, 11 - (y - 13) * 11 / 14);
        for (int x = 16 - hw; x < 16 + hw; ++x) {
            QRgb c;
            if (y <= 13)
                c = (x < 13) ? pal::W[6] : (x < 19 ? pal::W[5] : pal::W[4]);
            else
                c = (x < 16 - hw / 3) ? pal::W[4] : (x < 16 + hw / 3 ? pal::W[3] : pal::W[1]);
            if (y == 13)
                c = pal::W[2];
            put(img, x, y, c);
        }
    }
    put(img, 11, 10, pal::White);
    put(img, 12, 10, pal::W[7]);
    put(img, 11, 11, pal::W[7]);
    outline(img, pal::Outline);
    return img;
}

QImage bread()
{
    QImage img = newImage(kCell, kCell);
    shadeBall(img, 16, 18, 12, 7.5, pal::B + 2, 5);
    // Three short up-right slashes, each 6 pixels apart, across the top of the loaf.
    for (int k = 0; k < 3; ++k)
        line(img, 9 + 6 * k, 16, 12 + 6 * k, 13, pal::Y[4]);
    hline(img, 6, 26, 24, pal::B[2]);
    outline(img, pal::Outline);
    return img;
}

QImage torch()
{
    QImage img = newImage(kCell, kCell);
    // The handle is two pixels wide and runs 15 steps from (8, 28) up to (22, 14). The collar sits
    // over its top end.
    for (int i = 0; i < 15; ++i) {
        put(img, 8 + i, 28 - i, pal::B[4]);
        put(img, 9 + i, 28 - i, pal::B[2]);
    }
    fillRect(img, 20, 12, 5, 4, pal::B[1]);
    // Each entry is a column x, a top row and a bottom row. Each column is drawn red over its full
    // length, then yellow from two rows lower. This leaves a red edge two pixels deep on top.
    const int flame[][3] = {{21, 4, 12}, {22, 2, 12}, {23, 5, 12}, {20, 7, 12}, {24, 7, 12}, {25, 9, 11}};
    for (auto& f : flame)
        vline(img, f[0], f[1], f[2], pal::R[3]);
    for (auto& f : flame)
        vline(img, f[0], f[1] + 2, f[2], pal::Y[3]);
    vline(img, 22, 7, 11, pal::Y[5]);
    outline(img, pal::Outline);
    return img;
}

} // namespace

std::map<QString, QImage> makeFigure()
{
    std::map<QString, QImage> frames;
    // Frame 3 stands; frames 1 and 2 are the two halves of a step.
    const int legFront[3] = {0, 1, 2};
    for (int f = 0; f < 3; ++f) {
        const QString n = QString::number(f + 1);
        frames["d" + n] = pose(frontBody(), kLegsFront[legFront[f]], "d");
        frames["u" + n] = pose(backBody(), kLegsFront[legFront[(f == 2) ? 2 : 1 - f]], "u");
        // The side frames pair the arm swung back with the stride legs, the arm swung forward with
        // the passing legs, and the hanging arm with the standing legs.
        const int arm = f == 0 ? 2 : (f == 1 ? 1 : 0);
        const QImage left = pose(sideBody(arm), kLegsSide[f], "l");
        frames["l" + n] = left;
        // The right-facing frame is a mirror of the left-facing one, so the two always match.
        frames["r" + n] = mirrored(left);
    }
    return frames;
}

QImage emptySlot()
{
    // A slot cut into stone: dark inside, shaded on its top-left inner edge.
    QImage img = newImage(kCell, kCell, pal::K[3]);
    // Every pixel is set by this loop. Because the x == 0 || y == 0 test comes first, the
    // top-right and bottom-left corner pixels take the lit edge colour.
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            QRgb c = pal::K[3];
            if (x == 0 || y == 0)
                c = pal::K[5];
            else if (x == 31 || y == 31)
                c = pal::K[1];
            else if (x >= 3 && y >= 3 && x <= 28 && y <= 28) {
                c = pal::K[1];
                if (x == 3 || y == 3)
                    c = pal::K[0];
                else if (x == 28 || y == 28)
                    c = pal::K[2];
            }
            img.setPixel(x, y, c);
        }
    return img;
}

QImage swordIcon()
{
    // Builds a new sword picture, the same one the sword item uses.
    return sword();
}

std::vector<Item> makeItems()
{
    // Each item holds a name, a description and its picture, and the list is kept in the order
    // shown. The strings are UTF-8 literals converted with fromUtf8.
    auto u = [](const char* s) { return QString::fromUtf8(s); };
    return {
        {u("红药水"), u("一瓶红色药水，喝下能恢复体力"), potion()},
        {u("铜钥匙"), u("一把旧铜钥匙，也许能打开宝箱"), key()},
        {u("金币"), u("两枚沉甸甸的金币"), coins()},
        {u("铁剑"), u("守门人留下的铁剑"), sword()},
        {u("木盾"), u("包着铁边的橡木盾牌"), shield()},
        {u("地图卷轴"), u("画着整片河谷的地图"), mapScroll()},
        {u("苹果"), u("从大树上摘下的红苹果"), apple()},
        {u("蓝宝石"), u("像河水一样清澈的宝石"), gem()},
        {u("面包"), u("还带着余温的面包"), bread()},
        {u("火把"), u("夜里照路用的火把"), torch()},
    };
}

} // namespace art
