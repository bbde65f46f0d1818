#include "canvas/form1.h"

#include "canvas/nopicture.h"
#include "canvas/outlineitem.h"
#include "canvas/pointerbubble.h"
#include "canvas/layers.h"
#include "commands/mapio.h"
#include "palettes/editingstate.h"

#include "common/core/elide.h"
#include "common/core/errors.h"
#include "common/widgets/mapcells.h"
#include "common/core/mapfile.h"
#include "common/core/paths.h"
#include "common/core/pictures.h"
#include "common/core/readahead.h"
#include "common/core/timer.h"

#include <QCloseEvent>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QMouseEvent>
#include <QPen>
#include <QToolTip>

#include <cmath>

using common::px;

namespace mapsmith {

namespace {
// The client area: the grid and the line on its bottom edge.
const QSize ClientSize(int(px(Form1::GridWidthTwips)), int(px(Form1::GridHeightTwips)) + 1);

QString quoted(const QString& id)
{
    return QStringLiteral("“%1”").arg(common::elidedText(id));
}
} // namespace

Form1::Form1(MapDocument& document, EditingState& editing, ToolBox& toolBox, ViewState& view,
             const std::function<void(int)>& progress)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::MSWindowsFixedSizeDialogHint)
    , m_document(document)
    , m_editing(editing)
    , m_toolBox(toolBox)
    , m_view(view)
{
    setWindowTitle(QStringLiteral("Form1"));
    stage = new common::Stage(ClientSize, this);
    stage->setBackgroundBrush(palette().window());
    stage->viewport()->installEventFilter(this);

    Line1 = new QGraphicsLineItem(0, px(GridHeightTwips), ClientSize.width() - 1, px(GridHeightTwips));
    Line1->setPen(QPen(Qt::black, 0));
    Line1->setAcceptedMouseButtons(Qt::NoButton);
    stage->addOverlay(Line1);

    Timer1 = new common::Timer(
        HighlightMs, [this] { Timer1_Timer(); }, this);
    Bubble1 = new PointerBubble(this);

    connect(&m_document, &MapDocument::cellsChanged, this,
            [this](Layer layer, const QList<int>& cells) { showCells(layer, cells); });
    connect(&m_document, &MapDocument::layerChanged, this, [this](Layer layer) {
        showLayer(layer);
        showPointer();
    });
    connect(&m_editing, &EditingState::brushChanged, this, [this] { showPointer(); });
    connect(&m_toolBox, &ToolBox::notice, this, [this](const QString& text) {
        if (onNotice)
            onNotice(text);
    });
    connect(&m_toolBox, &ToolBox::paintedNothing, this, [this](const QString& text) { showBubble(text); });

    Form_Load(progress);
    showEditedLayer(m_document, Image1, Image2);
    buildToolMarks();
}

Form1::~Form1() = default;

void Form1::Form_Load(const std::function<void(int)>& progress)
{
    buildGrid(progress);
    // The frame that shows a cell: in front of the cells and their marks.
    Shape1 = new QGraphicsRectItem(1.5, 1.5, px(CellTwips) - 3, px(CellTwips) - 3);
    Shape1->setPen(QPen(QColor(255, 32, 32), 3));
    Shape1->setAcceptedMouseButtons(Qt::NoButton);
    Shape1->setVisible(false);
    stage->addOverlay(Shape1);
}

void Form1::buildGrid(const std::function<void(int)>& progress)
{
    const QString backgroundPath = common::dataPath(u"\\pic\\2.jpg");
    const QString thingPath = common::dataPath(u"\\thi\\0.gif");
    // Cell i's pictures are read 2 i and 2 i + 1, all of them ahead while the
    // cells are made in order; a cell whose picture fails still fails there.
    std::vector<QString> paths;
    paths.reserve(2 * common::MapCellCount);
    for (int i = 0; i < common::MapCellCount; ++i) {
        paths.push_back(backgroundPath);
        paths.push_back(thingPath);
    }
    common::PictureReadAhead reads(std::move(paths));
    m_marks.reserve(common::MapCellCount);
    common::CellGrid grid
        = common::buildCellGrid(*stage, [&](int i, common::Sprite& background, common::Sprite& thing) {
              const QString index = QString::number(i);
              background.setPicture(reads.takeOrFail(2 * i));
              background.Tag = QStringLiteral("2");
              background.setToolTip(index);
              background.onClick = [this, i] { Image1_Click(i); };

              thing.Tag = QStringLiteral("0");
              thing.setPicture(reads.takeOrFail(2 * i + 1));
              thing.setToolTip(index);
              thing.onClick = [this, i] { Image2_Click(i); };

              m_cellOf.insert(&background, CellHit{i, Layer::Background});
              m_cellOf.insert(&thing, CellHit{i, Layer::Thing});

              // Drawn over both layers where a cell names no picture.
              auto* mark = new NoPictureMark;
              mark->setPos(background.pos());
              stage->addOverlay(mark);
              m_marks.push_back(mark);

              if (progress)
                  progress(i + 1);
          });
    Image1 = std::move(grid.backgrounds);
    Image2 = std::move(grid.things);
}

void Form1::clickCell(Layer layer, int i)
{
    touched(i);
    // A click is a stroke of the brush over one cell.
    Gesture& brush = m_toolBox.find(ToolKind::Brush);
    brush.press(CellHit{i, layer});
    brush.release();
}

void Form1::Image1_Click(int i)
{
    clickCell(Layer::Background, i);
}

void Form1::Image2_Click(int i)
{
    clickCell(Layer::Thing, i);
}

std::optional<CellHit> Form1::hitAt(QPoint viewportPoint) const
{
    // As a click reaches a picture: the front-most one there that takes
    // input, whatever cell's place it covers (a picture larger than a cell
    // covers its neighbours'); disabled pictures let it through.
    for (const QGraphicsItem* item : stage->items(viewportPoint)) {
        const auto found = m_cellOf.constFind(item);
        if (found == m_cellOf.constEnd())
            continue;
        const auto* sprite = static_cast<const common::Sprite*>(item);
        if (sprite->isVisible() && sprite->inputEnabled())
            return *found;
    }
    return std::nullopt;
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != stage->viewport())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: return mousePress(static_cast<QMouseEvent*>(event));
    case QEvent::Wheel: return wheel(static_cast<QWheelEvent*>(event));
    case QEvent::Leave:
        pointerAt(std::nullopt);
        return false;
    case QEvent::MouseMove: {
        auto* move = static_cast<QMouseEvent*>(event);
        pointerAt(cellAt(move->position().toPoint()));
        if (!m_pressed)
            return false; // hovering: the cells' tooltips
        if (m_gesture && (move->buttons() & Qt::LeftButton))
            common::guarded([&] { dragTo(move->position().toPoint()); });
        return true;
    }
    case QEvent::ToolTip: return outlineToolTip(static_cast<QHelpEvent*>(event));
    case QEvent::MouseButtonRelease:
        if (!m_pressed)
            return false;
        if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
            if (m_gesture)
                common::guarded([this] { m_gesture->release(); });
            m_gesture = nullptr;
            m_pressed = false;
            showPreview();
        }
        return true;
    default: return false;
    }
}

bool Form1::outlineToolTip(QHelpEvent* event)
{
    // An outline's band lies over cells, and hovering any cell shows its
    // index: on the band the tooltip names the cell first, then what the
    // outline marks. Elsewhere the scene shows the item's own tooltip.
    const auto* outline = dynamic_cast<const OutlineItem*>(stage->itemAt(event->pos()));
    const std::optional<int> cell = cellAt(event->pos());
    if (!outline || !cell)
        return false;
    QToolTip::showText(event->globalPos(), QString::number(*cell) + QLatin1Char('\n') + outline->toolTip(),
                       stage->viewport());
    return true;
}

bool Form1::mousePress(QMouseEvent* event)
{
    // A second button during a gesture does nothing. A gesture whose release
    // never came (taken by a dialog) is over once this is the only button.
    if (m_pressed && event->buttons() != event->button())
        return true;
    if (m_gesture)
        common::guarded([this] { m_gesture->release(); });
    const QPoint at = event->position().toPoint();
    m_pressed = true;
    m_lastPoint = at;
    Bubble1->hide();
    m_gesture = m_toolBox.gestureFor(event->button(), event->modifiers());
    const auto hit = m_gesture ? gestureHit(*m_gesture, at, true) : hitAt(at);
    if (!hit) {
        // A press beside every picture (or beside the grid, for a gesture by
        // place) starts nothing; the gesture may still have a say (the
        // selection: nothing is selected).
        if (m_gesture)
            common::guarded([this] { m_gesture->pressBeside(); });
        m_gesture = nullptr;
        return true;
    }
    touched(hit->cell);
    if (m_gesture)
        common::guarded([&] { m_gesture->press(*hit); });
    showPreview();
    return true;
}

void Form1::showBubble(const QString& text)
{
    // Beside the pointer where the gesture is, in the window's coordinates.
    Bubble1->showAt(text, stage->viewport()->mapTo(this, m_lastPoint));
}

void Form1::dragTo(QPoint viewportPoint)
{
    // Every cell on the way from the last point, even when the pointer
    // moved across several cells between two events.
    const QPointF from = m_lastPoint;
    const QPointF to = viewportPoint;
    const int steps = std::max(1, int(std::ceil(std::hypot(to.x() - from.x(), to.y() - from.y()))));
    std::optional<CellHit> last;
    for (int s = 1; s <= steps && m_gesture; ++s) {
        const QPointF at = from + (to - from) * (double(s) / steps);
        const auto hit = gestureHit(*m_gesture, at.toPoint(), false);
        if (!hit || hit == last)
            continue;
        last = hit;
        touched(hit->cell);
        m_gesture->enter(*hit);
    }
    m_lastPoint = viewportPoint;
    showPreview();
}

void Form1::showCells(Layer layer, const QList<int>& cells)
{
    std::vector<common::Sprite*>& sprites = layer == Layer::Background ? Image1 : Image2;
    // A load, a fill or an undo changes many cells at once: their pictures
    // are read ahead on every core, as the grid's are when it is built. A
    // stroke's few cells are read here, without waking any thread.
    constexpr int ReadAheadFrom = 64;
    std::optional<common::PictureReadAhead> ahead;
    if (cells.size() >= ReadAheadFrom) {
        std::vector<QString> paths;
        paths.reserve(std::size_t(cells.size()));
        for (int i : cells)
            paths.push_back(m_document.cell(layer, i).picture);
        ahead.emplace(std::move(paths));
    }
    common::PictureReads reads;
    // Whether an id shows what it means, looked up once per id.
    QHash<QString, bool> shown[2];
    auto showsId = [&](Layer l, const QString& id) {
        auto it = shown[int(l)].find(id);
        if (it == shown[int(l)].end())
            it = shown[int(l)].insert(id, showsItsId(l, id));
        return *it;
    };
    for (int n = 0; n < int(cells.size()); ++n) {
        const int i = cells[n];
        const CellValue& value = m_document.cell(layer, i);
        common::Sprite* sprite = sprites[std::size_t(i)];
        sprite->Tag = value.id;
        // A picture that cannot be read keeps the old one, as painting always did.
        if (value.picture.isEmpty()) {
            sprite->clearPicture();
        } else if (ahead) {
            if (std::optional<QPixmap> picture = ahead->take(n))
                sprite->setPicture(*picture);
        } else {
            sprite->loadPicture(value.picture, reads);
        }

        const QString& background = m_document.cell(Layer::Background, i).id;
        const QString& thing = m_document.cell(Layer::Thing, i).id;
        const bool backgroundShown = showsId(Layer::Background, background);
        const bool thingShown = showsId(Layer::Thing, thing);
        NoPictureMark* mark = m_marks[std::size_t(i)];
        mark->setVisible(!backgroundShown || !thingShown);
        if (mark->isVisible()) {
            QStringList lines{QString::number(i)};
            if (!backgroundShown)
                lines << QStringLiteral("背景 ID %1 没有图片").arg(quoted(background));
            if (!thingShown)
                lines << QStringLiteral("物体 ID %1 没有图片").arg(quoted(thing));
            mark->setToolTip(lines.join(QLatin1Char('\n')));
        }
    }
}

void Form1::touched(int i)
{
    if (onTouched)
        onTouched(i);
}

std::optional<int> Form1::cellAt(QPoint viewportPoint) const
{
    const QPointF at = stage->mapToScene(viewportPoint);
    const double cell = px(CellTwips);
    const int column = int(std::floor(at.x() / cell));
    const int row = int(std::floor(at.y() / cell));
    if (column < 0 || column >= common::MapColumns || row < 0 || row >= common::MapRows)
        return std::nullopt;
    return row * common::MapColumns + column;
}

void Form1::reshowPictures()
{
    QList<int> all;
    all.reserve(common::MapCellCount);
    for (int i = 0; i < common::MapCellCount; ++i)
        all << i;
    showCells(Layer::Background, all);
    showCells(Layer::Thing, all);
}

void Form1::showCell(int i)
{
    if (i < 0 || i >= common::MapCellCount)
        return;
    Shape1->setPos(Image1[std::size_t(i)]->pos());
    Shape1->setVisible(true);
    // A second cell shown soon after gets its full moment too.
    Timer1->setEnabled(false);
    Timer1->setEnabled(true);
    show();
    raise();
    activateWindow();
}

void Form1::Timer1_Timer()
{
    Timer1->setEnabled(false);
    Shape1->setVisible(false);
}

void Form1::showPointer()
{
    stage->viewport()->setCursor(m_toolBox.current().pointer());
}

void Form1::showLayer(Layer)
{
    showEditedLayer(m_document, Image1, Image2);
}

void Form1::closeEvent(QCloseEvent* event)
{
    // Closing the canvas ends the editor, once unsaved changes are settled.
    bool closes = true;
    common::guarded([&] { closes = !onClose || onClose(); });
    if (!closes) {
        event->ignore();
        return;
    }
    event->accept();
}

common::MapIds cellIds(const std::vector<common::Sprite*>& backgrounds, const std::vector<common::Sprite*>& things)
{
    common::MapIds ids;
    for (int k = 0; k < common::MapCellCount; ++k) {
        if (k < int(backgrounds.size()))
            ids.background[std::size_t(k)] = backgrounds[std::size_t(k)]->Tag;
        if (k < int(things.size()))
            ids.thing[std::size_t(k)] = things[std::size_t(k)]->Tag;
    }
    return ids;
}

} // namespace mapsmith
