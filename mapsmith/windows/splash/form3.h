#pragma once
// Form3, the splash: a borderless window inviting a click, then the progress
// display of the canvas build.
#include <QWidget>

#include <functional>
#include <optional>

class QFrame;
class QLabel;

namespace mapsmith {

class Form3 : public QWidget {
public:
    // onClick: what the click on the splash starts (showing the canvas).
    explicit Form3(std::function<void()> onClick);

    QFrame* Frame1 = nullptr;
    QLabel* Label1 = nullptr; // the bar
    QLabel* Label2 = nullptr; // the text, in front of the bar

    // The click on the window, the frame, the bar or the text: shows the canvas.
    void Form_Click();
    // After n cells of the canvas build: width, caption, colour, in that
    // order, at every step. The bar and caption are drawn at once (the build
    // runs inside one event, so nothing else would draw them before its end),
    // but at most once per display frame: a step that comes within a frame
    // of the last one drawn leaves the drawing to a later step. The last
    // step (n = 450) is always drawn.
    void showProgress(int n);

    // What paces the progress frames: a monotonic clock in milliseconds.
    // Tests set their own.
    void setFrameClock(std::function<qint64()> clock) { m_frameClock = std::move(clock); }
    // One display frame, from the screen's refresh rate.
    double frameMs() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Form_Load();

    std::function<void()> m_onClick;
    bool m_pressed = false;
    std::function<qint64()> m_frameClock;
    // When the progress was last drawn, and where the bar was then.
    std::optional<qint64> m_lastFrameMs;
    QRect m_barShown;
};

} // namespace mapsmith
