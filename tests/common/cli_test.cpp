// The command line of both programs: what is run, answered or refused.
#include "common/core/cli.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using common::CommandLine;
using common::CommandLineSpec;
using Outcome = common::CommandLine::Outcome;

namespace {

// The game's spec leaves the file argument and its help empty, so it takes no positional argument
// at all; the help test below expects its help to say it accepts no other arguments exactly when
// this name is empty.
const CommandLineSpec Game{QStringLiteral("wanderer"), QStringLiteral("game"), {}, {}};
// The editor's spec names a file argument and its help text, so it accepts at most one map file,
// and its help must show that name in brackets together with this text.
const CommandLineSpec Editor{QStringLiteral("mapsmith"), QStringLiteral("editor"), QStringLiteral("地图文件"),
                             QStringLiteral("loaded at start")};

// One row of the table: file is checked only for Run, message only for Error; every other outcome
// must leave the message empty.
struct Case {
    const char* name;
    const CommandLineSpec* spec;
    QStringList arguments;
    Outcome outcome;
    QString file;    // Run: the file to open, relative to the work folder
    QString message; // Error: a part of the message
};

class CommandLineTest : public ::testing::Test {
protected:
    // Changes into a fresh folder whose name has a space and Chinese characters, holding a
    // subfolder and an empty map file, so relative arguments resolve against root.
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        // Spaces and Chinese characters in the folder the program starts in.
        root = work.path() + QStringLiteral("/地图 文件夹");
        ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/a folder")));
        QFile map(root + QStringLiteral("/44 地图.txt"));
        ASSERT_TRUE(map.open(QIODevice::WriteOnly));
        // Kept so TearDown can go back; otherwise later tests would run inside a folder that
        // QTemporaryDir deletes when the fixture ends.
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(root));
    }
    void TearDown() override { QDir::setCurrent(previous); }

    QTemporaryDir work;
    QString root;
    QString previous;
};

TEST_F(CommandLineTest, OutcomesOfBothPrograms)
{
    // Precedence shown here: help beats version, and any unknown option beats help. A map that
    // does not exist still runs, since only folders and empty names are refused.
    const Case cases[] = {
        {"game without arguments", &Game, {}, Outcome::Run, {}, {}},
        {"game help", &Game, {"--help"}, Outcome::Help, {}, {}},
        {"game short help", &Game, {"-h"}, Outcome::Help, {}, {}},
        {"game version", &Game, {"--version"}, Outcome::Version, {}, {}},
        {"game short version", &Game, {"-v"}, Outcome::Version, {}, {}},
        {"help wins over version", &Game, {"--version", "--help"}, Outcome::Help, {}, {}},
        {"game given a file", &Game, {"44.txt"}, Outcome::Error, {}, "不接受参数：44.txt"},
        {"game given an unknown option", &Game, {"--fullscreen"}, Outcome::Error, {}, "未知选项：fullscreen"},
        {"a single dash word is one option", &Game, {"-platform", "xcb"}, Outcome::Error, {}, "未知选项：platform"},
        {"an unknown option beats help", &Game, {"--help", "--x"}, Outcome::Error, {}, "未知选项：x"},
        {"help takes no value", &Game, {"--help=1"}, Outcome::Error, {}, "help"},
        {"editor without arguments", &Editor, {}, Outcome::Run, {}, {}},
        {"editor given a map", &Editor, {"44 地图.txt"}, Outcome::Run, "44 地图.txt", {}},
        {"editor given a missing map", &Editor, {"gone.txt"}, Outcome::Run, "gone.txt", {}},
        {"a file after -- may start with a dash", &Editor, {"--", "-3.txt"}, Outcome::Run, "-3.txt", {}},
        {"editor help with a file", &Editor, {"44 地图.txt", "--help"}, Outcome::Help, {}, {}},
        {"editor given a folder", &Editor, {"a folder"}, Outcome::Error, {}, "“a folder”是文件夹"},
        {"editor given the work folder", &Editor, {"."}, Outcome::Error, {}, "是文件夹"},
        {"editor given two maps", &Editor, {"1.txt", "2.txt"}, Outcome::Error, {}, "只能给一个地图文件"},
        {"editor given an empty name", &Editor, {""}, Outcome::Error, {}, "地图文件为空"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLine line = common::parseCommandLine(*c.spec, c.arguments);
        EXPECT_EQ(line.outcome, c.outcome);
        if (c.outcome == Outcome::Run) {
            // A Run file comes back absolute: "44 地图.txt" is expected as root + "/44 地图.txt". No
            // file given means an empty path.
            EXPECT_EQ(line.file, c.file.isEmpty() ? QString() : root + QLatin1Char('/') + c.file);
        }
        if (c.outcome == Outcome::Error) {
            // Only a part of the message is compared, so its other wording may change; the full
            // message is printed when it fails.
            EXPECT_TRUE(line.message.contains(c.message)) << line.message.toStdString();
        } else {
            EXPECT_TRUE(line.message.isEmpty());
        }
    }
}

TEST(CommandLineTexts, HelpNamesTheArgumentsAndTheExitCodes)
{
    for (const CommandLineSpec* spec : {&Game, &Editor}) {
        SCOPED_TRACE(spec->program.toStdString());
        const QString help = common::helpText(*spec);
        EXPECT_TRUE(help.startsWith(QStringLiteral("用法：") + spec->program)) << help.toStdString();
        // The help must list both options and the exit codes 0, 1 and 2, each on its own line
        // after two spaces.
        for (const char* part : {"--help", "--version", "\n  0  ", "\n  1  ", "\n  2  "})
            EXPECT_TRUE(help.contains(QLatin1String(part))) << part;
        EXPECT_EQ(help.contains(QStringLiteral("不接受其他参数")), spec->fileArgument.isEmpty());
        if (!spec->fileArgument.isEmpty()) {
            EXPECT_TRUE(help.contains(QStringLiteral("[地图文件]")) && help.contains(spec->fileHelp));
        }
        // The version text must be exactly the program name, a space, three dot-separated numbers
        // and one newline, with nothing after it.
        const QRegularExpression version(QStringLiteral("^%1 \\d+\\.\\d+\\.\\d+\n$").arg(spec->program));
        EXPECT_TRUE(version.match(common::versionText(*spec)).hasMatch()) << common::versionText(*spec).toStdString();
    }
}

} // namespace

namespace {

// Adds two options of the program's own: check has no value name and its last field set, and the
// cases below show it lets any number of positional arguments through unchanged; cell takes a
// value shown as N. The last string is extra help text.
const CommandLineSpec WithModes{QStringLiteral("mapsmith"),
                                QStringLiteral("editor"),
                                QStringLiteral("地图文件"),
                                QStringLiteral("loaded at start"),
                                {{QStringLiteral("check"), {}, QStringLiteral("check maps"), true},
                                 {QStringLiteral("cell"), QStringLiteral("N"), QStringLiteral("start cell")}},
                                QStringLiteral("more words\n")};

TEST_F(CommandLineTest, ProgramsOwnOptions)
{
    struct OptionCase {
        const char* name;
        QStringList arguments;
        Outcome outcome;
        QHash<QString, QString> options;
        QStringList positional;
    };
    // A switch is recorded with an empty value; a value option gets the same value whether it
    // follows as the next argument or after "=".
    const OptionCase cases[] = {
        {"a value option", {"--cell", "12"}, Outcome::Run, {{"cell", "12"}}, {}},
        {"a value after =", {"--cell=7"}, Outcome::Run, {{"cell", "7"}}, {}},
        {"a value option without its value", {"--cell"}, Outcome::Error, {}, {}},
        {"a mode keeps all its files as given",
         {"--check", "1.txt", "a folder", ""},
         Outcome::Run,
         {{"check", ""}},
         {"1.txt", "a folder", ""}},
        {"without the mode two files are refused", {"1.txt", "2.txt"}, Outcome::Error, {}, {}},
        {"a switch takes no value", {"--check=1"}, Outcome::Error, {}, {}},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLine line = common::parseCommandLine(WithModes, c.arguments);
        EXPECT_EQ(line.outcome, c.outcome);
        if (c.outcome == Outcome::Run) {
            // Options and positional arguments are compared only when the outcome is Run.
            EXPECT_EQ(line.options, c.options);
            EXPECT_EQ(line.positional, c.positional);
        }
    }
    const QString help = common::helpText(WithModes);
    // Each option line is two spaces, the option, its value name if any, two spaces and its text;
    // the extra text follows after a blank line.
    for (const char* part : {"  --check  check maps\n", "  --cell N  start cell\n", "\nmore words\n"})
        EXPECT_TRUE(help.contains(QString::fromUtf8(part))) << part;
}

TEST(CommandLineOutput, AnswersThatCannotBeWrittenAreNoSuccess)
{
    // A stream that refuses every write, like standard output sent to /dev/full.
    std::FILE* full = std::fopen("/dev/full", "w");
    // /dev/full opens for writing but fails every write for lack of space, while /dev/null takes
    // every write; both are Linux device files, so the test stops if one cannot be opened.
    ASSERT_NE(full, nullptr);
    EXPECT_FALSE(common::writeText(full, QStringLiteral("用法\n")));
    std::fclose(full);
    std::FILE* sink = std::fopen("/dev/null", "w");
    ASSERT_NE(sink, nullptr);
    EXPECT_TRUE(common::writeText(sink, QStringLiteral("用法\n")));
    std::fclose(sink);
}

} // namespace
