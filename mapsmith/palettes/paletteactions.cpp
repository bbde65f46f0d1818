#include "palettes/paletteactions.h"

#include "palettes/paletteset.h"

#include <QImage>
#include <QImageReader>

namespace mapsmith {

namespace {
// Whether the file holds a picture the editor can show.
bool isPictureFile(const QString& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QImage image;
    return reader.read(&image);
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
