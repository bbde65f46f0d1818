#include "map/map1.h"
#include "map/datareload.h"
#include "map/mapfilemode.h"
#include "map/mapreload.h"
#include "map/mapview.h"

#include "world/gsub.h"
#include "world/session.h"

#include "common/core/elide.h"
#include "common/core/errors.h"
#include "common/core/gamelayout.h"
#include "common/widgets/mapcells.h"
#include "common/core/mapfile.h"
#include "common/core/paths.h"
#include "screen/presentation.h"
#include "common/core/regularfile.h"

#include <QFile>
#include <QFileInfo>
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
    // Started on a map file, the screen is an ordinary window: the display
    // keeps its mode, so a borderless 800 x 600 window would only float.
    : QWidget(nullptr, mapfilemode::active() ? Qt::Window : Qt::Window | Qt::FramelessWindowHint)
    , walker(world::session())
{
    const std::optional<mapfilemode::Request>& played = mapfilemode::current();
    setWindowTitle(played ? QStringLiteral("%1 - 漫游者").arg(common::elidedText(QFileInfo(played->file).fileName()))
                          : QStringLiteral("Form1"));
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
    placeFigure(common::gamelayout::StartCell % common::MapColumns * CellTwips,
                common::gamelayout::StartCell / common::MapColumns * CellTwips);

    // 6, 7. The map (map 44, or the map file the game was started on),
    // shown on the cells, and the tile tables.
    if (played) {
        loadMapFile(played->file);
    } else {
        GSub::LoadMap(QStringLiteral("44"));
        mapview::showGameMap(world::session().Map, ImageI, ImageII);
    }
    GSub::LoadTileTables();
    if (played)
        followData();

    // 8, 9, 10. The figure faces up, in front of everything on the grid; on
    // a map file it stands on the cell asked for, facing down.
    walker.WalkFrame = 1;
    walker.WalkDir = QStringLiteral("u");
    if (played) {
        walker.WalkDir = QStringLiteral("d");
        placeFigure(played->cell % common::MapColumns * CellTwips, played->cell / common::MapColumns * CellTwips);
        Image1->loadPictureOrFail(common::dataPath(u"\\bases\\man\\d3.gif"));
    } else {
        Image1->loadPictureOrFail(common::dataPath(u"\\bases\\man\\u3.gif"));
    }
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

    // Centred on the screen when first shown, or where the command line says.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    if (played)
        mapfilemode::placeWindow(*this, *played);
    // Enlarged on a display that was not switched, or in a window.
    common::Presentation::instance().present(this, stage);
}

map1::~map1() = default;

void map1::placeFigure(int leftTwips, int topTwips)
{
    walker.placeFigure(leftTwips, topTwips);
    placeTwips(Image1, leftTwips, topTwips);
}

void map1::loadMapFile(const QString& path)
{
    // Read with LoadMap's rules, no further than the map's last cell: a file
    // that went since the command line was checked gives empty cells, as
    // LoadMap would.
    common::MapIds ids = common::readMapFileIfReadable(path).value_or(common::MapIds{});
    GSub::LoadMapIds(ids);
    mapview::showGameMap(world::session().Map, ImageI, ImageII);

    notice = new common::TextItem;
    notice->setBox({px(7200), px(480)});
    placeTwips(notice, 2400, 4080);
    notice->setAlignment(Qt::AlignCenter);
    notice->setBackground(QColor(0, 0, 0, 200));
    notice->setColor(Qt::white);
    notice->setVisible(false);
    stage->addOverlay(notice);
    noticeTimer = new common::Timer(
        NoticeMs, [this] { noticeTimer_Timer(); }, this);

    reloader = new mapreload::MapReloader(
        path, std::move(ids),
        // The figure stays where it stands and a step under way goes on: only
        // the cells' ids and pictures change.
        [this](const common::MapIds& changed) {
            GSub::LoadMapIds(changed);
            mapview::showGameMap(world::session().Map, ImageI, ImageII);
            if (dataReloader)
                dataReloader->mapDrawn();
        },
        [this, name = common::elidedText(QFileInfo(path).fileName())] {
            showNotice(QStringLiteral("地图文件“%1”读不了，仍显示原来的地图").arg(name));
        },
        this);
}

void map1::followData()
{
    // The walker reads the session's thing table at each step, so new rules
    // apply from the next step on; the figure is not moved.
    dataReloader = new mapreload::DataReloader(
        {GSub::ThingTablePath(), GSub::BackgroundTablePath()},
        [] { return mapview::picturePaths(world::session().Map); }, [] { GSub::LoadTileTables(); },
        [this] { mapview::showGameMap(world::session().Map, ImageI, ImageII); }, this);
}

void map1::showNotice(const QString& text)
{
    if (!notice)
        return;
    notice->setText(common::elidedText(text, common::ShownTextChars));
    notice->setVisible(true);
    // A second notice gets its own few seconds.
    noticeTimer->setEnabled(false);
    noticeTimer->setEnabled(true);
}

void map1::noticeTimer_Timer()
{
    noticeTimer->setEnabled(false);
    if (notice)
        notice->setVisible(false);
}

void map1::buildFixedWidgets()
{
    // The return button and the coordinate line lie in the overlay, in front
    // of everything the grid raises while the figure walks, so they stay
    // visible and clickable over the top row. From back to front: the zone,
    // the face, the coordinate line, the caption.
    using namespace common::gamelayout;
    Label1 = new common::TextItem;
    placeTwips(Label1, ReturnZone.left, ReturnZone.top);
    Label1->setBox({px(ReturnZone.width), px(ReturnZone.height)});
    stage->addOverlay(Label1);

    Image3 = new common::Sprite;
    Image3->setStretch(true);
    Image3->setBox({px(ReturnFace.width), px(ReturnFace.height)});
    placeTwips(Image3, ReturnFace.left, ReturnFace.top);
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
    placeTwips(Label3, ReturnCaption.left, ReturnCaption.top);
    Label3->setBox({px(ReturnCaption.width), px(ReturnCaption.height)});
    Label3->setText(QStringLiteral("返回主菜单"));
    stage->addOverlay(Label3);

    // The sword lies on the grid: the figure walks over it.
    Image2 = new common::Sprite;
    placeTwips(Image2, SwordLeftTwips, SwordTopTwips);
    Image2->setBox({px(SwordSizeTwips), px(SwordSizeTwips)});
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
