#pragma once
// The display mode. The game is drawn for an 800 x 600 display: the start
// menu switches the display to that size and gives the old size back when the
// game ends. Everything the game asks of the platform for this goes through
// three operations of a Backend: read the primary display's size, list its
// modes one by one into a mode record, and switch to a width and height
// without storing that as the system's setting.
//
// Backends: Windows (user32), X11 (XRandR on Qt's X11 display), and one that
// changes nothing (the offscreen platform, Wayland). Tests install a fake
// (display/displaymode_fake.h).
#include <QByteArray>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace displaymode {

// One display-mode record with the field layout of the ANSI DEVMODE structure
// from dmDeviceName up to and including dmDisplayFrequency (the 124-byte form
// every Windows version accepts), so the Windows backend hands it to the
// system as it is. The game itself sets only dmFields, dmPelsWidth and
// dmPelsHeight; every other field keeps what the platform wrote last.
// Value-initialise it (ModeRecord record{}) to start from all zero.
struct ModeRecord {
    char dmDeviceName[32];
    std::uint16_t dmSpecVersion;
    std::uint16_t dmDriverVersion;
    std::uint16_t dmSize;
    std::uint16_t dmDriverExtra;
    std::uint32_t dmFields;
    // A union in the system's header: the printer fields (orientation, paper,
    // scale, copies, source, quality) or a display's position, orientation
    // and fixed output. The game never reads them.
    std::uint8_t dmPrinterOrDisplay[16];
    std::int16_t dmColor;
    std::int16_t dmDuplex;
    std::int16_t dmYResolution;
    std::int16_t dmTTOption;
    std::int16_t dmCollate;
    char dmFormName[32];
    std::uint16_t dmLogPixels;
    std::uint32_t dmBitsPerPel;
    std::uint32_t dmPelsWidth;
    std::uint32_t dmPelsHeight;
    std::uint32_t dmDisplayFlags;
    std::uint32_t dmDisplayFrequency;
};
static_assert(sizeof(ModeRecord) == 124, "the ANSI mode record up to dmDisplayFrequency is 124 bytes");
static_assert(offsetof(ModeRecord, dmFields) == 40);
static_assert(offsetof(ModeRecord, dmColor) == 60);
static_assert(offsetof(ModeRecord, dmLogPixels) == 102);
static_assert(offsetof(ModeRecord, dmPelsWidth) == 108);
static_assert(offsetof(ModeRecord, dmDisplayFrequency) == 120);

// dmFields flags.
constexpr std::uint32_t DM_BITSPERPEL = 0x00040000;
constexpr std::uint32_t DM_PELSWIDTH = 0x00080000;
constexpr std::uint32_t DM_PELSHEIGHT = 0x00100000;
constexpr std::uint32_t DM_DISPLAYFLAGS = 0x00200000;
constexpr std::uint32_t DM_DISPLAYFREQUENCY = 0x00400000;

// Results of a mode change, as the platform reports them.
constexpr std::int32_t ChangeSuccessful = 0;
constexpr std::int32_t ChangeFailed = -1;
constexpr std::int32_t ChangeBadMode = -2;

class Backend {
public:
    virtual ~Backend() = default;

    // Width and height of the primary display in pixels.
    virtual QSize primarySize() = 0;

    // Writes mode number `index` of the current display into the record.
    // Returns the platform's raw result: nonzero while a mode with that index
    // exists, zero past the last one (the record is then left alone).
    virtual std::int32_t enumerateMode(int index, ModeRecord& record) = 0;

    // Switches the current display to the settings the record's dmFields
    // names, keeping the others; takes effect at once and is not stored as
    // the system's setting. Returns the platform's result (ChangeSuccessful,
    // ChangeFailed, ChangeBadMode).
    virtual std::int32_t changeMode(const ModeRecord& record) = 0;

    // Several games on one display. The first records the user's own size
    // once for the display; the others find it there rather than recording
    // the 800 x 600 the first one switched to, and only the last one out
    // gives it back. Where the platform has no such shared place, every game
    // is alone: its own size is the user's, and it always gives it back.
    //
    // Joins the display's record, as a game about to switch the display from
    // `current` to `gameSize`: returns the user's own size, the recorded one
    // where the record is believed (display/displaymode_record.h), else the
    // current one, and records it.
    virtual QSize joinUserMode(QSize current, QSize /*gameSize*/) { return current; }
    // Leaves the record, as a game that took `ownUserSize` for the user's:
    // the size to give the display back to when no other game is left on
    // it, none while others still run.
    virtual std::optional<QSize> leaveUserMode(QSize ownUserSize, QSize /*gameSize*/) { return ownUserSize; }
    // The display, as a watcher process names it, that a watcher can give
    // the user's size back to if this game dies; empty where none can.
    virtual QByteArray watcherDisplay() const { return {}; }
};

// The backend in use: the platform's, chosen at the first call, unless a test
// installed another.
Backend& backend();
// Installs a backend (tests); null goes back to the platform's at the next
// call of backend(). Returns the one installed before, if any.
std::unique_ptr<Backend> setBackend(std::unique_ptr<Backend> replacement);

// The platform backends. The X11 one needs Qt's xcb platform and returns null
// elsewhere; the null backend reports the primary screen Qt knows and changes
// nothing.
std::unique_ptr<Backend> makeNullBackend();
std::unique_ptr<Backend> makeX11Backend();
std::unique_ptr<Backend> makeWindowsBackend();

// Switches the display to width x height through the record: lists every
// mode of the current display into it until the platform reports no more
// (the record is left with the last mode listed, which carries the settings
// the switch keeps), sets dmFields to width and height only and both sizes
// rounded to the nearest whole number (halves to even), and requests the
// change. The platform's result does not matter to the game: a refused switch
// leaves the game running in the display's current mode.
void changeResolution(ModeRecord& record, float width, float height, Backend& backend);

} // namespace displaymode
