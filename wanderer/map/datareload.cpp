/*
 * Reloads the map's data when its files change on disk. The watcher's file and folder signals only
 * arm the settle timer; when it fires, the tables are read again byte for byte and the pictures'
 * file identities taken again, and each callback runs only when its own set differs from the one
 * kept. mapDrawn should follow each redraw, so that the tracked pictures and their watches match
 * what the map shows.
 */
#include "map/datareload.h"

#include "common/core/regularfile.h"

#include <QFileInfo>
#include <QSet>

namespace mapreload {

namespace {
// Far above any table the editor writes (a record per picture id).
constexpr qint64 TableMaxBytes = 16 * 1024 * 1024;
} // namespace

DataReloader::DataReloader(QStringList tables, Pictures pictures, Apply reloadTables, Apply redrawPictures,
                           QObject* parent)
    : QObject(parent)
    , m_tables(std::move(tables))
    , m_pictures(std::move(pictures))
    , m_reloadTables(std::move(reloadTables))
    , m_redrawPictures(std::move(redrawPictures))
    , m_settle(new common::Timer(
          SettleMs, [this] { settle_Timer(); }, this))
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { changed(); });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { changed(); });
    // Read once here, so the first change is judged against the tables as they were at
    // construction.
    m_tableBytes = readTables();
    mapDrawn();
}

QHash<QString, QByteArray> DataReloader::readTables() const
{
    // A table that cannot be read counts as empty: when it comes back, it
    // has changed.
    QHash<QString, QByteArray> bytes;
    for (const QString& table : m_tables) {
        const common::Result<QByteArray> read = common::readRegularFile(table, TableMaxBytes);
        bytes.insert(table, read ? *read : QByteArray());
    }
    return bytes;
}

QHash<QString, std::optional<common::FileIdentity>> DataReloader::pictureVersions() const
{
    QHash<QString, std::optional<common::FileIdentity>> versions;
    // With no pictures callback no picture is tracked, the versions stay empty and redrawPictures
    // is never called.
    if (m_pictures) {
        for (const QString& picture : m_pictures())
            versions.insert(picture, common::fileIdentity(picture));
    }
    return versions;
}

void DataReloader::mapDrawn()
{
    m_pictureVersions = pictureVersions();
    watch();
}

void DataReloader::watch()
{
    // Files replaced by a rename are new files: their watches are set again
    // after every change, the folders' watches see the renames themselves.
    QSet<QString> folders;
    QStringList files = m_tables;
    files += m_pictureVersions.keys();
    const QStringList watchedFiles = m_watcher.files();
    const QStringList watchedFolders = m_watcher.directories();
    QStringList newFiles;
    for (const QString& file : files) {
        folders.insert(QFileInfo(file).absolutePath());
        // Only existing files get a watch; a missing one is seen through its folder's watch and
        // added by a later call.
        if (!watchedFiles.contains(file) && QFileInfo(file).isFile())
            newFiles << file;
    }
    QStringList newFolders;
    for (const QString& folder : folders) {
        if (!watchedFolders.contains(folder) && QFileInfo(folder).isDir())
            newFolders << folder;
    }
    if (!newFolders.isEmpty())
        m_watcher.addPaths(newFolders);
    if (!newFiles.isEmpty())
        m_watcher.addPaths(newFiles);
}

void DataReloader::changed()
{
    // Nothing is read here: repeated signals before the tick arm the same timer, so a burst of
    // writes leads to one reread.
    m_settle->setEnabled(true);
}

void DataReloader::settle_Timer()
{
    // Disarmed before the callbacks run, so a change signalled while they run arms it again for
    // another pass.
    m_settle->setEnabled(false);
    const QHash<QString, QByteArray> tables = readTables();
    if (tables != m_tableBytes) {
        m_tableBytes = tables;
        if (m_reloadTables)
            m_reloadTables();
    }
    const auto versions = pictureVersions();
    if (versions != m_pictureVersions) {
        m_pictureVersions = versions;
        if (m_redrawPictures)
            m_redrawPictures();
    }
    watch();
}

} // namespace mapreload
