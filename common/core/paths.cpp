/*
 * Builds file paths below the program folder, which setProgramFolder can replace. dataPath turns
 * backslashes into slashes and joins the two parts with exactly one slash. picturePath and
 * PictureFolder accept only ids that pass isSafeId; PictureFolder joins its folder once, so path()
 * only appends the id and extension. paletteCount reads a count file's first field as a number.
 */
#include "common/core/paths.h"

#include "common/core/fields.h"
#include "common/core/numbers.h"

#include <QCoreApplication>
#include <QDir>

namespace common {

namespace {
QString& folderOverride()
{
    // Shared by programFolder and setProgramFolder; empty means no replacement.
    static QString folder;
    return folder;
}
} // namespace

QString programFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString& folder)
{
    folderOverride() = folder;
}

QString dataPath(QStringView relative)
{
    QString tail = relative.toString();
    tail.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString base = programFolder();
    // "/game/" + "/pic" drops one slash and "/game" + "pic" gains one, giving "/game/pic" either
    // way.
    if (base.endsWith(QLatin1Char('/')) && tail.startsWith(QLatin1Char('/')))
        base.chop(1);
    else if (!base.endsWith(QLatin1Char('/')) && !tail.startsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + tail;
}

bool isSafeId(QStringView id)
{
    qsizetype i = 0;
    // Only one leading "-" is skipped: "-12" passes, "-" alone has zero digits and "1234567" has
    // seven, so both fail.
    if (i < id.size() && id[i] == QLatin1Char('-'))
        ++i;
    const qsizetype digits = id.size() - i;
    if (digits < 1 || digits > 6)
        return false;
    for (; i < id.size(); ++i) {
        if (id[i] < QLatin1Char('0') || id[i] > QLatin1Char('9'))
            return false;
    }
    return true;
}

std::optional<QString> picturePath(QStringView folder, QStringView id, QStringView extension)
{
    if (!isSafeId(id))
        return std::nullopt;
    return dataPath(folder.toString() + id.toString() + extension.toString());
}

PictureFolder::PictureFolder(QStringView folder, QStringView extension)
    // A safe id holds no separator, so joining the folder alone gives the
    // start of every path dataPath() would make with an id behind it.
    : m_folder(dataPath(folder))
    , m_extension(extension.toString().replace(QLatin1Char('\\'), QLatin1Char('/')))
{
}

std::optional<QString> PictureFolder::path(QStringView id) const
{
    if (!isSafeId(id))
        return std::nullopt;
    QString path;
    // Reserving the full length means the three appends allocate only once.
    path.reserve(m_folder.size() + id.size() + m_extension.size());
    path += m_folder;
    path += id;
    path += m_extension;
    return path;
}

std::optional<int> paletteCount(const QString& pictureFolder)
{
    FieldFile file(pictureFolder + QStringLiteral("/块数量.txt"));
    if (auto field = file.next()) {
        // "2.5" gives 2 after rounding half to even; "40000" is out of the 16-bit range and gives
        // none.
        if (auto count = wholeNumber16(*field))
            return int(*count);
    }
    return std::nullopt;
}

} // namespace common
