#pragma once
// Form1, the canvas: 25 x 18 cells, each a background picture with a thing
// picture in front of it, showing the editor's map document. A press starts
// the gesture the tool box gives for it, on the front-most picture under the
// pointer that takes input (or, for a gesture by place, on the cell there):
// Shift+click fills, a right-click picks the cell's id as the brush, and
// otherwise the current tool acts (the brush paints). The current tool gives
// the pointer and what is drawn for it over the cells; the document's
// edited layer decides which pictures take input; the view state zooms the
// canvas, draws the grid and dims or hides a layer.
#include "view/viewstate.h"
#include "document/mapdocument.h"
#include "tools/tool.h"
#include "tools/toolbox.h"

#include "common/widgets/stage.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QGraphicsLineItem;
class QGraphicsRectItem;
class QHelpEvent;
class QScrollArea;
class QWheelEvent;

namespace common {
class Timer;
}

namespace mapsmith {

class PointerBubble;

class AreaOutline;
class EditingState;
class GridItem;
class NoPictureMark;
class StampPreview;

class Form1 : public QWidget {
public:
    // Loading the canvas builds the grid; progress is told the number of
    // cells built after each one.
    Form1(MapDocument& document, EditingState& editing, ToolBox& toolBox, ViewState& view,
          const std::function<void(int built)>& progress);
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

    // Asked when the window is closed: true when it may close (the program
    // then ends).
    std::function<bool()> onClose;

    // Told the cell under the pointer as it moves over the canvas, and none
    // when it leaves; told each cell a gesture presses or enters.
    std::function<void(std::optional<int> cell)> onPointerCell;
    std::function<void(int cell)> onTouched;
    // Told a line for the map maker about what a gesture did (a fill's
    // count) or why it did nothing (a brush of the other layer).
    std::function<void(const QString& text)> onNotice;
    // Asked, when zoom grows the window, for the room its frame may take at
    // its place (the screen less the editor's other windows); none: the
    // screen.
    std::function<std::optional<QSize>()> growthRoom;

    // Why a click or drag painted nothing, shown beside the pointer.
    PointerBubble* Bubble1 = nullptr;

    // The pointer over the cells: "not allowed" while the brush cannot paint
    // the edited layer. Follows the brush and the layer; once more when the
    // palettes are there.
    void showPointer();

    // The cell under a viewport point, by place alone (none beside the grid).
    std::optional<int> cellAt(QPoint viewportPoint) const;

    // Reads every cell's pictures again from their files (the picture
    // folders changed); the map stays as it is.
    void reshowPictures();

    // Shows a cell: a frame around it for a moment (HighlightMs), and the
    // canvas comes to the front.
    static constexpr int HighlightMs = 1500;
    void showCell(int i);
    QGraphicsRectItem* Shape1 = nullptr; // the frame; hidden when no cell is shown
    common::Timer* Timer1 = nullptr;     // hides the frame
    void Timer1_Timer();

    // The tools' and views' marks over the cells (canvas/form1tools.cpp).
    QScrollArea* scrollArea = nullptr;       // holds the stage; scrolls when zoomed past the screen
    GridItem* gridLines = nullptr;           // the cell lines (G)
    AreaOutline* selectionOutline = nullptr; // the selection, marching
    AreaOutline* dragRectangle = nullptr;    // the rectangle being dragged
    StampPreview* stampPreview = nullptr;    // the stamp under the pointer
    static constexpr int MarchMs = 120;
    common::Timer* Timer2 = nullptr;   // moves the selection's dashes
    void Timer2_Timer();
    // Ctrl+wheel: a whole zoom step in (delta > 0) or out, the cell under the
    // viewport point staying under it.
    void zoomAt(QPoint viewportPoint, int steps);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load(const std::function<void(int)>& progress);
    void buildGrid(const std::function<void(int)>& progress);
    // The front-most cell picture under a viewport point that takes input.
    std::optional<CellHit> hitAt(QPoint viewportPoint) const;
    bool mousePress(QMouseEvent* event);
    bool outlineToolTip(QHelpEvent* event);
    void dragTo(QPoint viewportPoint);
    void clickCell(Layer layer, int i);

    void showCells(Layer layer, const QList<int>& cells);
    void touched(int i);
    void showLayer(Layer layer);

    // canvas/form1tools.cpp
    void buildToolMarks();
    std::optional<CellHit> gestureHit(const Gesture& gesture, QPoint viewportPoint, bool press) const;
    void pointerAt(std::optional<int> cell);
    void showTool();
    void showSelection();
    void showPreview();
    void showZoom();
    void showLayerView(Layer layer, LayerView view);
    void fitWindow();
    void showBubble(const QString& text);
    bool wheel(QWheelEvent* event);

    MapDocument& m_document;
    EditingState& m_editing;
    ToolBox& m_toolBox;
    ViewState& m_view;
    std::optional<int> m_pointerCell;
    int m_wheel = 0; // wheel turn not yet a whole zoom step
    // A zoom by the wheel keeps this point of the map (stage pixels) at this
    // point of the window until the window has its new size.
    struct ZoomAnchor {
        QPointF scene;
        QPoint window;
    };
    std::optional<ZoomAnchor> m_anchor;
    void keepAnchor();
    std::vector<NoPictureMark*> m_marks;
    QHash<const QGraphicsItem*, CellHit> m_cellOf;

    // The gesture under way (none for a press that started nothing; the
    // tool box owns it) and where the pointer last was.
    bool m_pressed = false;
    Gesture* m_gesture = nullptr;
    QPoint m_lastPoint;
};

// The ids the cells carry in their tags.
common::MapIds cellIds(const std::vector<common::Sprite*>& backgrounds, const std::vector<common::Sprite*>& things);

} // namespace mapsmith
