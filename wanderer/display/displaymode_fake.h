#pragma once
// A display for tests: the modes it offers, its current size, and a log of
// every call the game makes. Installed for as long as a FakeDisplayInstall
// lives; the program itself never uses it.
#include "display/displaymode.h"

#include <QSize>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace displaymode {

class FakeDisplay final : public Backend {
public:
    struct Mode {
        int width;
        int height;
        int bitsPerPel = 32;
        int frequency = 60;
    };

    // What the display offers and where it stands.
    std::vector<Mode> modes{{640, 480}, {800, 600}, {1024, 768}, {1280, 1024, 32, 75}};
    QSize current{1024, 768};
    // The raw result for an index that exists (the platform's "nonzero").
    std::int32_t foundResult = 1;
    // When false, every change is refused and the size stays.
    bool acceptChanges = true;

    // The display's record of games (Backend::joinUserMode): the user's size
    // as recorded by a game that ran first, and how many other games are
    // still running on the display.
    std::optional<QSize> recordedUserSize;
    int othersRunning = 0;

    // The log.
    std::vector<int> enumerated;     // every index asked for
    std::vector<ModeRecord> changes; // every record passed to changeMode
    int sizeReads = 0;

    QSize primarySize() override
    {
        ++sizeReads;
        return current;
    }

    std::int32_t enumerateMode(int index, ModeRecord& record) override
    {
        enumerated.push_back(index);
        if (index < 0 || std::size_t(index) >= modes.size())
            return 0;
        const Mode& mode = modes[std::size_t(index)];
        std::memset(record.dmDeviceName, 0, sizeof record.dmDeviceName);
        std::memcpy(record.dmDeviceName, "FAKE", 4);
        record.dmSize = std::uint16_t(sizeof(ModeRecord));
        record.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFLAGS | DM_DISPLAYFREQUENCY;
        record.dmBitsPerPel = std::uint32_t(mode.bitsPerPel);
        record.dmPelsWidth = std::uint32_t(mode.width);
        record.dmPelsHeight = std::uint32_t(mode.height);
        record.dmDisplayFlags = 0;
        record.dmDisplayFrequency = std::uint32_t(mode.frequency);
        return foundResult;
    }

    std::int32_t changeMode(const ModeRecord& record) override
    {
        changes.push_back(record);
        if (!acceptChanges)
            return ChangeFailed;
        const QSize wanted(int(record.dmPelsWidth), int(record.dmPelsHeight));
        for (const Mode& mode : modes) {
            if (QSize(mode.width, mode.height) == wanted) {
                current = wanted;
                return ChangeSuccessful;
            }
        }
        return ChangeBadMode;
    }

    QSize joinUserMode(QSize currentSize) override
    {
        if (!recordedUserSize || othersRunning == 0)
            recordedUserSize = currentSize;
        return *recordedUserSize;
    }

    bool leaveUserMode() override { return othersRunning == 0; }

    // The size of each requested change, in order.
    std::vector<QSize> requestedSizes() const
    {
        std::vector<QSize> sizes;
        for (const ModeRecord& record : changes)
            sizes.emplace_back(int(record.dmPelsWidth), int(record.dmPelsHeight));
        return sizes;
    }
};

// Puts a fresh FakeDisplay in place of the platform's backend and gives the
// previous one back when it goes.
class FakeDisplayInstall {
public:
    FakeDisplayInstall()
    {
        auto fake = std::make_unique<FakeDisplay>();
        m_fake = fake.get();
        m_previous = setBackend(std::move(fake));
    }
    ~FakeDisplayInstall() { setBackend(std::move(m_previous)); }
    FakeDisplayInstall(const FakeDisplayInstall&) = delete;
    FakeDisplayInstall& operator=(const FakeDisplayInstall&) = delete;

    FakeDisplay& operator*() const { return *m_fake; }
    FakeDisplay* operator->() const { return m_fake; }

private:
    FakeDisplay* m_fake;
    std::unique_ptr<Backend> m_previous;
};

} // namespace displaymode
