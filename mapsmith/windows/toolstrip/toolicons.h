#pragma once
// The tools' pictures, drawn by the program: the tool strip's buttons and
// the canvas pointer show the same one, so the pointer tells the tool.
#include "tools/toolbox.h"

#include <QCursor>
#include <QIcon>
#include <QPixmap>

namespace mapsmith {

QPixmap toolPicture(ToolKind tool);
QIcon toolIcon(ToolKind tool);
// The picture with its hot spot where the tool acts (the pencil's tip, the
// dropper's tip, the corner the rectangle and the selection start from).
QCursor toolCursor(ToolKind tool);

} // namespace mapsmith
