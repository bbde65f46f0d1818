#include "history/historywindow.h"

#include <QUndoView>
#include <QVBoxLayout>

namespace mapsmith {

HistoryWindow::HistoryWindow(QUndoStack& stack, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("历史"));
    stepsList = new QUndoView(&stack, this);
    stepsList->setEmptyLabel(QStringLiteral("（开始）"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stepsList);
    resize(220, 320);
}

} // namespace mapsmith
