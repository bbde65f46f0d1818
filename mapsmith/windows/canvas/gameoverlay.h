#pragma once
// "显示游戏元素" (on at start): outlines on the canvas where the game puts
// things of its own over the map: the figure's start cell, the sword token
// (where it lies and where a click makes it jump) and the return button.
// Each outline tells what it is in its tooltip. Only a view.
#include <QObject>

#include <vector>

class QAction;

namespace common {
class Stage;
}

namespace mapsmith {

class OutlineItem;

class GameOverlay : public QObject {
public:
    explicit GameOverlay(common::Stage& canvas, QObject* parent = nullptr);
    ~GameOverlay() override;

    // The toggle, on at start.
    QAction* action() const { return m_action; }

    // The outlines: start cell, sword, sword's jump, return button.
    const std::vector<OutlineItem*>& outlines() const { return m_outlines; }

private:
    QAction* m_action;
    std::vector<OutlineItem*> m_outlines;
};

} // namespace mapsmith
