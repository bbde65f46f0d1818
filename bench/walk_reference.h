#pragma once
// The reference for the cost of walking: a frameless 800 x 600 window filled
// with one colour in which, while a key is held, a 32 x 38 square changes its
// colour every 30 ms and moves 6.4 pixels every 45 ms: the same timers and
// the same size of change as the game's walking figure, drawn with nothing
// but QPainter::fillRect. With text it also draws two lines of Chinese in
// the installed CJK font, at the story's two sizes.
//
// Used by minimal_window (under a real window system, on its own timers) and
// by walk_bench (offscreen, its ticks called one by one).
#include <QFont>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace bench {

class WalkReference : public QWidget {
public:
    WalkReference(bool walkFrames, bool text)
        : m_text(text)
    {
        if (!walkFrames)
            return;
        m_frame.setTimerType(Qt::PreciseTimer);
        m_move.setTimerType(Qt::PreciseTimer);
        m_frame.setInterval(30);
        m_move.setInterval(45);
        QObject::connect(&m_frame, &QTimer::timeout, this, [this] { frameTick(); });
        QObject::connect(&m_move, &QTimer::timeout, this, [this] { moveTick(); });
        m_walking = true;
    }

    // The animation tick: the square's next colour.
    void frameTick()
    {
        m_colour = (m_colour + 1) % 3;
        update(square());
    }

    // The movement tick: the square a fifth of a cell further on.
    void moveTick()
    {
        update(square());
        m_x = m_x + 6.4 > 760 ? 0 : m_x + 6.4;
        update(square());
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(40, 60, 40));
        if (m_walking)
            painter.fillRect(square(), QColor(200, 60 + 60 * m_colour, 60));
        if (m_text) {
            QFont font(QStringLiteral("WenQuanYi Zen Hei"));
            font.setPixelSize(19);
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(QRect(40, 300, 720, 30), QStringLiteral("山谷里起了风，旅人收起地图，沿着河岸向北走去。"));
            font.setPixelSize(35);
            painter.setFont(font);
            painter.drawText(QRect(40, 360, 720, 50), QStringLiteral("点击这里出发"));
        }
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (m_walking && !event->isAutoRepeat() && !m_frame.isActive()) {
            m_frame.start();
            m_move.start();
        }
    }

    void keyReleaseEvent(QKeyEvent* event) override
    {
        if (m_walking && !event->isAutoRepeat()) {
            m_frame.stop();
            m_move.stop();
        }
    }

private:
    QRect square() const { return QRect(int(m_x), 100, 32, 38); }

    bool m_walking = false;
    bool m_text = false;
    QTimer m_frame;
    QTimer m_move;
    double m_x = 0;
    int m_colour = 0;
};

} // namespace bench
