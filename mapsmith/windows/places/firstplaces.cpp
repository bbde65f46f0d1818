/*
 * First placement of the canvas, the tool window and later windows, built on WindowPlaces for
 * remembered places and on clearPlace for free spots. Each function places its windows before it
 * calls track, and placeBeside is only the fallback when openClear finds no clear room.
 */
#include "places/firstplaces.h"

#include "places/clearplace.h"
#include "places/windowplaces.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace mapsmith {

namespace {
// A window that comes up with the map maker's work must not cover the
// canvas: it goes right below the tool window, or above it, where the screen
// has room (a window manager may still place it otherwise).
void placeBeside(QWidget& window, const QWidget& tools)
{
    // A tool window on no screen leaves the window where it is.
    const QScreen* screen = tools.screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QRect frame = tools.frameGeometry();
    QPoint at(frame.left(), frame.bottom() + 8);
    if (at.y() + window.height() > room.bottom())
        at.setY(frame.top() - 8 - window.height() - (frame.height() - tools.height()));
    // With no room above either, the window keeps its place.
    if (at.y() < room.top())
        return;
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - window.width())));
    window.move(at);
}
} // namespace

void placeCanvasAndTools(WindowPlaces& places, QWidget& canvas, QWidget& tools, const QString& canvasName,
                         const QString& toolsName)
{
    // Read before restore, because an unknown canvas is what starts the first-run layout below.
    const bool canvasKnown = places.remembered(canvasName).has_value();
    const bool toolsKnown = places.remembered(toolsName).has_value();
    places.restore(canvas, canvasName);
    places.restore(tools, toolsName);
    if (const QScreen* screen = canvas.screen(); screen && !canvasKnown) {
        const QRect room = screen->availableGeometry();
        const QRect canvasFrame = places.expectedFrame(canvas);
        const QRect toolsFrame = places.expectedFrame(tools);
        QRect canvasAt(room.topLeft(), canvasFrame.size());
        if (toolsKnown) {
            // Only the canvas moves, clear of the remembered tools; with no room it stays where it
            // is.
            if (const auto at = clearPlace(canvasFrame.size(), {toolsFrame}, room))
                canvas.move(*at);
        } else if (const auto at = clearPlace(toolsFrame.size(), {canvasAt}, room)) {
            // The canvas goes to the top-left corner and the tools beside its expected frame; with
            // no room for the tools, neither window moves.
            canvas.move(canvasAt.topLeft());
            tools.move(*at);
        }
    }
    places.track(canvas, canvasName);
    places.track(tools, toolsName);
}

void openBesideTools(WindowPlaces& places, QWidget& window, const QString& name, const QWidget* tools)
{
    // A remembered place or a clear spot is enough, and placeBeside runs only when openClear
    // reports no room.
    if (!places.openClear(window, name) && tools)
        placeBeside(window, *tools);
    places.track(window, name);
}

} // namespace mapsmith
