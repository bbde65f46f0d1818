#pragma once
// Whether the brush can paint a layer. A brush of the other layer changes no
// cell (a background picture on the thing layer, a thing on the background
// layer), which a first-time map maker cannot tell from a broken click: the
// canvas says so in the tool window's notice line, and the pointer over the
// canvas shows it before the click.
#include "document/mapdocument.h"

#include <QString>

namespace mapsmith {

class EditingState;

bool brushFitsLayer(const EditingState& editing, Layer layer);

// The notice for a click that changed nothing because the brush belongs to
// the other layer than `edited`; it names the button that switches.
QString wrongLayerNotice(Layer edited);

// The pointer over the canvas for the brush and the edited layer: "not
// allowed" while they do not match, else the arrow. (A tool's own pointer
// goes in the place of the arrow.)
Qt::CursorShape layerCursor(const EditingState& editing, Qt::CursorShape fitting = Qt::ArrowCursor);

} // namespace mapsmith
