#include "common/widgets/stage.h"

#include "common/core/errors.h"
#include "common/widgets/flatlayer.h"
#include "common/core/pictures.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>

#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>
#include <limits>

namespace common {


StageItem::StageItem(QGraphicsItem* parent)
    : QGraphicsItem(parent)
    , m_box(32, 32)
{
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::AllButtons);
}

void StageItem::setBox(QSizeF box)
{
    if (box == m_box)
        return;
    if (m_layer)
        m_layer->aboutToMove(this);
    prepareGeometryChange();
    m_box = box;
    if (m_layer)
        m_layer->moved(this);
}

void StageItem::refresh()
{
    if (m_layer)
        m_layer->repaint(this);
    else
        update();
}

QVariant StageItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (m_layer) {
        switch (change) {
        case ItemPositionChange: m_layer->aboutToMove(this); break;
        case ItemPositionHasChanged: m_layer->moved(this); break;
        case ItemVisibleHasChanged:
        case ItemZValueHasChanged: m_layer->repaint(this); break;
        default: break;
        }
    }
    return QGraphicsItem::itemChange(change, value);
}

void StageItem::setInputEnabled(bool on)
{
    m_inputEnabled = on;
    setAcceptHoverEvents(on);
    setAcceptedMouseButtons(on ? Qt::AllButtons : Qt::NoButton);
}

QRectF StageItem::boundingRect() const
{
    return QRectF(QPointF(0, 0), m_box);
}

namespace {
void call(const std::function<void()>& handler)
{
    if (handler)
        guarded(handler);
}

// Where the pointer was when a button was last released. The scene follows
// every release with a hover event at that same spot; the pointer has not
// moved, so no item is told of a move then (a control gets no move from a
// release).
std::optional<QPoint> releasedAt;
} // namespace

void StageItem::takePress(Qt::MouseButton button)
{
    m_clickPending = button == Qt::LeftButton;
    call(onMouseDown);
}

void StageItem::takeRelease(Qt::MouseButton button, QPoint screenPos, bool inside)
{
    releasedAt = screenPos;
    const bool click = m_clickPending && button == Qt::LeftButton && inside;
    m_clickPending = false;
    call(onMouseUp);
    if (click)
        call(onClick);
}

void StageItem::takeDoubleClick(Qt::MouseButton button)
{
    // The second press of a double-click: it reports the double-click instead
    // of starting another click.
    m_clickPending = false;
    call(onMouseDown);
    if (button == Qt::LeftButton)
        call(onDoubleClick);
}

void StageItem::takeMove()
{
    call(onMouseMove);
}

void StageItem::takeHoverMove(QPoint screenPos)
{
    if (releasedAt) {
        const bool moved = *releasedAt != screenPos;
        releasedAt.reset();
        if (!moved)
            return;
    }
    call(onMouseMove);
}

void StageItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Accepting makes this item the grabber: it gets the moves and the release.
    event->accept();
    takePress(event->button());
}

void StageItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    takeRelease(event->button(), event->screenPos(), contains(event->pos()));
}

void StageItem::mouseMoveEvent(QGraphicsSceneMouseEvent*)
{
    takeMove();
}

void StageItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    takeDoubleClick(event->button());
}

void StageItem::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    // The scene follows the entry with a hover move at the same spot; that
    // one reports the move, once.
}

void StageItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    takeHoverMove(event->screenPos());
}

Sprite::Sprite(QGraphicsItem* parent)
    : StageItem(parent)
{
}

bool Sprite::loadPicture(const QString& path)
{
    auto picture = readPicture(path);
    if (!picture)
        return false;
    setPicture(*picture);
    return true;
}

void Sprite::loadPictureOrFail(const QString& path)
{
    setPicture(readPictureOrFail(path));
}

bool Sprite::loadPicture(const QString& path, PictureReads& reads)
{
    auto picture = reads.read(path);
    if (!picture)
        return false;
    setPicture(*picture);
    return true;
}

void Sprite::loadPictureOrFail(const QString& path, PictureReads& reads)
{
    setPicture(reads.readOrFail(path));
}

void Sprite::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    // Not stretched, the item takes its picture's size; an empty picture
    // leaves the size as it was.
    if (!m_stretch && !m_picture.isNull())
        setBox(m_picture.deviceIndependentSize());
    refresh();
}

void Sprite::clearPicture()
{
    m_picture = QPixmap();
    refresh();
}

void Sprite::setStretch(bool on)
{
    m_stretch = on;
    if (!m_stretch && !m_picture.isNull())
        setBox(m_picture.deviceIndependentSize());
    refresh();
}

void Sprite::setBorder(bool on)
{
    if (on == m_border)
        return;
    m_border = on;
    refresh();
}

void Sprite::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!m_picture.isNull()) {
        if (m_stretch)
            painter->drawPixmap(boundingRect(), m_picture, QRectF(m_picture.rect()));
        else
            painter->drawPixmap(QPointF(0, 0), m_picture);
    }
    if (m_border) {
        painter->setPen(QPen(Qt::black, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(boundingRect().adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

bool Sprite::paintAt(QPainter* painter, QPointF at)
{
    if (m_stretch || m_border)
        return false;
    if (!m_picture.isNull())
        painter->drawPixmap(at, m_picture);
    return true;
}

TextItem::TextItem(QGraphicsItem* parent)
    : StageItem(parent)
{
}

const QFont& TextItem::font() const
{
    if (!m_font)
        m_font = defaultLabelFont();
    return *m_font;
}

void TextItem::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_layout.reset();
    refresh();
}

void TextItem::setFont(const QFont& font)
{
    m_font = font;
    m_layout.reset();
    refresh();
}

void TextItem::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    refresh();
}

void TextItem::setBackground(std::optional<QColor> colour)
{
    m_background = colour;
    refresh();
}

void TextItem::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    m_layout.reset();
    refresh();
}

void TextItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF rect = boundingRect();
    if (m_background)
        painter->fillRect(rect, *m_background);
    if (m_text.isEmpty())
        return;
    const Layout& laid = layout(painter->device());
    painter->setPen(m_color);
    if (laid.clip) {
        painter->save();
        painter->setClipRect(rect, Qt::IntersectClip);
    }
    for (const QGlyphRun& run : laid.runs)
        painter->drawGlyphRun(rect.topLeft(), run);
    if (laid.clip)
        painter->restore();
}

void TextItem::setInkGap(qreal pixels)
{
    m_inkGap = pixels;
    m_layout.reset();
    update();
}

namespace {
// Spreads a line's glyphs so that their ink lies at least `gap` apart: the
// first glyph stays, the last one's ink may reach as far as `right`; the
// inks are then evenly spaced. A line whose inks are apart already stays.
void spreadInk(std::vector<QGlyphRun>& runs, qreal gap, qreal right)
{
    struct Glyph {
        std::size_t run;
        qsizetype index;
        QRectF ink;
    };
    std::vector<Glyph> glyphs;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const QRawFont raw = runs[r].rawFont();
        const QList<quint32> indexes = runs[r].glyphIndexes();
        const QList<QPointF> positions = runs[r].positions();
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i) {
            const QRectF ink = raw.boundingRect(indexes[i]).translated(positions[i]);
            if (!ink.isEmpty()) // spaces keep their place
                glyphs.push_back({r, i, ink});
        }
    }
    if (glyphs.size() < 2)
        return;
    bool apart = true;
    qreal inkWidth = 0;
    for (std::size_t g = 0; g < glyphs.size(); ++g) {
        inkWidth += glyphs[g].ink.width();
        if (g > 0 && glyphs[g].ink.left() - glyphs[g - 1].ink.right() < gap)
            apart = false;
    }
    if (apart)
        return;
    const qreal left = glyphs.front().ink.left();
    const qreal end = std::max(glyphs.back().ink.right(), std::min(right, left + inkWidth + gap * qreal(glyphs.size() - 1)));
    const qreal step = (end - left - inkWidth) / qreal(glyphs.size() - 1);
    std::vector<QList<QPointF>> positions;
    for (const QGlyphRun& run : runs)
        positions.push_back(run.positions());
    qreal at = left;
    for (const Glyph& glyph : glyphs) {
        positions[glyph.run][glyph.index] += QPointF(at - glyph.ink.left(), 0);
        at += glyph.ink.width() + step;
    }
    for (std::size_t r = 0; r < runs.size(); ++r)
        runs[r].setPositions(positions[r]);
}
} // namespace

std::vector<QRectF> TextItem::glyphBoxes(const QPaintDevice* device) const
{
    std::vector<QRectF> boxes;
    for (const QGlyphRun& run : layout(device).runs) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
            boxes.push_back(raw.boundingRect(glyphs[i]).translated(positions[i]));
    }
    return boxes;
}

const TextItem::Layout& TextItem::layout(const QPaintDevice* device) const
{
    const QSizeF size = boundingRect().size();
    const int dpi = device ? device->logicalDpiY() : 0;
    if (m_layout && m_layout->box == size && m_layout->dpi == dpi)
        return *m_layout;

    // Line breaks are line separators to the layout, as to drawText().
    QString text = m_text;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout lines(text, font(), const_cast<QPaintDevice*>(device));
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    lines.setTextOption(option);
    lines.setCacheEnabled(true);
    const qreal leading = QFontMetricsF(font(), const_cast<QPaintDevice*>(device)).leading();
    qreal height = -leading;
    qreal width = 0;
    lines.beginLayout();
    for (QTextLine line = lines.createLine(); line.isValid(); line = lines.createLine()) {
        line.setLineWidth(std::max<qreal>(0, size.width()));
        height += leading;
        height = std::ceil(height); // each line on a whole pixel
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent(); // not rounded, as drawText() adds them
        width = std::max(width, line.naturalTextWidth());
        if (height >= size.height())
            break; // the lines below would lie outside the box
    }
    lines.endLayout();

    qreal top = 0;
    if (m_alignment & Qt::AlignBottom)
        top = size.height() - height;
    else if (m_alignment & Qt::AlignVCenter)
        top = (size.height() - height) / 2;
    qreal left = 0;
    if (m_alignment & Qt::AlignRight)
        left = size.width() - width;
    else if (m_alignment & Qt::AlignHCenter)
        left = (size.width() - width) / 2;

    Layout laid;
    laid.box = size;
    laid.dpi = dpi;
    laid.clip = !QRectF(QPointF(), size).contains(QRectF(left, top, width, height));
    for (int i = 0; i < lines.lineCount(); ++i) {
        QTextLine line = lines.lineAt(i);
        // Each line is aligned on its own advance.
        qreal x = 0;
        if (m_alignment & Qt::AlignRight)
            x = size.width() - line.horizontalAdvance();
        else if (m_alignment & Qt::AlignHCenter)
            x = (size.width() - line.horizontalAdvance()) / 2;
        std::vector<QGlyphRun> runs;
        for (QGlyphRun run : line.glyphRuns()) {
            QList<QPointF> positions = run.positions();
            for (QPointF& at : positions)
                at += QPointF(x, top);
            run.setPositions(positions);
            runs.push_back(std::move(run));
        }
        if (m_inkGap > 0)
            spreadInk(runs, m_inkGap, size.width());
        for (QGlyphRun& run : runs)
            laid.runs.push_back(std::move(run));
    }
    m_layout = std::move(laid);
    return *m_layout;
}

Stage::Stage(QSize sizePx, QWidget* parent)
    : QGraphicsView(parent)
    , m_scene(new QGraphicsScene(0, 0, sizePx.width(), sizePx.height(), this))
{
    setScene(m_scene);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(sizePx);
    setSceneRect(0, 0, sizePx.width(), sizePx.height());
    setCacheMode(QGraphicsView::CacheNone);
    setOptimizationFlags(QGraphicsView::DontSavePainterState | QGraphicsView::DontAdjustForAntialiasing);
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    setMouseTracking(true);
}

void Stage::addItem(QGraphicsItem* item)
{
    m_scene->addItem(item);
    item->setZValue(++m_front);
}

void Stage::addOverlayItem(QGraphicsItem* item)
{
    m_scene->addItem(item);
    item->setZValue(OverlayBase + ++m_overlay);
}

void Stage::bringToFront(QGraphicsItem* item)
{
    if (item->zValue() == m_front && m_front != 0)
        return;
    item->setZValue(++m_front);
    restack();
}

void Stage::sendToBack(QGraphicsItem* item)
{
    item->setZValue(--m_back);
    restack();
}

bool Stage::inFront(const QGraphicsItem* a, const QGraphicsItem* b)
{
    return a->zValue() > b->zValue();
}

void Stage::flatten(StageItem* item)
{
    flatten(std::vector<StageItem*>{item});
}

void Stage::flatten(const std::vector<StageItem*>& items)
{
    if (!m_flat) {
        m_flat = new FlatLayer(sceneRect().size());
        m_scene->addItem(m_flat);
        // Behind everything: only items behind every item on the scene are
        // drawn here.
        m_flat->setZValue(-std::numeric_limits<qreal>::max());
    }
    for (StageItem* item : items) {
        if (!item || item->m_layer)
            continue;
        m_scene->removeItem(item);
        item->setFlag(QGraphicsItem::ItemSendsGeometryChanges);
        m_flat->add(item);
    }
    restack();
}

bool Stage::holds(const QGraphicsItem* item) const
{
    if (item->scene() == m_scene)
        return true;
    const auto* stageItem = dynamic_cast<const StageItem*>(item);
    return stageItem && m_flat && stageItem->m_layer == m_flat;
}

// The flat layer lies behind every item on the scene, so a flattened item may
// be drawn there only while it stands behind all of them. One raised in front
// of an item on the scene goes onto the scene; once every item on the scene
// stands in front of it again (the figure raised past it), it goes back.
void Stage::restack()
{
    if (!m_flat)
        return;
    qreal lowest = std::numeric_limits<qreal>::max();
    for (QGraphicsItem* item : m_scene->items()) {
        if (item == m_flat || item->parentItem() || item->zValue() >= OverlayBase)
            continue;
        if (std::find(m_lifted.begin(), m_lifted.end(), item) != m_lifted.end())
            continue;
        lowest = std::min(lowest, item->zValue());
    }
    std::vector<StageItem*> lift;
    for (StageItem* item : m_flat->items()) {
        if (item->zValue() > lowest)
            lift.push_back(item);
    }
    for (StageItem* item : lift) {
        m_flat->take(item);
        m_scene->addItem(item);
        m_lifted.push_back(item);
    }
    std::sort(m_lifted.begin(), m_lifted.end(),
              [](const StageItem* a, const StageItem* b) { return a->zValue() < b->zValue(); });
    // Lowest first: each one going back must stand behind everything left on
    // the scene, the other lifted items included.
    while (!m_lifted.empty() && m_lifted.front()->zValue() < lowest) {
        StageItem* item = m_lifted.front();
        m_lifted.erase(m_lifted.begin());
        m_scene->removeItem(item);
        m_flat->add(item);
    }
}

void Stage::setScale(qreal factor)
{
    if (!(factor > 0))
        factor = 1;
    if (factor == m_scale)
        return;
    m_scale = factor;
    const QSizeF enlarged = sceneRect().size() * factor;
    // A fraction of a pixel at the edge (a fractional device pixel ratio) is
    // shown rather than cut off.
    setFixedSize(int(std::ceil(enlarged.width() - 1e-6)), int(std::ceil(enlarged.height() - 1e-6)));
    // No smooth pixmap transform: enlarged pictures keep hard pixel edges.
    setRenderHint(QPainter::SmoothPixmapTransform, false);
    setTransform(QTransform::fromScale(factor, factor));
    viewport()->update();
}

void Stage::setBackgroundPicture(const QPixmap& picture)
{
    m_pendingBackground = {};
    m_background = picture;
    viewport()->update();
}

void Stage::setBackgroundPicture(std::future<QImage> picture)
{
    m_pendingBackground = std::move(picture);
    m_background = QPixmap();
    viewport()->update();
}

// Changes far apart on the stage reach the view as one paint: the walking
// figure near the top and the coordinate line at the bottom change in the same
// tick. The view looks at every item inside the bounding rectangle of what
// changed, which then is most of the map's 900 cell pictures, 40 times a second.
// Painting each part on its own looks only at the items near it.
void Stage::paintEvent(QPaintEvent* event)
{
    // Regions of many pieces come from exposure, not from a few moving items.
    constexpr int MaxSeparateParts = 8;
    const QRegion& region = event->region();
    if (region.rectCount() < 2 || region.rectCount() > MaxSeparateParts) {
        QGraphicsView::paintEvent(event);
        return;
    }
    qint64 changedArea = 0;
    for (const QRect& part : region)
        changedArea += qint64(part.width()) * part.height();
    const QRect bounds = region.boundingRect();
    if (qint64(bounds.width()) * bounds.height() < 4 * changedArea) {
        QGraphicsView::paintEvent(event);
        return;
    }
    for (const QRect& part : region) {
        m_partClip = part;
        QPaintEvent partEvent(part);
        QGraphicsView::paintEvent(&partEvent);
    }
    m_partClip.reset();
}

void Stage::drawBackground(QPainter* painter, const QRectF& rect)
{
    // An item reaching into two parts is drawn in both passes; without the
    // clip the later pass would draw it over what lies in front of it in the
    // earlier part. The view keeps the painter's state from here through the
    // items (DontSavePainterState), so the clip holds for the whole pass.
    // The part is in the viewport's pixels; the painter already carries the
    // view's transform (an enlarged stage), so the clip is set without it.
    if (m_partClip) {
        const QTransform view = painter->worldTransform();
        painter->resetTransform();
        painter->setClipRect(*m_partClip);
        painter->setWorldTransform(view);
    }
    if (m_pendingBackground.valid())
        m_background = QPixmap::fromImage(m_pendingBackground.get());
    if (m_background.isNull()) {
        QGraphicsView::drawBackground(painter, rect);
        return;
    }
    painter->fillRect(rect, palette().window());
    painter->drawPixmap(rect, m_background, rect);
}

} // namespace common
