#pragma once
// Writes the recovery file a few seconds after the last change, on a thread
// of its own: the user-interface thread only takes a copy of the ids (the
// strings are shared, not copied), so painting never waits for the disk.
// One write at a time; a change during a write is written after it.
#include "recovery/recoveryfile.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <future>
#include <optional>

namespace mapsmith {

class RecoveryWriter : public QObject {
public:
    static constexpr int DefaultDelayMs = 3000;
    // Changes that never pause do not put the write off for longer than this.
    static constexpr int MaxWaitMs = 10000;

    RecoveryWriter(RecoveryFile file, std::function<RecoveryData()> snapshot, QObject* parent = nullptr);
    // Waits for a write still under way: the file is whole either way.
    ~RecoveryWriter() override;

    const RecoveryFile& file() const { return m_file; }
    void setDelay(int ms)
    {
        m_delayMs = ms;
        m_timer.setInterval(ms);
    }

    // The map changed: a write follows once the delay has passed without
    // further change, or at the latest about MaxWaitMs after the first
    // change not yet written.
    void changed();
    // The work is saved or given up: no write is pending, none under way,
    // and the file is gone.
    void discard();

    // The timer's handler: starts the write (or, with one still under way,
    // tries again shortly).
    void writeNow();
    // Waits until the write under way (if any) is done and reports it.
    void finishWrite();
    bool writing() const { return m_inFlight.valid(); }

    // Told after each write: nothing for success, else the failure.
    std::function<void(const std::optional<common::GameError>& failure)> onResult;
    // Told after onResult when the write found something in the file's place
    // and set it aside (RecoveryFile::write).
    std::function<void(const QString& notice)> onSetAside;

private:
    struct Outcome {
        std::optional<common::GameError> failure;
        QString setAside;
    };
    void collect();

    RecoveryFile m_file;
    std::function<RecoveryData()> m_snapshot;
    QTimer m_timer;
    int m_delayMs = DefaultDelayMs;
    QElapsedTimer m_unwrittenSince;
    std::future<Outcome> m_inFlight;
};

} // namespace mapsmith
