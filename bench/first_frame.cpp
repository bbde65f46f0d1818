// Measures a program's start-up from outside, the same way for any program:
// the time from starting it to the first drawing into its first window.
//
//   first_frame [--timeout-ms N] [--linger-ms N] -- program [arguments...]
//
// Before the program is started, a damage record is put on the root window
// of the X display (DISPLAY): every drawing into any window of the screen is
// then reported. The clock starts just before fork(). The first top-level
// window of at least 100 x 100 pixels that is mapped after that is the
// program's window; the first damage report that falls inside it after its
// mapping is its first painted frame (the toolkit's backing store being put
// on the screen). Drawings before the mapping (a display mode change
// repainting the root) do not count.
//
// Prints "first-frame-ms <ms>" and "window-pid <pid>" (from the window's
// _NET_WM_PID), waits --linger-ms, then ends that process with SIGTERM (not
// the direct child, which may be a wrapper such as /usr/bin/time) and waits
// for the child. Exit status 0 on success, 1 on timeout or failure.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

double nowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

long windowPid(Display* display, Window window)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None)
        return -1;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data)
            == Success
        && data && count == 1 && format == 32)
        pid = long(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

int usage()
{
    std::fprintf(stderr, "usage: first_frame [--timeout-ms N] [--linger-ms N] -- program [arguments...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    int timeoutMs = 20000;
    int lingerMs = 0;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--") {
            ++first;
            break;
        }
        if (arg == "--timeout-ms" && first + 1 < argc)
            timeoutMs = std::atoi(argv[++first]);
        else if (arg == "--linger-ms" && first + 1 < argc)
            lingerMs = std::atoi(argv[++first]);
        else
            return usage();
    }
    if (first >= argc)
        return usage();

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "first_frame: cannot open the display\n");
        return 1;
    }
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "first_frame: the X server has no DAMAGE extension\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    const Damage damage = XDamageCreate(display, root, XDamageReportRawRectangles);
    XSync(display, False);
    // Anything already pending belongs to before the start.
    while (XPending(display)) {
        XEvent skipped;
        XNextEvent(display, &skipped);
    }

    const double start = nowMs();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[first], argv + first);
        std::perror("first_frame: exec");
        _exit(127);
    }
    if (child < 0) {
        std::perror("first_frame: fork");
        return 1;
    }

    Window window = None;
    int wx = 0, wy = 0, ww = 0, wh = 0;
    double firstFrame = -1;
    const int fd = ConnectionNumber(display);
    while (firstFrame < 0) {
        if (!XPending(display)) {
            const double left = start + timeoutMs - nowMs();
            if (left <= 0)
                break;
            pollfd wait{fd, POLLIN, 0};
            poll(&wait, 1, int(left) + 1);
            if (!XPending(display))
                continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        const double at = nowMs();
        if (event.type == MapNotify && window == None) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, event.xmap.window, &attributes) && attributes.width >= 100
                && attributes.height >= 100) {
                window = event.xmap.window;
                wx = attributes.x;
                wy = attributes.y;
                ww = attributes.width;
                wh = attributes.height;
            }
        } else if (event.type == damageEvent + XDamageNotify && window != None) {
            const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
            const XRectangle& area = notify.area;
            const bool inside
                = area.x < wx + ww && area.x + area.width > wx && area.y < wy + wh && area.y + area.height > wy;
            if (inside)
                firstFrame = at - start;
        }
    }

    long pid = -1;
    if (window != None)
        pid = windowPid(display, window);
    if (firstFrame >= 0) {
        std::printf("first-frame-ms %.2f\n", firstFrame);
        std::printf("window-pid %ld\n", pid);
        std::fflush(stdout);
    } else {
        std::fprintf(stderr, "first_frame: no painted window within %d ms\n", timeoutMs);
    }
    if (lingerMs > 0)
        usleep(useconds_t(lingerMs) * 1000);
    XDamageDestroy(display, damage);
    XCloseDisplay(display);

    kill(pid > 0 ? pid_t(pid) : child, SIGTERM);
    int status = 0;
    for (int tenths = 0; waitpid(child, &status, WNOHANG) == 0; ++tenths) {
        if (tenths == 50) {
            if (pid > 0)
                kill(pid_t(pid), SIGKILL);
            kill(child, SIGKILL);
        }
        usleep(100000);
    }
    return firstFrame >= 0 ? 0 : 1;
}
