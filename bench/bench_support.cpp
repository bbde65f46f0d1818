/*
 * Provides what the benchmarks share: where the shipped game and editor data trees are, copying a
 * tree into a temporary folder, generated trees whose map cells each name their own picture file,
 * the lists of picture files each program reads in load order, and a common main body.
 * DistinctPictureTree and DistinctEditorTree first copy a shipped tree, then add the generated
 * pictures and map on top of it. The list functions only build paths; they read the map or count
 * files but never open the pictures. runBenchmarks must run before any benchmark that needs Qt,
 * because it creates the QApplication.
 */
#include "bench_support.h"

#include "common/core/mapfile.h"
#include "common/core/paths.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace bench {

QString shippedGameTree()
{
    return QStringLiteral(WANDERER_SOURCE_DATA_DIR "/wanderer");
}

QString shippedEditorTree()
{
    return QStringLiteral(WANDERER_SOURCE_DATA_DIR "/mapsmith");
}

void copyTree(const QString& from, const QString& to)
{
    // Walks only files, recursively, so empty folders are not copied; each target folder is
    // created before its copy because QFile::copy does not create folders.
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

namespace {
// A copy whose bytes differ from every other copy: a few bytes after the end
// of the picture, which the decoders never read. The programs decode each
// distinct file content once per load, so copies with equal bytes would not
// measure 900 decodings.
void copyWithTail(const QString& from, const QString& to, int k)
{
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        qFatal("cannot copy %s", qPrintable(from));
    // The tail is "copy " and k, so k=0 and k=1 give different bytes.
    out.write(in.readAll() + "copy " + QByteArray::number(k));
}
} // namespace

namespace {
// 450 background and 450 thing pictures above the shipped ids, each a copy
// of a shipped picture with bytes of its own, and a map naming them all.
void addDistinctPictures(const QString& pic, const QString& thi, const QString& mapFile)
{
    common::MapIds ids;
    // Each cell k gets background id 1000+k and thing id -(1000+k), e.g. k=0 writes pic 1000.jpg
    // and thi -1000.gif, copied from 1.jpg and -1.gif.
    for (int k = 0; k < common::MapCellCount; ++k) {
        const QString background = QString::number(1000 + k);
        const QString thing = QStringLiteral("-") + QString::number(1000 + k);
        copyWithTail(pic + QStringLiteral("1.jpg"), pic + background + QStringLiteral(".jpg"), k);
        copyWithTail(thi + QStringLiteral("-1.gif"), thi + thing + QStringLiteral(".gif"), k);
        ids.background[k] = background;
        ids.thing[k] = thing;
    }
    // A write failure ends the process, since a benchmark on a half-written tree would measure the
    // wrong work.
    if (const auto failure = common::writeMapFile(mapFile, ids))
        qFatal("cannot write %s: %s", qPrintable(mapFile), failure->what());
}
} // namespace

DistinctPictureTree::DistinctPictureTree()
{
    copyTree(shippedGameTree(), m_dir.path());
    // Map 44 is overwritten with the generated ids, so readers of this tree see the distinct
    // pictures.
    addDistinctPictures(m_dir.path() + QStringLiteral("/bases/pic/"), m_dir.path() + QStringLiteral("/bases/thi/"),
                        m_dir.path() + QStringLiteral("/data/maps/44.txt"));
}

DistinctEditorTree::DistinctEditorTree()
{
    copyTree(shippedEditorTree(), m_dir.path());
    addDistinctPictures(m_dir.path() + QStringLiteral("/pic/"), m_dir.path() + QStringLiteral("/thi/"), mapFile());
}

QStringList paletteFiles(const QString& editorTree)
{
    auto count = [&](const QString& file) {
        QFile in(editorTree + file);
        // The first line of the count file holds a count; a missing file counts as 0, and
        // non-numeric text also gives 0.
        return in.open(QIODevice::ReadOnly) ? in.readLine().trimmed().toInt() : 0;
    };
    // The empty thing picture comes first, then background pictures 1..n, then thing pictures
    // -1..-n.
    QStringList files{editorTree + QStringLiteral("/thi/0.gif")};
    for (int k = 1, n = count(QStringLiteral("/pic/块数量.txt")); k <= n; ++k)
        files << editorTree + QStringLiteral("/pic/%1.jpg").arg(k);
    for (int k = 1, n = count(QStringLiteral("/thi/块数量.txt")); k <= n; ++k)
        files << editorTree + QStringLiteral("/thi/-%1.gif").arg(k);
    return files;
}

QStringList editorMapPictureFiles(const QString& editorTree, const QString& mapFile)
{
    const common::MapIds ids = common::readMapFile(mapFile);
    QStringList files;
    for (int k = 0; k < common::MapCellCount; ++k) {
        // Two paths per cell, background then thing, the same order that mapPictureFiles uses.
        files << editorTree + QStringLiteral("/pic/") + ids.background[k] + QStringLiteral(".jpg");
        files << editorTree + QStringLiteral("/thi/") + ids.thing[k] + QStringLiteral(".gif");
    }
    return files;
}

QStringList mapPictureFiles(const QString& tree)
{
    const common::MapIds ids = common::readMapFile(tree + QStringLiteral("/data/maps/44.txt"));
    QStringList files;
    for (int k = 0; k < common::MapCellCount; ++k) {
        files << tree + QStringLiteral("/bases/pic/") + ids.background[k] + QStringLiteral(".jpg");
        files << tree + QStringLiteral("/bases/thi/") + ids.thing[k] + QStringLiteral(".gif");
    }
    return files;
}

QStringList canvasPictureFiles(const QString& editorTree)
{
    QStringList files;
    for (int k = 0; k < common::MapCellCount; ++k) {
        // Every cell repeats the same two files, so the list has many equal paths.
        files << editorTree + QStringLiteral("/pic/2.jpg");
        files << editorTree + QStringLiteral("/thi/0.gif");
    }
    return files;
}

int runBenchmarks(int argc, char** argv)
{
    // Set before the QApplication exists, since the platform is picked when it is built; a value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Unknown arguments end the run with status 1 before any benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
