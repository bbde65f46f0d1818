#include "common/core/timer.h"

#include "common/core/errors.h"

namespace common {

Timer::Timer(int intervalMs, std::function<void()> onTick, QObject* parent)
    : QObject(parent)
    // A child of this object, so that whoever stops the timers found below a
    // screen (unloading it) stops this one too.
    , m_timer(this)
    , m_onTick(std::move(onTick))
{
    m_timer.setInterval(intervalMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_onTick)
            guarded(m_onTick);
    });
}

void Timer::setEnabled(bool on)
{
    if (on) {
        if (!m_timer.isActive())
            m_timer.start();
    } else {
        m_timer.stop();
    }
}

} // namespace common
