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
#include <utility>
#include <variant>

namespace common {

// Error numbers follow the classic run-time error numbering players of this
// kind of game know from error boxes. A file's content that its reader
// cannot use (a malformed TMX or JSON map, a tile layer that does not
// decode, a file larger than any of its kind, a name whose suffix names no
// map format) is the classic "bad file format", 321, whatever the fault in
// it. The classic numbering leaves the numbers from 513 up to programs:
// ErrMapSize is ours, a map of another size than 25 x 18, which callers
// tell from other bad content (a converter can crop such a map).
enum ErrorNumber : int {
    ErrInvalidArgument = 5,
    ErrOverflow = 6,
    ErrSubscriptOutOfRange = 9,
    ErrTypeMismatch = 13,
    ErrFileNotFound = 53,
    ErrDeviceIO = 57,
    ErrDiskFull = 61,
    ErrInputPastEnd = 62,
    ErrPathFileAccess = 75,
    ErrPathNotFound = 76,
    ErrBadFileFormat = 321,
    ErrInvalidPicture = 481,
    ErrMapSize = 513,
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

// A value or the failure that stopped it: what a library function gives back
// when it has something to return (a file's bytes, a parsed map). The caller
// asks whether it holds a value before taking it; error() is the failure
// otherwise.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(GameError error) : m_state(std::in_place_index<1>, std::move(error)) {}

    bool hasValue() const { return m_state.index() == 0; }
    explicit operator bool() const { return hasValue(); }

    T& value() { return std::get<0>(m_state); }
    const T& value() const { return std::get<0>(m_state); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const GameError& error() const { return std::get<1>(m_state); }
    // The failure as the functions without a value give it.
    std::optional<GameError> failure() const
    {
        return hasValue() ? std::nullopt : std::optional<GameError>(error());
    }

private:
    std::variant<T, GameError> m_state;
};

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
