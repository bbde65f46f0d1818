#include "map/mapreload.h"

#include <QFileInfo>

namespace mapreload {

MapReloader::MapReloader(const QString& file, common::MapIds ids, Apply apply, Unreadable unreadable, QObject* parent)
    : QObject(parent)
    , m_file(file)
    , m_ids(std::move(ids))
    , m_apply(std::move(apply))
    , m_unreadable(std::move(unreadable))
    , m_settle(new common::Timer(
          SettleMs, [this] { settle_Timer(); }, this))
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { changed(); });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { changed(); });
    watch();
}

void MapReloader::watch()
{
    // A file replaced by a rename is a new file: the watch on the old one
    // is gone, so it is set again after every change. The folder's watch
    // sees the rename itself, and the file coming back after a delete.
    const QString folder = QFileInfo(m_file).absolutePath();
    if (!m_watcher.directories().contains(folder))
        m_watcher.addPath(folder);
    if (!m_watcher.files().contains(m_file) && QFileInfo(m_file).isFile())
        m_watcher.addPath(m_file);
}

void MapReloader::changed()
{
    m_settle->setEnabled(true);
}

void MapReloader::settle_Timer()
{
    m_settle->setEnabled(false);
    watch();
    // Read no further than the last cell: a file grown huge (or replaced by
    // one) costs no more than a map.
    std::optional<common::MapIds> ids = common::readMapFileIfReadable(m_file);
    if (!ids) {
        // Told once per spell of trouble, not at every event of the folder.
        if (!m_lastUnreadable && m_unreadable)
            m_unreadable();
        m_lastUnreadable = true;
        return;
    }
    m_lastUnreadable = false;
    // Other files of the folder change too; the same map is not drawn again.
    if (ids->background == m_ids.background && ids->thing == m_ids.thing)
        return;
    m_ids = std::move(*ids);
    if (m_apply)
        m_apply(m_ids);
}

} // namespace mapreload
