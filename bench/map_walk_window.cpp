// The fair reference for walking under a real window system: map 44 of the
// game tree given, the figure and the coordinate line, walked with W A S D on
// the game's two timers (bench/map_walk_reference.h). A program of its own so
// that minimal_window, the start-up reference, stays the smallest Qt window.
//
// Usage: map_walk_window GAME_TREE
#include "map_walk_reference.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fputs("usage: map_walk_window GAME_TREE\n", stderr);
        return 2;
    }
    bench::MapWalkReference window(app.arguments().at(1), true);
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.show();
    return app.exec();
}
