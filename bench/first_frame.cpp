// Measures a program's start-up from outside, the same way for any program:
// the time from starting it to the first drawing into its first window.
//
//   first_frame [--timeout-ms N] [--linger-ms N] [--min-side N]
//               [--settle-ms N] [--click-windows N] [--cpu-flat-ms N] -- program [arguments...]
//
// Before the program is started, a damage record is put on the root window
// of the X display (DISPLAY): every drawing into any window of the screen is
// then reported. The clock starts just before fork(). The first top-level
// window of at least --min-side pixels each way (100 unless told) that is
// mapped after that is the program's window; the first damage report that
// falls inside it after its mapping is its first painted frame (the toolkit's
// backing store being put on the screen). Drawings before the mapping (a
// display mode change repainting the root) do not count.
//
// With --settle-ms, the probe goes on watching after the first frame: every
// window mapped later counts too, and the program is taken to be done once no
// drawing has reached any of its windows for that long. It then prints
// "settled-ms <ms>", the time of the last drawing (the waiting itself is not
// counted), so that a program that opens a file and fills its window after
// its first frame is timed up to its last frame.
//
// With --click-windows N (and --settle-ms), once the first frame is there the
// probe clicks the middle of that window (XTest: the X server sees a real
// button press and release) and waits for N more windows to be mapped and
// drawn into. It prints "click-ms <ms>" (from the click to the last drawing
// into those windows before they settle) and "click-windows <n>" (how many
// were drawn into). This times a splash whose click opens the program's main
// windows.
//
// With --cpu-flat-ms N (and --settle-ms), the program must also be idle
// before it counts as done: its CPU time (all threads, /proc/PID/task/*/
// schedstat, sampled every 10 ms) may have grown by at most 1 % of N over the
// last N ms. It then also prints "idle-ms <ms>", the later of the last
// drawing and the last sample at which its CPU time grew by more than 0.5 ms,
// from the start (and "click-idle-ms <ms>" from the click): the time to a
// program that has drawn its windows and has nothing left to do.
//
// Prints "first-frame-ms <ms>" and "window-pid <pid>" (from the window's
// _NET_WM_PID), waits --linger-ms, then ends that process with SIGTERM (not
// the direct child, which may be a wrapper such as /usr/bin/time) and waits
// for the child. Exit status 0 on success, 1 on timeout or failure.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <dirent.h>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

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
    std::fprintf(stderr, "usage: first_frame [--timeout-ms N] [--linger-ms N] [--min-side N] [--settle-ms N]"
                         " [--click-windows N] [--cpu-flat-ms N] -- program [arguments...]\n");
    return 2;
}

// The process's time on a CPU so far, all its threads, in milliseconds; -1
// when it cannot be read.
double cpuMs(long pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (!folder)
        return -1;
    double total = 0;
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.')
            continue;
        if (std::FILE* stat = std::fopen((tasks + "/" + entry->d_name + "/schedstat").c_str(), "r")) {
            unsigned long long ns = 0;
            if (std::fscanf(stat, "%llu", &ns) == 1)
                total += double(ns) / 1e6;
            std::fclose(stat);
        }
    }
    closedir(folder);
    return total;
}

struct Watched {
    Window window;
    int x, y, width, height;
    bool drawn;
};

bool inside(const XRectangle& area, const Watched& w)
{
    return area.x < w.x + w.width && area.x + area.width > w.x && area.y < w.y + w.height && area.y + area.height > w.y;
}

// A real click in the middle of the window, through the XTest extension.
void clickMiddle(Display* display, const Watched& w)
{
    XTestFakeMotionEvent(display, DefaultScreen(display), w.x + w.width / 2, w.y + w.height / 2, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
}

} // namespace

int main(int argc, char** argv)
{
    int timeoutMs = 20000;
    int lingerMs = 0;
    int minSide = 100;
    int settleMs = 0;
    int clickWindows = 0;
    int cpuFlatMs = 0;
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
        else if (arg == "--min-side" && first + 1 < argc)
            minSide = std::atoi(argv[++first]);
        else if (arg == "--settle-ms" && first + 1 < argc)
            settleMs = std::atoi(argv[++first]);
        else if (arg == "--click-windows" && first + 1 < argc)
            clickWindows = std::atoi(argv[++first]);
        else if (arg == "--cpu-flat-ms" && first + 1 < argc)
            cpuFlatMs = std::atoi(argv[++first]);
        else
            return usage();
    }
    if (first >= argc || ((clickWindows > 0 || cpuFlatMs > 0) && settleMs <= 0))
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
    int testEvent = 0, testError = 0, testMajor = 0, testMinor = 0;
    if (clickWindows > 0 && !XTestQueryExtension(display, &testEvent, &testError, &testMajor, &testMinor)) {
        std::fprintf(stderr, "first_frame: the X server has no XTEST extension\n");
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

    // Index 0 is the first window; with a click, the windows mapped after it.
    std::vector<Watched> windows;
    double firstFrame = -1;
    double lastDrawing = -1;
    double clickedAt = -1;
    double lastAfterClick = -1;
    std::size_t firstAfterClick = 0;
    const int fd = ConnectionNumber(display);
    // The program's CPU time, sampled while it is watched (its pid is known
    // once its first window is mapped).
    long watchedPid = -1;
    struct Sample {
        double at;
        double cpu;
    };
    std::deque<Sample> samples;
    double lastBusy = -1; // the last sample at which the CPU time grew by more than 0.5 ms
    auto sampleCpu = [&](double at) {
        if (cpuFlatMs <= 0 || windows.empty())
            return;
        if (watchedPid < 0)
            watchedPid = windowPid(display, windows[0].window);
        if (watchedPid < 0 || (!samples.empty() && at - samples.back().at < 10))
            return;
        const double cpu = cpuMs(watchedPid);
        if (cpu < 0)
            return;
        if (!samples.empty() && cpu - samples.back().cpu > 0.5)
            lastBusy = at;
        samples.push_back({at, cpu});
        while (samples.size() > 2 && samples[1].at <= at - cpuFlatMs)
            samples.pop_front();
    };
    auto idle = [&](double at) {
        if (cpuFlatMs <= 0)
            return true;
        return !samples.empty() && samples.front().at <= at - cpuFlatMs + 10
               && samples.back().cpu - samples.front().cpu <= cpuFlatMs / 100.0;
    };
    auto done = [&](double at) {
        if (firstFrame < 0)
            return false;
        if (settleMs <= 0)
            return true;
        if (!idle(at))
            return false;
        if (clickWindows > 0) {
            int drawn = 0;
            for (std::size_t k = firstAfterClick; clickedAt >= 0 && k < windows.size(); ++k)
                drawn += windows[k].drawn ? 1 : 0;
            return drawn >= clickWindows && at - lastDrawing >= settleMs;
        }
        return at - lastDrawing >= settleMs;
    };
    bool timedOut = false;
    for (;;) {
        if (!XPending(display)) {
            const double now = nowMs();
            sampleCpu(now);
            if (done(now))
                break;
            const double left = start + timeoutMs - now;
            if (left <= 0) {
                timedOut = true;
                break;
            }
            double wait = left;
            if (firstFrame >= 0 && settleMs > 0)
                wait = std::min(wait, lastDrawing + settleMs - now + 1);
            if (cpuFlatMs > 0 && !windows.empty())
                wait = std::min(wait, 10.0);
            pollfd ready{fd, POLLIN, 0};
            poll(&ready, 1, std::max(1, int(wait) + 1));
            if (!XPending(display))
                continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        const double at = nowMs();
        sampleCpu(at);
        if (event.type == MapNotify) {
            const bool wanted = windows.empty() || settleMs > 0;
            XWindowAttributes attributes;
            if (wanted && XGetWindowAttributes(display, event.xmap.window, &attributes) && attributes.width >= minSide
                && attributes.height >= minSide)
                windows.push_back(
                    {event.xmap.window, attributes.x, attributes.y, attributes.width, attributes.height, false});
        } else if (event.type == damageEvent + XDamageNotify && !windows.empty()) {
            const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
            for (std::size_t k = 0; k < windows.size(); ++k) {
                if (!inside(notify.area, windows[k]))
                    continue;
                windows[k].drawn = true;
                if (k == 0 && firstFrame < 0)
                    firstFrame = at - start;
                if (firstFrame >= 0)
                    lastDrawing = at;
                if (clickedAt >= 0 && k >= firstAfterClick)
                    lastAfterClick = at;
            }
            if (firstFrame >= 0 && clickWindows > 0 && clickedAt < 0) {
                // The first frame is up: the click that opens the rest.
                firstAfterClick = windows.size();
                clickedAt = nowMs();
                lastDrawing = clickedAt;
                clickMiddle(display, windows[0]);
            }
        }
        if (firstFrame >= 0 && settleMs <= 0)
            break;
    }

    long pid = -1;
    if (!windows.empty())
        pid = windowPid(display, windows[0].window);
    const bool ok = firstFrame >= 0 && !timedOut;
    if (firstFrame >= 0) {
        std::printf("first-frame-ms %.2f\n", firstFrame);
        if (settleMs > 0 && !timedOut)
            std::printf("settled-ms %.2f\n", lastDrawing - start);
        if (cpuFlatMs > 0 && !timedOut) {
            const double end = std::max(lastDrawing, lastBusy);
            std::printf("idle-ms %.2f\n", end - start);
            if (clickedAt >= 0)
                std::printf("click-idle-ms %.2f\n", end - clickedAt);
        }
        if (clickWindows > 0 && lastAfterClick >= 0) {
            int drawn = 0;
            for (std::size_t k = firstAfterClick; k < windows.size(); ++k)
                drawn += windows[k].drawn ? 1 : 0;
            std::printf("click-ms %.2f\n", lastAfterClick - clickedAt);
            std::printf("click-windows %d\n", drawn);
        }
        std::printf("window-pid %ld\n", pid);
        std::fflush(stdout);
    }
    if (!ok)
        std::fprintf(stderr, "first_frame: %s within %d ms\n",
                     firstFrame < 0 ? "no painted window" : "the windows did not settle", timeoutMs);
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
    return ok ? 0 : 1;
}
