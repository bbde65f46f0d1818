// The canvas and the map maker's tools and views: which cell a tool's
// gesture is on, the marks it leaves over the cells while it works (the
// selection, the rectangle being dragged, the stamp under the pointer), the
// pointer's shape, the grid, dimmed and hidden layers, and the zoom.
#include "canvas/form1.h"

#include "canvas/overlays.h"

#include "common/core/timer.h"

#include <QScreen>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace mapsmith {

namespace {
// A hidden layer still takes the clicks it took when shown (a view changes
// nothing of what a click does), and the graphics view passes over pictures
// of no opacity at all: a hidden layer is drawn at an opacity too small to
// reach any pixel.
constexpr double HiddenOpacity = 0.002;

double opacityOf(LayerView view)
{
    switch (view) {
    case LayerView::Shown: return 1.0;
    case LayerView::Dimmed: return ViewState::DimmedOpacity;
    case LayerView::Hidden: return HiddenOpacity;
    }
    return 1.0;
}
} // namespace

void Form1::buildToolMarks()
{
    // The stage scrolls inside the window once zoomed past the screen.
    scrollArea = new QScrollArea(this);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scrollArea->setWidget(stage);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollArea);

    gridLines = stage->addOverlay(new GridItem);
    gridLines->setVisible(m_view.grid());
    dragRectangle = stage->addOverlay(new AreaOutline(false));
    stampPreview = stage->addOverlay(new StampPreview);
    selectionOutline = stage->addOverlay(new AreaOutline(true));
    Timer2 = new common::Timer(
        MarchMs, [this] { Timer2_Timer(); }, this);

    connect(&m_toolBox, &ToolBox::toolChanged, this, [this] { showTool(); });
    connect(&m_toolBox, &ToolBox::selectionChanged, this, [this] { showSelection(); });
    connect(&m_toolBox, &ToolBox::stampChanged, this, [this] {
        stampPreview->setBlock(m_toolBox.stamp());
        showPreview();
    });
    connect(&m_view, &ViewState::zoomChanged, this, [this] { showZoom(); });
    connect(&m_view, &ViewState::gridChanged, this, [this](bool on) { gridLines->setVisible(on); });
    connect(&m_view, &ViewState::layerViewChanged, this,
            [this](Layer layer, LayerView view) { showLayerView(layer, view); });

    stampPreview->setBlock(m_toolBox.stamp());
    showTool();
    showSelection();
    for (const Layer layer : {Layer::Background, Layer::Thing})
        showLayerView(layer, m_view.layerView(layer));
    showZoom();
}

std::optional<CellHit> Form1::gestureHit(const Gesture& gesture, QPoint viewportPoint, bool press) const
{
    if (!gesture.byPlace())
        return hitAt(viewportPoint);
    std::optional<int> cell = cellAt(viewportPoint);
    if (!cell && !press) {
        // Dragged off the grid: the gesture goes on at the nearest cell.
        const QPointF at = stage->mapToScene(viewportPoint);
        const double size = common::px(CellTwips);
        const int column = std::clamp(int(std::floor(at.x() / size)), 0, common::MapColumns - 1);
        const int row = std::clamp(int(std::floor(at.y() / size)), 0, common::MapRows - 1);
        cell = row * common::MapColumns + column;
    }
    if (!cell)
        return std::nullopt;
    return CellHit{*cell, m_document.layer()};
}

void Form1::pointerAt(std::optional<int> cell)
{
    m_pointerCell = cell;
    if (onPointerCell)
        onPointerCell(cell);
    showPreview();
}

void Form1::showTool()
{
    showPointer();
    showPreview();
}

void Form1::showSelection()
{
    selectionOutline->setArea(m_toolBox.selection());
    Timer2->setEnabled(m_toolBox.selection().has_value());
}

void Form1::Timer2_Timer()
{
    selectionOutline->advance();
}

void Form1::showPreview()
{
    // What the current tool draws over the cells: the rectangle being
    // dragged, the stamp under the pointer.
    const ToolPreview preview = m_toolBox.current().preview(m_pointerCell);
    dragRectangle->setArea(preview.outline);
    if (preview.stampAt)
        stampPreview->showAt(*preview.stampAt);
    stampPreview->setVisible(preview.stampAt.has_value());
}

void Form1::showLayerView(Layer layer, LayerView view)
{
    const double opacity = opacityOf(view);
    for (common::Sprite* cell : layer == Layer::Background ? Image1 : Image2)
        cell->setOpacity(opacity);
}

void Form1::showZoom()
{
    // A zoom by the keys keeps the scroll bars where they are.
    m_anchor.reset();
    stage->setScale(m_view.zoom());
    fitWindow();
}

void Form1::fitWindow()
{
    // At 1x the window is exactly the grid, as it always was; zoomed, it
    // grows with the canvas up to the screen and scrolls beyond.
    const QSize whole = stage->size();
    QSize size = whole;
    const QScreen* screen = this->screen();
    if (m_view.zoom() > ViewState::MinZoom && screen) {
        // Room for the window's frame, and where the editor's other windows
        // lie, for them: never less than the grid at 1x.
        QSize room = screen->availableGeometry().size() - QSize(16, 40);
        if (const auto given = growthRoom ? growthRoom() : std::nullopt) {
            const QSize borders = frameGeometry().size() - this->size();
            const QSize least = stage->size() / m_view.zoom();
            room = room.boundedTo((*given - borders).expandedTo(least));
        }
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        size = whole.boundedTo(room);
        if (size.width() < whole.width())
            size.setHeight(std::min(size.height() + bar, room.height()));
        if (size.height() < whole.height())
            size.setWidth(std::min(size.width() + bar, room.width()));
    }
    setFixedSize(size);
}

bool Form1::wheel(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier))
        return false; // the scroll area scrolls
    // Whole steps: a wheel's notch is one, a touchpad's small deltas add up.
    m_wheel += event->angleDelta().y();
    const int steps = m_wheel / QWheelEvent::DefaultDeltasPerStep;
    m_wheel -= steps * QWheelEvent::DefaultDeltasPerStep;
    if (steps != 0)
        zoomAt(event->position().toPoint(), steps);
    return true;
}

void Form1::zoomAt(QPoint viewportPoint, int steps)
{
    const ZoomAnchor anchor{stage->mapToScene(viewportPoint),
                            stage->viewport()->mapTo(scrollArea->viewport(), viewportPoint)};
    m_view.setZoom(m_view.zoom() + steps);
    // The cell that was under the pointer stays there: now, and once the
    // window system has given the window its new size (the scroll bars'
    // ranges follow it).
    m_anchor = anchor;
    keepAnchor();
}

void Form1::keepAnchor()
{
    if (!m_anchor)
        return;
    const QPoint now = stage->mapFromScene(m_anchor->scene);
    scrollArea->horizontalScrollBar()->setValue(now.x() - m_anchor->window.x());
    scrollArea->verticalScrollBar()->setValue(now.y() - m_anchor->window.y());
}

void Form1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    keepAnchor();
    m_anchor.reset();
}

} // namespace mapsmith
