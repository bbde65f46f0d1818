#pragma once
// The map check's rules about the two picture trees, for the pictures a
// map uses (warnings; they need both the editor's and the game's tree):
//   pictures.differ       the editor and the game show different pixels for
//                         an id: the map looks otherwise in the game
//   pictures.editor-only  an id with a picture in the editor's tree only
//   pictures.game-only    an id with a picture in the game's tree only
//   pictures.count        a count file that disagrees with its folder, where
//                         the map uses a picture the palette does not show
//                         (or the palette cannot be built at all)
// Each finding names the first cell that uses the id, once per id.
#include "pictures/pictureset.h"

#include "check/mapcheck.h"

#include <QByteArray>

#include <vector>

namespace mapsmith {

std::vector<common::CheckFinding> pictureFindings(const PictureSet& set, const QByteArray& mapBytes);

// Adds the picture findings to a map's other findings, keeping line order.
void addPictureFindings(const PictureSet& set, const QByteArray& mapBytes, std::vector<common::CheckFinding>& findings);

} // namespace mapsmith
