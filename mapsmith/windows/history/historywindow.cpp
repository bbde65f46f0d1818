/*
 * A top-level window that is nothing but a Qt undo view of the given stack, filling it edge to
 * edge, with the stack's empty state shown as its first row.
 */
#include "history/historywindow.h"

#include <QUndoView>
#include <QVBoxLayout>

namespace mapsmith {

HistoryWindow::HistoryWindow(QUndoStack& stack, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("历史"));
    List1 = new QUndoView(&stack, this);
    List1->setEmptyLabel(QStringLiteral("（开始）"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(List1);
    resize(220, 320);
}

} // namespace mapsmith
