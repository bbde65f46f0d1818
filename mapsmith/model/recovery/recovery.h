#pragma once
// Unsaved work kept safe for one editor: while the map has changes that are
// not saved, the editor's own recovery file follows it (a few seconds
// behind); back at the saved state the file goes. Work restored from a file
// that an editor left behind stays in that file, held by this editor, until
// the map maker saves or gives up the map, so no undo can lose it.
#include "recovery/recoveryfolder.h"
#include "recovery/recoverywriter.h"

#include <QObject>

#include <optional>

namespace mapsmith {

class MapDocument;

class Recovery : public QObject {
public:
    Recovery(const QString& folder, MapDocument& document, QObject* parent = nullptr);
    ~Recovery() override;

    RecoveryWriter& writer() { return m_writer; }
    const RecoveryFile& own() const { return m_folder.own(); }
    // The file the map was restored from, while this editor keeps it.
    const std::optional<RecoveryFile>& restoredFrom() const { return m_restored; }

    // Files left by editors that are gone, newest first, held for this
    // editor until released or adopted.
    std::vector<RecoveryFile> takeLeftBehind() { return m_folder.takeLeftBehind(); }
    void release(const RecoveryFile& file) { m_folder.release(file); }
    // The map now holds this file's work: the file is kept until forget(),
    // every other file taken is let go.
    void adopt(const RecoveryFile& file);

    // The map is saved, or its changes were given up and what that was for
    // has happened: the own file and a restored one go.
    void forget();
    // The editor ends now (at once, without its destructors): the locks it
    // holds are given up and their files removed.
    void end() { m_folder.releaseAll(); }

    // Told after each write of the own file: nothing for success, else the failure.
    std::function<void(const std::optional<common::GameError>& failure)> onResult;
    // Told when a write set aside what stood in the own file's place.
    std::function<void(const QString& notice)> onSetAside;

private:
    void documentChanged();

    MapDocument& m_document;
    RecoveryFolder m_folder;
    RecoveryWriter m_writer;
    std::optional<RecoveryFile> m_restored;
};

} // namespace mapsmith
