#pragma once
// The recovery folder shared by every editor the user runs. Each running
// editor has a recovery file of its own there ("recovery-<time>-<pid>.mapsmith")
// and holds the lock beside it ("….mapsmith.lock") for as long as it runs.
// A recovery file whose lock nobody holds belongs to an editor that is gone:
// it may be offered back. A file from before files were per editor
// ("recovery.mapsmith") has no lock and counts as left behind too.
#include "recovery/ownerlock.h"
#include "recovery/recoveryfile.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace mapsmith {

class RecoveryFolder {
public:
    explicit RecoveryFolder(QString folder);
    ~RecoveryFolder();
    RecoveryFolder(const RecoveryFolder&) = delete;
    RecoveryFolder& operator=(const RecoveryFolder&) = delete;

    const QString& folder() const { return m_folder; }

    // This editor's own file; its name is made once, for this editor alone.
    const RecoveryFile& own() const { return m_own; }
    // Takes the own file's lock (making the folder when needed): true while
    // this editor holds it.
    bool claimOwn();

    // Recovery files left by editors that are no longer running, newest
    // first. Each is held for this editor from now on, so that no other
    // editor offers it at the same time, until it is released.
    std::vector<RecoveryFile> takeLeftBehind();
    // Lets go of a file taken by takeLeftBehind().
    void release(const RecoveryFile& file);
    // Releases every file still held except the given one.
    void releaseAllBut(const RecoveryFile& keep);
    // The editor ends: every lock it holds goes with its lock file (the
    // system would drop the locks anyway; the files would stay behind).
    void releaseAll();

private:
    QString m_folder;
    RecoveryFile m_own;
    OwnerLock m_ownLock;
    std::map<QString, std::unique_ptr<OwnerLock>> m_held;
};

} // namespace mapsmith
