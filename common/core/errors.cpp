/*
 * Builds GameError values with their messages, and keeps the process-wide failure rule.
 * reportFatal calls a replaceable handler. endProgram runs the exit hooks as a stack, then ends
 * the process at once. The handler and the hooks live in function-local statics, so they exist on
 * first use whatever the order of static initialisation.
 */
#include "common/core/errors.h"

#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace common {

GameError::GameError(int number, QString description)
    : m_number(number)
    , m_description(std::move(description))
    , m_what(QStringLiteral("%1: %2").arg(number).arg(m_description).toStdString())
{
}

GameError GameError::fileNotFound(const QString& path)
{
    return GameError(ErrFileNotFound, QStringLiteral("文件未找到：%1").arg(path));
}

GameError GameError::fileAccess(const QString& path)
{
    return GameError(ErrPathFileAccess, QStringLiteral("路径/文件访问错误：%1").arg(path));
}

GameError GameError::inputPastEnd(const QString& path)
{
    return GameError(ErrInputPastEnd, QStringLiteral("输入超出文件尾：%1").arg(path));
}

GameError GameError::typeMismatch(const QString& path, const QString& text)
{
    // Only the first 40 characters of the offending text are quoted.
    return GameError(ErrTypeMismatch, QStringLiteral("类型不匹配：%1 中的“%2”").arg(path, text.left(40)));
}

GameError GameError::subscriptOutOfRange(const QString& what)
{
    return GameError(ErrSubscriptOutOfRange, QStringLiteral("下标越界：%1").arg(what));
}

GameError GameError::invalidPicture(const QString& path)
{
    return GameError(ErrInvalidPicture, QStringLiteral("无效图片：%1").arg(path));
}

GameError GameError::openFailed(const QString& path)
{
    // Asked after the open failed: a path that exists (a folder, no permission) gives 75, and
    // anything else gives 53.
    return QFileInfo::exists(path) ? fileAccess(path) : fileNotFound(path);
}

QString fatalMessage(const GameError& error)
{
    return QStringLiteral("运行时错误 '%1':\n\n%2").arg(error.number()).arg(error.description());
}

void printFatalReport(const GameError& error)
{
    std::fprintf(stderr, "%s\n", fatalMessage(error).toLocal8Bit().constData());
}

namespace {

// Until a program says how it tells the player: the report on stderr, and the
// end.
void printAndEnd(const GameError& error)
{
    printFatalReport(error);
    endProgram(1);
}

FatalHandler& handlerSlot()
{
    static FatalHandler handler = printAndEnd;
    return handler;
}

std::vector<std::function<void()>>& hooks()
{
    static std::vector<std::function<void()>> list;
    return list;
}

} // namespace

FatalHandler setFatalHandler(FatalHandler handler)
{
    FatalHandler previous = std::move(handlerSlot());
    // An empty handler brings back the default rather than leaving nothing to call.
    handlerSlot() = handler ? std::move(handler) : FatalHandler(printAndEnd);
    return previous;
}

void reportFatal(const GameError& error)
{
    handlerSlot()(error);
}

void passOn(const std::optional<GameError>& failure)
{
    if (failure)
        throw *failure;
}

void addExitHook(std::function<void()> hook)
{
    hooks().push_back(std::move(hook));
}

void runExitHooks()
{
    auto& list = hooks();
    // Each hook is removed before it runs, so it runs once, even if it calls runExitHooks again. A
    // hook added while they run also runs, in reverse order.
    while (!list.empty()) {
        auto hook = std::move(list.back());
        list.pop_back();
        hook();
    }
}

void endProgram(int code)
{
    runExitHooks();
    std::fflush(stdout);
    std::fflush(stderr);
    // At once: no further event and no window's close handling may run.
    std::_Exit(code);
}

} // namespace common
