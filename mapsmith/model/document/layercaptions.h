#pragma once
// What the layer button says for each edited layer. The document's edited
// layer is the one truth; this is only how it is named to the map maker.
#include "document/mapdocument.h"

#include <QString>

namespace mapsmith {

inline const QString EditingThings = QStringLiteral("正在编辑：物体层");
inline const QString EditingBackgrounds = QStringLiteral("正在编辑：背景层");

inline QString layerCaption(Layer edited)
{
    return edited == Layer::Background ? EditingBackgrounds : EditingThings;
}

} // namespace mapsmith
