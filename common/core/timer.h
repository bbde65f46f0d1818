#pragma once
// A timer with an interval in milliseconds and an on/off switch. Turning on a
// timer that is already on leaves its countdown running (it does not restart
// the interval); turning it off cancels the pending tick. Ticks are precise:
// a coarse timer would let a walk drift and stutter.
#include <QObject>
#include <QTimer>

#include <functional>

namespace common {

class Timer : public QObject {
public:
    Timer(int intervalMs, std::function<void()> onTick, QObject* parent = nullptr);

    void setEnabled(bool on);
    bool isEnabled() const { return m_timer.isActive(); }
    int interval() const { return m_timer.interval(); }
    // Milliseconds until the next tick; -1 while off.
    int remainingTime() const { return m_timer.remainingTime(); }

private:
    QTimer m_timer;
    std::function<void()> m_onTick;
};

} // namespace common
