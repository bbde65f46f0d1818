/*
 * Pixel-art drawing helpers over ARGB32 QImages: a seeded Rng and hash3 give repeatable
 * randomness, and every shape routine writes through put, which drops pixels outside the image, so
 * shapes may overhang the edges. Shading maps a brightness onto a palette ramp and dithers between
 * neighbouring entries on a checkerboard. outline, castShadow and darker then work from what is
 * already drawn or from the same ramps, so the same seed and calls give the same picture.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace art {

std::uint64_t Rng::next()
{
    // Adds a fixed step to the state each call and scrambles the sum with xor-shifts and
    // multiplies, so one seed always gives one sequence.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Rng::range(int lo, int hi)
{
    if (hi <= lo)
        return lo;
    // The span is inclusive: range(3, 5) gives 3, 4 or 5; when hi <= lo it returns lo and draws
    // nothing.
    const auto span = static_cast<std::uint64_t>(hi - lo + 1);
    return lo + static_cast<int>(next() % span);
}

double Rng::unit()
{
    // Keeps the top 53 bits and divides by 2^53, so results lie in [0, 1).
    return static_cast<double>(next() >> 11) / 9007199254740992.0;
}

std::uint32_t hash3(int a, int b, int salt)
{
    // Folds a, b and salt in turn into a 32-bit value, then mixes it once more; the same three
    // ints always give the same hash.
    std::uint32_t h = 2166136261u;
    for (int v : {a, b, salt}) {
        h ^= static_cast<std::uint32_t>(v) + 0x9e3779b9u + (h << 6) + (h >> 2);
        h *= 16777619u;
    }
    h ^= h >> 15;
    h *= 0x2c1b3c6dU;
    h ^= h >> 12;
    return h;
}

QImage newImage(int w, int h, QRgb fill)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(fill);
    return img;
}

void put(QImage& img, int x, int y, QRgb c)
{
    if (inside(img, x, y))
        img.setPixel(x, y, c);
}

void putWrap(QImage& img, int x, int y, QRgb c)
{
    const int w = img.width(), h = img.height();
    // Wraps negative values too: x = -1 on a 16-wide image gives ((-1) + 16) % 16 = 15; the image
    // must not be empty.
    img.setPixel(((x % w) + w) % w, ((y % h) + h) % h, c);
}

QRgb get(const QImage& img, int x, int y)
{
    // Reads outside the image return kClear, which lets outline and opaque test neighbours at the
    // border.
    return inside(img, x, y) ? img.pixel(x, y) : kClear;
}

bool opaque(const QImage& img, int x, int y)
{
    return qAlpha(get(img, x, y)) != 0;
}

void fillRect(QImage& img, int x, int y, int w, int h, QRgb c)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            put(img, i, j, c);
}

void hline(QImage& img, int x0, int x1, int y, QRgb c)
{
    if (x1 < x0)
        std::swap(x0, x1);
    // Both ends are drawn, and swapping the ends first lets callers pass them in either order.
    for (int x = x0; x <= x1; ++x)
        put(img, x, y, c);
}

void vline(QImage& img, int x, int y0, int y1, QRgb c)
{
    if (y1 < y0)
        std::swap(y0, y1);
    for (int y = y0; y <= y1; ++y)
        put(img, x, y, c);
}

void line(QImage& img, int x0, int y0, int x1, int y1, QRgb c)
{
    // Bresenham: exact integer steps, no anti-aliasing.
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        put(img, x0, y0, c);
        if (x0 == x1 && y0 == y1)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void fillEllipse(QImage& img, double cx, double cy, double rx, double ry, QRgb c)
{
    for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y)
        for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
            // Tests pixel centres: with centre (2,2) and radius 1, pixels 1 and 2 are inside while
            // pixel 3 at nx = 1.5 is not, giving a 2x2 block.
            const double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
            if (nx * nx + ny * ny <= 1.0)
                put(img, x, y, c);
        }
}

void blit(QImage& dst, const QImage& src, int dx, int dy)
{
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            const QRgb c = src.pixel(x, y);
            // Only fully transparent source pixels are skipped; any other pixel replaces the
            // destination with no blending.
            if (qAlpha(c))
                put(dst, x + dx, y + dy, c);
        }
}

QImage mirrored(const QImage& src)
{
    // Every pixel of out is overwritten, so the fill colour makes no difference.
    QImage out = newImage(src.width(), src.height());
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            out.setPixel(src.width() - 1 - x, y, src.pixel(x, y));
    return out;
}

QRgb ramp(const QRgb* colours, int count, double v, int x, int y)
{
    v = std::clamp(v, 0.0, 1.0) * (count - 1);
    int base = static_cast<int>(std::floor(v));
    const double frac = v - base;
    // Dithers: the fractional part rounds up above 0.68, down below 0.32, and in between only on
    // odd x + y. For count 8 and v = 0.5 the scaled value is 3.5, giving entry 4 on odd pixels and
    // entry 3 on even ones.
    if (frac > 0.68)
        ++base;
    else if (frac > 0.32 && ((x + y) & 1))
        ++base;
    return colours[std::clamp(base, 0, count - 1)];
}

void shadeBall(QImage& img, double cx, double cy, double rx, double ry, const QRgb* colours, int count, double bias)
{
    // Light from the top-left and somewhat toward the viewer.
    const double lx = -0.55, ly = -0.65, lz = 0.52;
    for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y)
        for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
            const double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
            const double d = nx * nx + ny * ny;
            if (d > 1.0)
                continue;
            // Treats the ellipse as a dome: nz is the height of the unit normal there.
            const double nz = std::sqrt(1.0 - d);
            // Parts facing away from the light get zero, and 0.12 keeps them above the ramp's
            // first entry unless bias lowers it; at the centre lum is about 0.52.
            const double lum = std::max(0.0, nx * lx + ny * ly + nz * lz);
            put(img, x, y, ramp(colours, count, 0.12 + 0.88 * lum + bias, x, y));
        }
}

void outline(QImage& img, QRgb c)
{
    // Tests neighbours in a copy so that outline pixels set in this pass do not count as opaque
    // and spread the outline further.
    const QImage src = img.copy();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if (opaque(src, x, y))
                continue;
            if (opaque(src, x - 1, y) || opaque(src, x + 1, y) || opaque(src, x, y - 1) || opaque(src, x, y + 1))
                img.setPixel(x, y, c);
        }
}

void castShadow(QImage& img, double cx, double cy, double rx, double ry)
{
    for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y)
        for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
            const double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
            if (nx * nx + ny * ny > 1.0)
                continue;
            // Shades only every other pixel, in a checkerboard.
            if ((x + y) & 1)
                continue;
            // Writes only into transparent pixels, so the shadow can be cast after the object and
            // still lies under it.
            if (inside(img, x, y) && !opaque(img, x, y))
                img.setPixel(x, y, pal::Shadow);
        }
}

namespace {
struct RampRef {
    const QRgb* c;
    int n;
};
// Each count must match the length of its palette array, since darker indexes up to n - 1.
const RampRef kRamps[] = {
    {pal::G, 8}, {pal::Pine, 5}, {pal::B, 7}, {pal::D, 5}, {pal::S, 4}, {pal::K, 7},     {pal::W, 8},
    {pal::R, 6}, {pal::Y, 6},    {pal::F, 4}, {pal::C, 5}, {pal::M, 3}, {pal::Paper, 4},
};
} // namespace

QRgb darker(QRgb c)
{
    // The first ramp that contains c wins, and the result is the entry before it in that ramp; a
    // first entry steps down to pal::Outline.
    for (const auto& r : kRamps)
        for (int i = 0; i < r.n; ++i)
            if (r.c[i] == c)
                return i > 0 ? r.c[i - 1] : pal::Outline;
    // A colour found in no ramp becomes pal::Outline, except white, which becomes K[5].
    return c == pal::White ? pal::K[5] : pal::Outline;
}

} // namespace art
