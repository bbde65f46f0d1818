#pragma once
// Form3, the splash: a borderless window inviting a click, then the progress
// display of the canvas build.
#include <QWidget>

#include <functional>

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
    // After n cells of the canvas build: width, caption, colour, and the bar
    // drawn at once (the build runs inside one event, so nothing else would
    // draw it before the end).
    void showProgress(int n);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Form_Load();

    std::function<void()> m_onClick;
    bool m_pressed = false;
};

} // namespace mapsmith
