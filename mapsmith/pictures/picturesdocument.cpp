#include "pictures/picturesdocument.h"

#include "common/regularfile.h"

#include <QDir>
#include <QUndoCommand>

namespace mapsmith {

// One change of the set, undone by putting back the whole set as it was.
// A set is a few hundred bytes a picture and its pending files are shared
// between the copies, so a step stays small however many pictures it touches.
class PictureSetStep : public QUndoCommand {
public:
    PictureSetStep(PicturesDocument* document, const QString& text, PictureSet before, PictureSet after)
        : QUndoCommand(text)
        , m_document(document)
        , m_before(std::move(before))
        , m_after(std::move(after))
    {
    }
    void undo() override { m_document->replaceSet(m_before); }
    void redo() override { m_document->replaceSet(m_after); }

private:
    PicturesDocument* m_document;
    PictureSet m_before;
    PictureSet m_after;
};

PicturesDocument::PicturesDocument(PictureSet set, QObject* parent)
    : QObject(parent)
    , m_set(std::move(set))
{
    connect(&m_undo, &QUndoStack::cleanChanged, this, &PicturesDocument::changed);
}

PicturesDocument::~PicturesDocument()
{
    // The steps point back at the document: they go before it does.
    m_undo.clear();
}

void PicturesDocument::replaceSet(const PictureSet& set)
{
    m_set = set;
    emit changed();
}

void PicturesDocument::change(const QString& text, PictureSet after)
{
    m_undo.push(new PictureSetStep(this, text, m_set, std::move(after)));
}

template <class Change>
void PicturesDocument::changeRules(PictureLayer layer, const QList<int>& numbers, const QString& text, Change change)
{
    PictureSet after = m_set;
    bool changed = false;
    for (int number : numbers) {
        const PictureItem* item = m_set.item(layer, number);
        // Rules live in the game's table: a picture without a record gets
        // one, with the rules a new picture gets.
        if (!item || !m_set.hasGameTree())
            continue;
        PictureItem& target = after.itemForChange(layer, number);
        const PictureItem old = target;
        target.hasRecord = true;
        change(target.rules);
        changed = changed || old.hasRecord != target.hasRecord || !(old.rules == target.rules);
    }
    if (changed)
        this->change(text, std::move(after));
}

void PicturesDocument::setPassable(const QList<int>& things, bool passable)
{
    changeRules(PictureLayer::Thing, things, passable ? QStringLiteral("设为可通行") : QStringLiteral("设为挡路"),
                [passable](PictureRules& rules) { rules.passable = passable; });
}

void PicturesDocument::setFront(const QList<int>& things, bool front)
{
    changeRules(PictureLayer::Thing, things, front ? QStringLiteral("设为在人物前") : QStringLiteral("设为在人物后"),
                [front](PictureRules& rules) { rules.front = front; });
}

void PicturesDocument::setWater(const QList<int>& backgrounds, bool water)
{
    changeRules(PictureLayer::Background, backgrounds, water ? QStringLiteral("设为水面") : QStringLiteral("设为非水面"),
                [water](PictureRules& rules) { rules.water = water; });
}

std::optional<QString> PicturesDocument::setName(PictureLayer layer, const QList<int>& numbers, const QString& name)
{
    if (auto problem = tableNameProblem(name))
        return problem;
    changeRules(layer, numbers, QStringLiteral("改名称"), [&name](PictureRules& rules) { rules.name = name; });
    return std::nullopt;
}

bool PicturesDocument::canSettle(const PictureDifference& difference, Settle how)
{
    const bool intoGame = how == Settle::TakeEditorIntoGame;
    switch (difference.kind) {
    case DifferenceKind::EditorOnly:
    case DifferenceKind::NoRecord:
        return intoGame;
    case DifferenceKind::GameOnly:
        return !intoGame;
    case DifferenceKind::PixelsDiffer:
    case DifferenceKind::CountDisagrees:
        return true;
    case DifferenceKind::RecordWithoutPicture:
        return false;
    }
    return false;
}

std::optional<common::GameError> PicturesDocument::settle(const PictureDifference& difference, Settle how)
{
    if (!canSettle(difference, how))
        return std::nullopt;
    const PictureLayer layer = difference.layer;
    const int number = difference.number;
    PictureSet after = m_set;
    if (difference.kind == DifferenceKind::CountDisagrees) {
        after.setEditorCount(layer, after.editorFolderCount(layer));
        change(QStringLiteral("改块数量"), std::move(after));
        return std::nullopt;
    }
    const PictureItem* item = m_set.item(layer, number);
    if (!item)
        return std::nullopt;
    const bool intoGame = how == Settle::TakeEditorIntoGame;
    if (difference.kind != DifferenceKind::NoRecord || item->gameFile.isEmpty()) {
        // The picture as the other tree holds it now: pending bytes, or its file.
        const std::optional<QByteArray> pending
            = intoGame ? m_set.pendingEditorPicture(layer, number) : m_set.pendingGamePicture(layer, number);
        const QString from = intoGame ? item->editorFile : item->gameFile;
        std::optional<QByteArray> bytes = pending;
        QString reason;
        if (!bytes)
            bytes = common::readRegularFile(from, qint64(64) << 20, &reason);
        if (!bytes)
            return common::GameError(common::ErrPathFileAccess,
                                     QStringLiteral("%1 读不出来（%2）").arg(QDir::toNativeSeparators(from), reason));
        if (intoGame) {
            after.setPendingGamePicture(layer, number, *bytes);
        } else {
            after.setPendingEditorPicture(layer, number, *bytes);
            after.setEditorCount(layer, after.editorFolderCount(layer));
        }
    }
    // A thing taken into the game gets a record, as a new picture does.
    PictureItem& target = after.itemForChange(layer, number);
    if (intoGame && layer == PictureLayer::Thing && !target.hasRecord) {
        target.hasRecord = true;
        target.rules = PictureRules{};
    }
    change(intoGame ? QStringLiteral("把编辑器的图片放进游戏") : QStringLiteral("把游戏的图片放进编辑器"),
           std::move(after));
    return std::nullopt;
}

ImportPlan PicturesDocument::planImport(const QStringList& files, const ImportOptions& options,
                                        const ImportProgress& progress) const
{
    return mapsmith::planImport(m_set, files, options, progress);
}

void PicturesDocument::applyImport(const ImportPlan& plan, const ImportOptions& options)
{
    if (plan.addedCount() == 0)
        return;
    PictureSet after = m_set;
    mapsmith::applyImport(after, plan, options);
    change(QStringLiteral("导入 %1 张图片").arg(plan.addedCount()), std::move(after));
}

std::optional<common::GameError> PicturesDocument::save()
{
    PictureFileWriter writer;
    return save(writer);
}

std::optional<common::GameError> PicturesDocument::save(PictureFileWriter& writer)
{
    if (auto failure = savePictureSet(m_set, writer))
        return failure;
    // What is on disk now is the set; the steps before it are steps of
    // another state of the files, so they go.
    m_undo.clear();
    replaceSet(PictureSet::read(m_set.sources()));
    return std::nullopt;
}

} // namespace mapsmith
