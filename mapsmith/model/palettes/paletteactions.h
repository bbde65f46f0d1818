#pragma once
// What the map maker does to a palette: replace an entry's picture with a
// picture file of their choice.
#include "commands/prompts.h"
#include "document/mapdocument.h"

namespace mapsmith {

class PaletteSet;

class PaletteActions {
public:
    PaletteActions(PaletteSet& palettes, Prompts& prompts);

    // Double-click on palette entry k: a picture file chosen replaces the
    // entry's picture ("加载成功！"); a file that is no picture changes
    // nothing ("错误"); nothing chosen, nothing happens.
    void replaceEntry(Layer palette, int k);

private:
    PaletteSet& m_palettes;
    Prompts& m_prompts;
};

} // namespace mapsmith
