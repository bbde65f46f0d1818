// The game's command line as a player types it: --help lists the window
// mode and the display options, and wrong values end with a message on
// stderr and the usage exit code, before anything is shown.
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

struct Ended {
    int code = -1;
    QString out;
    QString err;
};

Ended runGame(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A display the program can open (the offscreen one, 800 x 600), so that
    // a refusal is the command line's and not the missing display's.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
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

} // namespace
