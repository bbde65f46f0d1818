// Saves a large map over and over into one file with the editor's own save
// (mapsmith::saveDocument), for tests/e2e/save_kill.sh, which kills this
// process at random moments and checks the file after each kill.
//
//   save_loop_driver expected DIR       writes the three maps' bytes to DIR/0.txt, 1.txt, 2.txt
//   save_loop_driver save FILE FIRST N  saves N times: save i writes map i mod 3, then
//                                       prints "saved i"
//   save_loop_driver recover DIR FIRST N  writes the recovery file in DIR N times, as
//                                       the editor's recovery writer does (on its
//                                       thread): write i holds map i mod 3, then
//                                       prints "written i"
//   save_loop_driver recovered DIR      prints which map the recovery file in DIR
//                                       holds (0, 1 or 2), or why it holds none
//
// The maps fill every cell with long ids (as a loaded map may carry), so
// that one save takes long enough to be cut short by a kill.
#include "commands/mapio.h"
#include "document/mapdocument.h"
#include "recovery/recoveryfile.h"
#include "recovery/recoverywriter.h"

#include "common/core/mapfile.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int IdLength = 1500; // about 1.3 MB per map
constexpr int Maps = 3;
const char Fill[Maps] = {'1', '7', '5'};

common::MapIds map(int which)
{
    common::MapIds ids;
    for (int k = 0; k < common::MapCellCount; ++k) {
        const QString cell = QString::number(k);
        ids.background[k] = QString(IdLength, QLatin1Char(Fill[which])) + cell;
        // Map 0 leaves every thing id empty (the save writes "0"), the others not.
        ids.thing[k]
            = which == 0 ? QString() : QStringLiteral("-") + QString(IdLength, QLatin1Char(Fill[which])) + cell;
    }
    return ids;
}

mapsmith::MapCells cellsOf(const common::MapIds& ids)
{
    mapsmith::MapCells cells;
    for (std::size_t k = 0; k < std::size_t(common::MapCellCount); ++k) {
        cells.background[k].id = ids.background[k];
        cells.thing[k].id = ids.thing[k];
    }
    return cells;
}

// The one recovery file the runs share.
mapsmith::RecoveryFile recoveryFile(const QString& folder)
{
    return mapsmith::RecoveryFile(QDir(folder).filePath(QStringLiteral("recovery.mapsmith")));
}

int usage()
{
    std::fprintf(stderr, "usage: save_loop_driver expected DIR | save FILE FIRST COUNT | recover DIR FIRST COUNT"
                         " | recovered DIR\n");
    return 2;
}

int recover(const QString& folder, int first, int count)
{
    common::MapIds current;
    mapsmith::RecoveryWriter writer(recoveryFile(folder), [&] {
        return mapsmith::RecoveryData{QStringLiteral("/maps/big.txt"), current};
    });
    bool failed = false;
    writer.onResult = [&](const std::optional<common::GameError>& failure) {
        if (failure) {
            std::fprintf(stderr, "recovery write failed: %s\n", qPrintable(failure->description()));
            failed = true;
        }
    };
    for (int i = first; i < first + count; ++i) {
        current = map(i % Maps);
        writer.writeNow();
        writer.finishWrite();
        if (failed)
            return 1;
        std::printf("written %d\n", i);
        std::fflush(stdout);
    }
    return 0;
}

int recovered(const QString& folder)
{
    mapsmith::RecoveryData read;
    if (const auto failure = recoveryFile(folder).read(read)) {
        std::printf("none: %s\n", qPrintable(failure->description()));
        return 0;
    }
    const mapsmith::RecoveryData* data = &read;
    for (int which = 0; which < Maps; ++which) {
        const common::MapIds ids = map(which);
        if (data->ids.background == ids.background && data->ids.thing == ids.thing
            && data->fileName == QStringLiteral("/maps/big.txt")) {
            std::printf("%d\n", which);
            return 0;
        }
    }
    std::printf("none: a map that was never written\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "expected") == 0) {
        for (int which = 0; which < Maps; ++which) {
            QFile file(QString::fromLocal8Bit(argv[2]) + QStringLiteral("/%1.txt").arg(which));
            const common::MapIds ids = map(which);
            if (!file.open(QIODevice::WriteOnly) || file.write(common::mapFileBytes(ids)) < 0)
                return 1;
        }
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "recovered") == 0)
        return recovered(QString::fromLocal8Bit(argv[2]));
    if (argc == 5 && std::strcmp(argv[1], "recover") == 0)
        return recover(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    if (argc != 5 || std::strcmp(argv[1], "save") != 0)
        return usage();

    const QString path = QString::fromLocal8Bit(argv[2]);
    const int first = std::atoi(argv[3]);
    const int count = std::atoi(argv[4]);

    // The maps as the editor keeps them: a document each.
    std::vector<std::unique_ptr<mapsmith::MapDocument>> documents;
    for (int which = 0; which < Maps; ++which) {
        documents.push_back(std::make_unique<mapsmith::MapDocument>(mapsmith::CellValue{}, mapsmith::CellValue{}));
        documents.back()->load(cellsOf(map(which)), QString());
    }

    for (int i = first; i < first + count; ++i) {
        const int which = i % Maps;
        // The save gives map 0's empty thing ids "0"; they are emptied again
        // (by loading it again) so that every save of map 0 writes the same.
        if (which == 0)
            documents[0]->load(cellsOf(map(0)), QString());
        if (const auto failure = mapsmith::saveDocument(path, *documents[std::size_t(which)])) {
            std::fprintf(stderr, "save %d failed: %s\n", i, qPrintable(failure->description()));
            return 1;
        }
        std::printf("saved %d\n", i);
        std::fflush(stdout);
    }
    return 0;
}
