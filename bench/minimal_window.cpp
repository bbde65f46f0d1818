// The smallest Qt window program, the reference for start-up time and peak
// memory: it shows an 800 x 600 window and, with --quit-after-paint, prints
// when its first frame is painted and ends.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {
class Window : public QWidget {
public:
    explicit Window(bool quitAfterPaint) : m_quit(quitAfterPaint) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), QColor(40, 60, 40));
        if (m_quit && !m_done) {
            m_done = true;
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("first-paint %lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QApplication::quit);
        }
    }

private:
    bool m_quit;
    bool m_done = false;
};
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Window window(app.arguments().contains(QStringLiteral("--quit-after-paint")));
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.resize(800, 600);
    window.show();
    return app.exec();
}
