#pragma once
// The program's one error type and the rule for failures nobody handles:
// the report (error number and a description naming the file), then the end.
// How the report reaches the player is the program's choice: each program
// installs its handler at start-up (a message box, common/messages.h); until
// then the report goes to stderr only.
#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace common {

// Error numbers follow the classic run-time error numbering players of this
// kind of game know from error boxes.
enum ErrorNumber : int {
    ErrOverflow = 6,
    ErrSubscriptOutOfRange = 9,
    ErrTypeMismatch = 13,
    ErrFileNotFound = 53,
    ErrInputPastEnd = 62,
    ErrPathFileAccess = 75,
    ErrInvalidPicture = 481,
};

class GameError : public std::exception {
public:
    GameError(int number, QString description);

    int number() const { return m_number; }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_what.c_str(); }

    // The usual failures, each naming the file involved.
    static GameError fileNotFound(const QString& path);
    static GameError fileAccess(const QString& path);
    static GameError inputPastEnd(const QString& path);
    static GameError typeMismatch(const QString& path, const QString& text);
    static GameError subscriptOutOfRange(const QString& what);
    static GameError invalidPicture(const QString& path);
    // Open failure: "not found" when nothing is there, "access" otherwise
    // (a folder in its place, no permission).
    static GameError openFailed(const QString& path);

private:
    int m_number;
    QString m_description;
    std::string m_what;
};

// The text shown for an unhandled failure.
QString fatalMessage(const GameError& error);
// That text on stderr.
void printFatalReport(const GameError& error);

using FatalHandler = std::function<void(const GameError&)>;

// Replaces what an unhandled failure does (tests record it instead of ending
// the process). Returns the previous handler.
FatalHandler setFatalHandler(FatalHandler handler);

// An unhandled failure: the installed handler, by default the report on
// stderr and the end of the program.
void reportFatal(const GameError& error);

// Work that must run however the program ends (the display mode is restored
// here). Hooks run once, in the reverse order of registration.
void addExitHook(std::function<void()> hook);
void runExitHooks();

// Ends the program at once: exit hooks run, no further event is handled.
[[noreturn]] void endProgram(int code);

// Libraries give their failures back as values: std::optional<GameError>,
// nothing when the work succeeded. Inside a library, code written in the
// throwing style (the *OrFail readers) is turned into such a value at the
// public function's edge by failureOf().
template <class F>
[[nodiscard]] std::optional<GameError> failureOf(F&& work)
{
    try {
        work();
        return std::nullopt;
    } catch (const GameError& error) {
        return error;
    }
}

// For a step that cannot go on after a failure it was given back (a screen's
// load step, an event handler): the step is abandoned and the failure passes
// on, to the guard around the event (guarded()), which hands it to the
// failure rule. Nothing happens when there is no failure.
void passOn(const std::optional<GameError>& failure);

// Runs an event handler; a failure it lets through becomes an unhandled one.
template <class F>
void guarded(F&& handler)
{
    try {
        handler();
    } catch (const GameError& error) {
        reportFatal(error);
    } catch (const std::bad_alloc&) {
        reportFatal(GameError(7, QStringLiteral("内存不足")));
    }
}

} // namespace common
