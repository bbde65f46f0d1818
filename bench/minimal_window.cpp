// The smallest Qt window program, the reference for start-up time and peak
// memory: a frameless 800 x 600 window filled with one colour.
//
// With --walk-frames it is also the reference for the CPU of walking: while
// a key is held, a 32 x 38 square changes its colour every 30 ms and moves
// 6.4 pixels every 45 ms, the same timers and the same size of change as the
// game's walking figure, drawn with nothing but QPainter::fillRect.
#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class Window : public QWidget {
public:
    explicit Window(bool walkFrames)
    {
        if (!walkFrames)
            return;
        m_frame.setTimerType(Qt::PreciseTimer);
        m_move.setTimerType(Qt::PreciseTimer);
        m_frame.setInterval(30);
        m_move.setInterval(45);
        QObject::connect(&m_frame, &QTimer::timeout, this, [this] {
            m_colour = (m_colour + 1) % 3;
            update(square());
        });
        QObject::connect(&m_move, &QTimer::timeout, this, [this] {
            update(square());
            m_x = m_x + 6.4 > 760 ? 0 : m_x + 6.4;
            update(square());
        });
        m_walking = true;
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(40, 60, 40));
        if (m_walking)
            painter.fillRect(square(), QColor(200, 60 + 60 * m_colour, 60));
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
    QTimer m_frame;
    QTimer m_move;
    double m_x = 0;
    int m_colour = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Window window(app.arguments().contains(QStringLiteral("--walk-frames")));
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.resize(800, 600);
    window.show();
    return app.exec();
}
