#pragma once
// The flat layer of a stage (Stage::flatten): items drawn as one item at the
// back of the scene. Only the stage uses it.
#include "common/widgets/stage.h"

#include <QGraphicsItem>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QHash>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace common {

// The flattened items of a stage, drawn as one item at the back of the scene.
// The scene holds this one item instead of hundreds: it no longer walks them
// at every change elsewhere on the stage (a figure's move, a line of text),
// and a paint looks up the few items under the part being painted in a grid
// of buckets. The items keep their pictures; nothing is drawn in advance.
class FlatLayer : public QGraphicsItem {
public:
    static constexpr int BucketPx = 32;

    explicit FlatLayer(QSizeF size)
        : m_size(size)
        , m_columns(std::max(1, int(std::ceil(size.width() / BucketPx))))
        , m_rows(std::max(1, int(std::ceil(size.height() / BucketPx))))
        , m_buckets(std::size_t(m_columns) * std::size_t(m_rows))
    {
        setFlag(ItemUsesExtendedStyleOption);
        setAcceptHoverEvents(true);
        setAcceptedMouseButtons(Qt::AllButtons);
    }

    ~FlatLayer() override
    {
        for (StageItem* item : m_items) {
            item->m_layer = nullptr;
            delete item;
        }
    }

    QRectF boundingRect() const override { return QRectF(QPointF(0, 0), m_size); }

    void add(StageItem* item)
    {
        item->m_layer = this;
        m_items.push_back(item);
        insert(item);
        update(placeOf(item));
    }

    void take(StageItem* item)
    {
        update(placeOf(item));
        remove(item);
        m_items.erase(std::find(m_items.begin(), m_items.end(), item));
        item->m_layer = nullptr;
    }

    const std::vector<StageItem*>& items() const { return m_items; }

    void aboutToMove(StageItem* item)
    {
        update(placeOf(item));
        remove(item);
    }

    void moved(StageItem* item)
    {
        insert(item);
        update(placeOf(item));
    }

    void repaint(StageItem* item) { update(placeOf(item)); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override
    {
        const QTransform base = painter->worldTransform();
        bool moved = false;
        for (StageItem* item : itemsIn(option->exposedRect)) {
            // A plain picture is drawn at its place as it is: changing the
            // painter's transform for each of them cost more than drawing it.
            if (moved) {
                painter->setWorldTransform(base);
                moved = false;
            }
            if (item->paintAt(painter, item->pos()))
                continue;
            painter->setWorldTransform(QTransform::fromTranslate(item->x(), item->y()) * base);
            moved = true;
            item->paint(painter, option, widget);
        }
        if (moved)
            painter->setWorldTransform(base);
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override
    {
        // While a button is held, further presses go to the item that took
        // the first, as the scene does with its grabber.
        StageItem* item = m_grabber ? m_grabber : inputItemAt(event->scenePos());
        if (!item) {
            event->ignore();
            return;
        }
        event->accept();
        m_grabber = item;
        item->takePress(event->button());
    }

    void mouseMoveEvent(QGraphicsSceneMouseEvent*) override
    {
        if (m_grabber)
            m_grabber->takeMove();
    }

    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override
    {
        StageItem* item = m_grabber;
        if (!item)
            return;
        if (event->buttons() == Qt::NoButton)
            m_grabber = nullptr;
        const bool inside = item->contains(item->mapFromScene(event->scenePos()));
        item->takeRelease(event->button(), event->screenPos(), inside);
    }

    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override
    {
        StageItem* item = inputItemAt(event->scenePos());
        if (!item) {
            event->ignore();
            return;
        }
        event->accept();
        m_grabber = item;
        item->takeDoubleClick(event->button());
    }

    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override
    {
        // The tooltip is the front-most one under the pointer, from an item
        // whose input is disabled too.
        QString tip;
        const std::vector<StageItem*> under = itemsAt(event->scenePos());
        for (auto it = under.rbegin(); it != under.rend(); ++it) {
            if (!(*it)->toolTip().isEmpty()) {
                tip = (*it)->toolTip();
                break;
            }
        }
        if (tip != toolTip())
            setToolTip(tip);
        if (StageItem* item = inputItemAt(event->scenePos()))
            item->takeHoverMove(event->screenPos());
    }

private:
    static QRectF placeOf(const StageItem* item) { return QRectF(item->pos(), item->box()); }

    // The buckets a rectangle touches, as column and row ranges.
    struct Span {
        int left = 0, top = 0, right = -1, bottom = -1;
    };
    Span spanOf(const QRectF& rect) const
    {
        if (rect.isEmpty())
            return {};
        Span span;
        span.left = std::clamp(int(std::floor(rect.left() / BucketPx)), 0, m_columns - 1);
        span.top = std::clamp(int(std::floor(rect.top() / BucketPx)), 0, m_rows - 1);
        // Right and bottom edges are exclusive.
        span.right = std::clamp(int(std::ceil(rect.right() / BucketPx)) - 1, 0, m_columns - 1);
        span.bottom = std::clamp(int(std::ceil(rect.bottom() / BucketPx)) - 1, 0, m_rows - 1);
        if (rect.right() <= 0 || rect.bottom() <= 0 || rect.left() >= m_size.width() || rect.top() >= m_size.height())
            return {};
        return span;
    }

    std::vector<StageItem*>& bucket(int column, int row)
    {
        return m_buckets[std::size_t(row) * std::size_t(m_columns) + std::size_t(column)];
    }

    void insert(StageItem* item)
    {
        const Span span = spanOf(placeOf(item));
        for (int row = span.top; row <= span.bottom; ++row) {
            for (int column = span.left; column <= span.right; ++column)
                bucket(column, row).push_back(item);
        }
        m_registered.insert(item, span);
    }

    void remove(StageItem* item)
    {
        const auto found = m_registered.constFind(item);
        if (found == m_registered.constEnd())
            return;
        const Span span = *found;
        m_registered.erase(found);
        for (int row = span.top; row <= span.bottom; ++row) {
            for (int column = span.left; column <= span.right; ++column) {
                auto& list = bucket(column, row);
                list.erase(std::find(list.begin(), list.end(), item));
            }
        }
    }

    // The visible items overlapping a rectangle, back to front.
    std::vector<StageItem*> itemsIn(const QRectF& rect)
    {
        std::vector<StageItem*> found;
        const Span span = spanOf(rect);
        for (int row = span.top; row <= span.bottom; ++row) {
            for (int column = span.left; column <= span.right; ++column) {
                for (StageItem* item : bucket(column, row)) {
                    if (item->isVisible() && placeOf(item).intersects(rect))
                        found.push_back(item);
                }
            }
        }
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        std::sort(found.begin(), found.end(),
                  [](const StageItem* a, const StageItem* b) { return a->zValue() < b->zValue(); });
        return found;
    }

    // The visible items under a point, back to front.
    std::vector<StageItem*> itemsAt(QPointF point)
    {
        std::vector<StageItem*> found = itemsIn(QRectF(point, QSizeF(1e-6, 1e-6)));
        found.erase(std::remove_if(found.begin(), found.end(),
                                   [point](const StageItem* item) { return !placeOf(item).contains(point); }),
                    found.end());
        return found;
    }

    // The front-most item under a point that takes the mouse.
    StageItem* inputItemAt(QPointF point)
    {
        const std::vector<StageItem*> under = itemsAt(point);
        for (auto it = under.rbegin(); it != under.rend(); ++it) {
            if ((*it)->inputEnabled())
                return *it;
        }
        return nullptr;
    }

    QSizeF m_size;
    int m_columns;
    int m_rows;
    std::vector<std::vector<StageItem*>> m_buckets;
    QHash<StageItem*, Span> m_registered;
    std::vector<StageItem*> m_items;
    StageItem* m_grabber = nullptr;
};

} // namespace common
