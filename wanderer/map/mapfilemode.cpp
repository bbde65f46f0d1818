/*
 * Turns the --map, --cell and --place options into a Request, or into an error naming the bad
 * option. It keeps the run's request in one static slot that set fills and current reads, and for
 * a request with a place it moves the window onto its screen and hangs a PlaceTeller on it.
 * fromCommandLine checks the file before the cell, and the cell before the place, so only the
 * first fault is reported. The map screen's constructor reads current, so the request has to be
 * set before that screen is built.
 */
#include "map/mapfilemode.h"

#include "common/core/cli.h"
#include "common/core/mapfile.h"
#include "common/core/regularfile.h"

#include "common/core/timer.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <climits>

namespace mapfilemode {

namespace {
std::optional<Request>& slot()
{
    // A function-local static is built on first use, so the slot exists whenever set or current is
    // first called.
    static std::optional<Request> request;
    return request;
}

// Digits only, so "+3", " 3", "3.0" and "0x3" are refused rather than guessed at.
std::optional<int> cellNumber(const QString& text)
{
    // Three characters at most: "007" passes as 7, while "0449" is refused before it is even read.
    if (text.isEmpty() || text.size() > 3)
        return std::nullopt;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    // Only digits remain here, three at most, so the conversion cannot fail.
    const int cell = text.toInt();
    if (cell >= common::MapCellCount)
        return std::nullopt;
    return cell;
}

// "X,Y": two whole numbers, either of them negative (a screen left of or
// above the primary one).
std::optional<QPoint> placeNumbers(const QString& text)
{
    // "3,4,5" gives three parts and "3" gives one, so both are refused.
    const QStringList parts = text.split(u',');
    if (parts.size() != 2)
        return std::nullopt;
    bool xOk = false;
    bool yOk = false;
    const int x = parts[0].toInt(&xOk);
    const int y = parts[1].toInt(&yOk);
    // The trimmed comparison refuses parts with spaces around them, such as "10, 20", which toInt
    // alone might let through.
    if (!xOk || !yOk || parts[0].trimmed() != parts[0] || parts[1].trimmed() != parts[1])
        return std::nullopt;
    return QPoint(x, y);
}

// Tells the window's place on standard output once it has rested a moment
// after a move: a drag moves it many times.
class PlaceTeller : public QObject {
public:
    static constexpr int RestMs = 300;

    explicit PlaceTeller(QWidget& window)
        : QObject(&window)
        , m_window(window)
        , m_rest(new common::Timer(
              RestMs, [this] { tell(); }, this))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Moves made while hidden are ignored, and each move restarts the countdown, so a drag is
        // told only once, 300 ms after it stops.
        if (watched == &m_window && event->type() == QEvent::Move && m_window.isVisible()) {
            m_rest->setEnabled(false);
            m_rest->setEnabled(true);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void tell()
    {
        // Disabled at once, so each rest after a move is told a single time.
        m_rest->setEnabled(false);
        const QPoint at = m_window.pos();
        // m_told starts at INT_MIN, so the first rest is always told.
        if (at == m_told)
            return;
        m_told = at;
        common::writeText(stdout, QStringLiteral("place %1 %2\n").arg(at.x()).arg(at.y()));
    }

    QWidget& m_window;
    common::Timer* m_rest;
    QPoint m_told{INT_MIN, INT_MIN};
};
} // namespace

Parsed fromCommandLine(const common::CommandLine& line)
{
    Parsed parsed;
    const bool hasMap = line.isSet(QStringLiteral("map"));
    const bool hasCell = line.isSet(QStringLiteral("cell"));
    // Without --map, a stray --cell is reported before a stray --place; no request and no error
    // means a normal game.
    if (!hasMap) {
        if (hasCell)
            parsed.error = QStringLiteral("--cell 只能与 --map 一起用");
        else if (line.isSet(QStringLiteral("place")))
            parsed.error = QStringLiteral("--place 只能与 --map 一起用");
        return parsed;
    }
    const QString given = line.value(QStringLiteral("map"));
    const QFileInfo info(given);
    if (given.isEmpty()) {
        parsed.error = QStringLiteral("--map 需要一个地图文件");
        return parsed;
    }
    // The path is checked in order: empty, a folder, missing, then not openable as a regular file.
    if (info.isDir()) {
        parsed.error = QStringLiteral("地图文件“%1”是文件夹").arg(given);
        return parsed;
    }
    if (!info.exists()) {
        parsed.error = QStringLiteral("地图文件“%1”不存在").arg(given);
        return parsed;
    }
    // Opened as every data file is: never waiting on a FIFO, refusing what
    // is not a regular file.
    QFile probe;
    if (!common::openRegularFile(probe, given)) {
        parsed.error = QStringLiteral("地图文件“%1”读不了，或不是普通文件").arg(given);
        return parsed;
    }
    Request request;
    // The absolute path keeps watching and reloading independent of the working directory.
    request.file = info.absoluteFilePath();
    if (hasCell) {
        const QString text = line.value(QStringLiteral("cell"));
        const auto cell = cellNumber(text);
        if (!cell) {
            parsed.error = QStringLiteral("单元格“%1”不是 0 到 449 之间的整数").arg(text);
            return parsed;
        }
        request.cell = *cell;
    }
    if (line.isSet(QStringLiteral("place"))) {
        const QString text = line.value(QStringLiteral("place"));
        request.place = placeNumbers(text);
        if (!request.place) {
            parsed.error = QStringLiteral("位置“%1”应为两个用逗号隔开的整数 X,Y").arg(text);
            return parsed;
        }
    }
    parsed.request = request;
    return parsed;
}

void placeWindow(QWidget& window, const Request& request)
{
    if (!request.place)
        return;
    // screenAt gives null for a point that lies on no screen; the primary screen is used then.
    const QScreen* screen = QGuiApplication::screenAt(*request.place);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QPoint at = *request.place;
    if (screen) {
        const QRect room = screen->availableGeometry();
        // right()+1 because QRect's right edge is inclusive. max keeps the upper bound above the
        // lower one when the window is wider than the room. With room 0..1919 and width 800, x is
        // clamped to 1120, so an asked 1500 becomes 1120.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - window.width())));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - window.height())));
    }
    window.move(at);
    // The teller is a child of the window and is deleted with it.
    new PlaceTeller(window);
}

void set(std::optional<Request> request)
{
    slot() = std::move(request);
}

const std::optional<Request>& current()
{
    return slot();
}

} // namespace mapfilemode
