#pragma once
// Where the editor's windows come up the first time in a run: the canvas
// and the tool window side by side, a further window clear of those open.
#include <QString>

class QWidget;

namespace mapsmith {

class WindowPlaces;

// The canvas and the tool window where the map maker left them; the first
// time the canvas takes the screen's top-left corner and the tool window
// goes beside or below it (only a screen without room for both keeps the
// tool window where it is). Both take part in the places from then on.
void placeCanvasAndTools(WindowPlaces& places, QWidget& canvas, QWidget& tools, const QString& canvasName,
                         const QString& toolsName);

// A further window before its first showing: where it was left, else clear
// of the windows already open; where the screen has no room for that, beside
// the tool window (when there is one). It takes part in the places from then on.
void openBesideTools(WindowPlaces& places, QWidget& window, const QString& name, const QWidget* tools);

} // namespace mapsmith
