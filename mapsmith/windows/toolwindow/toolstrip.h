#pragma once
// The tool strip of the tool window: a row of buttons, one per action added,
// below the window's classic controls. The tools come first; further
// toggles and commands are added with addAction().
#include <QToolBar>

namespace mapsmith {

class ToolStrip : public QToolBar {
public:
    static constexpr int Height = 30;

    explicit ToolStrip(QWidget* parent = nullptr);
};

} // namespace mapsmith
