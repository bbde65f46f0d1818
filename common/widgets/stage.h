#pragma once
// The thin widget layer of both programs' screens.
//
// A screen draws its pictures and labels on one Stage: a fixed-size view in
// which every item has a place in a single stacking order (front covers
// back), can be raised or sent back, and receives the mouse the way a classic
// control does: the front-most item under the pointer gets the move, press,
// release, click and double-click, whether or not it reacts to them. Items
// whose input is disabled let the mouse through to what lies behind.
// Hundreds of items cost little here, far less than one widget each.
#include "common/widgets/fonts.h"
#include "common/core/twips.h"

#include <QFont>
#include <QGlyphRun>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <functional>
#include <future>
#include <optional>
#include <vector>

class QGraphicsScene;

namespace common {

class PictureReads;
class FlatLayer;

class StageItem : public QGraphicsItem {
public:
    explicit StageItem(QGraphicsItem* parent = nullptr);

    // The item's box in pixels, its own coordinates starting at (0, 0).
    QSizeF box() const { return m_box; }
    void setBox(QSizeF box);

    // A disabled item takes no mouse input; the pointer reaches what lies
    // behind it. Its tooltip still shows.
    void setInputEnabled(bool on);
    bool inputEnabled() const { return m_inputEnabled; }

    // Mouse handlers. Moves arrive with or without a button held; while a
    // button is held they go to the item that took the press. A click is the
    // left button pressed and released over the same item.
    std::function<void()> onClick;
    std::function<void()> onDoubleClick;
    std::function<void()> onMouseDown;
    std::function<void()> onMouseUp;
    std::function<void()> onMouseMove;

    QRectF boundingRect() const override;

    // Draws the item at `at` in the painter's present coordinates, where it
    // can without a transform of its own; false when it cannot.
    virtual bool paintAt(QPainter*, QPointF) { return false; }

protected:
    // Asks for the item to be drawn again, on the scene or in its flat layer.
    void refresh();
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    friend class FlatLayer;
    friend class Stage;
    // The mouse, whether it comes from the scene or through a flat layer.
    void takePress(Qt::MouseButton button);
    void takeRelease(Qt::MouseButton button, QPoint screenPos, bool inside);
    void takeDoubleClick(Qt::MouseButton button);
    void takeMove();
    void takeHoverMove(QPoint screenPos);

    QSizeF m_box;
    bool m_inputEnabled = true;
    bool m_clickPending = false;
    // Set while the item is drawn by a flat layer instead of the scene.
    FlatLayer* m_layer = nullptr;
};

// A picture item. Not stretched, it takes the size of its picture (shown at
// natural size from its top-left corner); stretched, the picture fills the box.
// It carries its id in Tag.
class Sprite : public StageItem {
public:
    explicit Sprite(QGraphicsItem* parent = nullptr);

    QString Tag;

    // Reads the file afresh; false (the old picture kept) when it cannot.
    bool loadPicture(const QString& path);
    // The same, letting the failure pass (file not found, invalid picture).
    void loadPictureOrFail(const QString& path);
    // Both as part of a run of reads (one load of many cells).
    bool loadPicture(const QString& path, PictureReads& reads);
    void loadPictureOrFail(const QString& path, PictureReads& reads);
    void setPicture(const QPixmap& picture);
    void clearPicture();
    const QPixmap& picture() const { return m_picture; }
    bool hasPicture() const { return !m_picture.isNull(); }

    void setStretch(bool on);
    bool stretch() const { return m_stretch; }
    void setBorder(bool on);
    bool border() const { return m_border; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    bool paintAt(QPainter* painter, QPointF at) override;

private:
    QPixmap m_picture;
    bool m_stretch = false;
    bool m_border = false;
};

// A text label: caption, font, text colour, and a transparent or opaque
// background. Text starts at the top-left and wraps at the box's width.
class TextItem : public StageItem {
public:
    explicit TextItem(QGraphicsItem* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return m_text; }
    void setFont(const QFont& font);
    // Until a font is set, the default label font.
    const QFont& font() const;
    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    // No background colour: transparent.
    void setBackground(std::optional<QColor> colour);
    std::optional<QColor> background() const { return m_background; }
    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const { return m_alignment; }
    // The least room between the ink of two glyphs side by side, in pixels:
    // a line whose glyphs' ink would touch (CJK faces draw some characters
    // the full width of the em) is spread evenly, by ink, over its width
    // and the box's room to the right. 0: the font's own advances.
    void setInkGap(qreal pixels);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Where each glyph's ink lies in the item, as the text is laid out for
    // the device (none: the screen's resolution), in text order.
    std::vector<QRectF> glyphBoxes(const QPaintDevice* device = nullptr) const;

private:
    // The text laid out as drawText() lays it out in the box (wrapped at the
    // box's width, lines on whole pixels, aligned, clipped to the box when it
    // reaches out), kept until the text, font, alignment or box change: a
    // label drawn again and again (the coordinate line, at every walking
    // tick) is shaped and broken into lines once per change.
    struct Layout {
        QSizeF box;
        int dpi = 0;
        std::vector<QGlyphRun> runs; // placed relative to the box
        bool clip = false;
    };
    const Layout& layout(const QPaintDevice* device) const;

    QString m_text;
    mutable std::optional<Layout> m_layout;
    // Made on first use: the default font needs the font database, which a
    // screen whose labels show no text (the start menu) need not wait for.
    mutable std::optional<QFont> m_font;
    QColor m_color = Qt::black;
    std::optional<QColor> m_background;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
    qreal m_inkGap = 0;
};

class Stage : public QGraphicsView {
public:
    Stage(QSize sizePx, QWidget* parent = nullptr);

    QGraphicsScene& stageScene() const { return *m_scene; }

    // Puts the item on the stage, in front of everything.
    template <class Item>
    Item* add(Item* item)
    {
        addItem(item);
        return item;
    }

    // Puts the item in the overlay: in front of everything that is added or
    // raised on the stage itself, later overlay items in front of earlier ones.
    template <class Item>
    Item* addOverlay(Item* item)
    {
        addOverlayItem(item);
        return item;
    }

    void bringToFront(QGraphicsItem* item);
    void sendToBack(QGraphicsItem* item);

    // Takes an item added to the stage off the scene: the stage then draws it
    // itself, with every other flattened item, as one item at the back of the
    // scene, and hands it the mouse and its tooltip there. It keeps its place
    // in the stacking order, its position, picture and handlers; only the
    // scene no longer walks it at every change elsewhere. Meant for the many
    // items that seldom change (a map's cells). An item raised in front of an
    // item still on the scene goes back onto the scene for as long as it
    // stands in front of one.
    void flatten(StageItem* item);
    void flatten(const std::vector<StageItem*>& items);
    // True while the item is on the stage, flattened or not.
    bool holds(const QGraphicsItem* item) const;
    // True when a lies in front of b.
    static bool inFront(const QGraphicsItem* a, const QGraphicsItem* b);

    // Draws the stage enlarged: `factor` logical pixels per stage pixel (a
    // whole number of device pixels divided by the screen's device pixel
    // ratio, the game's wanderer/screen/screenfit.h). The widget grows to the enlarged size;
    // items, positions and the mouse keep the stage's own pixels. Pictures
    // are enlarged nearest-neighbour, so every pixel stays a sharp block;
    // text is laid out at the stage's size and drawn at the enlarged one.
    void setScale(qreal factor);
    qreal scale() const { return m_scale; }
    // The stage's own size, whatever it is drawn at.
    QSize stageSize() const { return sceneRect().size().toSize(); }

    void setBackgroundPicture(const QPixmap& picture);
    // The same for a picture still being decoded on another thread: the first
    // paint waits for it. The decoding then overlaps the making and mapping
    // of the window instead of coming before it.
    void setBackgroundPicture(std::future<QImage> picture);

protected:
    void paintEvent(QPaintEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    void addItem(QGraphicsItem* item);
    void addOverlayItem(QGraphicsItem* item);

    // Flattened items in front of an item on the scene go onto the scene;
    // those behind every item on the scene go back to the flat layer.
    void restack();

    // Far above anything bringToFront can reach in any run.
    static constexpr qreal OverlayBase = 1e12;

    QGraphicsScene* m_scene;
    // Flattened items put back onto the scene by restack(), lowest first.
    std::vector<StageItem*> m_lifted;
    FlatLayer* m_flat = nullptr;
    QPixmap m_background;
    std::future<QImage> m_pendingBackground;
    // While one part of a split paint is drawn: the part, to which that
    // pass's painting is clipped.
    std::optional<QRect> m_partClip;
    qreal m_scale = 1;
    qreal m_front = 0;
    qreal m_back = 0;
    qreal m_overlay = 0;
};

} // namespace common
