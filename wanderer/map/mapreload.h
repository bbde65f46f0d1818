#pragma once
// Live reload of the map file the game was started on: every change of the
// file shows in the running game. The file and its folder are both watched,
// so that a file replaced by a rename (as atomic saves do) is seen as well as
// one written in place; a change starts a short settle timer, since a save
// comes as a burst of events, and its tick reads the file again.
//
// A file that cannot be read at that moment (deleted, unreadable, no
// longer a regular file) leaves the map as it is; the owner is told so and
// shows a notice. When it comes back, it is read again.
#include "common/core/mapfile.h"
#include "common/core/timer.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

#include <functional>

namespace mapreload {

class MapReloader : public QObject {
public:
    // Well below a second from the save to the picture, long enough for the
    // events of one save to arrive.
    static constexpr int SettleMs = 120;

    using Apply = std::function<void(const common::MapIds& ids)>;
    using Unreadable = std::function<void()>;

    // `ids` is what was read at start: the same map again is not applied a
    // second time.
    MapReloader(const QString& file, common::MapIds ids, Apply apply, Unreadable unreadable, QObject* parent = nullptr);

    const QString& file() const { return m_file; }
    common::Timer* settle() const { return m_settle; }

    // A change was seen: the settle timer runs (a running one keeps its countdown).
    void changed();
    // The settle timer's tick: read the file again and apply it if it changed.
    void settle_Timer();

private:
    void watch();

    QString m_file;
    common::MapIds m_ids;
    Apply m_apply;
    Unreadable m_unreadable;
    QFileSystemWatcher m_watcher;
    common::Timer* m_settle;
    bool m_lastUnreadable = false;
};

} // namespace mapreload
