#include "display/displaymode.h"

#include "common/core/numbers.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <limits>

namespace displaymode {

namespace {

std::unique_ptr<Backend>& installed()
{
    static std::unique_ptr<Backend> slot;
    return slot;
}

std::unique_ptr<Backend> makePlatformBackend()
{
#ifdef _WIN32
    return makeWindowsBackend();
#else
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (auto x11 = makeX11Backend())
            return x11;
    }
    return makeNullBackend();
#endif
}

// Nearest 32-bit whole number, halves to even; values beyond the range (which
// no display size reaches) are held at its ends rather than wrapping.
std::int32_t nearestLong(float value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = common::roundHalfEven(double(value));
    if (rounded <= double(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (rounded >= double(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return std::int32_t(rounded);
}

// Changes nothing: the offscreen platform has no display to switch, and
// Wayland gives no client the right to switch one.
class NullBackend final : public Backend {
public:
    QSize primarySize() override
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->size() : QSize();
    }
    std::int32_t enumerateMode(int, ModeRecord&) override { return 0; }
    std::int32_t changeMode(const ModeRecord&) override { return ChangeFailed; }
};

} // namespace

Backend& backend()
{
    auto& slot = installed();
    if (!slot)
        slot = makePlatformBackend();
    return *slot;
}

std::unique_ptr<Backend> setBackend(std::unique_ptr<Backend> replacement)
{
    std::unique_ptr<Backend> previous = std::move(installed());
    installed() = std::move(replacement);
    return previous;
}

std::unique_ptr<Backend> makeNullBackend()
{
    return std::make_unique<NullBackend>();
}

#if !defined(WANDERER_HAVE_X11) || defined(_WIN32)
std::unique_ptr<Backend> makeX11Backend()
{
    return nullptr;
}
#endif

#ifndef _WIN32
std::unique_ptr<Backend> makeWindowsBackend()
{
    return nullptr;
}
#endif

void changeResolution(ModeRecord& record, float width, float height, Backend& backend)
{
    // Every mode of the display passes through the record; the loop ends at
    // the first index the platform does not know. Only the low 16 bits of the
    // platform's answer count, and the 16-bit counter ends the listing where
    // it would run over.
    for (std::int16_t index = 0;; ++index) {
        const std::int32_t found = backend.enumerateMode(index, record);
        if (std::int16_t(found & 0xFFFF) == 0 || index == std::numeric_limits<std::int16_t>::max())
            break;
    }
    record.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    record.dmPelsWidth = std::uint32_t(nearestLong(width));
    record.dmPelsHeight = std::uint32_t(nearestLong(height));
    // A refused switch changes nothing the game depends on.
    (void)backend.changeMode(record);
}

} // namespace displaymode
