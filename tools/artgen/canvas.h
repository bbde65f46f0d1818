// Drawing helpers shared by every picture artgen makes.
//
// All art is drawn pixel by pixel from one fixed palette, with light falling
// from the top-left. Nothing here reads the clock or any global random
// source: every picture gets its own seeded generator, so two runs write the
// same bytes.
#pragma once

#include <QImage>
#include <QRgb>

#include <cstdint>
#include <vector>

namespace art {

// ---------------------------------------------------------------- palette
// Ramps run from dark to light. Keeping every picture on these colours is
// what makes the set look like one game, and it keeps GIF colour tables small.
namespace pal {
constexpr QRgb Outline = 0xff1c1a24;
constexpr QRgb White = 0xffffffff;
constexpr QRgb Shadow = 0xff1e2622;

constexpr QRgb G[8] = {0xff17301f, 0xff214a2a, 0xff2f6a33, 0xff3f8a3a, 0xff58a642, 0xff7cc04e, 0xffa8d86a, 0xffd2ec94};
constexpr QRgb Pine[5] = {0xff122a28, 0xff1b4338, 0xff265c44, 0xff357652, 0xff4f9262};
constexpr QRgb B[7] = {0xff2e1c14, 0xff4a2c1c, 0xff6a4128, 0xff8c5a34, 0xffae7a46, 0xffcc9e62, 0xffe6c48c};
constexpr QRgb D[5] = {0xff6e4e30, 0xff8e6a40, 0xffa8844e, 0xffc4a266, 0xffdcc08a};
constexpr QRgb S[4] = {0xffb89a5e, 0xffd6ba7a, 0xffead29a, 0xfff6e6bc};
constexpr QRgb K[7] = {0xff2c2c38, 0xff44465a, 0xff5e6276, 0xff7e8294, 0xffa0a4b2, 0xffc4c8d0, 0xffe6e8ec};
constexpr QRgb W[8] = {0xff16264e, 0xff1e3a72, 0xff285596, 0xff3472b8, 0xff4f94d2, 0xff7ab8e6, 0xffb6dcf4, 0xffeaf8ff};
constexpr QRgb R[6] = {0xff4a1420, 0xff7c1e26, 0xffb02e2e, 0xffd84a3a, 0xfff2785a, 0xfff8aa8a};
constexpr QRgb Y[6] = {0xff6a4410, 0xffa06a18, 0xffd49a24, 0xfff0c840, 0xfffae680, 0xfffffbd0};
constexpr QRgb F[4] = {0xff8a5034, 0xffc8845c, 0xffeab08a, 0xfff8d4b4};
constexpr QRgb C[5] = {0xff1c2450, 0xff2a3c80, 0xff3c5cb0, 0xff5c86d8, 0xff8cb0ee};
constexpr QRgb M[3] = {0xff8a3a8a, 0xffc65cb4, 0xfff09ad6};
constexpr QRgb Paper[4] = {0xffc8b488, 0xffdccaa0, 0xffeadcb8, 0xfff5ecd2};
} // namespace pal

constexpr QRgb kClear = 0x00000000;

// ---------------------------------------------------------------- random
// SplitMix64: tiny, well mixed, and identical on every platform.
class Rng {
public:
    explicit Rng(std::uint64_t seed)
        : state_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull)
    {
    }
    std::uint64_t next();
    int range(int lo, int hi); // inclusive
    double unit();             // [0, 1)
    bool chance(double p) { return unit() < p; }

private:
    std::uint64_t state_;
};

// Stable hash of a cell position and a salt, for per-cell variety in maps.
std::uint32_t hash3(int a, int b, int salt);

// ---------------------------------------------------------------- images
QImage newImage(int w, int h, QRgb fill = kClear);

inline bool inside(const QImage& img, int x, int y)
{
    return x >= 0 && y >= 0 && x < img.width() && y < img.height();
}
void put(QImage& img, int x, int y, QRgb c);
// Writes with wrap-around, for seamless tiles.
void putWrap(QImage& img, int x, int y, QRgb c);
QRgb get(const QImage& img, int x, int y);
bool opaque(const QImage& img, int x, int y);

void fillRect(QImage& img, int x, int y, int w, int h, QRgb c);
void hline(QImage& img, int x0, int x1, int y, QRgb c);
void vline(QImage& img, int x, int y0, int y1, QRgb c);
void line(QImage& img, int x0, int y0, int x1, int y1, QRgb c);
void fillEllipse(QImage& img, double cx, double cy, double rx, double ry, QRgb c);
// Copies the opaque pixels of src onto dst at (dx, dy).
void blit(QImage& dst, const QImage& src, int dx, int dy);
QImage mirrored(const QImage& src);

// Picks one colour of a dark-to-light ramp for a brightness v in [0, 1].
// Values near the middle of two steps get a checkerboard of both, which is
// the only dithering used, so flat areas stay flat.
QRgb ramp(const QRgb* colours, int count, double v, int x, int y);

// Shades an ellipsoid around (cx, cy) with the shared light; `bias`
// brightens (positive) or darkens (negative) the whole ball.
void shadeBall(QImage& img, double cx, double cy, double rx, double ry, const QRgb* colours, int count,
               double bias = 0.0);

// Draws a one-pixel outline around the opaque shape: transparent pixels
// that touch the shape (4-neighbourhood) get `c`.
void outline(QImage& img, QRgb c);
// Dithered cast shadow below an object: a checkerboard of dark pixels in an
// ellipse, drawn only where the picture is still transparent, so it reads as
// a shadow on grass, path or stone alike.
void castShadow(QImage& img, double cx, double cy, double rx, double ry);

// Maps a colour to the next darker colour on its own ramp.
QRgb darker(QRgb c);

} // namespace art
