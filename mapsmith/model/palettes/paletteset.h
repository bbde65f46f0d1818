#pragma once
// The two picture palettes as data: for each, the file of every entry,
// entry k of the background palette being picture id k and entry k of the
// thing palette picture id -k. The tool window shows them; the brush paints
// from them.
#include "document/mapdocument.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace mapsmith {

class PaletteSet : public QObject {
    Q_OBJECT
public:
    explicit PaletteSet(QObject* parent = nullptr);

    // Reads the two count files below the program folder and names each
    // entry's file: backgrounds "\pic\k.jpg" for k = 1 to the count, things
    // "\thi\-k.gif" and entry 0 "\thi\0.gif"; background entry 0 has no file.
    // Throws GameError naming the count file that is missing or damaged.
    void load();

    std::int16_t BackgroundCount = 0;
    std::int16_t ThingCount = 0;

    // Entries 0 to the count (a count below 0 gives entry 0 only).
    int size(Layer palette) const { return int(list(palette).size()); }
    bool has(Layer palette, int k) const { return k >= 0 && k < size(palette); }
    // The file entry k shows and paints (empty: no picture); none when the
    // palette has no such entry.
    std::optional<QString> file(Layer palette, int k) const;

    // Makes the file entry k's picture. Only the entry changes: cells painted
    // with it keep their pictures, and the id it paints stays k (or -k).
    void replace(Layer palette, int k, const QString& file);

signals:
    void entryChanged(mapsmith::Layer palette, int k);

private:
    std::vector<QString>& list(Layer palette) { return palette == Layer::Background ? m_backgrounds : m_things; }
    const std::vector<QString>& list(Layer palette) const
    {
        return palette == Layer::Background ? m_backgrounds : m_things;
    }

    std::vector<QString> m_backgrounds;
    std::vector<QString> m_things;
};

} // namespace mapsmith
