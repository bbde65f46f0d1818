#pragma once
// Form1, the canvas: 25 x 18 cells, each a background picture with a thing
// picture in front of it. A click paints the layer whose pictures take input.
#include "common/stage.h"

#include <QWidget>

#include <vector>

class QGraphicsLineItem;

namespace mapsmith {

class Editor;

class Form1 : public QWidget {
public:
    // Loading the canvas: the grid is built with the splash showing progress,
    // then the tool window is shown and the splash hidden.
    explicit Form1(Editor& editor);
    ~Form1() override;

    static constexpr int CellTwips = 480;
    static constexpr int GridWidthTwips = 12000;
    static constexpr int GridHeightTwips = 8640;

    common::Stage* stage = nullptr;
    std::vector<common::Sprite*> Image1; // background layer, cell i
    std::vector<common::Sprite*> Image2; // thing layer, cell i
    QGraphicsLineItem* Line1 = nullptr;  // along the grid's bottom edge

    void Image1_Click(int i);
    void Image2_Click(int i);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void buildGrid();

    Editor& m_editor;
};

} // namespace mapsmith
