#pragma once
// The tools' and views' commands as actions, each with its key: one per
// tool of the tool box, in its order, with the tool's name, key and picture
// (the stamp is chosen by Ctrl+V; Esc goes back to the brush), the
// selection and the system clipboard (Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+A,
// Delete), the canvas's views (Ctrl+= / Ctrl+- / Ctrl+0 zoom, G grid, H and
// Shift+H the layers) and the undo history window. The windows take the
// actions (their keys work where they are added); the tool strip shows the
// ones with buttons.
#include "view/viewstate.h"
#include "tools/toolbox.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class QAction;
class QActionGroup;
class QClipboard;

namespace mapsmith {

class ToolActions : public QObject {
public:
    ToolActions(ToolBox& toolBox, ViewState& view, MapDocument& document, QObject* parent = nullptr);
    ~ToolActions() override;

    // One action per tool, in the tool box's order; checked: the current tool.
    const QList<QAction*>& tools() const { return m_toolActions; }
    QAction* tool(ToolKind kind) const;

    QAction* BackToBrush = nullptr; // Esc
    QAction* Copy = nullptr;
    QAction* Cut = nullptr;
    QAction* Paste = nullptr;
    QAction* SelectAll = nullptr;
    QAction* Delete = nullptr;
    QAction* ZoomIn = nullptr;
    QAction* ZoomOut = nullptr;
    QAction* ZoomReset = nullptr;
    QAction* Grid = nullptr;
    QAction* ThingView = nullptr;      // H
    QAction* BackgroundView = nullptr; // Shift+H
    QAction* History = nullptr;

    // Every action with a key, for the windows to take.
    QList<QAction*> keyActions() const;
    // The ones the tool strip shows, in its order (null: a separator).
    QList<QAction*> stripActions() const;

    // The history window's showing is the editor's; a line for the map
    // maker (nothing to paste) is the tool window's.
    std::function<void()> onHistory;
    std::function<void(const QString&)> onNotice;

    // The clipboard used (the system's by default; tests may give another).
    void setClipboard(QClipboard* clipboard) { m_clipboard = clipboard; }

    void copy();
    void cut();
    void paste();

private:
    QAction* make(const QString& text, const QString& tip, QList<QKeySequence> keys, std::function<void()> run);
    QAction* makeTool(Tool& tool);
    void showTool();
    void showState();
    QClipboard* clipboard() const;
    void putOnClipboard(const CellBlock& block);

    ToolBox& m_toolBox;
    ViewState& m_view;
    MapDocument& m_document;
    QActionGroup* m_tools = nullptr;
    QList<QAction*> m_toolActions; // in the order of the tool box's tools
    QClipboard* m_clipboard = nullptr;
    // What this editor put on the clipboard last, with its pictures: pasted
    // back here, cells keep the pictures they showed.
    std::optional<CellBlock> m_copied;
};

} // namespace mapsmith
