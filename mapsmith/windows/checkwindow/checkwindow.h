#pragma once
// The check window "检查地图": the findings of the map check on the map being
// edited, one to a line. While it is open the list follows the map; a
// double-click on a finding about a cell shows that cell on the canvas. A
// finding that can be mended at once (open water: the blocking water thing
// painted over its area) enables the button below the list.
#include "check/mapcheck.h"

#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace mapsmith {

class EditorCheck;

class CheckWindow : public QWidget {
public:
    explicit CheckWindow(EditorCheck& check, QWidget* parent = nullptr);
    ~CheckWindow() override;

    QLabel* Label1 = nullptr;     // how many findings, and what was not checked
    QListWidget* List1 = nullptr; // the findings
    QPushButton* Command1 = nullptr; // "用“水面”覆盖": mends the selected finding

    // A finding about a cell was double-clicked.
    std::function<void(int cell)> onShowCell;
    // The selected finding is to be mended by painting its cover over its area.
    std::function<void(const common::CheckFinding& finding)> onCover;

    void List1_DblClick(QListWidgetItem* item);
    void Command1_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Esc closes the window, as it closes a dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showFindings();
    // The selected finding, if it can be mended at once.
    const common::CheckFinding* coverable() const;

    EditorCheck& m_check;
};

} // namespace mapsmith
