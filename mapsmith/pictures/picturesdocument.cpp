#include "pictures/picturesdocument.h"

// UNFINISHED: first version of the interface only; the bodies follow.

namespace mapsmith {

PicturesDocument::PicturesDocument(PictureSet set, QObject* parent) : QObject(parent), m_set(std::move(set)) {}
PicturesDocument::~PicturesDocument() = default;

void PicturesDocument::setPassable(const QList<int>&, bool) {}
void PicturesDocument::setFront(const QList<int>&, bool) {}
void PicturesDocument::setWater(const QList<int>&, bool) {}
void PicturesDocument::setName(PictureLayer, const QList<int>&, const QString&) {}
bool PicturesDocument::canSettle(const PictureDifference&, Settle) { return false; }
void PicturesDocument::settle(const PictureDifference&, Settle) {}

ImportPlan PicturesDocument::planImport(const QStringList& files, const ImportOptions& options,
                                        const ImportProgress& progress) const
{
    return mapsmith::planImport(m_set, files, options, progress);
}

void PicturesDocument::applyImport(const ImportPlan&, const ImportOptions&) {}

std::optional<common::GameError> PicturesDocument::save()
{
    PictureFileWriter writer;
    return save(writer);
}

std::optional<common::GameError> PicturesDocument::save(PictureFileWriter& writer)
{
    return savePictureSet(m_set, writer);
}

void PicturesDocument::change(const QString&, PictureSet after) { m_set = std::move(after); }
void PicturesDocument::replaceSet(const PictureSet& set) { m_set = set; }

} // namespace mapsmith
