#include "canvas/pointerbubble.h"

#include "common/core/timer.h"

#include <algorithm>

namespace mapsmith {

PointerBubble::PointerBubble(QWidget* parent)
    : QLabel(parent)
    , m_hide(new common::Timer(
          ShownMs, [this] { hide_Timer(); }, this))
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setMaximumWidth(300);
    setMargin(6);
    // A tooltip's look: the map maker knows it for a note, not a control.
    setStyleSheet(QStringLiteral("QLabel { background: #fffbe0; color: #202020; border: 1px solid #b89b2e; "
                                 "border-radius: 4px; }"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void PointerBubble::showAt(const QString& text, QPoint pointer)
{
    setText(text);
    adjustSize();
    const QWidget* area = parentWidget();
    QPoint at = pointer + QPoint(16, 18);
    if (area) {
        // Kept inside the window: flipped to the pointer's other side where
        // it would reach past the edge.
        if (at.x() + width() > area->width())
            at.setX(pointer.x() - 8 - width());
        if (at.y() + height() > area->height())
            at.setY(pointer.y() - 8 - height());
        at.setX(std::clamp(at.x(), 0, std::max(0, area->width() - width())));
        at.setY(std::clamp(at.y(), 0, std::max(0, area->height() - height())));
    }
    move(at);
    show();
    raise();
    m_hide->setEnabled(false);
    m_hide->setEnabled(true);
}

void PointerBubble::hide_Timer()
{
    m_hide->setEnabled(false);
    hide();
}

} // namespace mapsmith
