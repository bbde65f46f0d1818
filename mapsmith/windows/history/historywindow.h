#pragma once
// "历史": the undo history as a list, one named step a line, the first line
// the map before any of them. Clicking a line goes back (or forward) to the
// map as it was after that step.
#include <QWidget>

class QUndoStack;
class QUndoView;

namespace mapsmith {

class HistoryWindow : public QWidget {
public:
    explicit HistoryWindow(QUndoStack& stack, QWidget* parent = nullptr);

    QUndoView* List1 = nullptr;
};

} // namespace mapsmith
