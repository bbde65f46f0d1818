#pragma once
// A small bubble beside the pointer on the canvas: where the map maker is
// looking when a click paints nothing, it says why (the same words as the
// tool window's notice line, which is far from the pointer). It goes by
// itself after a few seconds, or at the next press.
#include <QLabel>

namespace common {
class Timer;
}

namespace mapsmith {

class PointerBubble : public QLabel {
public:
    static constexpr int ShownMs = 4000;

    explicit PointerBubble(QWidget* parent);

    // Shows the text with its top-left corner a little below and right of
    // `pointer` (in the parent's coordinates), kept inside the parent.
    void showAt(const QString& text, QPoint pointer);

    common::Timer* hideTimer() const { return m_hide; }
    // The hide timer's tick.
    void hide_Timer();

private:
    common::Timer* m_hide;
};

} // namespace mapsmith
