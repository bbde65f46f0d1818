#pragma once
// How a fixed-size picture (a game screen of 800 x 600 art pixels) is put on
// a display that was not switched to that size: enlarged by a whole number,
// so that every art pixel becomes a square block of screen pixels and stays
// sharp, and centred on black.
//
// Scales count device pixels, the pixels the screen really has. On a desktop
// scaled by a device pixel ratio (2 on many high-resolution panels, 1.25 or
// 1.5 on others) the toolkit's logical pixels are that many device pixels;
// a scale counted in logical pixels would land art pixels on fractions of
// device pixels there and blur them.
//
// Nothing here needs a window or a display: the numbers come in, a choice
// goes out.
#include "common/core/errors.h"

#include <QPoint>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>

namespace common::screenfit {

// How the game's screens are shown.
enum class Mode {
    Switched,   // the display was switched to the screens' own size: as drawn
    FullScreen, // the whole screen, the art enlarged by a whole number, centred on black
    Window,     // an ordinary movable window of the art's size times a whole number
};

// A screen as the toolkit reports it, in logical pixels.
struct ScreenInfo {
    QSize size;      // the whole screen
    QSize available; // without panels and docks; empty: the whole screen
    qreal devicePixelRatio = 1;
};

// The screen's size in device pixels (logical size times the ratio, rounded).
QSize devicePixels(QSize logical, qreal devicePixelRatio);

// The largest whole number n for which art enlarged n times fits into area;
// at least 1, so that a screen smaller than the art still shows it (cut).
int largestScale(QSize art, QSize area);
// The scale at which art is shown whole in area: the largest whole number
// when the art fits at 1, else the fraction below 1 that makes it fit (on a
// screen or in a window smaller than the art, a picture a little blurred is
// better than one cut off).
qreal fittingScale(QSize art, QSize area);

// The scale that fills the whole screen: the largest that fits its device pixels.
int fullScreenScale(QSize art, const ScreenInfo& screen);
// The same, below 1 on a screen smaller than the art (fittingScale).
qreal fullScreenFit(QSize art, const ScreenInfo& screen);
// Room left in the available area for a window's frame (title bar and
// borders, as window managers commonly draw them; logical pixels): the frame
// is not known before the window is shown, and a window whose bottom row
// falls off the screen is no use.
constexpr QSize WindowFrameAllowance{16, 48};
// The default scale of a window: the largest whose window, frame included,
// fits the available area.
int windowScale(QSize art, const ScreenInfo& screen);
// The same, below 1 where even the art's own size does not fit (fittingScale).
qreal windowFit(QSize art, const ScreenInfo& screen);
// True when the art enlarged `scale` times fits on the whole screen.
bool fitsScreen(QSize art, int scale, const ScreenInfo& screen);

// The art enlarged `scale` device pixels per art pixel, in logical pixels,
// and the factor the drawing is enlarged by in logical pixels.
QSizeF logicalSize(QSize art, qreal scale, qreal devicePixelRatio);
qreal logicalFactor(qreal scale, qreal devicePixelRatio);

// Where the enlarged art's top-left corner lies so that it is centred in an
// area of `area` logical pixels; whole logical pixels, never negative beyond
// the art's own overhang.
QPoint centredOrigin(QSize area, QSizeF scaled);

// Reads the value of --scale: a whole number from 1 up. Gives the scale, or
// ErrInvalidArgument whose description says what is wrong.
Result<int> parseScale(const QString& text);

// What --window and --scale ask for.
struct WindowRequest {
    bool window = false;
    int scale = 0; // 0: the largest whose window fits
};
// From the options as given (scale: the text after --scale, nothing when
// it is absent). ErrInvalidArgument, its description saying why, for a value
// that is not a whole number from 1 up, or --scale without --window.
Result<WindowRequest> readWindowOptions(bool window, const std::optional<QString>& scale);
// Once the screen is known: why a window of that scale cannot be shown
// (larger than the screen), or nothing when it can.
std::optional<QString> scaleRefusal(QSize art, int scale, const ScreenInfo& screen);

} // namespace common::screenfit
