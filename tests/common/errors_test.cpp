// The failure rule: one error type with a number and a description naming
// the file; procedures that handle nothing let it pass; a failure no
// procedure handles is reported with its number and description and ends the
// program.
#include "common/core/errors.h"
#include "common/widgets/messages.h"
#include "common/core/pictures.h"
#include "common/widgets/stage.h"

#include "support/fixtures.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

using common::GameError;

// Each factory fixes the error number, and the description must name the file; what() must read
// "number: description", e.g. "53: …".
TEST(Errors, FactoriesGiveTheNumberAndNameTheFile)
{
    testing_support::DataTree tree;
    tree.write("exists.txt", "x");
    const QString path = tree.path("bases/props/propsinfo.txt");
    struct FactoryCase {
        const char* name;
        GameError error;
        int number;
        QString named;
    };
    // openFailed chooses by what lies at the path: propsinfo.txt was never written, so 53;
    // exists.txt was, so 75.
    const std::vector<FactoryCase> cases = {
        {"file not found", GameError::fileNotFound(path), 53, path},
        {"file access", GameError::fileAccess(path), 75, path},
        {"input past end", GameError::inputPastEnd(path), 62, path},
        {"type mismatch", GameError::typeMismatch(path, QStringLiteral("abc")), 13, path},
        {"subscript out of range", GameError::subscriptOutOfRange(path), 9, path},
        {"invalid picture", GameError::invalidPicture(path), 481, path},
        {"open failed, nothing there", GameError::openFailed(path), 53, path},
        {"open failed, something there", GameError::openFailed(tree.path("exists.txt")), 75, tree.path("exists.txt")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.error.number(), c.number);
        EXPECT_TRUE(c.error.description().contains(c.named)) << c.error.what();
        EXPECT_EQ(QString::fromStdString(c.error.what()),
                  QStringLiteral("%1: %2").arg(c.number).arg(c.error.description()));
    }
    // The offending text is named too, cut short when it is long.
    const GameError mismatch = GameError::typeMismatch(path, QString(5000, QLatin1Char('z')));
    // A 5000-character offending text is named only in part: some of it must appear, yet the
    // description stays under the path's length plus 200.
    EXPECT_TRUE(mismatch.description().contains(QStringLiteral("zzzz")));
    EXPECT_LT(mismatch.description().size(), path.size() + 200);
}

TEST(Errors, FatalMessageShowsNumberAndDescription)
{
    const GameError error = GameError::fileNotFound(QStringLiteral("/game/bases/man/u3.gif"));
    // The fatal message is the header with the number in quotes, a blank line, then the
    // description.
    EXPECT_EQ(common::fatalMessage(error), QStringLiteral("运行时错误 '53':\n\n文件未找到：/game/bases/man/u3.gif"));
}

// guarded runs a callable and sends any failure escaping it to the fatal handler, once;
// FatalRecorder collects those reports instead of ending the program. A bad_alloc is reported as
// 7, and a failure caught inside the handler reports nothing.
TEST(Errors, GuardedTurnsAnEscapingFailureIntoAnUnhandledOne)
{
    struct GuardCase {
        const char* name;
        std::function<void()> handler;
        std::vector<int> reported;
    };
    const std::vector<GuardCase> cases = {
        {"a handler that succeeds", [] {}, {}},
        {"a game failure", [] { throw GameError::inputPastEnd(QStringLiteral("/x/bag.txt")); }, {62}},
        {"a failure handled inside",
         [] {
             try {
                 throw GameError::fileNotFound(QStringLiteral("/x"));
             } catch (const GameError&) {
             }
         },
         {}},
        {"out of memory", [] { throw std::bad_alloc(); }, {7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::FatalRecorder recorder;
        common::guarded([&] { c.handler(); });
        std::vector<int> numbers;
        for (const auto& failure : recorder.failures())
            numbers.push_back(failure.number());
        EXPECT_EQ(numbers, c.reported);
    }
}

TEST(Errors, NoHandlingProceduresLetTheFailurePass)
{
    testing_support::DataTree tree;
    tree.write("bases/man/broken.gif", "not a picture at all");
    const QString missing = tree.path("bases/man/u3.gif");
    const QString broken = tree.path("bases/man/broken.gif");
    struct PassCase {
        const char* name;
        std::function<void()> step;
        int number;
        QString named;
    };
    // Made before the table because the picture-widget case captures it by reference.
    common::Sprite sprite;
    const std::vector<PassCase> cases = {
        {"missing picture", [&] { common::readPictureOrFail(missing); }, 53, missing},
        {"file that is no picture", [&] { common::readPictureOrFail(broken); }, 481, broken},
        {"picture widget", [&] { sprite.loadPictureOrFail(missing); }, 53, missing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.step();
            ADD_FAILURE() << "the failure did not pass";
        } catch (const GameError& error) {
            EXPECT_EQ(error.number(), c.number);
            EXPECT_TRUE(error.description().contains(c.named)) << error.what();
        }
        // Nobody handles it: it becomes the unhandled failure, with the same number and text.
        testing_support::FatalRecorder recorder;
        // The same step, with nothing around it to catch the failure, must yield exactly one
        // report carrying the same number and file.
        common::guarded(c.step);
        ASSERT_EQ(recorder.failures().size(), 1u);
        EXPECT_EQ(recorder.failures()[0].number(), c.number);
        EXPECT_TRUE(recorder.failures()[0].description().contains(c.named));
    }
    // The non-throwing readers answer both failures with an empty result instead.
    EXPECT_FALSE(common::readPicture(missing));
    EXPECT_FALSE(common::readPicture(broken));
}

TEST(Errors, FailuresAsValuesKeepTheirNumberAndText)
{
    const GameError original = GameError::inputPastEnd(QStringLiteral("/x/bag.txt"));
    // failureOf runs a callable and returns the GameError it throws, or nothing when it returns
    // normally.
    const std::optional<GameError> failed = common::failureOf([&] { throw original; });
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->number(), original.number());
    EXPECT_EQ(failed->description(), original.description());
    EXPECT_FALSE(common::failureOf([] {}));

    // Passing a value on throws exactly that failure, and nothing for none.
    EXPECT_NO_THROW(common::passOn(std::nullopt));
    try {
        common::passOn(failed);
        ADD_FAILURE() << "nothing passed on";
    } catch (const GameError& error) {
        // fatalMessage covers both number and description, so equal messages mean the same failure
        // came back.
        EXPECT_EQ(common::fatalMessage(error), common::fatalMessage(original));
    }
}

// A result holds either its value or the failure, never both: the value is
// reachable only when there is one, the failure keeps number and text.
TEST(Errors, AResultHoldsItsValueOrItsFailure)
{
    common::Result<QString> read(QStringLiteral("bytes"));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, QStringLiteral("bytes"));
    EXPECT_EQ(read->size(), 5);
    EXPECT_FALSE(read.failure());

    const GameError original = GameError::fileNotFound(QStringLiteral("/x/44.txt"));
    const common::Result<QString> missing(original);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().number(), common::ErrFileNotFound);
    ASSERT_TRUE(missing.failure());
    EXPECT_EQ(common::fatalMessage(*missing.failure()), common::fatalMessage(original));
    // Asking a failed result for its value throws bad_variant_access rather than yielding a value.
    EXPECT_THROW((void)missing.value(), std::bad_variant_access);
}

TEST(Errors, FatalRecorderGivesBackThePreviousHandler)
{
    std::vector<int> outer;
    // setFatalHandler returns the handler it replaces; the recorder installs itself and puts that
    // one back when it goes out of scope, so 6 reaches the recorder and 9 reaches outer.
    const auto previous = common::setFatalHandler([&](const GameError& e) { outer.push_back(e.number()); });
    {
        testing_support::FatalRecorder recorder;
        common::reportFatal(GameError(6, QStringLiteral("溢出")));
        EXPECT_EQ(recorder.failures().size(), 1u);
    }
    common::reportFatal(GameError(9, QStringLiteral("x")));
    common::setFatalHandler(previous);
    EXPECT_EQ(outer, std::vector<int>{9});
}

TEST(Errors, ExitHooksRunOnceInReverseOrder)
{
    std::vector<int> order;
    common::addExitHook([&] { order.push_back(1); });
    common::addExitHook([&] { order.push_back(2); });
    common::runExitHooks();
    common::runExitHooks();
    // Hooks run last-added first, and a second runExitHooks runs none of them again.
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

namespace {
// In a child process: the programs' handling of an unhandled failure. The
// message box is answered by a timer, which also tells what it showed.
[[noreturn]] void unhandledFailureInChild(const QString& path, common::FatalHandler handler)
{
    common::setFatalHandler(std::move(handler));
    common::addExitHook([] { std::fprintf(stderr, "exit hook ran\n"); });
    // The timer runs once the message box's own event loop does; it answers the box and writes to
    // stderr only if the box shows the expected number and file.
    QTimer::singleShot(0, [path] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->text() == common::fatalMessage(GameError::fileNotFound(path)))
            std::fprintf(stderr, "message box showed number and file\n");
        if (box)
            box->accept();
    });
    // The handler must end the process here; if guarded returned, the lines below would exit with
    // 0, which the death tests treat as a failure.
    common::guarded([&] { throw GameError::fileNotFound(path); });
    std::fprintf(stderr, "the program went on\n");
    std::fflush(stderr);
    std::_Exit(0);
}
} // namespace

TEST(ErrorsDeathTest, UnhandledFailureShowsTheMessageAndEndsTheProgram)
{
    // The threadsafe style re-runs the test binary to reach this test in the child, instead of
    // forking the running process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString path = QStringLiteral("/game/bases/man/u3.gif");
    // Expects exit code 1 and, in this order on stderr, the box's check and the exit hook, so the
    // box was shown before the hooks ran.
    EXPECT_EXIT(unhandledFailureInChild(path, common::showFatalReportAndEnd), testing::ExitedWithCode(1),
                "message box showed number and file.*exit hook ran");
}

// The library on its own shows no box: the report goes to stderr, then the end.
TEST(ErrorsDeathTest, WithoutAProgramsHandlerTheReportGoesToStderr)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString path = QStringLiteral("/game/bases/man/u3.gif");
    // With no program handler, the report text goes to stderr and the hooks still run before the
    // exit with code 1.
    EXPECT_EXIT(unhandledFailureInChild(path, nullptr), testing::ExitedWithCode(1),
                "运行时错误 '53':.*u3.gif.*exit hook ran");
}
