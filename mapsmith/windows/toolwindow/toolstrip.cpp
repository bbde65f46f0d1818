#include "toolwindow/toolstrip.h"

namespace mapsmith {

ToolStrip::ToolStrip(QWidget* parent)
    : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(24, 24));
    // Actions with a picture show it, the others their text.
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

} // namespace mapsmith
