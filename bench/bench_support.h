#pragma once
// Shared pieces of the benchmarks: the shipped data tree and a generated one.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace bench {

QString shippedGameTree();
QString shippedEditorTree();

// Copies every file below `from` to the same place below `to`.
void copyTree(const QString& from, const QString& to);

// A copy of the shipped game tree whose map 44 has 900 different ids: every
// cell names its own background and thing picture file.
class DistinctPictureTree {
public:
    DistinctPictureTree();
    QString root() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// The picture files the map screen reads for map 44 of a tree, in load order.
QStringList mapPictureFiles(const QString& tree);

// The picture files the editor's canvas build reads, in load order: for each
// of the 450 cells the background picture 2 and the empty thing picture.
QStringList canvasPictureFiles(const QString& editorTree);

// Runs benchmarks inside a QApplication (offscreen unless told otherwise).
int runBenchmarks(int argc, char** argv);

} // namespace bench
