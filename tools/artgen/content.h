// The catalogues artgen draws: backgrounds, things, items, the figure and
// the screen pictures, plus the world map built from them.
#pragma once

#include <QImage>
#include <QString>

#include <map>
#include <vector>

namespace art {

constexpr int kCell = 32;
constexpr int kCols = 25;
constexpr int kRows = 18;

// Background picture: id = position in the catalogue + 1.
struct Tile {
    QString key;  // artgen's own name, used when the map is built
    QString name; // shown to people (table text)
    int flag = 0; // 1 for water, 0 otherwise (the table keeps it for reference)
    QImage img;
};

// Thing picture: id = -(position in the catalogue + 1).
struct Thing {
    QString key;
    QString name;
    bool passable = false;
    int figureOnTop = 1; // 0: the thing covers the figure walking toward it
    QImage img;
};

// Item picture: id = position in the catalogue + 1; id 0 is the empty slot.
struct Item {
    QString name;
    QString tip;
    QImage img;
};

struct ScreenArt {
    QImage startBg, storyBg;                         // 800 x 600
    std::map<QString, QImage> menuButtons;           // "START Pure" ... 121 x 52
    QImage returnNormal, returnHover, returnPressed; // 200 x 50
    QImage greyBar;                                  // 200 x 50
};

std::vector<Tile> makeTiles();
int tileId(const std::vector<Tile>& tiles, const QString& key);

std::vector<Thing> makeThings();
int thingIndex(const std::vector<Thing>& things, const QString& key); // 1-based

QImage emptySlot();
std::vector<Item> makeItems();
QImage swordIcon();
// Keys "u1" .. "r3".
std::map<QString, QImage> makeFigure();

ScreenArt makeScreens();

// One map cell: background id text and thing id text.
struct Cell {
    QString bg;
    QString thing;
};
std::vector<Cell> buildWorldMap(const std::vector<Tile>& tiles, const std::vector<Thing>& things);

// Renders the map files below `dataDir` the way the game shows them.
int renderPreview(const QString& dataDir, const QString& outPng);
int renderSheet(const QString& dataDir, const QString& outPng);

// Writes the programs' menu icons as <folder>/hicolor/<n>x<n>/apps/<program>.png.
int writeIcons(const QString& folder);

} // namespace art
