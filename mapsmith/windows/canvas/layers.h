#pragma once
// The edited layer. Its state is the caption of the layer button; switching
// moves the input from one layer of the canvas to the other, both staying
// visible. A disabled thing picture lets clicks through to the background.
#include <QString>

#include <vector>

namespace common {
class Sprite;
}

namespace mapsmith {

inline const QString EditingThings = QStringLiteral("正在编辑：物体层");
inline const QString EditingBackgrounds = QStringLiteral("正在编辑：背景层");

// The caption after a switch from the given one, with the cells set to match.
QString switchLayer(const QString& caption, const std::vector<common::Sprite*>& backgrounds,
                    const std::vector<common::Sprite*>& things);

} // namespace mapsmith
