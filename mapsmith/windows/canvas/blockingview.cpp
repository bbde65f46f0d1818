#include "canvas/blockingview.h"

#include "game/gametables.h"

#include "common/widgets/mapcells.h"
#include "common/core/mapfile.h"
#include "common/widgets/stage.h"

#include <QAction>
#include <QPainter>

#include <array>

namespace mapsmith {

// One item over the whole grid: a diagonal hatch on each blocked cell.
class HatchItem : public common::StageItem {
public:
    HatchItem()
    {
        setInputEnabled(false);
        setAcceptedMouseButtons(Qt::NoButton);
        setBox(QSizeF(common::MapColumns * 32, common::MapRows * 32));
        setVisible(false);
    }

    std::array<bool, common::MapCellCount> blocked{};

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        painter->save();
        const QColor line(200, 0, 0);
        for (int i = 0; i < common::MapCellCount; ++i) {
            if (!blocked[std::size_t(i)])
                continue;
            const QRectF cell(common::cellCorner(i), QSizeF(32, 32));
            // A light tint under the hatch keeps it visible on dark pictures too.
            painter->fillRect(cell, QColor(255, 255, 255, 60));
            painter->fillRect(cell, QBrush(line, Qt::BDiagPattern));
            painter->setPen(QPen(line, 1));
            painter->drawRect(cell.adjusted(0.5, 0.5, -0.5, -0.5));
        }
        painter->restore();
    }

    void changed() { update(); }
};

BlockingView::BlockingView(common::Stage& canvas, const MapDocument& document, GameTables& game, QObject* parent)
    : QObject(parent)
    , m_document(document)
    , m_game(game)
    , m_action(new QAction(QStringLiteral("显示阻挡"), this))
    , m_hatch(new HatchItem)
{
    m_action->setCheckable(true);
    m_action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    m_action->setToolTip(QStringLiteral("画布上用斜线标出人物走不进的格子 (Ctrl+B)"));
    canvas.addOverlay(m_hatch);
    connect(m_action, &QAction::toggled, this, [this](bool on) { toggled(on); });
    connect(&m_document, &MapDocument::cellsChanged, this, [this](Layer layer) {
        if (layer == Layer::Thing && m_hatch->isVisible())
            refresh();
    });
}

BlockingView::~BlockingView() = default;

bool BlockingView::hatched(int i) const
{
    return m_hatch->isVisible() && i >= 0 && i < common::MapCellCount && m_hatch->blocked[std::size_t(i)];
}

void BlockingView::tablesChanged()
{
    if (!m_hatch->isVisible())
        return;
    // The game may be gone with the tables: the view then goes off, saying why.
    if (!m_game.found()) {
        m_action->setChecked(false);
        return;
    }
    refresh();
}

void BlockingView::toggled(bool on)
{
    if (on && !m_game.found()) {
        m_action->setChecked(false);
        if (onNotice)
            onNotice(QStringLiteral("没有找到游戏：不知道哪些格子挡路"));
        return;
    }
    if (on)
        refresh();
    m_hatch->setVisible(on);
}

void BlockingView::refresh()
{
    // The ids as a save writes them, which is what the game walks on (an
    // empty thing id is written as "0").
    const common::MapIds written = common::idsAsWritten(m_document.ids());
    for (int i = 0; i < common::MapCellCount; ++i)
        m_hatch->blocked[std::size_t(i)] = !m_game.canEnter(written.thing[std::size_t(i)]).value_or(true);
    m_hatch->changed();
}

} // namespace mapsmith
