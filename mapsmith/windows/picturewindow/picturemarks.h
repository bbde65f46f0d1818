#pragma once
// Draws a picture's rules over its icon in the picture window: a red "挡" when
// the figure cannot enter it, an orange "前" when it is drawn in front of the
// figure, a blue "水" on water, and a yellow "!" when the editor's and the
// game's trees do not agree on it.
#include <QStyledItemDelegate>

namespace mapsmith {

class PictureMarks : public QStyledItemDelegate {
public:
    // width: every picture's place, its caption cut to fit.
    PictureMarks(int width, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // One width for all (the view asks only the first picture), and room
    // above each picture for the badges that stand out over its corners.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_width;
};

} // namespace mapsmith
