#include "common/core/signalending.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#ifndef _WIN32
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>
#endif

namespace common {

#ifndef _WIN32
namespace {

constexpr int TerminationSignals[] = {SIGINT, SIGTERM, SIGHUP};

int s_pipe[2] = {-1, -1};
volatile std::sig_atomic_t s_pending = 0;
QSocketNotifier* s_notifier = nullptr;
std::function<void(int code)> s_end;

// How long the event loop has to come round to a termination signal: short
// enough that the game is gone, and the display given back by its watcher,
// within a second of the signal.
constexpr long EndingGraceMicroseconds = 600'000;

// Arms (or, with 0, disarms) the one-shot SIGALRM of the grace period.
// setitimer is a plain system call, safe in a signal handler.
void armEndingDeadline(long microseconds)
{
    itimerval deadline = {};
    deadline.it_value.tv_sec = microseconds / 1'000'000;
    deadline.it_value.tv_usec = microseconds % 1'000'000;
    ::setitimer(ITIMER_REAL, &deadline, nullptr);
}

// The loop did not come round in time (it is stuck in some handler): end
// now. The display watcher, seeing the game gone, gives the display back.
void onEndingOverdue(int)
{
    ::_exit(128 + int(s_pending));
}

// Async-signal-safe: only write(), setitimer() and, for an impatient second
// signal, the default disposition.
void onTerminationSignal(int signalNumber)
{
    const int savedErrno = errno;
    if (s_pending != 0) {
        // The loop has not come round to the first one: die the usual way
        // (the signal is delivered again once this handler returns).
        std::signal(signalNumber, SIG_DFL);
        std::raise(signalNumber);
    } else {
        s_pending = signalNumber;
        armEndingDeadline(EndingGraceMicroseconds);
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        [[maybe_unused]] const ssize_t written = ::write(s_pipe[1], &byte, 1);
    }
    errno = savedErrno;
}

void onSignalReadable()
{
    unsigned char byte = 0;
    int signalNumber = 0;
    while (::read(s_pipe[0], &byte, 1) == 1)
        signalNumber = byte;
    if (signalNumber == 0)
        return;
    if (s_end)
        s_end(128 + signalNumber);
    // Only a test's ending returns: ready for the next signal.
    armEndingDeadline(0);
    s_pending = 0;
}
} // namespace

void installSignalEnding(std::function<void(int code)> end)
{
    if (s_notifier || !QCoreApplication::instance())
        return;
    s_end = std::move(end);
    if (::pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        s_pipe[0] = s_pipe[1] = -1;
        return;
    }
    s_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(s_notifier, &QSocketNotifier::activated, s_notifier, [] { onSignalReadable(); });

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : TerminationSignals)
        sigaddset(&action.sa_mask, signalNumber);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : TerminationSignals)
        ::sigaction(signalNumber, &action, nullptr);

    struct sigaction overdue = {};
    overdue.sa_handler = onEndingOverdue;
    sigemptyset(&overdue.sa_mask);
    ::sigaction(SIGALRM, &overdue, nullptr);
}

void removeSignalEnding()
{
    if (!s_notifier)
        return;
    armEndingDeadline(0);
    for (int signalNumber : TerminationSignals)
        std::signal(signalNumber, SIG_DFL);
    std::signal(SIGALRM, SIG_DFL);
    delete s_notifier;
    s_notifier = nullptr;
    ::close(s_pipe[0]);
    ::close(s_pipe[1]);
    s_pipe[0] = s_pipe[1] = -1;
    s_pending = 0;
    s_end = nullptr;
}
#else
// A Windows GUI program receives no such signals; closing its window is the
// ending the window system offers, handled like everywhere else.
void installSignalEnding(std::function<void(int code)>)
{
}
void removeSignalEnding()
{
}
#endif

} // namespace common
