#include "places/windowplaces.h"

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
    if (!m_settings)
        return;
    m_settings->setValue(key(name), window.pos());
    // The editor ends at once, without the settings' own late writing.
    m_settings->sync();
}

} // namespace mapsmith
