#pragma once
// The map a play-test runs on: a file in the editor's own temporary folder,
// never the map maker's file (whose name and unsaved state stay as they
// are). Each editor has its own folder, so two editors never share a
// play-test; the folder goes with the editor.
#include "common/core/errors.h"
#include "common/core/mapfile.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace mapsmith {

// Where play-test folders go: the temporary folder ($TMPDIR, else /tmp),
// or /tmp when $TMPDIR names no folder this user can write to.
QString playTestParent();

class PlayTestFile {
public:
    PlayTestFile();
    ~PlayTestFile();
    PlayTestFile(const PlayTestFile&) = delete;
    PlayTestFile& operator=(const PlayTestFile&) = delete;

    // The file's name for a map that belongs to mapFile (empty: a new map):
    // its own name, so that the game's title names the map being tried.
    // Takes effect with the next write to a fresh name.
    void name(const QString& mapFile);
    // The full path, empty before the folder exists.
    const QString& path() const { return m_path; }

    // Writes the ids as a whole (the game reading it at the same moment sees
    // the old map or the new one, never half of one). Makes the folder the
    // first time. The failure says why in the user's words.
    std::optional<common::GameError> write(const common::MapIds& ids);

    // The folder and the file go now (the editor ends at once, without
    // this object's end).
    void remove();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_name;
    QString m_path;
};

} // namespace mapsmith
