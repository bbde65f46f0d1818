#pragma once
// Every data file lives at a fixed relative path below the program folder.
// Relative paths are written the classic way, with backslashes
// ("\\bases\\pic\\"), and joined with the platform's separator here.
#include <QString>
#include <QStringView>
#include <optional>

namespace common {

// The folder of the running program (or the one a test put in its place).
QString programFolder();
void setProgramFolder(const QString& folder);

// programFolder() + relative, e.g. dataPath(u"\\bases\\man\\u3.gif").
QString dataPath(QStringView relative);

// True when the text has the written form of a picture id: an optional "-"
// and one to six decimal digits, nothing else. Only such a text may become
// part of a file name, so no id read from a file can reach another folder.
bool isSafeId(QStringView id);

// folder + id + extension below the program folder, or nothing when the id is
// not safe (it then names no picture: the caller keeps the old one).
std::optional<QString> picturePath(QStringView folder, QStringView id, QStringView extension);

// The pictures of one folder and extension: path(id) is exactly
// picturePath(folder, id, extension), the folder's part made once. A map
// names 900 pictures, and making each path from the program folder up cost
// as much as a tenth of reading its file.
class PictureFolder {
public:
    PictureFolder(QStringView folder, QStringView extension);
    std::optional<QString> path(QStringView id) const;

private:
    QString m_folder; // below the program folder, as dataPath() joins it
    QString m_extension;
};

// How many pictures the palette of an editor's picture folder ("pic",
// "thi") shows: the first field of its count file "块数量.txt"; none when
// that cannot be read as a number.
std::optional<int> paletteCount(const QString& pictureFolder);

} // namespace common
