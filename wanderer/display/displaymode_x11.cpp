// The display mode on X11: the RandR screen configuration of Qt's own X
// display. Its sizes and rates are the modes the server offers for the
// primary output; switching one is a change of the running server's
// configuration only, never written anywhere.
#if defined(WANDERER_HAVE_X11) && !defined(_WIN32)

#include "display/displaymode_x11.h"

#include <QGuiApplication>

#include <cstdint>
#include <memory>
#include <vector>

#include <unistd.h>

// Xlib last: its macros (None, Bool, Status, CursorShape, ...) clash with Qt's
// names, so no Qt header may follow.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace displaymode {

namespace {

struct ConfigFree {
    void operator()(XRRScreenConfiguration* config) const { XRRFreeScreenConfigInfo(config); }
};
using Config = std::unique_ptr<XRRScreenConfiguration, ConfigFree>;

struct OfferedMode {
    int sizeIndex;
    int width;
    int height;
    short rate; // 0 when the server names no rate for the size
};

Atom recordAtom(Display* display)
{
    return XInternAtom(display, "_WANDERER_USER_MODE", False);
}

record::Contents readRecord(Display* display)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), recordAtom(display), 0, 1024, False,
                                          XA_CARDINAL, &type, &format, &count, &after, &data);
    record::Contents contents;
    // Format 32 comes as an array of long, whatever its size.
    if (status == Success && type == XA_CARDINAL && format == 32)
        contents = record::parse(reinterpret_cast<const long*>(data), count);
    if (data)
        XFree(data);
    return contents;
}

void writeRecord(Display* display, const record::Contents& contents)
{
    if (contents.games.empty()) {
        XDeleteProperty(display, DefaultRootWindow(display), recordAtom(display));
        return;
    }
    const std::vector<long> values = record::values(contents);
    XChangeProperty(display, DefaultRootWindow(display), recordAtom(display), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()), int(values.size()));
}

std::vector<OfferedMode> offeredModes(XRRScreenConfiguration* config)
{
    std::vector<OfferedMode> modes;
    int sizeCount = 0;
    XRRScreenSize* sizes = XRRConfigSizes(config, &sizeCount);
    for (int i = 0; sizes && i < sizeCount; ++i) {
        int rateCount = 0;
        short* rates = XRRConfigRates(config, i, &rateCount);
        if (!rates || rateCount == 0) {
            modes.push_back({i, sizes[i].width, sizes[i].height, 0});
            continue;
        }
        for (int r = 0; r < rateCount; ++r)
            modes.push_back({i, sizes[i].width, sizes[i].height, rates[r]});
    }
    return modes;
}

// The record judged against this display's sizes and this host's processes.
record::Judge judgeFor(Display* display)
{
    record::Judge judge;
    int eventBase = 0;
    int errorBase = 0;
    if (XRRQueryExtension(display, &eventBase, &errorBase)) {
        if (Config config{XRRGetScreenInfo(display, DefaultRootWindow(display))}) {
            for (const OfferedMode& mode : offeredModes(config.get()))
                judge.offered.emplace_back(mode.width, mode.height);
        }
    }
    judge.isRunningGame = [](const record::Game& game) { return record::isRunningGame(game); };
    return judge;
}

// Reading and writing the record as one step for every client of the server.
class ServerGrab {
public:
    explicit ServerGrab(Display* display)
        : m_display(display)
    {
        XGrabServer(m_display);
    }
    ~ServerGrab()
    {
        XUngrabServer(m_display);
        XSync(m_display, False);
    }
    ServerGrab(const ServerGrab&) = delete;
    ServerGrab& operator=(const ServerGrab&) = delete;

private:
    Display* m_display;
};

class X11Backend final : public Backend {
public:
    X11Backend(Display* display, const record::Game& self)
        : m_display(display)
        , m_self(self)
    {
        int eventBase = 0;
        int errorBase = 0;
        m_randr = XRRQueryExtension(m_display, &eventBase, &errorBase) != 0;
    }

    QSize primarySize() override
    {
        if (Config config = screenConfig()) {
            int count = 0;
            XRRScreenSize* sizes = XRRConfigSizes(config.get(), &count);
            Rotation rotation = 0;
            const SizeID current = XRRConfigCurrentConfiguration(config.get(), &rotation);
            if (sizes && current < count)
                return QSize(sizes[current].width, sizes[current].height);
        }
        const int screen = DefaultScreen(m_display);
        return QSize(DisplayWidth(m_display, screen), DisplayHeight(m_display, screen));
    }

    std::int32_t enumerateMode(int index, ModeRecord& record) override
    {
        Config config = screenConfig();
        if (!config || index < 0)
            return 0;
        const std::vector<OfferedMode> modes = offeredModes(config.get());
        if (std::size_t(index) >= modes.size())
            return 0;
        const OfferedMode& mode = modes[std::size_t(index)];
        record.dmSize = std::uint16_t(sizeof(ModeRecord));
        record.dmDriverExtra = 0;
        record.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFLAGS | DM_DISPLAYFREQUENCY;
        record.dmBitsPerPel = std::uint32_t(DefaultDepth(m_display, DefaultScreen(m_display)));
        record.dmPelsWidth = std::uint32_t(mode.width);
        record.dmPelsHeight = std::uint32_t(mode.height);
        record.dmDisplayFlags = 0;
        record.dmDisplayFrequency = std::uint32_t(mode.rate);
        return 1;
    }

    std::int32_t changeMode(const ModeRecord& record) override
    {
        Config config = screenConfig();
        if (!config)
            return ChangeFailed;
        Rotation rotation = 0;
        const SizeID currentIndex = XRRConfigCurrentConfiguration(config.get(), &rotation);
        const short currentRate = XRRConfigCurrentRate(config.get());
        const std::vector<OfferedMode> modes = offeredModes(config.get());

        // Fields the record does not name keep their current setting.
        const QSize current = primarySize();
        const int width = (record.dmFields & DM_PELSWIDTH) ? int(record.dmPelsWidth) : current.width();
        const int height = (record.dmFields & DM_PELSHEIGHT) ? int(record.dmPelsHeight) : current.height();
        const bool rateNamed = (record.dmFields & DM_DISPLAYFREQUENCY) && record.dmDisplayFrequency != 0;
        const short wantedRate = rateNamed ? short(record.dmDisplayFrequency) : currentRate;

        // The size must be one the server offers; its rate follows the wish
        // where the size offers it, else the server's choice.
        const OfferedMode* chosen = nullptr;
        for (const OfferedMode& mode : modes) {
            if (mode.width != width || mode.height != height)
                continue;
            if (!chosen || mode.rate == wantedRate)
                chosen = &mode;
            if (mode.rate == wantedRate)
                break;
        }
        if (!chosen)
            return ChangeBadMode;
        if (rateNamed && chosen->rate != wantedRate)
            return ChangeBadMode;
        if (chosen->sizeIndex == currentIndex && (chosen->rate == currentRate || chosen->rate == 0))
            return ChangeSuccessful; // already there: no needless mode set

        const Status status = XRRSetScreenConfigAndRate(m_display, config.get(), DefaultRootWindow(m_display),
                                                        SizeID(chosen->sizeIndex), rotation, chosen->rate, CurrentTime);
        // The game may end right after this call: the request must have
        // reached the server by then.
        XSync(m_display, False);
        return status == RRSetConfigSuccess ? ChangeSuccessful : ChangeFailed;
    }

    QSize joinUserMode(QSize current, QSize gameSize) override
    {
        return x11::joinUserMode(m_display, m_self, current, gameSize);
    }

    std::optional<QSize> leaveUserMode(QSize ownUserSize, QSize gameSize) override
    {
        return x11::leaveUserMode(m_display, static_cast<long long>(m_self.process), ownUserSize, gameSize);
    }

    QByteArray watcherDisplay() const override
    {
        return m_randr ? QByteArray(XDisplayString(m_display)) : QByteArray();
    }

private:
    Config screenConfig() const
    {
        if (!m_randr)
            return Config();
        return Config(XRRGetScreenInfo(m_display, DefaultRootWindow(m_display)));
    }

    Display* m_display;
    record::Game m_self;
    bool m_randr = false;
};

} // namespace

std::unique_ptr<Backend> makeX11Backend()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return nullptr;
    return std::make_unique<X11Backend>(display, record::thisGame());
}

namespace x11 {

std::unique_ptr<Backend> makeBackend(Display* display, long long gameProcess)
{
    const auto process = static_cast<unsigned long>(gameProcess);
    return std::make_unique<X11Backend>(display,
                                        record::Game{record::hostId(), process, record::processStartTime(process)});
}

QSize joinUserMode(Display* display, const record::Game& self, QSize current, QSize gameSize)
{
    // The display's sizes are asked before the grab: asking can make the
    // server probe its outputs, which no other client should wait for.
    const record::Judge judge = judgeFor(display);
    ServerGrab grab(display);
    record::Contents contents = readRecord(display);
    const QSize userSize = record::join(contents, self, current, gameSize, judge);
    writeRecord(display, contents);
    return userSize;
}

std::optional<QSize> leaveUserMode(Display* display, long long gameProcess, QSize ownUserSize, QSize gameSize)
{
    const record::Judge judge = judgeFor(display);
    ServerGrab grab(display);
    record::Contents contents = readRecord(display);
    if (!contents.present)
        return ownUserSize;
    const record::Game self{record::hostId(), static_cast<unsigned long>(gameProcess), 0};
    const record::Leaving leaving = record::leave(contents, self, ownUserSize, gameSize, judge);
    writeRecord(display, contents);
    return leaving.last ? std::optional<QSize>(leaving.restore) : std::nullopt;
}

} // namespace x11

} // namespace displaymode

#endif
