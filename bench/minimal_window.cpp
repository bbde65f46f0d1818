// The smallest Qt window program, the reference for start-up time and peak
// memory: a frameless 800 x 600 window filled with one colour.
//
// With --walk-frames it is also the reference for the CPU of walking: while
// a key is held, a 32 x 38 square changes its colour every 30 ms and moves
// 6.4 pixels every 45 ms, the same timers and the same size of change as the
// game's walking figure, drawn with nothing but QPainter::fillRect.
//
// With --text it also draws two lines of Chinese text in the installed CJK
// font, at the story's two sizes: the reference for memory of a program that
// has to show Chinese at all (fontconfig, the font database, shaping, the
// pages of the font file), which the bare window does not pay.
#include "walk_reference.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::WalkReference window(app.arguments().contains(QStringLiteral("--walk-frames")),
                                app.arguments().contains(QStringLiteral("--text")));
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.resize(800, 600);
    window.show();
    return app.exec();
}
