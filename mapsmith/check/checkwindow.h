#pragma once
// The check window "检查地图": the findings of the map check on the map being
// edited, one to a line. While it is open the list follows the map; a
// double-click on a finding about a cell shows that cell on the canvas.
#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;
class QListWidgetItem;

namespace mapsmith {

class EditorCheck;

class CheckWindow : public QWidget {
public:
    explicit CheckWindow(EditorCheck& check, QWidget* parent = nullptr);
    ~CheckWindow() override;

    QLabel* Label1 = nullptr;     // how many findings, and what was not checked
    QListWidget* List1 = nullptr; // the findings

    // A finding about a cell was double-clicked.
    std::function<void(int cell)> onShowCell;

    void List1_DblClick(QListWidgetItem* item);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Esc closes the window, as it closes a dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showFindings();

    EditorCheck& m_check;
};

} // namespace mapsmith
