#pragma once
// The mark a canvas cell shows when an id it holds names no picture in the
// editor's folders (empty, unknown or unsafe): drawn by the program itself,
// so no missing or stale picture file can stand in for it. It lets the mouse
// through to the cell and carries the cell's tooltip with the ids.
#include "common/widgets/stage.h"

namespace mapsmith {

class NoPictureMark : public common::StageItem {
public:
    NoPictureMark();
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};

} // namespace mapsmith
