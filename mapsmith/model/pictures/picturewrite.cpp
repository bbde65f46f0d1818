#include "pictures/picturewrite.h"

#include "common/core/fields.h"
#include "common/core/numbers.h"
#include "common/core/regularfile.h"
#include "game/setgamemap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <algorithm>
#include <vector>

namespace mapsmith {

namespace {

constexpr qint64 MostTableBytes = qint64(16) << 20;

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The lines of a table file without their line ends.
QList<QByteArray> linesOf(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

std::vector<QString> fieldsOf(const QByteArray& line)
{
    common::FieldReader reader(line);
    std::vector<QString> fields;
    while (auto field = reader.next())
        fields.push_back(common::decodeText(*field));
    return fields;
}

// Whether a line of the old table holds exactly this record.
bool lineHolds(const QByteArray& line, PictureLayer layer, const PictureRules& rules)
{
    const std::vector<QString> fields = fieldsOf(line);
    if (fields.size() != (isThing(layer) ? 4u : 3u) || fields[1] != rules.name)
        return false;
    if (!isThing(layer))
        return common::booleanField(fields[2]) == rules.water;
    const auto figureOnTop = common::wholeNumber16(fields[3]);
    return common::booleanField(fields[2]) == rules.passable && figureOnTop && (*figureOnTop == 0) == rules.front;
}

QByteArray recordLine(PictureLayer layer, int k, const PictureRules& rules)
{
    // Names were checked before they got here; a name that still has no
    // GBK form is written without the characters that have none.
    const QByteArray name = common::encodeText(rules.name).value_or(rules.name.toLatin1());
    QByteArray line = QByteArray::number(k) + ",\"" + name + "\",";
    if (isThing(layer))
        line += QByteArray(rules.passable ? "1" : "0") + "," + (rules.front ? "0" : "1");
    else
        line += rules.water ? "1" : "0";
    return line;
}

// An announced record the file does not hold: what the game reads for it.
PictureRules emptyRecord()
{
    return PictureRules{QString(), false, true, false};
}

QByteArray tableText(const PictureSet& set, PictureLayer layer, const QByteArray& old)
{
    const QList<QByteArray> lines = linesOf(old);
    int highest = std::max(set.tableHighestOnDisk(layer), 0);
    for (const PictureItem& item : set.items(layer))
        if (item.hasRecord)
            highest = std::max(highest, item.number);

    QByteArray out;
    const auto oldHighest = lines.isEmpty() ? std::nullopt : common::wholeNumber16(QString::fromLatin1(lines[0]));
    out += (oldHighest && *oldHighest == highest ? lines[0] : QByteArray::number(highest)) + "\r\n";
    for (int k = 0; k <= highest; ++k) {
        const PictureItem* item = k > 0 ? set.item(layer, k) : nullptr;
        // Record 0 (the empty thing) is no picture of the set: it stays as read.
        const PictureRules rules = item && item->hasRecord ? item->rules
                                                           : set.recordOnDisk(layer, k).value_or(emptyRecord());
        const bool kept = k + 1 < lines.size() && lineHolds(lines[k + 1], layer, rules);
        out += (kept ? lines[k + 1] : recordLine(layer, k, rules)) + "\r\n";
    }
    return out;
}

struct FileWrite {
    QString path;
    QByteArray bytes;
    std::optional<QByteArray> old; // what was there; none: nothing
};

common::GameError failed(const QString& text)
{
    return common::GameError(common::ErrPathFileAccess, text);
}

// A folder the save writes into: there (made when missing), no link to
// somewhere else, writable.
std::optional<QString> folderProblem(const QString& folder, QStringList& made)
{
    const QFileInfo info(folder);
    if (info.isSymLink())
        return QStringLiteral("文件夹 %1 是符号链接").arg(shown(folder));
    if (!info.exists()) {
        // The missing folders from the outermost in, to take away again.
        QStringList missing;
        for (QFileInfo up(folder); !up.exists() && !up.isSymLink(); up = QFileInfo(up.absolutePath()))
            missing.prepend(up.absoluteFilePath());
        if (!QDir().mkpath(folder))
            return QStringLiteral("文件夹 %1 不能建立").arg(shown(folder));
        made << missing;
        return std::nullopt;
    }
    if (!info.isDir())
        return QStringLiteral("%1 不是文件夹").arg(shown(folder));
    if (!info.isWritable())
        return QStringLiteral("文件夹 %1 不能写入").arg(shown(folder));
    return std::nullopt;
}

// A system call's failure: a full disk is said as such, anything else as an
// access failure, both with the system's own words.
common::GameError systemFailure(int error)
{
    const QString reason = QString::fromLocal8Bit(std::strerror(error));
    return common::GameError(error == ENOSPC ? common::ErrDiskFull : common::ErrPathFileAccess, reason);
}

} // namespace

std::optional<common::GameError> PictureFileWriter::write(const QString& path, const QByteArray& bytes)
{
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return common::writeFileAtomically(path, bytes);
    // A new file: written beside its place and renamed into it, so that it
    // is whole or not there; flushed to the disk by sync().
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    file.setAutoRemove(true);
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return common::GameError(common::ErrPathFileAccess, file.errorString());
    file.close();
    if (::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return systemFailure(errno);
    file.setAutoRemove(false);
    return std::nullopt;
}

std::optional<common::GameError> PictureFileWriter::sync(const QStringList& folders)
{
    for (const QString& folder : folders) {
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return systemFailure(errno);
        // One flush of the file system the folder is on: the new files and
        // the folder's entries for them.
        const int done = ::syncfs(fd);
        const int error = errno;
        ::close(fd);
        if (done != 0)
            return systemFailure(error);
    }
    return std::nullopt;
}

std::optional<common::GameError> PictureFileWriter::remove(const QString& path)
{
    QFile file(path);
    if (!QFileInfo::exists(path) || file.remove())
        return std::nullopt;
    return common::GameError(common::ErrPathFileAccess, file.errorString());
}

QByteArray thingTableText(const PictureSet& set, const QByteArray& old)
{
    return tableText(set, PictureLayer::Thing, old);
}

QByteArray backgroundTableText(const PictureSet& set, const QByteArray& old)
{
    return tableText(set, PictureLayer::Background, old);
}

std::optional<common::GameError> savePictureSet(const PictureSet& set, PictureFileWriter& writer)
{
    std::vector<FileWrite> writes;
    std::vector<FileWrite> backups;
    for (const PictureLayer layer : {PictureLayer::Background, PictureLayer::Thing}) {
        bool gameChanges = false;
        for (const PictureItem& item : set.items(layer)) {
            if (auto bytes = set.pendingEditorPicture(layer, item.number))
                writes.push_back({set.editorPicturePath(layer, item.number), *bytes, {}});
            if (auto bytes = set.pendingGamePicture(layer, item.number)) {
                writes.push_back({set.gamePicturePath(layer, item.number), *bytes, {}});
                gameChanges = true;
            }
            gameChanges = gameChanges || item.hasRecord != set.recordOnDisk(layer, item.number).has_value()
                       || (item.hasRecord && item.rules != set.recordOnDisk(layer, item.number));
        }
        const std::optional<int> count = set.editorCount(layer);
        if (set.hasEditorTree() && count && count != set.editorCountOnDisk(layer))
            writes.push_back({set.countFilePath(layer), QByteArray::number(*count) + "\r\n", {}});
        if (!set.hasGameTree() || !gameChanges)
            continue;

        const QString table = set.tablePath(layer);
        if (!set.tableRead(layer))
            return failed(QStringLiteral("表格 %1 读不出来，改动会丢掉它的记录：什么都没有写入。").arg(shown(table)));
        const common::Result<QByteArray> old = common::readRegularFile(table, MostTableBytes);
        if (!old)
            return failed(QStringLiteral("表格 %1 读不出来（%2）：什么都没有写入。").arg(shown(table), old.error().description()));
        const QByteArray text = tableText(set, layer, *old);
        if (text == *old)
            continue;
        // The old table is kept as a numbered copy, as "设为游戏地图" keeps the map.
        backups.push_back({table + QLatin1Char('.') + QString::number(nextBackupNumber(table)), *old, {}});
        writes.push_back({table, text, {}});
    }
    if (writes.empty())
        return std::nullopt;

    // Every folder is checked before the first file is written.
    QStringList madeFolders;
    const auto takeBackFolders = [&madeFolders] {
        for (auto it = madeFolders.rbegin(); it != madeFolders.rend(); ++it)
            QDir().rmdir(*it);
    };
    QSet<QString> folders;
    for (const FileWrite& write : writes)
        folders.insert(QFileInfo(write.path).absolutePath());
    QStringList sortedFolders(folders.begin(), folders.end());
    sortedFolders.sort();
    for (const QString& folder : sortedFolders) {
        if (auto problem = folderProblem(folder, madeFolders)) {
            takeBackFolders();
            return failed(QStringLiteral("%1：什么都没有写入。").arg(*problem));
        }
    }
    for (FileWrite& write : writes) {
        const QFileInfo info(write.path);
        if (info.isSymLink() || (info.exists() && !info.isFile())) {
            takeBackFolders();
            return failed(QStringLiteral("%1 不是普通文件：什么都没有写入。").arg(shown(write.path)));
        }
        if (info.exists()) {
            const common::Result<QByteArray> old = common::readRegularFile(write.path, MostTableBytes * 4);
            if (!old) {
                takeBackFolders();
                return failed(QStringLiteral("%1 读不出来（%2）：什么都没有写入。").arg(shown(write.path), old.error().description()));
            }
            write.old = *old;
        }
    }

    // Backups first, then the pictures, flushed to the disk before the count
    // files and tables name them. On a failure everything done so far is
    // taken back in the reverse order.
    std::vector<FileWrite> all = backups;
    const auto isPicture = [](const FileWrite& write) { return !write.path.endsWith(QLatin1String(".txt")); };
    std::stable_partition(writes.begin(), writes.end(), isPicture);
    const auto firstTable = std::find_if_not(writes.begin(), writes.end(), isPicture);
    const std::size_t syncAt = backups.size() + std::size_t(firstTable - writes.begin());
    all.insert(all.end(), writes.begin(), writes.end());
    QStringList pictureFolders;
    for (auto it = writes.begin(); it != firstTable; ++it)
        if (!pictureFolders.contains(QFileInfo(it->path).absolutePath()))
            pictureFolders << QFileInfo(it->path).absolutePath();
    for (std::size_t k = 0; k <= all.size(); ++k) {
        std::optional<common::GameError> problem;
        QString failedPath;
        if (k == syncAt && !pictureFolders.isEmpty()) {
            problem = writer.sync(pictureFolders);
            failedPath = pictureFolders.join(QStringLiteral("、"));
        }
        if (!problem && k < all.size()) {
            problem = writer.write(all[k].path, all[k].bytes);
            failedPath = shown(all[k].path);
        }
        if (!problem)
            continue;
        QStringList notRestored;
        for (std::size_t j = k; j-- > 0;) {
            const FileWrite& done = all[j];
            const std::optional<common::GameError> undone = done.old ? writer.write(done.path, *done.old) : writer.remove(done.path);
            if (undone)
                notRestored << shown(done.path);
        }
        takeBackFolders();
        QString text = QStringLiteral("%1 不能写入（%2）").arg(failedPath, problem->description());
        text += notRestored.isEmpty()
                  ? QStringLiteral("：两边的文件都保持原样。")
                  : QStringLiteral("；这些文件没能恢复原样：%1").arg(notRestored.join(QStringLiteral("、")));
        return failed(text);
    }
    return std::nullopt;
}

std::optional<common::GameError> savePictureSet(const PictureSet& set)
{
    PictureFileWriter writer;
    return savePictureSet(set, writer);
}

} // namespace mapsmith
