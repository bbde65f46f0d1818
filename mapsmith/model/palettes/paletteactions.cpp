#include "palettes/paletteactions.h"

#include "palettes/paletteset.h"

#include "common/core/pictures.h"

namespace mapsmith {

namespace {
// Whether the file holds a picture the editor can show: read by the same
// reader that draws the palettes and the canvas, with its size limits, so an
// entry never names a file that would then draw as nothing.
bool isPictureFile(const QString& path)
{
    return common::readImage(path).has_value();
}
} // namespace

PaletteActions::PaletteActions(PaletteSet& palettes, Prompts& prompts)
    : m_palettes(palettes)
    , m_prompts(prompts)
{
}

void PaletteActions::replaceEntry(Layer palette, int k)
{
    if (!m_palettes.has(palette, k))
        return;
    // Nothing chosen: the entry stays as it was, without a message.
    const QString chosen = m_prompts.chooseFile(ChooseMode::Open);
    if (chosen.isEmpty())
        return;
    // The entry keeps the chosen file's full path, so painting with it finds
    // the file whatever folder later dialogs visit. A file that is no
    // picture leaves the entry as it was.
    if (!isPictureFile(chosen)) {
        m_prompts.tell(Tone::Plain, QStringLiteral("错误"));
        return;
    }
    m_palettes.replace(palette, k, chosen);
    m_prompts.tell(Tone::Plain, QStringLiteral("加载成功！"));
}

} // namespace mapsmith
