#pragma once
// Fonts of both programs' screens: the classic Chinese face the screens name
// is mapped onto the installed CJK font so that Chinese text draws in one face.
#include <QFont>
#include <QString>

namespace common {

// The default font of the programs' labels.
QFont defaultLabelFont();
// A font of the given family at a size in points, drawn as at 96 dpi.
QFont fontAtPoints(const QString& family, double points);

} // namespace common
