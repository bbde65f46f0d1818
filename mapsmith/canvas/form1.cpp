#include "canvas/form1.h"

#include "canvas/painting.h"
#include "editor.h"
#include "palettes/form2.h"
#include "splash/form3.h"

#include "common/mapcells.h"
#include "common/mapfile.h"
#include "common/paths.h"
#include "common/pictures.h"

#include <QCloseEvent>
#include <QGraphicsLineItem>
#include <QPen>

using common::px;

namespace mapsmith {

namespace {
// The client area: the grid and the line on its bottom edge.
const QSize ClientSize(int(px(Form1::GridWidthTwips)), int(px(Form1::GridHeightTwips)) + 1);
} // namespace

Form1::Form1(Editor& editor)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::MSWindowsFixedSizeDialogHint)
    , m_editor(editor)
{
    setWindowTitle(QStringLiteral("Form1"));
    stage = new common::Stage(ClientSize, this);
    stage->setBackgroundBrush(palette().window());

    Line1 = new QGraphicsLineItem(0, px(GridHeightTwips), ClientSize.width() - 1, px(GridHeightTwips));
    Line1->setPen(QPen(Qt::black, 0));
    Line1->setAcceptedMouseButtons(Qt::NoButton);
    stage->addOverlay(Line1);

    Form_Load();
}

Form1::~Form1() = default;

void Form1::Form_Load()
{
    buildGrid();
    // Sized by its client area: the frame is the window system's.
    setFixedSize(ClientSize);
    m_editor.tools().show();
    m_editor.splash().hide();
}

void Form1::buildGrid()
{
    const QString backgroundPath = common::dataPath(u"\\pic\\2.jpg");
    const QString thingPath = common::dataPath(u"\\thi\\0.gif");
    common::PictureReads reads;
    common::CellGrid grid =
        common::buildCellGrid(*stage, [&](int i, common::Sprite& background, common::Sprite& thing) {
            const QString index = QString::number(i);
            background.loadPictureOrFail(backgroundPath, reads);
            background.Tag = QStringLiteral("2");
            background.setToolTip(index);
            background.onClick = [this, i] { Image1_Click(i); };

            thing.Tag = QStringLiteral("0");
            thing.loadPictureOrFail(thingPath, reads);
            thing.setToolTip(index);
            thing.onClick = [this, i] { Image2_Click(i); };

            m_editor.splash().showProgress(i + 1);
        });
    Image1 = std::move(grid.backgrounds);
    Image2 = std::move(grid.things);
}

void Form1::Image1_Click(int i)
{
    const int brush = m_editor.CurrentBrush;
    paintCell(*Image1[i], m_editor.tools().backgroundPalette().entry(brush), m_editor.CurrentBrush);
}

void Form1::Image2_Click(int i)
{
    const int brush = m_editor.CurrentBrush;
    paintCell(*Image2[i], m_editor.tools().thingPalette().entry(-brush), m_editor.CurrentBrush);
}

void Form1::closeEvent(QCloseEvent* event)
{
    // Closing the canvas ends the editor at once, without saving.
    event->accept();
    m_editor.endProgram(0);
}

} // namespace mapsmith
