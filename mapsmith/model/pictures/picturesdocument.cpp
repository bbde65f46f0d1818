/*
 * Holds a PictureSet behind a QUndoStack, and every edit follows one path. The code copies the
 * set, changes the copy and passes it to change. change builds a PictureSetStep that keeps only
 * the numbers and layers whose state differs, then pushes it. Pushing runs redo, which restores
 * the step's after-states into m_set through applyStep, so the document's set changes only through
 * steps. save writes the set, clears the stack and reads the set back from its sources.
 */
#include "pictures/picturesdocument.h"

#include "common/core/regularfile.h"

#include <QDir>
#include <QUndoCommand>

#include <memory>

namespace mapsmith {

// One change of the set: for each picture number it changed, and for each
// layer whose count it changed, the state before and after. A step that
// sets a rule on a few pictures of ten thousand keeps those few.
class PictureSetStep : public QUndoCommand {
public:
    // The two item lists are walked together like a merge, which takes each as sorted by ascending
    // number. Every number in either list is compared once: for before {1, 3} and after {1, 2, 3},
    // the walk visits 1, 2 and 3.
    PictureSetStep(PicturesDocument* document, const QString& text, const PictureSet& before, const PictureSet& after)
        : QUndoCommand(text)
        , m_document(document)
    {
        for (const PictureLayer layer : {PictureLayer::Background, PictureLayer::Thing}) {
            if (before.layerState(layer) != after.layerState(layer))
                m_layers.push_back({layer, before.layerState(layer), after.layerState(layer)});
            // Every number either set knows, in order; the pending files
            // belong to numbers that have items.
            const auto& a = before.items(layer);
            const auto& b = after.items(layer);
            auto i = a.begin();
            auto j = b.begin();
            while (i != a.end() || j != b.end()) {
                // Takes the smaller of the two current numbers, or the other list's number when
                // one list is used up.
                const int number = j == b.end() || (i != a.end() && i->number < j->number) ? i->number : j->number;
                PictureSet::NumberState was = before.numberState(layer, number);
                PictureSet::NumberState is = after.numberState(layer, number);
                if (was != is)
                    m_numbers.push_back({layer, number, std::move(was), std::move(is)});
                // When both lists hold the number, both advance, so a shared number is not visited
                // twice.
                if (i != a.end() && i->number == number)
                    ++i;
                if (j != b.end() && j->number == number)
                    ++j;
            }
        }
    }
    bool changesSomething() const { return !m_numbers.empty() || !m_layers.empty(); }
    void undo() override { apply(false); }
    void redo() override { apply(true); }

private:
    // Undo and redo both go through applyStep, so each of them emits changed. Each stored state is
    // restored whole, whatever the set holds at that moment.
    void apply(bool forward)
    {
        m_document->applyStep([this, forward](PictureSet& set) {
            for (const Number& n : m_numbers)
                set.restoreNumber(n.layer, n.number, forward ? n.after : n.before);
            for (const Layer& l : m_layers)
                set.restoreLayer(l.layer, forward ? l.after : l.before);
        });
    }

    struct Number {
        PictureLayer layer;
        int number;
        PictureSet::NumberState before;
        PictureSet::NumberState after;
    };
    struct Layer {
        PictureLayer layer;
        PictureSet::LayerState before;
        PictureSet::LayerState after;
    };
    PicturesDocument* m_document;
    std::vector<Number> m_numbers;
    std::vector<Layer> m_layers;
};

PicturesDocument::PicturesDocument(PictureSet set, QObject* parent)
    : QObject(parent)
    , m_set(std::move(set))
{
    // Forwarding cleanChanged also reports undoing back to the saved state, not only edits.
    connect(&m_undo, &QUndoStack::cleanChanged, this, &PicturesDocument::changed);
}

PicturesDocument::~PicturesDocument()
{
    // The steps point back at the document: they go before it does.
    m_undo.clear();
}

void PicturesDocument::replaceSet(const PictureSet& set)
{
    // Replaces the set without an undo step. The stack's steps still refer to numbers of the old
    // set.
    m_set = set;
    emit changed();
}

void PicturesDocument::applyStep(const std::function<void(PictureSet&)>& step)
{
    step(m_set);
    emit changed();
}

void PicturesDocument::change(const QString& text, PictureSet after)
{
    // A step that changes nothing is dropped, and the unique_ptr deletes it, so no empty undo
    // entry appears.
    auto step = std::make_unique<PictureSetStep>(this, text, m_set, after);
    if (step->changesSomething())
        m_undo.push(step.release());
}

template <class Change>
void PicturesDocument::changeRules(PictureLayer layer, const QList<int>& numbers, const QString& text, Change change)
{
    // changed turns true only if some picture's record flag or rules really differ, so setting
    // rules that are already there makes no step.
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
    // A refused name returns its problem and changes nothing. Otherwise the result is nullopt,
    // even if no selected picture had an item.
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
    // Reached only for a kind value outside the enumerators.
    return false;
}

std::optional<common::GameError> PicturesDocument::settle(const PictureDifference& difference, Settle how)
{
    // A refused settle changes nothing and reports no error.
    if (!canSettle(difference, how))
        return std::nullopt;
    const PictureLayer layer = difference.layer;
    const int number = difference.number;
    PictureSet after = m_set;
    // Settling a count in either direction sets the editor count to editorFolderCount.
    if (difference.kind == DifferenceKind::CountDisagrees) {
        after.setEditorCount(layer, after.editorFolderCount(layer));
        change(QStringLiteral("改块数量"), std::move(after));
        return std::nullopt;
    }
    const PictureItem* item = m_set.item(layer, number);
    if (!item)
        return std::nullopt;
    const bool intoGame = how == Settle::TakeEditorIntoGame;
    // For NoRecord with a game file present, no bytes are copied, and only a record is added
    // below.
    if (difference.kind != DifferenceKind::NoRecord || item->gameFile.isEmpty()) {
        // The picture as the other tree holds it now: pending bytes, or its file.
        const std::optional<QByteArray> pending
            = intoGame ? m_set.pendingEditorPicture(layer, number) : m_set.pendingGamePicture(layer, number);
        const QString from = intoGame ? item->editorFile : item->gameFile;
        std::optional<QByteArray> bytes = pending;
        if (!bytes) {
            // Reads at most 64 MiB (64 << 20 = 67108864 bytes). A failed read returns the error
            // and leaves the set and the stack unchanged.
            common::Result<QByteArray> read = common::readRegularFile(from, qint64(64) << 20);
            if (!read)
                return common::GameError(read.error().number(), QStringLiteral("%1 读不出来（%2）")
                                                                    .arg(QDir::toNativeSeparators(from),
                                                                         read.error().description()));
            bytes = std::move(*read);
        }
        if (intoGame) {
            after.setPendingGamePicture(layer, number, *bytes);
        } else {
            after.setPendingEditorPicture(layer, number, *bytes);
            // Taking a game picture into the editor also resets the editor count.
            after.setEditorCount(layer, after.editorFolderCount(layer));
        }
    }
    // A thing taken into the game gets a record, as a new picture does.
    PictureItem& target = after.itemForChange(layer, number);
    // Only things get a record here, with default rules. Backgrounds taken into the game get none.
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
    // When no cell was added, no step is pushed.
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
    // A failed write returns before the stack is cleared, so the set and its undo history stay as
    // they were.
    if (auto failure = savePictureSet(m_set, writer))
        return failure;
    // What is on disk now is the set; the steps before it are steps of
    // another state of the files, so they go.
    m_undo.clear();
    // replaceSet emits changed, so watchers see the set as read back from disk.
    replaceSet(PictureSet::read(m_set.sources()));
    return std::nullopt;
}

} // namespace mapsmith
