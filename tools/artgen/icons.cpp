// The programs' menu icons, built from the game's own pictures: the traveller
// standing on grass for the game, four kinds of ground under a pencil for the
// editor. Each is drawn once at 32 x 32, the size of a map cell, and scaled
// to the sizes a desktop's hicolor theme asks for.
#include "canvas.h"
#include "content.h"
#include "output.h"

#include <stdexcept>

namespace art {
namespace {

constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

// A rounded badge: the picture inside a dark outline with cut corners.
QImage badge(const QImage& inside)
{
    QImage img = inside.copy();
    const int last = kCell - 1;
    for (int i = 0; i < kCell; ++i) {
        put(img, i, 0, pal::Outline);
        put(img, i, last, pal::Outline);
        put(img, 0, i, pal::Outline);
        put(img, last, i, pal::Outline);
    }
    for (int cx : {0, last})
        for (int cy : {0, last}) {
            const int dx = cx == 0 ? 1 : -1, dy = cy == 0 ? 1 : -1;
            put(img, cx, cy, kClear);
            put(img, cx + dx, cy, kClear);
            put(img, cx, cy + dy, kClear);
            put(img, cx + dx, cy + dy, pal::Outline);
        }
    return img;
}

QImage wandererIcon()
{
    const auto tiles = makeTiles();
    QImage img = tiles[static_cast<size_t>(tileId(tiles, "grass-flowers") - 1)].img.copy();
    blit(img, makeFigure().at("d3"), 0, 1);
    return badge(img);
}

QImage mapsmithIcon()
{
    const auto tiles = makeTiles();
    auto tile = [&](const char* key) { return tiles[static_cast<size_t>(tileId(tiles, key) - 1)].img; };
    QImage img = newImage(kCell, kCell);
    const char* quarters[4] = {"grass", "water", "sand", "paving"};
    for (int q = 0; q < 4; ++q) {
        const int x = (q % 2) * 16, y = (q / 2) * 16;
        blit(img, tile(quarters[q]).copy(x, y, 16, 16), x, y);
    }
    // The cell grid.
    hline(img, 0, kCell - 1, 16, pal::K[1]);
    vline(img, 16, 0, kCell - 1, pal::K[1]);

    // The pencil, from its tip at the bottom left to its end at the top right,
    // three pixels thick across the diagonal.
    for (int t = 0; t < 22; ++t) {
        const int x = 6 + t, y = 25 - t;
        QRgb body = pal::Y[3], light = pal::Y[4], dark = pal::Y[1];
        if (t < 3)
            body = light = dark = (t == 0 ? pal::K[0] : pal::F[2]); // lead and wood
        else if (t >= 19)
            body = pal::R[3], light = pal::R[4], dark = pal::R[1]; // the rubber
        else if (t == 18)
            body = light = dark = pal::K[4]; // the metal band
        put(img, x, y, body);
        put(img, x - 1, y, light);
        put(img, x, y + 1, dark);
        put(img, x - 1, y - 1, pal::Outline);
        put(img, x + 1, y + 1, pal::Outline);
    }
    return badge(img);
}

QImage scaled(const QImage& icon, int size)
{
    // Whole multiples keep the pixels square; the others are smoothed.
    const bool whole = size % kCell == 0;
    return icon.scaled(size, size, Qt::IgnoreAspectRatio, whole ? Qt::FastTransformation : Qt::SmoothTransformation);
}

} // namespace

int writeIcons(const QString& folder)
{
    const std::pair<const char*, QImage> icons[] = {{"wanderer", wandererIcon()}, {"mapsmith", mapsmithIcon()}};
    for (const auto& [name, icon] : icons)
        for (int size : kIconSizes) {
            const QString edge = QString::number(size);
            writePng(folder + "/hicolor/" + edge + "x" + edge + "/apps/" + name + ".png", scaled(icon, size));
        }
    return 0;
}

} // namespace art
