#include "canvas/form1.h"

#include "canvas/nopicture.h"
#include "commands/layers.h"
#include "commands/mapio.h"
#include "editor.h"
#include "palettes/form2.h"
#include "splash/form3.h"

#include "common/errors.h"
#include "common/mapcells.h"
#include "common/mapfile.h"
#include "common/paths.h"
#include "common/pictures.h"

#include <QCloseEvent>
#include <QGraphicsLineItem>
#include <QHash>
#include <QMouseEvent>
#include <QPen>

#include <cmath>

using common::px;

namespace mapsmith {

namespace {
// The client area: the grid and the line on its bottom edge.
const QSize ClientSize(int(px(Form1::GridWidthTwips)), int(px(Form1::GridHeightTwips)) + 1);
const double CellPixels = px(Form1::CellTwips);

QString quoted(const QString& id)
{
    return QStringLiteral("“%1”").arg(id);
}
} // namespace

Form1::Form1(Editor& editor)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::MSWindowsFixedSizeDialogHint)
    , m_editor(editor)
{
    setWindowTitle(QStringLiteral("Form1"));
    stage = new common::Stage(ClientSize, this);
    stage->setBackgroundBrush(palette().window());
    stage->viewport()->installEventFilter(this);

    Line1 = new QGraphicsLineItem(0, px(GridHeightTwips), ClientSize.width() - 1, px(GridHeightTwips));
    Line1->setPen(QPen(Qt::black, 0));
    Line1->setAcceptedMouseButtons(Qt::NoButton);
    stage->addOverlay(Line1);

    MapDocument& document = m_editor.document();
    connect(&document, &MapDocument::cellsChanged, this,
            [this](Layer layer, const QList<int>& cells) { showCells(layer, cells); });
    connect(&document, &MapDocument::layerChanged, this, [this](Layer layer) { showLayer(layer); });

    Form_Load();
}

Form1::~Form1() = default;

void Form1::Form_Load()
{
    buildGrid();
    // Sized by its client area: the frame is the window system's.
    setFixedSize(ClientSize);
}

void Form1::buildGrid()
{
    const QString backgroundPath = common::dataPath(u"\\pic\\2.jpg");
    const QString thingPath = common::dataPath(u"\\thi\\0.gif");
    common::PictureReads reads;
    m_marks.reserve(common::MapCellCount);
    common::CellGrid grid
        = common::buildCellGrid(*stage, [&](int i, common::Sprite& background, common::Sprite& thing) {
              const QString index = QString::number(i);
              background.loadPictureOrFail(backgroundPath, reads);
              background.Tag = QStringLiteral("2");
              background.setToolTip(index);
              background.onClick = [this, i] { Image1_Click(i); };

              thing.Tag = QStringLiteral("0");
              thing.loadPictureOrFail(thingPath, reads);
              thing.setToolTip(index);
              thing.onClick = [this, i] { Image2_Click(i); };

              // Drawn over both layers where a cell names no picture.
              auto* mark = new NoPictureMark;
              mark->setPos(background.pos());
              stage->addOverlay(mark);
              m_marks.push_back(mark);

              m_editor.splash().showProgress(i + 1);
          });
    Image1 = std::move(grid.backgrounds);
    Image2 = std::move(grid.things);
}

std::optional<CellValue> Form1::brushValue(Layer layer) const
{
    const int brush = m_editor.CurrentBrush;
    Form2& tools = m_editor.tools();
    const common::Sprite* entry
        = layer == Layer::Background ? tools.backgroundPalette().entry(brush) : tools.thingPalette().entry(-brush);
    if (!entry)
        return std::nullopt;
    // The entry's tag names the file the cell's picture comes from (none:
    // the picture is cleared); the cell records the brush's id.
    return CellValue{QString::number(brush), entry->Tag};
}

void Form1::paintAt(Layer layer, int i, int stroke)
{
    if (const auto value = brushValue(layer))
        m_editor.document().paint(layer, i, *value, stroke);
}

void Form1::Image1_Click(int i)
{
    paintAt(Layer::Background, i, 0);
}

void Form1::Image2_Click(int i)
{
    paintAt(Layer::Thing, i, 0);
}

std::optional<int> Form1::cellAt(QPoint viewportPoint) const
{
    const QPointF at = stage->mapToScene(viewportPoint);
    const int column = int(std::floor(at.x() / CellPixels));
    const int row = int(std::floor(at.y() / CellPixels));
    if (column < 0 || column >= common::MapColumns || row < 0 || row >= common::MapRows)
        return std::nullopt;
    return row * common::MapColumns + column;
}

std::optional<Form1::Target> Form1::targetAt(QPoint viewportPoint) const
{
    // The layer that takes input, as for a click: the thing in front unless
    // it lets the mouse through, then the background behind it.
    const auto cell = cellAt(viewportPoint);
    if (!cell)
        return std::nullopt;
    if (Image2[std::size_t(*cell)]->inputEnabled())
        return Target{*cell, Layer::Thing};
    if (Image1[std::size_t(*cell)]->inputEnabled())
        return Target{*cell, Layer::Background};
    return std::nullopt;
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != stage->viewport())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: return mousePress(static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove: {
        auto* move = static_cast<QMouseEvent*>(event);
        if (m_gesture == Gesture::None)
            return false; // hovering: the cells' tooltips
        if (m_gesture == Gesture::Stroke && (move->buttons() & Qt::LeftButton))
            common::guarded([&] { strokeTo(move->position().toPoint()); });
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (m_gesture == Gesture::None)
            return false;
        if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
            m_gesture = Gesture::None;
            m_stroke = 0;
        }
        return true;
    default: return false;
    }
}

bool Form1::mousePress(QMouseEvent* event)
{
    // A second button during a gesture does nothing. A gesture whose release
    // never came (taken by a dialog) is over once this is the only button.
    if (m_gesture != Gesture::None && event->buttons() != event->button())
        return true;
    const QPoint at = event->position().toPoint();
    const auto target = targetAt(at);
    m_gesture = Gesture::Other;
    common::guarded([&] {
        if (event->button() == Qt::RightButton) {
            if (target)
                pick(*target);
        } else if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier)) {
            if (target) {
                if (const auto value = brushValue(target->layer))
                    m_editor.document().fill(target->layer, target->cell, *value);
            }
        } else if (event->button() == Qt::LeftButton && target) {
            // The press paints as a click would; the drag then paints each
            // cell the pointer enters, once, all of it one undo step.
            m_gesture = Gesture::Stroke;
            m_stroke = m_editor.document().newStroke();
            m_strokeLayer = target->layer;
            m_strokeCells.assign(common::MapCellCount, false);
            m_strokeCells[std::size_t(target->cell)] = true;
            m_lastPoint = at;
            paintAt(target->layer, target->cell, m_stroke);
        }
    });
    return true;
}

void Form1::strokeTo(QPoint viewportPoint)
{
    // Every cell on the way from the last point, even when the pointer
    // moved across several cells between two events.
    const QPointF from = m_lastPoint;
    const QPointF to = viewportPoint;
    const int steps = std::max(1, int(std::ceil(std::hypot(to.x() - from.x(), to.y() - from.y()))));
    for (int s = 1; s <= steps; ++s) {
        const QPointF at = from + (to - from) * (double(s) / steps);
        const auto cell = cellAt(at.toPoint());
        if (!cell || m_strokeCells[std::size_t(*cell)])
            continue;
        m_strokeCells[std::size_t(*cell)] = true;
        paintAt(m_strokeLayer, *cell, m_stroke);
    }
    m_lastPoint = viewportPoint;
}

void Form1::pick(const Target& target)
{
    m_editor.tools().pickBrush(target.layer, m_editor.document().cell(target.layer, target.cell).id);
}

void Form1::showCells(Layer layer, const QList<int>& cells)
{
    const MapDocument& document = m_editor.document();
    std::vector<common::Sprite*>& sprites = layer == Layer::Background ? Image1 : Image2;
    common::PictureReads reads;
    // Whether an id names a picture, looked up once per id.
    QHash<QString, bool> named[2];
    auto names = [&](Layer l, const QString& id) {
        auto it = named[int(l)].find(id);
        if (it == named[int(l)].end())
            it = named[int(l)].insert(id, editorPicture(l, id).has_value());
        return *it;
    };
    for (int i : cells) {
        const CellValue& value = document.cell(layer, i);
        common::Sprite* sprite = sprites[std::size_t(i)];
        sprite->Tag = value.id;
        // A picture that cannot be read keeps the old one, as painting always did.
        if (value.picture.isEmpty())
            sprite->clearPicture();
        else
            sprite->loadPicture(value.picture, reads);

        const QString& background = document.cell(Layer::Background, i).id;
        const QString& thing = document.cell(Layer::Thing, i).id;
        const bool backgroundShown = names(Layer::Background, background);
        const bool thingShown = names(Layer::Thing, thing);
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

void Form1::showLayer(Layer layer)
{
    // The layer switch keeps its classic cell states: both layers visible,
    // only the edited one taking input.
    switchLayer(layer == Layer::Background ? EditingThings : EditingBackgrounds, Image1, Image2);
}

void Form1::closeEvent(QCloseEvent* event)
{
    // Closing the canvas ends the editor, once unsaved changes are settled.
    if (!m_editor.tools().settleUnsavedChanges()) {
        event->ignore();
        return;
    }
    event->accept();
    m_editor.endProgram(0);
}

} // namespace mapsmith
