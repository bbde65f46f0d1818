/*
 * Arithmetic for how large the art is drawn. Logical screen sizes are turned into device pixels,
 * the largest whole scale or a fitting fraction is found there, and logicalFactor() turns that
 * device scale back into a factor per logical pixel for the stage. The window variants measure the
 * available area less WindowFrameAllowance, and the full-screen ones the whole screen.
 * parseScale() and readWindowOptions() check the --scale option, and scaleRefusal() words the
 * error for a scale too large for the screen.
 */
#include "screen/screenfit.h"

#include <algorithm>
#include <cmath>

namespace common::screenfit {

namespace {
// Far beyond any screen; keeps the arithmetic of a silly value in range.
constexpr int MaxScale = 1000;
} // namespace

QSize devicePixels(QSize logical, qreal devicePixelRatio)
{
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    // Rounds to the nearest pixel: 1366 x 768 at ratio 1.25 gives 1708 x 960.
    return QSize(int(std::lround(logical.width() * ratio)), int(std::lround(logical.height() * ratio)));
}

int largestScale(QSize art, QSize area)
{
    if (art.isEmpty() || area.isEmpty())
        return 1;
    const int across = area.width() / art.width();
    const int down = area.height() / art.height();
    // For example, 800 x 600 art in 2560 x 1440 gives 3 across and 2 down, so 2. An area smaller
    // than the art still gives 1.
    return std::clamp(std::min(across, down), 1, MaxScale);
}

qreal fittingScale(QSize art, QSize area)
{
    // A fraction comes back only when the art is larger on some axis. For example, 800 x 600 in
    // 640 x 480 gives min(0.8, 0.8) = 0.8.
    if (art.isEmpty() || area.isEmpty() || (art.width() <= area.width() && art.height() <= area.height()))
        return largestScale(art, area);
    return std::min(qreal(area.width()) / art.width(), qreal(area.height()) / art.height());
}

int fullScreenScale(QSize art, const ScreenInfo& screen)
{
    return largestScale(art, devicePixels(screen.size, screen.devicePixelRatio));
}

qreal fullScreenFit(QSize art, const ScreenInfo& screen)
{
    return fittingScale(art, devicePixels(screen.size, screen.devicePixelRatio));
}

namespace {
QSize windowArea(const ScreenInfo& screen)
{
    // The allowance is taken off in logical pixels before the conversion. An empty available area
    // falls back to the whole screen.
    return devicePixels((screen.available.isEmpty() ? screen.size : screen.available) - WindowFrameAllowance,
                        screen.devicePixelRatio);
}
} // namespace

int windowScale(QSize art, const ScreenInfo& screen)
{
    return largestScale(art, windowArea(screen));
}

qreal windowFit(QSize art, const ScreenInfo& screen)
{
    return fittingScale(art, windowArea(screen));
}

bool fitsScreen(QSize art, int scale, const ScreenInfo& screen)
{
    if (scale < 1 || scale > MaxScale)
        return false;
    const QSize device = devicePixels(screen.size, screen.devicePixelRatio);
    // Products in qint64, so a width times MaxScale cannot overflow int.
    return qint64(art.width()) * scale <= device.width() && qint64(art.height()) * scale <= device.height();
}

qreal logicalFactor(qreal scale, qreal devicePixelRatio)
{
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    // A scale of 0 or below counts as 1, and so does a ratio of 0 or below.
    return (scale > 0 ? scale : 1) / ratio;
}

QSizeF logicalSize(QSize art, qreal scale, qreal devicePixelRatio)
{
    return QSizeF(art) * logicalFactor(scale, devicePixelRatio);
}

QPoint centredOrigin(QSize area, QSizeF scaled)
{
    // Floored, so an odd leftover puts the extra pixel right or below. For example, (1921 - 1600)
    // / 2 = 160.5 gives 160. The result is negative when the scaled size exceeds the area.
    return QPoint(int(std::floor((area.width() - scaled.width()) / 2)),
                  int(std::floor((area.height() - scaled.height()) / 2)));
}

namespace {
GameError wrongOption(const QString& why)
{
    return GameError(ErrInvalidArgument, why);
}
} // namespace

Result<int> parseScale(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Only plain digits pass, so signs, inner spaces and an empty text are refused here. Digits
    // beyond int's range make toInt() fail and are reported as too large, and "0" is refused as
    // below 1.
    bool digitsOnly = !trimmed.isEmpty();
    for (const QChar c : trimmed)
        digitsOnly = digitsOnly && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digitsOnly)
        return wrongOption(QStringLiteral("--scale 要一个正整数，不是“%1”").arg(text));
    bool ok = false;
    const int value = trimmed.toInt(&ok);
    if (!ok || value > MaxScale)
        return wrongOption(QStringLiteral("--scale %1 太大").arg(trimmed));
    if (value < 1)
        return wrongOption(QStringLiteral("--scale 至少是 1，不能是 %1").arg(trimmed));
    return value;
}

Result<WindowRequest> readWindowOptions(bool window, const std::optional<QString>& scale)
{
    WindowRequest request;
    request.window = window;
    if (!scale)
        return request;
    // A bad scale is reported before a missing --window.
    const Result<int> value = parseScale(*scale);
    if (!value)
        return value.error();
    if (!window)
        return wrongOption(QStringLiteral("--scale 只能和 --window 一起用"));
    request.scale = *value;
    return request;
}

std::optional<QString> scaleRefusal(QSize art, int scale, const ScreenInfo& screen)
{
    if (fitsScreen(art, scale, screen))
        return std::nullopt;
    // The message gives sizes in device pixels and suggests the largest full-screen scale, the
    // whole screen without the frame allowance.
    const QSize device = devicePixels(screen.size, screen.devicePixelRatio);
    return QStringLiteral("--scale %1 的窗口（%2 × %3 像素）比屏幕（%4 × %5 像素）大；这块屏幕最大是 --scale %6")
        .arg(scale)
        .arg(qint64(art.width()) * scale)
        .arg(qint64(art.height()) * scale)
        .arg(device.width())
        .arg(device.height())
        .arg(fullScreenScale(art, screen));
}

} // namespace common::screenfit
