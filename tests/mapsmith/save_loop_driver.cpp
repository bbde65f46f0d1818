// Saves a large map over and over into one file with the editor's own save
// (mapsmith::saveCells), for tests/e2e/save_kill.sh, which kills this
// process at random moments and checks the file after each kill.
//
//   save_loop_driver expected DIR       writes the three maps' bytes to DIR/0.txt, 1.txt, 2.txt
//   save_loop_driver save FILE FIRST N  saves N times: save i writes map i mod 3, then
//                                       prints "saved i"
//
// The maps fill every cell with long ids (as a loaded map may carry), so
// that one save takes long enough to be cut short by a kill.
#include "commands/mapio.h"

#include "common/mapfile.h"
#include "common/stage.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <cstring>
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
        ids.thing[k] = which == 0 ? QString() : QStringLiteral("-") + QString(IdLength, QLatin1Char(Fill[which])) + cell;
    }
    return ids;
}

int usage()
{
    std::fprintf(stderr, "usage: save_loop_driver expected DIR | save FILE FIRST COUNT\n");
    return 2;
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
    if (argc != 5 || std::strcmp(argv[1], "save") != 0)
        return usage();

    const QString path = QString::fromLocal8Bit(argv[2]);
    const int first = std::atoi(argv[3]);
    const int count = std::atoi(argv[4]);

    // The canvas cells of the two maps, as the editor keeps them.
    std::vector<common::Sprite*> backgrounds[Maps], things[Maps];
    for (int which = 0; which < Maps; ++which) {
        const common::MapIds ids = map(which);
        for (int k = 0; k < common::MapCellCount; ++k) {
            backgrounds[which].push_back(new common::Sprite);
            backgrounds[which].back()->Tag = ids.background[k];
            things[which].push_back(new common::Sprite);
            things[which].back()->Tag = ids.thing[k];
        }
    }

    for (int i = first; i < first + count; ++i) {
        const int which = i % Maps;
        // The save gives map 0's empty thing ids "0" on the canvas; they are
        // emptied again so that every save of map 0 writes the same.
        if (which == 0) {
            for (common::Sprite* thing : things[0])
                thing->Tag.clear();
        }
        QString reason;
        if (!mapsmith::saveCells(path, backgrounds[which], things[which], &reason)) {
            std::fprintf(stderr, "save %d failed: %s\n", i, qPrintable(reason));
            return 1;
        }
        std::printf("saved %d\n", i);
        std::fflush(stdout);
    }
    for (int which = 0; which < Maps; ++which) {
        qDeleteAll(backgrounds[which]);
        qDeleteAll(things[which]);
    }
    return 0;
}
