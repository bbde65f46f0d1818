#pragma once
// Live reload of what a map file's map is drawn and walked with, while the
// map file itself is reloaded by MapReloader: when the thing table or the
// background table changes, the tables are read again (so the figure is
// stopped or let through by the new rules at its next step), and when a
// picture the map shows changes, the map's pictures are read again. The
// figure stays where it stands.
//
// The files and their folders are watched (a picture replaced by a rename,
// as the editor writes them, is a change of its folder); a burst of events
// settles first. A table counts as changed when its bytes do, a picture when
// its file's identity (inode, size, times) does.
#include "map/mapreload.h"

#include "map/picturecache.h"
#include "common/core/timer.h"

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace mapreload {

class DataReloader : public QObject {
public:
    static constexpr int SettleMs = MapReloader::SettleMs;

    using Pictures = std::function<QStringList()>;
    using Apply = std::function<void()>;

    // `tables`: the table files; `pictures` gives the picture files the map
    // shows now. What they hold now is taken as seen.
    DataReloader(QStringList tables, Pictures pictures, Apply reloadTables, Apply redrawPictures,
                 QObject* parent = nullptr);

    common::Timer* settle() const { return m_settle; }

    // A change was seen: the settle timer runs (a running one keeps its countdown).
    void changed();
    // The settle timer's tick: what changed is read again.
    void settle_Timer();
    // The map was drawn anew (its file changed): its pictures, as they are
    // now, are the ones shown and watched.
    void mapDrawn();

private:
    QHash<QString, QByteArray> readTables() const;
    QHash<QString, std::optional<common::FileIdentity>> pictureVersions() const;
    void watch();

    QStringList m_tables;
    Pictures m_pictures;
    Apply m_reloadTables;
    Apply m_redrawPictures;
    QHash<QString, QByteArray> m_tableBytes;
    QHash<QString, std::optional<common::FileIdentity>> m_pictureVersions;
    QFileSystemWatcher m_watcher;
    common::Timer* m_settle;
};

} // namespace mapreload
