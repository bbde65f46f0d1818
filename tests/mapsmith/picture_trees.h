#pragma once
// A small editor tree and game tree that agree, for the picture model's
// tests to spoil one thing at a time: backgrounds 1 and 2, things 1 and 2,
// each the same picture in both trees, both count files at 2, and tables
// whose records describe them. Plus a snapshot of every file below a
// folder, to see that a failed write left the trees as they were.
#include "pictures/pictureset.h"

#include "support/fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMap>

#include <gtest/gtest.h>

namespace pictures_testing {

// GBK bytes of the thing table the trees start with ("树", "花").
inline const QByteArray ThingTable = "2\r\n0,\"\xce\xde\",1,1\r\n1,\"\xca\xf7\",0,1\r\n2,\"\xbb\xa8\",1,0\r\n";
// And of the background table ("草地", "河水": water).
inline const QByteArray BackgroundTable = "2\r\n0,\"\xce\xde\",0\r\n1,\"\xb2\xdd\xb5\xd8\",0\r\n2,\"\xba\xd3\xcb\xae\",1\r\n";

// A 32 × 32 picture of one colour, in the form its file name asks for; a
// thing's GIF is written as a PNG (read by its content), as the fixtures do.
inline void writeCell(const testing_support::DataTree& tree, const QString& relative, unsigned rgb)
{
    tree.writePicture(relative, 32, 32, rgb);
}

class PictureTrees {
public:
    PictureTrees()
    {
        for (int n : {1, 2}) {
            const unsigned background = 0x204000u + unsigned(n) * 0x10;
            const unsigned thing = 0x802000u + unsigned(n) * 0x10;
            writeCell(editor, QStringLiteral("pic/%1.jpg").arg(n), background);
            writeCell(editor, QStringLiteral("thi/-%1.gif").arg(n), thing);
            // The same files in the game: equal bytes.
            QDir().mkpath(game.path(QStringLiteral("bases/pic")));
            QDir().mkpath(game.path(QStringLiteral("bases/thi")));
            QFile::copy(editor.path(QStringLiteral("pic/%1.jpg").arg(n)), game.path(QStringLiteral("bases/pic/%1.jpg").arg(n)));
            QFile::copy(editor.path(QStringLiteral("thi/-%1.gif").arg(n)), game.path(QStringLiteral("bases/thi/-%1.gif").arg(n)));
        }
        writeCell(editor, QStringLiteral("thi/0.gif"), 0xffffff);
        writeCell(game, QStringLiteral("bases/thi/0.gif"), 0xffffff);
        editor.write(QStringLiteral("pic/块数量.txt"), "2\r\n");
        editor.write(QStringLiteral("thi/块数量.txt"), "2\r\n");
        game.write(QStringLiteral("bases/thi/TID.txt"), ThingTable);
        game.write(QStringLiteral("bases/pic/PID.txt"), BackgroundTable);
    }

    mapsmith::PictureSources sources() const { return {editor.root(), game.root()}; }
    mapsmith::PictureSet read() const { return mapsmith::PictureSet::read(sources()); }

    testing_support::DataTree editor;
    testing_support::DataTree game;
};

// Every file below a folder, by its path relative to it, with its bytes.
inline QMap<QString, QByteArray> snapshot(const QString& root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        files.insert(QDir(root).relativeFilePath(path), file.readAll());
    }
    return files;
}

} // namespace pictures_testing
