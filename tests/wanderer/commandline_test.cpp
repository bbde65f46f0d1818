// The game's command line as a player types it: --help lists the window
// mode and the display options, and wrong values end with a message on
// stderr and the usage exit code, before anything is shown. --data plays
// with another data tree.
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Ended {
    int code = -1;
    QString out;
    QString err;
};

QProcessEnvironment offscreen()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A display the program can open (the offscreen one, 800 x 600), so that
    // a refusal is the command line's and not the missing display's.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

Ended runGame(const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(offscreen());
    process.start(QStringLiteral(WANDERER_PROGRAM), arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "the game did not end: " << arguments.join(QLatin1Char(' ')).toStdString();
    }
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

TEST(GameCommandLine, HelpListsTheWindowModeAndTheDisplayRules)
{
    const Ended run = runGame({QStringLiteral("--help")});
    EXPECT_EQ(run.code, 0);
    for (const char* line : {"--window", "--scale N", "F11", "方向键", "最大整数"})
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(line))) << line << "\n" << run.out.toStdString();
}

TEST(GameCommandLine, WrongValuesAreRefusedWithAMessageAndExitCodeTwo)
{
    struct Case {
        QStringList arguments;
        const char* said; // part of the message on stderr
    };
    const Case cases[] = {
        {{QStringLiteral("--window"), QStringLiteral("--scale"), QStringLiteral("0")}, "至少是 1"},
        {{QStringLiteral("--window"), QStringLiteral("--scale"), QStringLiteral("x")}, "正整数"},
        {{QStringLiteral("--window"), QStringLiteral("--scale=-1")}, "正整数"},
        {{QStringLiteral("--window"), QStringLiteral("--scale")}, "scale"},
        {{QStringLiteral("--scale"), QStringLiteral("2")}, "只能和 --window 一起用"},
        // The offscreen screen is 800 x 600: a window twice that does not fit.
        {{QStringLiteral("--window"), QStringLiteral("--scale"), QStringLiteral("100")}, "比屏幕"},
        {{QStringLiteral("--window"), QStringLiteral("--scale"), QStringLiteral("2")}, "最大是 --scale 1"},
        {{QStringLiteral("--window"), QStringLiteral("map.txt")}, "不接受参数"},
        {{QStringLiteral("--fullscreen")}, "未知选项"},
    };
    for (const Case& c : cases) {
        const std::string given = c.arguments.join(QLatin1Char(' ')).toStdString();
        const Ended run = runGame(c.arguments);
        EXPECT_EQ(run.code, 2) << given;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.said))) << given << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("--help"))) << given << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << given;
    }
}

// A folder that holds no data tree the game could play: each refused before
// any window, naming the folder and what is missing.
TEST(GameCommandLine, ADataFolderWithoutADataTreeIsRefused)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("file"));
    QFile(file).open(QIODevice::WriteOnly);
    const QString empty = dir.filePath(QStringLiteral("empty"));
    QDir().mkpath(empty);
    const QString half = dir.filePath(QStringLiteral("half"));
    QDir().mkpath(half + QStringLiteral("/bases/pic"));
    QDir().mkpath(half + QStringLiteral("/bases/man"));
    struct Case {
        QStringList arguments;
        QString said;
    };
    const Case cases[] = {
        {{QStringLiteral("--data"), dir.filePath(QStringLiteral("missing"))}, QStringLiteral("不存在")},
        {{QStringLiteral("--data"), file}, QStringLiteral("不是文件夹")},
        {{QStringLiteral("--data"), empty}, QStringLiteral("bases/pic")},
        {{QStringLiteral("--data"), half, QStringLiteral("--window")}, QStringLiteral("bases/thi")},
        {{QStringLiteral("--data"), QString()}, QStringLiteral("没有给出")},
    };
    for (const Case& c : cases) {
        const std::string given = c.arguments.join(QLatin1Char(' ')).toStdString();
        const Ended run = runGame(c.arguments);
        EXPECT_EQ(run.code, 2) << given;
        EXPECT_TRUE(run.err.contains(c.said)) << given << ": " << run.err.toStdString();
        if (!c.arguments[1].isEmpty()) {
            EXPECT_TRUE(run.err.contains(c.arguments[1])) << given << ": " << run.err.toStdString();
        }
        EXPECT_TRUE(run.out.isEmpty()) << given;
    }
}

// A good folder: the game plays with it, with --map too. The copy lacks a
// background the program's own tree has, and the game, told to say what it
// cannot show, names that picture in the copy.
TEST(GameCommandLine, TheGamePlaysWithTheDataTreeOfTheDataFolder)
{
    const testing_support::DataTree copy(QStringLiteral("wanderer"));
    copy.remove(QStringLiteral("bases/pic/7.jpg"));
    QTemporaryDir elsewhere;
    const QString map = elsewhere.filePath(QStringLiteral("play.txt"));
    {
        QFile file(map);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int k = 0; k < 450; ++k)
            file.write(k == 0 ? "\"7\",\"0\"\r\n" : "\"1\",\"0\"\r\n");
    }
    QProcess game;
    QProcessEnvironment environment = offscreen();
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("common.mapcells.debug=true"));
    game.setProcessEnvironment(environment);
    game.setReadChannel(QProcess::StandardError);
    game.start(QStringLiteral(WANDERER_PROGRAM), {QStringLiteral("--data"), copy.root(), QStringLiteral("--map"), map});
    const QString missing = QDir(copy.root()).filePath(QStringLiteral("bases/pic/7.jpg"));
    QString err;
    while (!err.contains(missing) && game.state() != QProcess::NotRunning && game.waitForReadyRead(30000))
        err += QString::fromLocal8Bit(game.readAllStandardError());
    EXPECT_TRUE(err.contains(missing)) << err.toStdString();
    EXPECT_EQ(game.state(), QProcess::Running) << "the game plays on";
    game.kill();
    game.waitForFinished();
}

} // namespace
