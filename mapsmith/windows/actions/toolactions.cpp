/*
 * Builds the map window's actions: one checkable action per tool, plus edit, zoom, grid,
 * layer-view and history actions. Each runs its work through common::guarded. ToolBox and
 * ViewState signals call showTool and showState, which keep check marks, enabled states and layer
 * captions in step. Copy and cut keep the block in m_copied and put it on the clipboard. Paste
 * reuses that block while the clipboard still holds exactly its payload, and otherwise reads cells
 * from the clipboard.
 */
#include "actions/toolactions.h"

#include "tools/clipboardcells.h"

#include "common/core/errors.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace mapsmith {

ToolActions::ToolActions(ToolBox& toolBox, ViewState& view, MapDocument& document, QObject* parent)
    : QObject(parent)
    , m_toolBox(toolBox)
    , m_view(view)
    , m_document(document)
{
    m_tools = new QActionGroup(this);
    // Exclusive, so checking one tool's action unchecks the rest.
    m_tools->setExclusive(true);
    // The actions are made in tools() order; showTool and showState index m_toolActions by that
    // same position.
    for (const auto& tool : m_toolBox.tools())
        m_toolActions << makeTool(*tool);
    BackToBrush
        = make(QStringLiteral("画笔"), QString(), {Qt::Key_Escape}, [this] { m_toolBox.setTool(ToolKind::Brush); });

    Copy = make(QStringLiteral("复制"), QStringLiteral("复制选区的两层 (Ctrl+C)"), {QKeySequence::Copy},
                [this] { copy(); });
    Cut = make(QStringLiteral("剪切"), QStringLiteral("剪切选区的两层 (Ctrl+X)"), {QKeySequence::Cut},
               [this] { cut(); });
    Paste = make(QStringLiteral("粘贴"), QStringLiteral("剪贴板里的格子做成印章 (Ctrl+V)"), {QKeySequence::Paste},
                 [this] { paste(); });
    SelectAll = make(QStringLiteral("全选"), QStringLiteral("选择整张地图 (Ctrl+A)"), {QKeySequence::SelectAll},
                     [this] { m_toolBox.selectAll(); });
    Delete = make(QStringLiteral("删除"), QStringLiteral("擦除选区的两层 (Delete)"), {Qt::Key_Delete},
                  [this] { m_toolBox.eraseSelection(); });

    ZoomIn = make(QStringLiteral("放大"), QStringLiteral("放大 (Ctrl+=，Ctrl+滚轮)"),
                  {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)},
                  [this] { m_view.zoomIn(); });
    ZoomOut = make(QStringLiteral("缩小"), QStringLiteral("缩小 (Ctrl+-)"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
                   [this] { m_view.zoomOut(); });
    ZoomReset = make(QStringLiteral("原大"), QStringLiteral("原大 (Ctrl+0)"), {QKeySequence(Qt::CTRL | Qt::Key_0)},
                     [this] { m_view.setZoom(ViewState::MinZoom); });
    Grid = make(QStringLiteral("网格"), QStringLiteral("显示格线 (G)"), {Qt::Key_G},
                [this] { m_view.setGrid(!m_view.grid()); });
    // Checkable so that the gridChanged connection below can mirror the view's grid in it.
    Grid->setCheckable(true);
    ThingView = make(QStringLiteral("物体层"), QStringLiteral("物体层：显示、变淡、隐藏 (H)"), {Qt::Key_H},
                     [this] { m_view.cycleLayerView(Layer::Thing); });
    BackgroundView = make(QStringLiteral("背景层"), QStringLiteral("背景层：显示、变淡、隐藏 (Shift+H)"),
                          {QKeySequence(Qt::SHIFT | Qt::Key_H)}, [this] { m_view.cycleLayerView(Layer::Background); });
    History = make(QStringLiteral("历史"), QStringLiteral("撤销历史：单击一步回到那里"), {}, [this] {
        // With no onHistory set, the action does nothing.
        if (onHistory)
            onHistory();
    });

    connect(&m_toolBox, &ToolBox::toolChanged, this, [this] { showTool(); });
    connect(&m_toolBox, &ToolBox::stampChanged, this, [this] { showState(); });
    connect(&m_toolBox, &ToolBox::selectionChanged, this, [this] { showState(); });
    connect(&m_view, &ViewState::gridChanged, this, [this](bool on) { Grid->setChecked(on); });
    connect(&m_view, &ViewState::layerViewChanged, this, [this] { showState(); });
    // Sets the checks, enabled states and captions once, before any signal arrives.
    showTool();
    showState();
}

ToolActions::~ToolActions() = default;

QAction* ToolActions::make(const QString& text, const QString& tip, QList<QKeySequence> keys, std::function<void()> run)
{
    auto* action = new QAction(text, this);
    // An empty tip leaves QAction's default tooltip.
    if (!tip.isEmpty())
        action->setToolTip(tip);
    action->setShortcuts(keys);
    // common::guarded wraps every action's work.
    connect(action, &QAction::triggered, this, [run = std::move(run)] { common::guarded(run); });
    return action;
}

QAction* ToolActions::makeTool(Tool& tool)
{
    QList<QKeySequence> keys;
    // A tool without a key gets no shortcut, so keyActions leaves it out.
    if (!tool.key().isEmpty())
        keys << tool.key();
    const ToolKind kind = tool.kind();
    QAction* action = make(tool.name(), tool.toolTip(), keys, [this, kind] { m_toolBox.setTool(kind); });
    action->setIcon(tool.icon());
    action->setCheckable(true);
    // The kind is stored in the action's data so that tool() can find it again.
    action->setData(int(kind));
    m_tools->addAction(action);
    return action;
}

QAction* ToolActions::tool(ToolKind kind) const
{
    for (QAction* action : m_toolActions) {
        if (action->data().toInt() == int(kind))
            return action;
    }
    // No action carries that kind.
    return nullptr;
}

void ToolActions::showTool()
{
    const auto& tools = m_toolBox.tools();
    for (std::size_t k = 0; k < tools.size(); ++k)
        m_toolActions[qsizetype(k)]->setChecked(tools[k].get() == &m_toolBox.current());
}

void ToolActions::showState()
{
    const auto& tools = m_toolBox.tools();
    for (std::size_t k = 0; k < tools.size(); ++k)
        m_toolActions[qsizetype(k)]->setEnabled(tools[k]->available());
    // Copy, cut and delete need a selection; paste and select all do not.
    const bool selected = m_toolBox.selection().has_value();
    Copy->setEnabled(selected);
    Cut->setEnabled(selected);
    Delete->setEnabled(selected);
    auto named = [](LayerView view) {
        switch (view) {
        case LayerView::Shown: return QStringLiteral("显示");
        case LayerView::Dimmed: return QStringLiteral("变淡");
        case LayerView::Hidden: return QStringLiteral("隐藏");
        }
        // Reached only for a value the switch does not list; the caption then has no word after
        // the colon.
        return QString();
    };
    ThingView->setText(QStringLiteral("物体层：%1").arg(named(m_view.layerView(Layer::Thing))));
    BackgroundView->setText(QStringLiteral("背景层：%1").arg(named(m_view.layerView(Layer::Background))));
}

QList<QAction*> ToolActions::keyActions() const
{
    QList<QAction*> keyed;
    for (QAction* action : m_toolActions) {
        if (!action->shortcuts().isEmpty())
            keyed << action;
    }
    // Tool actions with a key come first, then the fixed actions.
    return keyed + QList<QAction*>{BackToBrush, Copy,    Cut,       Paste, SelectAll, Delete,
                                   ZoomIn,      ZoomOut, ZoomReset, Grid,  ThingView, BackgroundView};
}

QList<QAction*> ToolActions::stripActions() const
{
    // The nullptr entries sit between the tools, the view actions and History.
    return m_toolActions + QList<QAction*>{nullptr, Grid, ThingView, BackgroundView, nullptr, History};
}

QClipboard* ToolActions::clipboard() const
{
    // An m_clipboard that is set takes the place of the application's clipboard.
    return m_clipboard ? m_clipboard : QGuiApplication::clipboard();
}

void ToolActions::putOnClipboard(const CellBlock& block)
{
    // The block is kept even when there is no clipboard, so a later paste can compare against it.
    m_copied = block;
    if (QClipboard* board = clipboard())
        board->setMimeData(cellsMimeData(block));
}

void ToolActions::copy()
{
    // With no block from the toolbox, nothing is copied and the clipboard is left alone.
    if (const auto block = m_toolBox.copy())
        putOnClipboard(*block);
}

void ToolActions::cut()
{
    if (const auto block = m_toolBox.cut())
        putOnClipboard(*block);
}

void ToolActions::paste()
{
    QClipboard* board = clipboard();
    const QMimeData* data = board ? board->mimeData() : nullptr;
    // Our own copy comes back with the pictures its cells showed (a palette
    // entry replaced by another file paints that file).
    if (m_copied && data && data->hasFormat(CellsMimeType) && data->data(CellsMimeType) == cellsPayload(*m_copied)) {
        m_toolBox.setStamp(*m_copied);
        return;
    }
    CellsRead read
        = readCells(data, [this](Layer layer, const QString& id) { return m_document.valueFor(layer, id); });
    if (!read.block) {
        // With no reason given, a general message is shown. With no onNotice set, a failed paste
        // says nothing.
        if (onNotice)
            onNotice(read.refusal.isEmpty() ? QStringLiteral("剪贴板里没有可以粘贴的格子。") : read.refusal);
        return;
    }
    m_toolBox.setStamp(std::move(*read.block));
}

} // namespace mapsmith
