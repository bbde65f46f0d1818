// The editor's keys, whichever of its windows is active.
#include "game_folder_fixture.h"

#include "canvas/blockingview.h"
#include "checkwindow/checkwindow.h"
#include "history/historywindow.h"

#include <QAction>
#include <QUndoStack>

using namespace mapsmith;
using namespace mapsmith_testing;

namespace {

class EditorKeys : public EditorWithGame { };

// The editor's keys work from every editor window: the canvas, the tool
// window, the check window and the history.
TEST_F(EditorKeys, TheEditorsKeysWorkFromEveryWindow)
{
    open();
    editor->showCheck();
    editor->showHistory();
    struct Window {
        const char* name;
        QWidget* widget;
    };
    const Window windows[] = {{"canvas", canvas},
                              {"tools", tools},
                              {"check", &editor->checkWindow()},
                              {"history", &editor->historyWindow()}};
    tools->Image2_Click(2);
    QAction* blocking = editor->blockingView()->action();
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        // Ctrl+B, the view's key.
        const bool hatched = blocking->isChecked();
        type(w.widget, Qt::Key_B, Qt::ControlModifier);
        EXPECT_NE(blocking->isChecked(), hatched);
        // A tool's key (Esc, back to the brush, closes the check and history windows instead).
        type(w.widget, Qt::Key_R);
        EXPECT_EQ(editor->toolBox().tool(), ToolKind::Rectangle);
        type(w.widget, Qt::Key_B);
        EXPECT_EQ(editor->toolBox().tool(), ToolKind::Brush);
        // Ctrl+Z and Ctrl+Y, the tool window's commands.
        editor->document().paint(Layer::Thing, 7, editor->document().valueFor(Layer::Thing, QStringLiteral("-2")));
        type(w.widget, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(editor->document().cell(Layer::Thing, 7).id, QStringLiteral("0"));
        type(w.widget, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(editor->document().cell(Layer::Thing, 7).id, QStringLiteral("-2"));
        editor->document().undoStack().undo();
    }
}

} // namespace
