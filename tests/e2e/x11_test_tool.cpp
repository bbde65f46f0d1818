// A small X client for the end-to-end tests:
//   x11_test_tool size               prints the screen's current size, "WxH"
//   x11_test_tool hold-mode W H      offers a W x H mode on the first output
//                                    and keeps it offered until killed (the
//                                    server drops a client's modes when the
//                                    client goes); prints "ready" once done
//   x11_test_tool close-window ID    asks the window to close the way a
//                                    window manager does (WM_DELETE_WINDOW)
//   x11_test_tool checksum X Y W H   prints a checksum of the screen's pixels
//                                    in that rectangle, to tell whether
//                                    something drawn there has changed
//   x11_test_tool focus              prints the window that has the input
//                                    focus
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: x11_test_tool size | hold-mode W H | close-window ID | checksum X Y W H | focus\n");
    return 2;
}

int printSize(Display* display)
{
    const Window root = DefaultRootWindow(display);
    int width = DisplayWidth(display, DefaultScreen(display));
    int height = DisplayHeight(display, DefaultScreen(display));
    if (XRRScreenConfiguration* config = XRRGetScreenInfo(display, root)) {
        int count = 0;
        XRRScreenSize* sizes = XRRConfigSizes(config, &count);
        Rotation rotation = 0;
        const SizeID current = XRRConfigCurrentConfiguration(config, &rotation);
        if (sizes && current < count) {
            width = sizes[current].width;
            height = sizes[current].height;
        }
        XRRFreeScreenConfigInfo(config);
    }
    std::printf("%dx%d\n", width, height);
    return 0;
}

int holdMode(Display* display, int width, int height)
{
    const Window root = DefaultRootWindow(display);
    XRRScreenResources* resources = XRRGetScreenResources(display, root);
    if (!resources || resources->noutput < 1) {
        std::fprintf(stderr, "x11_test_tool: no RandR output\n");
        return 1;
    }
    // Timings of a plain 60 Hz mode; Xvfb only needs the size.
    XRRModeInfo mode;
    std::memset(&mode, 0, sizeof mode);
    const std::string name = std::to_string(width) + "x" + std::to_string(height) + "_test";
    mode.width = unsigned(width);
    mode.height = unsigned(height);
    mode.hSyncStart = unsigned(width + 40);
    mode.hSyncEnd = unsigned(width + 168);
    mode.hTotal = unsigned(width + 256);
    mode.vSyncStart = unsigned(height + 1);
    mode.vSyncEnd = unsigned(height + 5);
    mode.vTotal = unsigned(height + 28);
    mode.dotClock = (unsigned long)mode.hTotal * mode.vTotal * 60;
    std::string nameBuffer = name;
    mode.name = nameBuffer.data();
    mode.nameLength = unsigned(name.size());
    const RRMode id = XRRCreateMode(display, root, &mode);
    XRRAddOutputMode(display, resources->outputs[0], id);
    XRRFreeScreenResources(resources);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;)
        pause();
}

int closeWindow(Display* display, Window window)
{
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return 0;
}

int printChecksum(Display* display, int x, int y, int width, int height)
{
    XImage* image
        = XGetImage(display, DefaultRootWindow(display), x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image) {
        std::fprintf(stderr, "x11_test_tool: cannot read the screen there\n");
        return 1;
    }
    // FNV-1a over the pixel values.
    unsigned long long hash = 1469598103934665603ULL;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            hash ^= XGetPixel(image, column, row);
            hash *= 1099511628211ULL;
        }
    }
    XDestroyImage(image);
    std::printf("%016llx\n", hash);
    return 0;
}

int printFocus(Display* display)
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    std::printf("0x%lx\n", focus);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11_test_tool: cannot open the display\n");
        return 1;
    }
    const std::string command = argv[1];
    int result = 0;
    if (command == "size")
        result = printSize(display);
    else if (command == "hold-mode" && argc == 4)
        result = holdMode(display, std::atoi(argv[2]), std::atoi(argv[3]));
    else if (command == "close-window" && argc == 3)
        result = closeWindow(display, Window(std::strtoul(argv[2], nullptr, 0)));
    else if (command == "checksum" && argc == 6)
        result = printChecksum(display, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    else if (command == "focus")
        result = printFocus(display);
    else
        result = usage();
    // Closed, so that the sanitizer build's leak check has nothing to say.
    XCloseDisplay(display);
    return result;
}
