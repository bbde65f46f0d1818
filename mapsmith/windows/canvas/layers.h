#pragma once
// The edited layer on the canvas. The document's edited layer is the one
// truth: the layer button shows it, and the cells take their input from it.
// The edited layer's pictures take clicks and the other layer's let them
// through, both staying visible: a disabled thing picture lets clicks
// through to the background. Until the first switch both layers take
// clicks, and the thing layer in front gets them.
#include "document/layercaptions.h"
#include "document/mapdocument.h"

#include <QString>

#include <vector>

namespace common {
class Sprite;
}

namespace mapsmith {

// Sets the cells' input (and visibility) to match the document's edited layer.
void showEditedLayer(const MapDocument& document, const std::vector<common::Sprite*>& backgrounds,
                     const std::vector<common::Sprite*>& things);

} // namespace mapsmith
