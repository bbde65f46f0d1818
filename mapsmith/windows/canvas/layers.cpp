#include "canvas/layers.h"

#include "common/widgets/stage.h"

namespace mapsmith {

namespace {
void setLayer(const std::vector<common::Sprite*>& cells, bool input)
{
    for (common::Sprite* cell : cells) {
        cell->setVisible(true);
        cell->setInputEnabled(input);
    }
}
} // namespace

QString switchLayer(const QString& caption, const std::vector<common::Sprite*>& backgrounds,
                    const std::vector<common::Sprite*>& things)
{
    if (caption == EditingBackgrounds) {
        setLayer(backgrounds, false);
        setLayer(things, true);
        return EditingThings;
    }
    if (caption == EditingThings) {
        setLayer(backgrounds, true);
        setLayer(things, false);
        return EditingBackgrounds;
    }
    return caption;
}

} // namespace mapsmith
