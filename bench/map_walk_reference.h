#pragma once
// The fair reference for the cost of walking: the least a program can do to
// show what the game's map screen shows while the figure walks.
//
// An 800 x 600 window holds map 44 of a game tree as 450 background and 450
// thing pictures, all decoded before the walk (as the game decodes them when
// the map screen is built), the figure's twelve frames, and the coordinate
// line. Its two ticks follow the game's walking rhythm exactly:
// - the animation tick (the game's walk1, 30 ms) shows the next frame of the
//   direction and turns the movement on;
// - the movement tick (walk2, 45 ms) moves the figure a fifth of a cell,
//   rewrites the coordinate line ("X= 1.2  Y= 1") and, after five moves,
//   turns itself off until the next animation tick.
// Each tick asks for a repaint of exactly what changed: the figure's old and
// new squares and the coordinate line's box. A paint draws, for what it was
// asked to redraw, the background and thing pictures of the cells there, the
// figure (a GIF with transparency) and the coordinate line, kept laid out in
// a QStaticText between changes. What it leaves out is everything that is
// the game's own way of doing it: no scene, no items, no table look-up, no
// file checks. The walking routes used with it never meet a wall, so every
// movement tick of the game moves the figure too.
//
// Used by minimal_window --walk-map (under a real window system, on its own
// timers, W A S D as in the game) and by walk_bench (offscreen, its ticks
// called one by one in the game's rhythm).
#include "common/core/mapfile.h"
#include "common/core/numbers.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QStaticText>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cmath>
#include <map>

namespace bench {

class MapWalkReference : public QWidget {
public:
    static constexpr int CellPixels = 32;
    static constexpr int CellTwips = 480;
    static constexpr int TickTwips = 96;
    static constexpr int TicksPerStep = 5;

    // gameTree: a game data tree with bases/pic, bases/thi, bases/man and
    // data/maps/44.txt. With ownTimers the two ticks run on real timers of
    // 30 and 45 ms while a key is held.
    MapWalkReference(const QString& gameTree, bool ownTimers)
        : m_ownTimers(ownTimers)
    {
        const common::MapIds ids = common::readMapFile(gameTree + QStringLiteral("/data/maps/44.txt"));
        std::map<QString, QPixmap> decoded; // equal files decoded once, as the game does
        auto picture = [&](const QString& file) {
            auto found = decoded.find(file);
            if (found == decoded.end())
                found = decoded.emplace(file, QPixmap(file)).first;
            return found->second;
        };
        for (std::size_t k = 0; k < m_backgrounds.size(); ++k) {
            m_backgrounds[k] = picture(gameTree + QStringLiteral("/bases/pic/") + ids.background[k] + QStringLiteral(".jpg"));
            m_things[k] = picture(gameTree + QStringLiteral("/bases/thi/") + ids.thing[k] + QStringLiteral(".gif"));
        }
        const QString directions = QStringLiteral("udlr");
        for (int d = 0; d < 4; ++d)
            for (int f = 1; f <= 3; ++f)
                m_frames[std::size_t(d * 3 + f - 1)] = QPixmap(gameTree + QStringLiteral("/bases/man/") + directions[d]
                                                               + QString::number(f) + QStringLiteral(".gif"));
        m_figure = m_frames[frameIndex(u'u', 3)];
        m_line.setTextFormat(Qt::PlainText);
        m_line.setPerformanceHint(QStaticText::AggressiveCaching);
        m_line.setText(QStringLiteral("X= 1  Y= 1"));

        m_frameTimer.setTimerType(Qt::PreciseTimer);
        m_moveTimer.setTimerType(Qt::PreciseTimer);
        m_frameTimer.setInterval(30);
        m_moveTimer.setInterval(45);
        QObject::connect(&m_frameTimer, &QTimer::timeout, this, [this] { frameTick(); });
        QObject::connect(&m_moveTimer, &QTimer::timeout, this, [this] { moveTick(); });
        setFixedSize(800, 600);
    }

    // A walking key held: r, d, l or u. As in the game, a key pressed while a
    // step is under way is dropped.
    void press(char16_t direction)
    {
        if (m_moveOn)
            return;
        m_direction = direction;
        m_frameOn = true;
        syncTimers();
    }

    // The key let go: the standing frame; a step under way still completes.
    void release()
    {
        m_frameOn = false;
        showFrame(3);
        syncTimers();
    }

    bool frameOn() const { return m_frameOn; }
    bool moveOn() const { return m_moveOn; }
    int moves() const { return m_moves; }
    int frames() const { return m_frameTicks; }

    void frameTick()
    {
        showFrame(m_walkFrame);
        m_walkFrame = m_walkFrame % 3 + 1;
        m_moveOn = true;
        ++m_frameTicks;
        syncTimers();
    }

    void moveTick()
    {
        update(figureBox());
        switch (m_direction) {
        case u'r': m_left += TickTwips; break;
        case u'l': m_left -= TickTwips; break;
        case u'd': m_top += TickTwips; break;
        default: m_top -= TickTwips; break;
        }
        update(figureBox());
        m_line.setText(QStringLiteral("X= ") + common::formatSingle(float(1.0 + double(m_left) / CellTwips))
                       + QStringLiteral("  Y= ") + common::formatSingle(float(1.0 + double(m_top) / CellTwips)));
        update(LineBox);
        ++m_moves;
        if (++m_stepTicks >= TicksPerStep) {
            m_stepTicks = 0;
            m_moveOn = false;
        }
        syncTimers();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        // The figure's squares and the coordinate line lie far apart: each
        // rectangle of the region is drawn on its own, not their bounding box.
        for (const QRect& area : event->region()) {
            painter.setClipRect(area);
            paintArea(painter, area);
        }
    }

    void paintArea(QPainter& painter, const QRect& area)
    {
        const int firstColumn = std::max(0, area.left() / CellPixels);
        const int lastColumn = std::min(24, area.right() / CellPixels);
        const int firstRow = std::max(0, area.top() / CellPixels);
        const int lastRow = std::min(17, area.bottom() / CellPixels);
        for (int row = firstRow; row <= lastRow; ++row) {
            for (int column = firstColumn; column <= lastColumn; ++column) {
                const std::size_t k = std::size_t(row * 25 + column);
                const QPoint at(column * CellPixels, row * CellPixels);
                painter.drawPixmap(at, m_backgrounds[k]);
                painter.drawPixmap(at, m_things[k]);
            }
        }
        if (area.intersects(figureBox()))
            painter.drawPixmap(figureBox().topLeft(), m_figure);
        if (area.intersects(LineBox)) {
            painter.fillRect(LineBox, palette().color(QPalette::Window));
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawStaticText(LineBox.topLeft(), m_line);
        }
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->isAutoRepeat())
            return;
        switch (event->key()) {
        case Qt::Key_D: press(u'r'); break;
        case Qt::Key_A: press(u'l'); break;
        case Qt::Key_S: press(u'd'); break;
        case Qt::Key_W: press(u'u'); break;
        default: break;
        }
    }

    void keyReleaseEvent(QKeyEvent* event) override
    {
        if (!event->isAutoRepeat())
            release();
    }

private:
    // The coordinate line's box: where the map screen shows it.
    static constexpr QRect LineBox{413, 581, 246, 15};

    static std::size_t frameIndex(char16_t direction, int frame)
    {
        const int d = direction == u'u' ? 0 : direction == u'd' ? 1 : direction == u'l' ? 2 : 3;
        return std::size_t(d * 3 + frame - 1);
    }

    QRect figureBox() const
    {
        return QRect(QPoint(int(std::lround(m_left / 15.0)), int(std::lround(m_top / 15.0))), m_figure.size());
    }

    void showFrame(int frame)
    {
        update(figureBox());
        m_figure = m_frames[frameIndex(m_direction, frame)];
        update(figureBox());
    }

    void syncTimers()
    {
        if (!m_ownTimers)
            return;
        if (m_frameOn != m_frameTimer.isActive())
            m_frameOn ? m_frameTimer.start() : m_frameTimer.stop();
        if (m_moveOn != m_moveTimer.isActive())
            m_moveOn ? m_moveTimer.start() : m_moveTimer.stop();
    }

    bool m_ownTimers = false;
    std::array<QPixmap, 450> m_backgrounds;
    std::array<QPixmap, 450> m_things;
    std::array<QPixmap, 12> m_frames;
    QPixmap m_figure;
    QStaticText m_line;
    QTimer m_frameTimer;
    QTimer m_moveTimer;
    char16_t m_direction = u'u';
    bool m_frameOn = false;
    bool m_moveOn = false;
    int m_walkFrame = 1;
    int m_stepTicks = 0;
    int m_left = 0;
    int m_top = 0;
    int m_moves = 0;
    int m_frameTicks = 0;
};

} // namespace bench
