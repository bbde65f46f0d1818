/*
 * Copies a game's data tree into a new folder of the user's own. copyDataTree first checks the
 * source with dataTreeProblem. It then builds the copy in a QTemporaryDir beside the target,
 * walking each data-tree entry with copyEntry and copyFile, and checks the result again. Only then
 * does it move the copy into place with renameat2 without replacing anything. Until that rename
 * the temporary folder is removed automatically, so any early return leaves nothing behind.
 * ownGamesFolder and freeOwnGamePath choose where such copies go.
 */
#include "game/gamecopy.h"

#include "common/core/gamefolder.h"
#include "common/core/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio> // renameat2
#include <fcntl.h>

namespace mapsmith {

namespace {

using common::GameError;

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

GameError copyError(const QString& text)
{
    return GameError(common::ErrPathFileAccess, text);
}

bool insideTree(const QString& path, const QString& root)
{
    // The separator test stops a sibling from counting as inside. Example: with root /g, the path
    // /g/x is inside, but /g2/x is not, though it starts with "/g".
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

std::optional<GameError> copyFile(const QString& from, const QString& to)
{
    QFile in;
    if (!common::openRegularFile(in, from))
        return copyError(QStringLiteral("%1 读不了：%2").arg(shown(from), common::openFailureReason(from)));
    QFile out(to);
    // NewOnly makes open fail if the destination already exists, so nothing is overwritten.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return copyError(QStringLiteral("%1 不能写入：%2").arg(shown(to), out.errorString()));
    // 1 << 16 is 65536 bytes, so even a large picture is copied with a bounded buffer.
    constexpr qint64 ChunkBytes = 1 << 16;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(ChunkBytes);
        // The read error is checked after each chunk, so a failed read cannot end as a short copy
        // taken for a whole one.
        if (in.error() != QFileDevice::NoError)
            return copyError(QStringLiteral("%1 读不了：%2").arg(shown(from), in.errorString()));
        if (out.write(chunk) != chunk.size())
            return copyError(QStringLiteral("%1 不能写入：%2").arg(shown(to), out.errorString()));
    }
    if (!out.flush())
        return copyError(QStringLiteral("%1 不能写入：%2").arg(shown(to), out.errorString()));
    // The map maker may change every file of their own copy.
    out.setPermissions(in.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return std::nullopt;
}

// One entry of the tree at `from` (below the canonical `root`) to `to`.
std::optional<GameError> copyEntry(const QString& from, const QString& to, const QString& root)
{
    const QFileInfo info(from);
    // isSymLink is tested first because QFileInfo's isDir and isFile follow links.
    if (info.isSymLink()) {
        // Only a link to a file of the tree itself is taken, as that file:
        // anything else could carry files from elsewhere into the copy.
        const QString target = info.canonicalFilePath();
        // canonicalFilePath is empty for a dangling link. A link to a folder resolves but fails
        // isFile, so it is refused as well. Example: a link to a file outside root fails
        // insideTree.
        if (target.isEmpty() || !insideTree(target, root) || !QFileInfo(target).isFile())
            return copyError(QStringLiteral("%1 是指向游戏文件夹之外、指向文件夹或什么也不指向的符号链接：不予复制")
                                 .arg(shown(from)));
        // The target's contents are copied as a plain file, so the copy itself holds no links.
        return copyFile(target, to);
    }
    if (info.isDir()) {
        // mkdir fails if `to` already exists. Its parent is always made first, since the walk runs
        // top-down.
        if (!QDir().mkdir(to))
            return copyError(QStringLiteral("文件夹 %1 不能创建").arg(shown(to)));
        const QStringList names
            = QDir(from).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
        for (const QString& name : names) {
            // The first failure stops the whole walk. The caller's temporary folder removes what
            // was copied.
            if (auto failure = copyEntry(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name, root))
                return failure;
        }
        return std::nullopt;
    }
    // Anything that is neither a link, a folder nor a regular file is refused, for example a fifo,
    // socket or device.
    if (!info.isFile())
        return copyError(QStringLiteral("%1 不是普通文件：不予复制").arg(shown(from)));
    return copyFile(from, to);
}

} // namespace

QString ownGamesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/wanderer/games");
}

QString freeOwnGamePath(const QString& gamesFolder)
{
    const QString base = QDir(gamesFolder).filePath(QStringLiteral("wanderer"));
    QString path = base;
    // isSymLink is tested too because exists() follows links and is false for a dangling link that
    // still takes the name. Example: if wanderer and wanderer-2 are taken, the result is
    // wanderer-3.
    for (int n = 2; QFileInfo(path).exists() || QFileInfo(path).isSymLink(); ++n)
        path = base + QLatin1Char('-') + QString::number(n);
    return path;
}

QStringList dataTreeEntries()
{
    return {QStringLiteral("bases"), QStringLiteral("data"), QStringLiteral("story.txt")};
}

std::optional<GameError> copyDataTree(const QString& gameFolder, const QString& target)
{
    // Canonical, so that insideTree compares link targets with the folder's real path, even when
    // gameFolder is itself reached through a link.
    const QString root = QFileInfo(gameFolder).canonicalFilePath();
    if (const auto problem = common::dataTreeProblem(gameFolder))
        return copyError(*problem);
    const QFileInfo place(target);
    // isSymLink catches a dangling link at the target, which exists() would miss.
    if (place.exists() || place.isSymLink())
        return copyError(QStringLiteral("%1 已经存在：不会覆盖").arg(shown(target)));
    const QString parent = place.absolutePath();
    if (!QDir().mkpath(parent))
        return copyError(QStringLiteral("文件夹 %1 不能创建").arg(shown(parent)));
    // Beside its place, so that the rename cannot cross file systems; a
    // failure removes it with everything copied so far.
    QTemporaryDir partial(QDir(parent).filePath(QStringLiteral(".%1.partial-XXXXXX").arg(place.fileName())));
    // If the target is …/wanderer, the temporary folder is …/.wanderer.partial- followed by
    // characters QTemporaryDir fills in.
    if (!partial.isValid())
        return copyError(QStringLiteral("文件夹 %1 不能写入：%2").arg(shown(parent), partial.errorString()));
    for (const QString& entry : dataTreeEntries()) {
        const QString from = root + QLatin1Char('/') + entry;
        // Entries the game lacks are skipped. A dangling link is still passed on, so that
        // copyEntry refuses it.
        if (!QFileInfo(from).exists() && !QFileInfo(from).isSymLink())
            continue;
        if (auto failure = copyEntry(from, partial.filePath(entry), root))
            return failure;
    }
    // Checked again on the copy, so a tree that is not whole is never moved into place.
    if (const auto problem = common::dataTreeProblem(partial.path()))
        return copyError(*problem);
    // Gives the top folder mode 0755: the owner may read, write and enter, and group and others
    // may read and enter.
    QFile::setPermissions(partial.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                              | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // Never over something that came meanwhile (a rename would replace an
    // empty folder).
    if (::renameat2(AT_FDCWD, QFile::encodeName(partial.path()).constData(), AT_FDCWD,
                    QFile::encodeName(place.absoluteFilePath()).constData(), RENAME_NOREPLACE)
        != 0) {
        // errno is saved at once, since building the message makes further calls that may change
        // it.
        const int error = errno;
        return copyError(QStringLiteral("%1 不能放到位：%2").arg(shown(target), qt_error_string(error)));
    }
    // Auto-removal is turned off only after a successful rename, so the temporary folder's
    // destructor leaves the finished copy alone.
    partial.setAutoRemove(false);
    return std::nullopt;
}

} // namespace mapsmith
