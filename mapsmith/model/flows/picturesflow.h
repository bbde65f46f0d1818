#pragma once
// What the picture window's commands do with the pictures document, apart
// from the window: saving both trees, settling a difference, and what
// closing with unsaved changes asks. Failures are told through Prompts.
#include "pictures/picturesdocument.h"

namespace mapsmith {

class Prompts;

// Writes both trees; a failure is told and the changes stay. True when written.
bool savePictures(PicturesDocument& document, Prompts& prompts);

// Settles a difference the way asked; a picture that cannot be taken is told.
void settlePictureDifference(PicturesDocument& document, Prompts& prompts, const PictureDifference& difference,
                             PicturesDocument::Settle how);

// Closing with unsaved changes: what the map maker answers to whether to
// save them first.
enum class PicturesClose {
    Save,    // saved first, closed if the save succeeds
    Discard, // the changes go
    Stay,    // cancelled
};
PicturesClose askUnsavedPictures(Prompts& prompts);

} // namespace mapsmith
