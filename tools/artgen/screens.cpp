// Pictures of the screens: the title art, the story parchment, the start
// menu buttons and the faces of the map screen's return button.
#include <QFont>
#include <QFontDatabase>
#include <QPainter>

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "canvas.h"
#include "content.h"

namespace art {
namespace {

// Large pictures are painted on a quarter-size grid and blown up four times,
// so they share the chunky look of the 32-pixel tiles.
constexpr int kLowW = 200, kLowH = 150, kBlow = 4;

// Each low-grid pixel becomes a 4 by 4 block, so the 200 by 150 grid comes out at 800 by 600.
// FastTransformation copies the nearest pixel instead of blending, which keeps the edges hard.
QImage blowUp(const QImage& low)
{
    return low.scaled(low.width() * kBlow, low.height() * kBlow, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// Text drawn without smoothing on the small grid, outlined in a dark colour.
QString chineseFamily()
{
    // The static keeps the family between calls, so only the first call tries to load the font
    // file.
    static QString family;
    if (family.isEmpty()) {
        // If the file cannot be loaded, id is negative and the family list stays empty. The family
        // name written in the next lines is then used instead. That name is not empty, so a failed
        // load is not retried.
        const int id = QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc");
        const QStringList fams = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        family = fams.isEmpty() ? QString("WenQuanYi Zen Hei") : fams.first();
    }
    return family;
}

// Builds a w by h mask with clear pixels and white, unsmoothed glyphs drawn from the top-left
// corner. Text that does not fit the box is cut off. With antialiasing off, mask pixels end up
// either clear or set, which is the test stampText uses.
QImage textMask(const QString& text, int pixelSize, int w, int h)
{
    QImage m(w, h, QImage::Format_ARGB32);
    m.fill(0);
    QPainter p(&m);
    QFont f(chineseFamily());
    f.setPixelSize(pixelSize);
    f.setStyleStrategy(QFont::NoAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
    p.setFont(f);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRect(0, 0, w, h), Qt::AlignLeft | Qt::AlignTop, text);
    p.end();
    return m;
}

// Copies a mask onto img with its top-left corner at (x0, y0). Any mask pixel with nonzero alpha
// counts as set.
void stampText(QImage& img, const QImage& mask, int x0, int y0, QRgb face, QRgb shade, QRgb rim)
{
    // Pixels outside the mask count as unset. This lets the rim loop below safely look one pixel
    // past each edge of the mask.
    auto on = [&](int x, int y) { return inside(mask, x, y) && qAlpha(mask.pixel(x, y)) > 0; };
    // Rim first (all eight neighbours), then a drop shade, then the face.
    for (int y = -1; y <= mask.height(); ++y)
        for (int x = -1; x <= mask.width(); ++x) {
            // The rim goes only on unset pixels, so the face loop below never paints over it.
            if (on(x, y))
                continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (on(x + dx, y + dy)) {
                        near = true;
                        break;
                    }
            // A pixel gets rim colour if any of its eight neighbours is set. The loops run from -1
            // to the mask size, so glyphs that touch the mask edge still get an outline.
            if (near)
                put(img, x0 + x, y0 + y, rim);
        }
    // A set pixel gets the face colour only when the pixel below it is also set. The lowest pixel
    // of each vertical run gets the shade colour instead, which gives strokes a dark lower edge.
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if (on(x, y))
                put(img, x0 + x, y0 + y, on(x, y + 1) ? face : shade);
}

// ------------------------------------------------------------------ title art
void bandSky(QImage& img)
{
    // Six bands fill rows 0 to 79. Band b covers rows edges[b] to edges[b+1]-1; for example, band
    // 0 covers rows 0 to 13.
    const QRgb bands[] = {pal::W[3], pal::W[4], pal::W[5], pal::W[6], pal::Paper[3], pal::Y[5]};
    const int edges[] = {0, 14, 30, 46, 60, 70, 80};
    for (int b = 0; b < 6; ++b)
        for (int y = edges[b]; y < edges[b + 1]; ++y)
            for (int x = 0; x < kLowW; ++x) {
                // In the last two rows of each band except the last, every other pixel in a
                // checkerboard takes the next band's colour. For band 0, that is rows 12 and 13.
                QRgb c = bands[b];
                // A dithered seam between bands.
                if (b + 1 < 6 && y >= edges[b + 1] - 2 && ((x + y) & 1))
                    c = bands[b + 1];
                put(img, x, y, c);
            }
}

// Draws a puff every 6 pixels along w, with radii alternating 4 and 6. For w = 30 that gives five
// puffs of radius 4, 6, 4, 6, 4. A darker base layer goes first, then a white layer one row
// higher, then a flat underside line at y + 3.
void cloud(QImage& img, int x, int y, int w)
{
    for (int i = 0; i < w; i += 6) {
        const double r = 4 + ((i / 6) % 2) * 2;
        fillEllipse(img, x + i, y, r + 1, r * 0.7, pal::W[6]);
    }
    for (int i = 0; i < w; i += 6) {
        const double r = 4 + ((i / 6) % 2) * 2;
        fillEllipse(img, x + i - 0.5, y - 1, r, r * 0.6, pal::White);
    }
    hline(img, x - 4, x + w, y + 3, pal::W[6]);
}

// Adds two sine waves around a base height; the second wave has a fixed phase of 1.3. In image
// rows, a larger result sits lower on the picture.
double ridge(double x, double base, double a1, double f1, double a2, double f2)
{
    return base + a1 * std::sin(x * f1) + a2 * std::sin(x * f2 + 1.3);
}

QImage titleLow()
{
    QImage img = newImage(kLowW, kLowH);
    bandSky(img);
    cloud(img, 20, 18, 30);
    cloud(img, 92, 10, 20);
    cloud(img, 186, 24, 14);
    // Far mountains with snow on their tops.
    for (int x = 0; x < kLowW; ++x) {
        // With base 66 and amplitudes 7 and 4, the tops fall between rows 55 and 77. Since the sky
        // stops at row 80, every column is fully painted from here down.
        const int top = static_cast<int>(ridge(x, 66, 7, 0.07, 4, 0.19));
        for (int y = top; y < kLowH; ++y) {
            QRgb c = pal::W[4];
            // Only peaks higher than row 62 get the two white rows on top. The speckle test on the
            // next branch only applies within six rows of the top.
            if (y < top + 2 && top < 62)
                c = pal::White;
            else if (((x * 3 + y) % 11 == 0) && y < top + 6)
                c = pal::W[5];
            put(img, x, y, c);
        }
    }
    // Near hills, lit on their left flanks.
    for (int x = 0; x < kLowW; ++x) {
        const int top = static_cast<int>(ridge(x, 84, 5, 0.05, 2.5, 0.13));
        for (int y = top; y < kLowH; ++y) {
            // A central difference of the same curve: it is positive where the top drops lower on
            // screen going right. The ±0.2 limits split the hills into three tones, with the flat
            // parts taking the middle one.
            const double slope = ridge(x + 1, 84, 5, 0.05, 2.5, 0.13) - ridge(x - 1, 84, 5, 0.05, 2.5, 0.13);
            QRgb c = slope > 0.2 ? pal::G[5] : (slope < -0.2 ? pal::G[3] : pal::G[4]);
            if (y == top)
                c = pal::G[6];
            put(img, x, y, c);
        }
    }
    // Meadow in front.
    for (int y = 100; y < kLowH; ++y)
        for (int x = 0; x < kLowW; ++x) {
            // Rows 100 and 101 form a darker edge. Two separate hash tests scatter lighter and
            // darker specks, and the second test wins where both hit.
            QRgb c = y < 102 ? pal::G[3] : pal::G[4];
            if (hash3(x, y, 9) % 23 == 0)
                c = pal::G[5];
            if (hash3(x, y, 10) % 31 == 0)
                c = pal::G[3];
            put(img, x, y, c);
        }
    // The river: from a gap between the hills down to the bottom-left.
    for (int y = 86; y < kLowH; ++y) {
        // t runs from 0 at row 86 to about 0.98 at row 149. The centre curves left as t² grows,
        // and the half-width widens from 1.5 to about 17. At row 149, cx is about 34.6 and hw
        // about 17.3, so the river spans x 17 to 51.
        const double t = (y - 86) / 64.0;
        const double cx = 112 - 90 * t * t - 10 * std::sin(t * 5);
        const double hw = 1.5 + 16 * t;
        for (int x = static_cast<int>(cx - hw); x <= static_cast<int>(cx + hw); ++x) {
            QRgb c = pal::W[3];
            // The two leftmost and two rightmost columns of each row get bank colours; the inner
            // columns get water with hash-placed glints.
            if (x <= static_cast<int>(cx - hw) + 1)
                c = pal::S[2];
            else if (x >= static_cast<int>(cx + hw) - 1)
                c = pal::B[3];
            else if (hash3(x, y, 11) % 9 == 0)
                c = pal::W[5];
            put(img, x, y, c);
        }
    }
    // The arch on the far bank, tiny at this distance, with its wall.
    auto block = [&](int x, int y, int w, int h, QRgb c) { fillRect(img, x, y, w, h, c); };
    // The wall runs across rows 94 to 99 and x 32 to 76. It has a lit top row and a dark bottom
    // row. The pillars, lintel and opening are drawn over it afterwards.
    const int ax = 46, ay = 88;
    for (int x = ax - 14; x <= ax + 30; ++x)
        for (int y = ay + 6; y < ay + 12; ++y)
            put(img, x, y, y == ay + 6 ? pal::K[5] : (y == ay + 11 ? pal::K[2] : pal::K[3]));
    block(ax, ay, 4, 12, pal::K[4]);
    block(ax + 12, ay, 4, 12, pal::K[3]);
    vline(img, ax, ay, ay + 11, pal::K[5]);
    block(ax - 1, ay - 2, 18, 3, pal::K[5]);
    block(ax + 4, ay + 1, 8, 2, pal::K[4]);
    put(img, ax + 4, ay + 3, pal::K[4]);
    put(img, ax + 11, ay + 3, pal::K[3]);
    // The opening between the pillars, x 50 to 57 and rows 92 to 99, is repainted with meadow
    // colour so the wall does not show through.
    for (int x = ax + 4; x < ax + 12; ++x)
        for (int y = ay + 4; y < ay + 12; ++y)
            put(img, x, y, pal::G[3]); // the meadow seen through it
    // Row 100 under the wall is the first meadow row; this line replaces it with a darker ground
    // line.
    hline(img, ax - 14, ax + 30, ay + 12, pal::G[2]);
    // A cottage by the river.
    const int hx = 76, hy = 96;
    block(hx, hy, 14, 7, pal::Paper[2]);
    vline(img, hx + 13, hy, hy + 6, pal::Paper[0]);
    // Six roof rows, each one pixel narrower on both sides as it goes up: row 95 spans x 74 to 91
    // and row 90 spans x 79 to 86. The two lowest rows use the darker red.
    for (int k = 0; k < 6; ++k)
        hline(img, hx - 2 + k, hx + 15 - k, hy - 1 - k, k < 2 ? pal::R[2] : pal::R[3]);
    block(hx + 5, hy + 3, 3, 4, pal::B[2]);
    put(img, hx + 10, hy + 2, pal::W[1]);
    put(img, hx + 2, hy + 2, pal::W[1]);
    block(hx + 10, hy - 7, 2, 3, pal::K[3]);
    // Framing trees in the front corners.
    auto tree = [&](int cx, int base, int size) {
        // The trunk is 4 pixels wide and runs from base - size to base - 1, with a lit left
        // column.
        fillRect(img, cx - 2, base - size, 4, size, pal::B[2]);
        vline(img, cx - 2, base - size, base - 1, pal::B[4]);
        // Only k = 0 and k = 1 shift sideways (by -6 and +6), because the (k < 2) factor is zero
        // for the rest. Each ball sits 5 rows higher than the one before. For tree(8, 150, 26),
        // the balls are centred on rows 120, 115, 110 and 105.
        for (int k = 0; k < 4; ++k)
            shadeBall(img, cx + (k % 2 ? 6 : -6) * (k < 2), base - size - 4 - k * 5, size * 0.55, size * 0.45,
                      pal::G + 1, 6);
    };
    tree(8, 150, 26);
    tree(26, 150, 18);
    tree(196, 150, 22);
    // A winding path in the meadow toward the figure.
    for (int y = 118; y < kLowH; ++y) {
        // The centre swings ±6 pixels around x = 166, and the half-width grows 0.12 per row: 3 at
        // row 118, about 6.7 at row 149.
        const double cx = 166 + 6 * std::sin((y - 118) * 0.15);
        const double hw = 3 + (y - 118) * 0.12;
        for (int x = static_cast<int>(cx - hw); x <= static_cast<int>(cx + hw); ++x)
            put(img, x, y, hash3(x, y, 12) % 7 ? pal::D[2] : pal::D[3]);
    }
    return img;
}

QImage titleArt(const QImage& figureBack)
{
    QImage low = titleLow();
    // The wanderer, seen from behind, looking out over the valley.
    blit(low, figureBack, 150, 110);
    // Title and subtitle, on the calm sky at the left.
    const QImage title = textMask(QString::fromUtf8("漫游者"), 28, 110, 34);
    // The title mask is 110 by 34 on the low grid. Stamped at (12, 30), it ends up at (48, 120) on
    // the 800 by 600 screen.
    stampText(low, title, 12, 30, pal::Y[4], pal::Y[2], pal::B[0]);
    QImage big = blowUp(low);
    // The subtitle needs finer strokes to stay legible: it is drawn on a grid
    // of two screen pixels instead of four.
    QImage half = big.scaled(big.width() / 2, big.height() / 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QImage sub = textMask(QString::fromUtf8("河谷的守望"), 24, 130, 28);
    // On the 400 by 300 half grid, (44, 132) lands at screen (88, 264). Scaling back up with
    // FastTransformation doubles every pixel, so the picture returns to 800 by 600.
    stampText(half, sub, 44, 132, pal::Paper[3], pal::Paper[1], pal::B[1]);
    return half.scaled(big.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// ------------------------------------------------------------------ story parchment
QImage storyArt()
{
    // Every pixel is repainted by the loop below, so this fill only sets the starting colour.
    QImage low = newImage(kLowW, kLowH, pal::Paper[3]);
    // Soft value noise on a coarse grid: stains that fade in and out rather
    // than a sprinkle of single pixels.
    auto noise = [](double x, double y) {
        // Value noise: hash values at the four surrounding whole-number grid points, mixed by the
        // fractional position in x, then in y. The result lies between 0 and 0.999 and changes
        // smoothly between grid points.
        const int gx = static_cast<int>(std::floor(x)), gy = static_cast<int>(std::floor(y));
        const double fx = x - gx, fy = y - gy;
        auto v = [](int a, int b) { return (hash3(a, b, 77) % 1000) / 1000.0; };
        const double top = v(gx, gy) * (1 - fx) + v(gx + 1, gy) * fx;
        const double bot = v(gx, gy + 1) * (1 - fx) + v(gx + 1, gy + 1) * fx;
        return top * (1 - fy) + bot * fy;
    };
    for (int y = 0; y < kLowH; ++y)
        for (int x = 0; x < kLowW; ++x) {
            const double dx = std::fabs((x + 0.5 - kLowW / 2.0) / (kLowW / 2.0));
            const double dy = std::fabs((y + 0.5 - kLowH / 2.0) / (kLowH / 2.0));
            // An 8-power norm of the distance from the centre. It is 0 at the middle, 1 at the
            // middle of each side and above 1 toward the corners, so the contours are rounded
            // rectangles.
            const double edge = std::pow(std::pow(dx, 8) + std::pow(dy, 8), 1.0 / 8);
            // The two noise terms move v by at most ±0.05 and ±0.015. At the centre, edge is near
            // 0, so v never reaches the 0.7 threshold. At the right-hand column, dx is 0.995, and
            // those pixels land in the darkest bands depending on the noise.
            const double v = edge + 0.10 * (noise(x / 7.0, y / 7.0) - 0.5) + 0.03 * (noise(x / 2.0, y / 2.0) - 0.5);
            QRgb c = pal::Paper[3];
            // Thresholds from the outside in give ink, then paper tones. Every second band is a
            // checkerboard of its two neighbours, which gives dithered steps.
            if (v > 0.985)
                c = pal::B[4];
            else if (v > 0.95)
                c = ((x + y) & 1) ? pal::B[5] : pal::Paper[0];
            else if (v > 0.9)
                c = pal::Paper[0];
            else if (v > 0.84)
                c = ((x + y) & 1) ? pal::Paper[0] : pal::Paper[1];
            else if (v > 0.76)
                c = pal::Paper[1];
            else if (v > 0.7)
                c = ((x + y) & 1) ? pal::Paper[1] : pal::Paper[2];
            else if (noise(x / 5.0 + 40, y / 5.0) > 0.8 && ((x + y) & 1))
                c = pal::Paper[2];
            put(low, x, y, c);
        }
    // An ink frame with corner knots.
    const QRgb ink = pal::B[2];
    // The top and bottom lines run on rows 10 and 139 from x 12 to 187. A tick is placed every 4
    // pixels, two rows inside each line.
    for (int x = 12; x < kLowW - 12; ++x) {
        put(low, x, 10, ink);
        put(low, x, kLowH - 11, ink);
        if (x % 4 == 0) {
            put(low, x, 12, pal::B[4]);
            put(low, x, kLowH - 13, pal::B[4]);
        }
    }
    for (int y = 10; y < kLowH - 10; ++y) {
        put(low, 12, y, ink);
        put(low, kLowW - 13, y, ink);
    }
    // Knots go on three corners only. The top-right corner, (187, 10), lies inside the tab drawn
    // next.
    for (auto [cx, cy] : {std::pair{12, 10}, {12, kLowH - 11}, {kLowW - 13, kLowH - 11}}) {
        fillEllipse(low, cx + 0.5, cy + 0.5, 4, 4, ink);
        fillEllipse(low, cx + 0.5, cy + 0.5, 2.2, 2.2, pal::Paper[2]);
        put(low, cx, cy, pal::R[2]);
    }
    // A light tab in the top-right corner, where the SKIP word sits.
    for (int y = 4; y <= 16; ++y)
        for (int x = 178; x <= 197; ++x) {
            // The tab spans x 178 to 197 and rows 4 to 16. It is drawn after the frame, so it
            // covers the frame there. Its four corner pixels are skipped to round it off.
            const bool rim = y == 4 || y == 16 || x == 178 || x == 197;
            const bool corner = (y == 4 || y == 16) && (x == 178 || x == 197);
            if (corner)
                continue;
            put(low, x, y, rim ? ink : pal::Paper[3]);
        }
    hline(low, 179, 196, 15, pal::Paper[1]);
    // Little ink pictures in the lower corners: an arch and a tree by a river.
    auto inkArch = [&](int x, int y) {
        fillRect(low, x, y - 4, 4, 18, ink);
        fillRect(low, x + 12, y - 4, 4, 18, ink);
        fillRect(low, x - 1, y - 7, 18, 3, ink);
        for (int k = 0; k < 8; ++k) {
            // t runs from -0.875 to 0.875 across the 8 columns between the pillars. depth =
            // round(4√(1 − t²)) is 2 at the outer columns and 4 at the middle ones. The fill under
            // the lintel therefore reaches down to y - 1 at the sides and only to y - 3 in the
            // middle, which makes the arch curve.
            const double t = (k + 0.5 - 4) / 4.0;
            const int depth = static_cast<int>(std::lround(4 * std::sqrt(std::max(0.0, 1 - t * t))));
            vline(low, x + 4 + k, y - 4, y - 4 + (4 - depth) + 1, ink);
        }
        // Bank lines on either side and water below, with ripple dots that alternate between two
        // rows.
        hline(low, x - 10, x - 1, y + 6, ink);
        hline(low, x + 16, x + 26, y + 6, ink);
        hline(low, x - 10, x + 26, y + 13, ink);
        for (int k = 0; k < 6; ++k)
            put(low, x - 8 + 6 * k, y + 9 + (k % 2), pal::B[4]);
    };
    inkArch(28, 118);
    auto inkTree = [&](int x, int y) {
        vline(low, x, y, y + 10, ink);
        vline(low, x + 1, y, y + 10, ink);
        for (int k = 0; k < 3; ++k) {
            // Three canopy tiers, each two rows tall. They widen going down: the top tier spans x
            // - 2 to x + 3 and the lowest spans x - 6 to x + 7.
            const int w = 3 + k * 2;
            hline(low, x - w + 1, x + w, y - 6 + k * 3, pal::G[2]);
            hline(low, x - w + 2, x + w - 1, y - 7 + k * 3, pal::G[3]);
        }
        for (int k = 0; k < 5; ++k)
            put(low, x - 10 + 5 * k, y + 12 + (k % 2), pal::W[3]);
        hline(low, x - 12, x + 12, y + 11, ink);
    };
    inkTree(166, 120);
    // Wavy line dividing the title area from the text.
    for (int x = 60; x < 140; ++x)
        put(low, x, 38 + static_cast<int>(std::lround(std::sin(x * 0.3))), pal::B[4]);
    fillEllipse(low, 100, 38.5, 2.5, 2.5, pal::R[2]);
    return blowUp(low);
}

// ------------------------------------------------------------------ buttons
// 5 x 7 capitals for the menu words.
const std::vector<std::string>& glyph(char ch)
{
    // Each entry is 7 rows of 5 characters, where '#' marks a set dot. Any letter not in this
    // table throws.
    static const std::map<char, std::vector<std::string>> font = {
        {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
        {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
        {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
        {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
        {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
        {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
        {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
        {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    };
    const auto it = font.find(ch);
    if (it == font.end())
        throw std::runtime_error(std::string("no glyph for ") + ch);
    return it->second;
}

bool glyphOn(char ch, int gx, int gy)
{
    // No bounds check: gx must be 0 to 4 and gy 0 to 6.
    return glyph(ch)[static_cast<size_t>(gy)][static_cast<size_t>(gx)] == '#';
}

QImage menuButton(const char* word, bool hot)
{
    const int w = 121, h = 52;
    QImage img = newImage(w, h);
    const QRgb frameLit = hot ? pal::Y[4] : pal::B[4];
    const QRgb frame = hot ? pal::Y[2] : pal::B[2];
    const QRgb frameDark = hot ? pal::Y[1] : pal::B[1];
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            QRgb c;
            const bool rim = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            // The outer pixel is outline colour, and the next three pixels are the frame. The top
            // and left frame strips are lit, except at the bottom-left and top-right corner
            // squares, which take the dark colour like the bottom and right strips.
            const bool border = x < 4 || y < 4 || x >= w - 4 || y >= h - 4;
            if (rim)
                c = pal::Outline;
            else if (border)
                c = (x < 4 && y < h - 4) || (y < 4 && x < w - 4) ? frameLit : frameDark;
            else {
                // Planks with grain, brighter when the pointer is over the button.
                const int plank = (y - 4) / 11;
                c = hot ? (plank % 2 ? pal::B[5] : pal::B[4]) : (plank % 2 ? pal::B[4] : pal::B[3]);
                if ((y - 4) % 11 == 10)
                    c = hot ? pal::B[3] : pal::B[2];
                else if (hash3(x / 5, y, plank) % 9 == 0)
                    c = hot ? pal::B[4] : pal::B[2];
                if (x == 4 || y == 4)
                    c = frame;
            }
            img.setPixel(x, y, c);
        }
    // Rivets are 2 by 2, each lit at its top-left pixel, set two pixels in from the frame at the
    // four corners.
    for (auto [rx, ry] : {std::pair{6, 6}, {w - 8, 6}, {6, h - 8}, {w - 8, h - 8}}) {
        put(img, rx, ry, pal::K[5]);
        put(img, rx + 1, ry, pal::K[4]);
        put(img, rx, ry + 1, pal::K[4]);
        put(img, rx + 1, ry + 1, pal::K[2]);
    }
    // The word, 3 pixels per glyph dot, with a dark drop shade.
    const int n = static_cast<int>(std::string(word).size());
    // Each glyph is 15 pixels wide (5 dots of 3), with 3-pixel gaps. For "START", tw = 75 + 12 =
    // 87, so tx = (121 − 87) / 2 + 1 = 18. The text is 21 rows tall, so ty = (52 − 21) / 2 = 15.
    const int tw = n * 15 + (n - 1) * 3;
    const int tx = (w - tw) / 2 + 1, ty = (h - 21) / 2;
    const QRgb face = hot ? pal::Y[5] : pal::Paper[3];
    const QRgb faceLow = hot ? pal::Y[3] : pal::Paper[1];
    // Pass 0 draws every shadow, offset by 2 pixels, before pass 1 draws any faces. This way a
    // shadow never covers a neighbouring glyph's face.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < n; ++i)
            for (int gy = 0; gy < 7; ++gy)
                for (int gx = 0; gx < 5; ++gx) {
                    if (!glyphOn(word[i], gx, gy))
                        continue;
                    const int bx = tx + i * 18 + gx * 3, by = ty + gy * 3;
                    if (pass == 0)
                        fillRect(img, bx + 2, by + 2, 3, 3, pal::B[0]);
                    else {
                        fillRect(img, bx, by, 3, 3, face);
                        // The bottom pixel row of a dot gets the lower face colour when no set dot
                        // sits below it, so each stroke ends in a darker rim.
                        if (gy == 6 || !glyphOn(word[i], gx, gy + 1))
                            hline(img, bx, bx + 2, by + 2, faceLow);
                    }
                }
    if (hot) {
        // Small pointers either side of the word.
        for (int k = 0; k < 4; ++k) {
            // Each pointer is four columns whose heights shrink 7, 5, 3, 1. The tallest column is
            // on the outside, so both pointers point at the word and are centred on its middle
            // row, ty + 10.
            vline(img, tx - 12 + k, ty + 7 + k, ty + 13 - k, pal::Y[4]);
            vline(img, tx + tw + 10 - k, ty + 7 + k, ty + 13 - k, pal::Y[4]);
        }
    }
    return img;
}

QImage returnFace(int look)
{
    // look: 0 normal, 1 pointer over it, 2 pressed. The caption is drawn over
    // the face by the game in black, so the face stays light.
    const int w = 200, h = 50;
    QImage img = newImage(w, h);
    // Pressed (look 2) swaps the lit and shaded colours, so the bevel looks sunk in, and it also
    // drops the speckles.
    const QRgb fill = look == 1 ? pal::Y[5] : (look == 2 ? pal::Paper[1] : pal::Paper[2]);
    const QRgb lit = look == 2 ? pal::Paper[0] : pal::White;
    const QRgb shade = look == 2 ? pal::White : pal::Paper[0];
    const QRgb border = look == 1 ? pal::Y[2] : pal::B[3];
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            QRgb c = fill;
            // The outer two pixels are dark, the next two are the border, and the next four form
            // the bevel. The bottom-left and top-right bevel corners keep the fill colour, so the
            // lit and shaded strips do not overlap there.
            if (x < 4 || y < 4 || x >= w - 4 || y >= h - 4)
                c = (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) ? pal::B[1] : border;
            else if (x < 8 || y < 8)
                c = (x < 8 && y >= h - 8) || (y < 8 && x >= w - 8) ? fill : lit;
            else if (x >= w - 8 || y >= h - 8)
                c = shade;
            else if (look != 2 && hash3(x / 3, y / 3, 31) % 17 == 0)
                c = look == 1 ? pal::Y[4] : pal::Paper[1];
            img.setPixel(x, y, c);
        }
    return img;
}

} // namespace

ScreenArt makeScreens()
{
    ScreenArt s;
    const auto figure = makeFigure();
    // at() throws if the key is missing. makeFigure builds "u3" from the back body with level
    // feet.
    s.startBg = titleArt(figure.at("u3"));
    s.storyBg = storyArt();
    for (const char* word : {"START", "LOAD", "EXIT"}) {
        // The key ending " Press" holds the hot picture (the brighter planks with pointers), and
        // the key ending " Pure" holds the plain one.
        s.menuButtons[QString(word) + " Pure"] = menuButton(word, false);
        s.menuButtons[QString(word) + " Press"] = menuButton(word, true);
    }
    s.returnNormal = returnFace(0);
    s.returnHover = returnFace(1);
    s.returnPressed = returnFace(2);
    // A plain opaque grey image, the same 200 by 50 size as the return faces.
    s.greyBar = newImage(200, 50, 0xffc0c0c0);
    return s;
}

} // namespace art
