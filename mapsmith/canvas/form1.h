#pragma once
// Form1, the canvas: 25 x 18 cells, each a background picture with a thing
// picture in front of it, showing the editor's map document. A click paints
// the layer whose pictures take input; a drag paints every cell the pointer
// enters, Shift+click fills, a right-click picks the cell's id as the brush.
#include "document/mapdocument.h"

#include "common/stage.h"

#include <QWidget>

#include <optional>
#include <vector>

class QGraphicsLineItem;

namespace mapsmith {

class Editor;
class NoPictureMark;

class Form1 : public QWidget {
public:
    // Loading the canvas: the grid is built with the splash showing progress,
    // then the tool window is shown and the splash hidden.
    explicit Form1(Editor& editor);
    ~Form1() override;

    static constexpr int CellTwips = 480;
    static constexpr int GridWidthTwips = 12000;
    static constexpr int GridHeightTwips = 8640;

    common::Stage* stage = nullptr;
    std::vector<common::Sprite*> Image1; // background layer, cell i
    std::vector<common::Sprite*> Image2; // thing layer, cell i
    QGraphicsLineItem* Line1 = nullptr;  // along the grid's bottom edge

    // A click on a cell of either layer: paints it with the current brush.
    void Image1_Click(int i);
    void Image2_Click(int i);

    // The "no picture" mark of cell i (shown when an id of the cell names no picture).
    const NoPictureMark* mark(int i) const { return m_marks[std::size_t(i)]; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void buildGrid();
    void paintAt(Layer layer, int i, int stroke);
    // The value the current brush gives a cell of the layer, or none when
    // the layer's palette has no entry for the brush (then nothing changes).
    std::optional<CellValue> brushValue(Layer layer) const;
    // The cell under a viewport point and the layer that takes input there.
    struct Target {
        int cell;
        Layer layer;
    };
    std::optional<int> cellAt(QPoint viewportPoint) const;
    std::optional<Target> targetAt(QPoint viewportPoint) const;
    bool mousePress(QMouseEvent* event);
    void strokeTo(QPoint viewportPoint);
    void pick(const Target& target);

    void showCells(Layer layer, const QList<int>& cells);
    void showLayer(Layer layer);

    Editor& m_editor;
    std::vector<NoPictureMark*> m_marks;

    // The drag under way: its number in the document, its layer, the cells
    // it has painted and where the pointer last was.
    enum class Gesture { None, Stroke, Other };
    Gesture m_gesture = Gesture::None;
    int m_stroke = 0;
    Layer m_strokeLayer = Layer::Thing;
    std::vector<bool> m_strokeCells;
    QPoint m_lastPoint;
};

} // namespace mapsmith
