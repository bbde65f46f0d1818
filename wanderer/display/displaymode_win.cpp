// The display mode on Windows: user32's own display functions.
#ifdef _WIN32

#include "display/displaymode.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstddef>
#include <cstring>

#ifdef _MSC_VER
#pragma comment(lib, "user32.lib")
#endif

namespace displaymode {

// The record is the leading part of DEVMODEA, field for field.
static_assert(offsetof(DEVMODEA, dmFields) == offsetof(ModeRecord, dmFields));
static_assert(offsetof(DEVMODEA, dmPelsWidth) == offsetof(ModeRecord, dmPelsWidth));
static_assert(offsetof(DEVMODEA, dmDisplayFrequency) + sizeof(DWORD) == sizeof(ModeRecord));

namespace {

// The record travels in a full DEVMODEA whose size field says that only the
// record's 124 bytes are there, so the system writes no further than that.
DEVMODEA toDevMode(const ModeRecord& record)
{
    DEVMODEA mode;
    std::memset(&mode, 0, sizeof mode);
    std::memcpy(&mode, &record, sizeof record);
    mode.dmSize = WORD(sizeof(ModeRecord));
    mode.dmDriverExtra = 0;
    return mode;
}

class WindowsBackend final : public Backend {
public:
    QSize primarySize() override { return QSize(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)); }

    std::int32_t enumerateMode(int index, ModeRecord& record) override
    {
        DEVMODEA mode = toDevMode(record);
        const BOOL found = EnumDisplaySettingsA(nullptr, DWORD(index), &mode);
        if (found)
            std::memcpy(&record, &mode, sizeof record);
        return std::int32_t(found);
    }

    std::int32_t changeMode(const ModeRecord& record) override
    {
        DEVMODEA mode = toDevMode(record);
        // Flags 0: at once, and not written to the saved display settings.
        return std::int32_t(ChangeDisplaySettingsA(&mode, 0));
    }
};

} // namespace

std::unique_ptr<Backend> makeWindowsBackend()
{
    return std::make_unique<WindowsBackend>();
}

} // namespace displaymode

#endif // _WIN32
