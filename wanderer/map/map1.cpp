#include "map/map1.h"
#include "map/mapview.h"

#include "world/gsub.h"
#include "world/session.h"

#include "common/errors.h"
#include "common/mapcells.h"
#include "common/mapfile.h"
#include "common/paths.h"

#include <QGuiApplication>
#include <QScreen>

using common::px;

namespace {
constexpr int FormWidthTwips = 12000;
constexpr int FormHeightTwips = 9000;

void placeTwips(QGraphicsItem* item, int left, int top)
{
    item->setPos(px(left), px(top));
}
} // namespace

map1::map1()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    , walker(world::session())
{
    setWindowTitle(QStringLiteral("Form1"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    // 1. The item catalog (the bag screen reads it).
    common::passOn(GSub::LoadItemCatalog());

    // 2. The window, 800 x 600.
    const QSize size(int(px(FormWidthTwips)), int(px(FormHeightTwips)));
    setFixedSize(size);
    stage = new common::Stage(size, this);
    // The window itself takes every key; nothing on it takes the focus.
    setFocusPolicy(Qt::StrongFocus);

    buildFixedWidgets();
    // 3. The 900 cell pictures.
    buildCells();

    // 4, 5. Map units are derived from the figure's twips; it starts on (1, 1).
    placeFigure(0, 0);

    // 6, 7. The map, shown on the cells, and the tile tables.
    GSub::LoadMap(QStringLiteral("44"));
    mapview::showGameMap(world::session().Map, ImageI, ImageII);
    GSub::LoadTileTables();

    // 8, 9, 10. The figure faces up, in front of everything on the grid.
    walker.WalkFrame = 1;
    walker.WalkDir = QStringLiteral("u");
    Image1->loadPictureOrFail(common::dataPath(u"\\bases\\man\\u3.gif"));
    // The sword token lies on the grid above the thing pictures (which would
    // otherwise cover it and take its clicks); the figure walks over it.
    stage->bringToFront(Image2);
    stage->bringToFront(Image1);
    // The cells and the sword seldom change: the stage draws them as one
    // layer, so a walking tick costs the same whatever the map holds. The
    // figure stays on the scene; a thing raised in front of it goes there too
    // until the figure is raised past it again.
    std::vector<common::StageItem*> flat;
    flat.reserve(ImageI.size() + ImageII.size() + 1);
    flat.insert(flat.end(), ImageI.begin(), ImageI.end());
    flat.insert(flat.end(), ImageII.begin(), ImageII.end());
    flat.push_back(Image2);
    stage->flatten(flat);

    walk1 = new common::Timer(
        walking::Walker::Walk1IntervalMs, [this] { walk1_Timer(); }, this);
    walk2 = new common::Timer(
        walking::Walker::Walk2IntervalMs, [this] { walk2_Timer(); }, this);
    connectHandlers();

    // Centred on the screen when first shown.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

map1::~map1() = default;

void map1::placeFigure(int leftTwips, int topTwips)
{
    walker.placeFigure(leftTwips, topTwips);
    placeTwips(Image1, leftTwips, topTwips);
}

void map1::buildFixedWidgets()
{
    // The return button and the coordinate line lie in the overlay, in front
    // of everything the grid raises while the figure walks, so they stay
    // visible and clickable over the top row. From back to front: the zone,
    // the face, the coordinate line, the caption.
    Label1 = new common::TextItem;
    placeTwips(Label1, 9600, 120);
    Label1->setBox({px(1995), px(795)});
    stage->addOverlay(Label1);

    Image3 = new common::Sprite;
    Image3->setStretch(true);
    Image3->setBox({px(1680), px(510)});
    placeTwips(Image3, 9720, 240);
    Image3->setPicture(QPixmap(QStringLiteral(":/builtin/greybar.png")));
    stage->addOverlay(Image3);

    Label2 = new common::TextItem;
    placeTwips(Label2, 6195, 8715);
    Label2->setBox({px(3690), px(225)});
    Label2->setBackground(palette().color(QPalette::Window));
    Label2->setColor(palette().color(QPalette::WindowText));
    Label2->setText(QStringLiteral("Label2"));
    stage->addOverlay(Label2);

    Label3 = new common::TextItem;
    placeTwips(Label3, 10080, 360);
    Label3->setBox({px(975), px(255)});
    Label3->setText(QStringLiteral("返回主菜单"));
    stage->addOverlay(Label3);

    // The sword lies on the grid: the figure walks over it.
    Image2 = new common::Sprite;
    placeTwips(Image2, 3255, 3255);
    Image2->setBox({px(480), px(480)});
    Image2->setPicture(QPixmap(QStringLiteral(":/builtin/sword.gif")));
    stage->add(Image2);

    Image1 = new common::Sprite;
    stage->add(Image1);
}

void map1::buildCells()
{
    common::CellGrid grid = common::buildCellGrid(*stage);
    ImageI = std::move(grid.backgrounds);
    ImageII = std::move(grid.things);
}

void map1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    takeKeyboard();
}

void map1::takeKeyboard()
{
    if (!isVisible())
        return;
    raise();
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
}
