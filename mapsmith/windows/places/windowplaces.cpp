#include "places/windowplaces.h"

#include "common/core/timer.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include <algorithm>

namespace mapsmith {

namespace {
QString key(const QString& name)
{
    return QStringLiteral("windows/%1/position").arg(name);
}
} // namespace

QPoint keptOnScreen(const QRect& frame, const QRect& available)
{
    const int x = std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width()));
    const int y = std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height()));
    return {x, y};
}

WindowPlaces::WindowPlaces(std::unique_ptr<QSettings> settings)
    : m_settings(std::move(settings))
    , m_rememberTimer(new common::Timer(
          RememberDelayMs,
          [this] {
              m_rememberTimer->setEnabled(false);
              rememberShown();
          },
          this))
{
}

WindowPlaces::~WindowPlaces() = default;

void WindowPlaces::setSettings(std::unique_ptr<QSettings> settings)
{
    m_settings = std::move(settings);
}

std::optional<QPoint> WindowPlaces::remembered(const QString& name) const
{
    if (!m_settings)
        return std::nullopt;
    const QVariant value = m_settings->value(key(name));
    if (!value.canConvert<QPoint>() || !value.isValid())
        return std::nullopt;
    return value.toPoint();
}

void WindowPlaces::restore(QWidget& window, const QString& name) const
{
    const auto place = remembered(name);
    if (!place)
        return;
    // The screen the place lies on; if it is gone, the primary one.
    const QScreen* screen = QGuiApplication::screenAt(*place);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame is the window system's: before the first showing only the
    // window's own size is known, so the title bar may still reach past the
    // bottom by its height.
    const QSize size = window.frameGeometry().size().expandedTo(window.size());
    window.move(keptOnScreen(QRect(*place, size), screen->availableGeometry()));
}

void WindowPlaces::remember(const QWidget& window, const QString& name)
{
    rememberPlace(name, window.pos());
}

void WindowPlaces::rememberPlace(const QString& name, QPoint place)
{
    if (!m_settings)
        return;
    m_settings->setValue(key(name), place);
    // The editor ends at once, without the settings' own late writing.
    m_settings->sync();
}

std::optional<QPoint> WindowPlaces::placeFor(const QString& name, QSize size) const
{
    const auto place = remembered(name);
    const QScreen* screen = place ? QGuiApplication::screenAt(*place) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    if (place)
        return keptOnScreen(QRect(*place, size), screen->availableGeometry());
    // Clear of every window shown, else of the ones opened first (the canvas
    // and the tool window come before the check and history windows).
    std::vector<QRect> frames = shownFrames();
    while (!frames.empty()) {
        if (const auto at = clearPlace(size, frames, screen->availableGeometry()))
            return at;
        if (frames.size() <= 2)
            break;
        frames.pop_back();
    }
    // No room beside them: over as little of them as can be.
    return leastCoveringPlace(size, frames, screen->availableGeometry());
}

} // namespace mapsmith

namespace mapsmith {

void WindowPlaces::track(QWidget& window, const QString& name)
{
    for (const Tracked& tracked : m_tracked) {
        if (tracked.window == &window)
            return;
    }
    m_tracked.push_back({&window, name});
    window.installEventFilter(this);
}

bool WindowPlaces::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        const auto* window = qobject_cast<QWidget*>(watched);
        if (window && window->isVisible() && m_settings) {
            // A drag moves a window many times: the places are written once
            // it has rested for a moment.
            m_rememberTimer->setEnabled(false);
            m_rememberTimer->setEnabled(true);
        }
    }
    return QObject::eventFilter(watched, event);
}

void WindowPlaces::rememberShown()
{
    for (const Tracked& tracked : m_tracked) {
        if (tracked.window && tracked.window->isVisible())
            remember(*tracked.window, tracked.name);
    }
}

std::vector<QRect> WindowPlaces::shownFrames(const QWidget* except) const
{
    std::vector<QRect> frames;
    for (const Tracked& tracked : m_tracked) {
        if (tracked.window && tracked.window != except && tracked.window->isVisible())
            frames.push_back(tracked.window->frameGeometry());
    }
    return frames;
}

QRect WindowPlaces::expectedFrame(const QWidget& window) const
{
    if (window.isVisible())
        return window.frameGeometry();
    // Before its first showing a window has no frame yet: it will have the
    // borders the window system gave the others, or, before any, those of a
    // usual title bar (too much only leaves a wider gap).
    QMargins borders(2, 30, 2, 2);
    for (const Tracked& tracked : m_tracked) {
        if (tracked.window && tracked.window->isVisible()) {
            const QRect frame = tracked.window->frameGeometry();
            const QRect inner = tracked.window->geometry();
            borders = QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                               frame.bottom() - inner.bottom());
            break;
        }
    }
    return window.geometry().marginsAdded(borders);
}

bool WindowPlaces::openClear(QWidget& window, const QString& name)
{
    if (remembered(name)) {
        restore(window, name);
        return true;
    }
    const QScreen* screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    const QRect frame = expectedFrame(window);
    const auto at = clearPlace(frame.size(), shownFrames(&window), screen->availableGeometry());
    if (!at)
        return false;
    // A window's position is that of its frame.
    window.move(*at);
    return true;
}

} // namespace mapsmith
