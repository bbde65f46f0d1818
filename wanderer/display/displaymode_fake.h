#pragma once
// A display for tests: the modes it offers, its current size, and a log of
// every call the game makes. Installed for as long as a FakeDisplayInstall
// lives; the program itself never uses it.
#include "display/displaymode.h"
#include "display/displaymode_record.h"

#include <QSize>

#include <cstring>
#include <functional>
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

    // The display's record of games (Backend::joinUserMode), as the values
    // any client of the display may have written; none while empty. Judged
    // by the same rules as the real display's record.
    std::optional<std::vector<long>> rootRecord;
    // This game as the record names it, and which entries are running games:
    // the real process check unless a test decides.
    record::Game self = record::thisGame();
    std::function<bool(const record::Game&)> isRunningGame
        = [](const record::Game& game) { return record::isRunningGame(game); };

    // The log.
    std::vector<int> enumerated;     // every index asked for
    std::vector<ModeRecord> changes; // every record passed to changeMode
    int sizeReads = 0;
    mutable int watcherAsks = 0; // how often a game wanted a watcher (it gets none)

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

    QSize joinUserMode(QSize currentSize, QSize gameSize) override
    {
        record::Contents contents = readRecord();
        const QSize userSize = record::join(contents, self, currentSize, gameSize, judge());
        writeRecord(contents);
        return userSize;
    }

    std::optional<QSize> leaveUserMode(QSize ownUserSize, QSize gameSize) override
    {
        record::Contents contents = readRecord();
        if (!contents.present)
            return ownUserSize;
        const record::Leaving leaving = record::leave(contents, self, ownUserSize, gameSize, judge());
        writeRecord(contents);
        return leaving.last ? std::optional<QSize>(leaving.restore) : std::nullopt;
    }

    QByteArray watcherDisplay() const override
    {
        ++watcherAsks;
        return {};
    }

    record::Contents readRecord() const
    {
        return rootRecord ? record::parse(rootRecord->data(), rootRecord->size()) : record::Contents{};
    }

    record::Judge judge() const
    {
        record::Judge judge;
        for (const Mode& mode : modes)
            judge.offered.emplace_back(mode.width, mode.height);
        judge.isRunningGame = isRunningGame;
        return judge;
    }

    // The size of each requested change, in order.
    std::vector<QSize> requestedSizes() const
    {
        std::vector<QSize> sizes;
        for (const ModeRecord& change : changes)
            sizes.emplace_back(int(change.dmPelsWidth), int(change.dmPelsHeight));
        return sizes;
    }

private:
    // As the real display: the last game out deletes the record.
    void writeRecord(const record::Contents& contents)
    {
        if (contents.games.empty())
            rootRecord.reset();
        else
            rootRecord = record::values(contents);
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
