/*
 * Gives picture ids and layer names, and holds a PictureSet's per-layer state. Every member that
 * takes a PictureLayer reaches that state through layer(), which picks the background Layer for
 * Background and the thing Layer otherwise. Changes land in the same Layer that the readers
 * return.
 */
#include "pictures/pictureset.h"

// UNFINISHED: first version of the interface only; the bodies follow.

namespace mapsmith {

QString pictureId(PictureLayer layer, int number)
{
    // Only things get the minus sign, and never on 0: thing 7 gives "-7", thing 0 gives "0", and
    // background 7 gives "7".
    return layer == PictureLayer::Thing && number != 0 ? QStringLiteral("-%1").arg(number) : QString::number(number);
}

QString layerName(PictureLayer layer)
{
    // Any layer other than Thing is named as a background.
    return layer == PictureLayer::Thing ? QStringLiteral("物体") : QStringLiteral("背景");
}

PictureSources PictureSources::find(const QString& editorFolder, const QString& givenGameFolder)
{
    return {editorFolder, givenGameFolder};
}

PictureSet PictureSet::read(const PictureSources& sources, std::optional<common::GameError>*)
{
    // The set keeps the sources it was read from, so sources() gives them back later.
    PictureSet set;
    set.m_sources = sources;
    return set;
}

const std::vector<PictureItem>& PictureSet::items(PictureLayer l) const { return layer(l).items; }
const PictureItem* PictureSet::item(PictureLayer, int) const { return nullptr; }
int PictureSet::highestNumber(PictureLayer) const { return 0; }
std::vector<PictureDifference> PictureSet::differences() const { return {}; }
bool PictureSet::tableRead(PictureLayer l) const { return layer(l).tableRead; }
std::optional<int> PictureSet::editorCount(PictureLayer l) const { return layer(l).count; }
PictureItem& PictureSet::itemForChange(PictureLayer l, int number)
{
    // The new item takes its id from pictureId and has no files, no record and default rules. It
    // goes at the back of the layer's vector, so the returned reference holds only until that
    // vector grows again.
    layer(l).items.push_back(PictureItem{number, pictureId(l, number), {}, {}, false, {}});
    return layer(l).items.back();
}
// The hash keeps one value per number, so a second call for the same number replaces the bytes set
// before.
void PictureSet::setPendingEditorPicture(PictureLayer l, int number, const QByteArray& bytes) { layer(l).pendingEditor[number] = bytes; }
void PictureSet::setPendingGamePicture(PictureLayer l, int number, const QByteArray& bytes) { layer(l).pendingGame[number] = bytes; }
std::optional<QByteArray> PictureSet::pendingEditorPicture(PictureLayer, int) const { return std::nullopt; }
std::optional<QByteArray> PictureSet::pendingGamePicture(PictureLayer, int) const { return std::nullopt; }
void PictureSet::setEditorCount(PictureLayer l, int count) { layer(l).count = count; }

} // namespace mapsmith
