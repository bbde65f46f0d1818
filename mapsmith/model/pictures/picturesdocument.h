#pragma once
// The picture window's document: a picture set being edited, with its own
// undo stack. Every change is one undo step and is announced with changed();
// nothing reaches the disk before save().
#include "pictures/pictureimport.h"
#include "pictures/pictureset.h"
#include "pictures/picturewrite.h"

#include <QList>
#include <QObject>
#include <QUndoStack>

#include <functional>
#include <memory>

namespace mapsmith {

class PicturesDocument : public QObject {
    Q_OBJECT
public:
    explicit PicturesDocument(PictureSet set, QObject* parent = nullptr);
    ~PicturesDocument() override;

    const PictureSet& pictures() const { return m_set; }
    QUndoStack* undoStack() { return &m_undo; }
    bool isModified() const { return !m_undo.isClean(); }

    // One undo step each call; a call that changes nothing is none.
    void setPassable(const QList<int>& things, bool passable);
    void setFront(const QList<int>& things, bool front);
    void setWater(const QList<int>& backgrounds, bool water);
    // A name the tables cannot hold changes nothing; the reason is given back.
    std::optional<QString> setName(PictureLayer layer, const QList<int>& numbers, const QString& name);

    enum class Settle { TakeEditorIntoGame, TakeGameIntoEditor };
    // Whether a difference can be settled that way (an editor-only picture
    // cannot be taken from the game, for instance).
    static bool canSettle(const PictureDifference& difference, Settle how);
    // One undo step; nothing when it cannot be settled so, or with the
    // failure when the picture to take cannot be read.
    std::optional<common::GameError> settle(const PictureDifference& difference, Settle how);

    ImportPlan planImport(const QStringList& files, const ImportOptions& options,
                          const ImportProgress& progress = {}) const; // nothing changes
    void applyImport(const ImportPlan& plan, const ImportOptions& options); // one undo step

    // Writes both trees all-or-nothing; the document is clean afterwards
    // and holds the set as read back from disk (the undo history starts
    // anew: its steps were steps of the files as they were before).
    std::optional<common::GameError> save();
    std::optional<common::GameError> save(PictureFileWriter& writer);

signals:
    void changed();

private:
    friend class PictureSetStep;
    // Pushes the step from the set as it is to `after`.
    void change(const QString& text, PictureSet after);
    void replaceSet(const PictureSet& set);
    // An undo step's change made to the set.
    void applyStep(const std::function<void(PictureSet&)>& step);
    // A rule set on many pictures: one step with the changed ones.
    template <class Change>
    void changeRules(PictureLayer layer, const QList<int>& numbers, const QString& text, Change change);

    PictureSet m_set;
    QUndoStack m_undo;
};

} // namespace mapsmith
