#include "recovery/recoverywriter.h"

#include "common/core/errors.h"

#include <QLoggingCategory>

#include <chrono>

namespace mapsmith {

namespace {
Q_LOGGING_CATEGORY(recoveryLog, "mapsmith.recovery")
constexpr int RetryMs = 100;
} // namespace

RecoveryWriter::RecoveryWriter(RecoveryFile file, std::function<RecoveryData()> snapshot, QObject* parent)
    : QObject(parent)
    , m_file(std::move(file))
    , m_snapshot(std::move(snapshot))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(m_delayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { common::guarded([this] { writeNow(); }); });
}

RecoveryWriter::~RecoveryWriter()
{
    if (m_inFlight.valid())
        m_inFlight.wait();
}

void RecoveryWriter::changed()
{
    if (!m_unwrittenSince.isValid())
        m_unwrittenSince.start();
    // Painting without a pause keeps the countdown that is running, so the
    // work of a long session is still written every few seconds.
    if (!m_timer.isActive() || m_unwrittenSince.elapsed() < MaxWaitMs)
        m_timer.start();
}

void RecoveryWriter::discard()
{
    m_timer.stop();
    m_unwrittenSince.invalidate();
    finishWrite();
    m_file.remove();
}

void RecoveryWriter::writeNow()
{
    if (m_inFlight.valid()) {
        if (m_inFlight.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            m_timer.start(RetryMs);
            return;
        }
        collect();
    }
    m_timer.setInterval(m_delayMs);
    m_unwrittenSince.invalidate();
    const RecoveryFile file = m_file;
    m_inFlight = std::async(std::launch::async, [this, file, data = m_snapshot()] {
        Outcome outcome;
        outcome.failure = file.write(data, &outcome.setAside);
        // Told on the user-interface thread; dropped if the writer is gone
        // by then (its destructor waits for this function to end first).
        QMetaObject::invokeMethod(
            this, [this] { finishWrite(); }, Qt::QueuedConnection);
        return outcome;
    });
}

void RecoveryWriter::finishWrite()
{
    if (m_inFlight.valid())
        collect();
}

void RecoveryWriter::collect()
{
    const Outcome outcome = m_inFlight.get();
    if (outcome.failure)
        qCWarning(recoveryLog) << "recovery file not written:" << m_file.path() << outcome.failure->description();
    if (onResult)
        onResult(outcome.failure);
    if (!outcome.setAside.isEmpty()) {
        qCWarning(recoveryLog) << "something else stood at the recovery file:" << outcome.setAside;
        if (onSetAside)
            onSetAside(outcome.setAside);
    }
}

} // namespace mapsmith
