#pragma once
// Draws a picture's rules over its icon in the picture window: a red "挡" when
// the figure cannot enter it, an orange "前" when it is drawn in front of the
// figure, a blue "水" on water, and a yellow "!" when the editor's and the
// game's trees do not agree on it.
#include <QStyledItemDelegate>

namespace mapsmith {

class PictureMarks : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace mapsmith
