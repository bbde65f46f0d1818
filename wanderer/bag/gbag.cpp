#include "bag/gbag.h"

#include "flow/flow.h"
#include "world/session.h"

#include "common/core/elide.h"
#include "common/core/errors.h"
#include "common/core/numbers.h"
#include "common/core/paths.h"
#include "common/core/pictures.h"
#include "screen/presentation.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>

#include <cmath>

using common::px;

namespace {

// The area the bag screen centres itself on, in twips (the map screen while
// it exists, otherwise the primary screen), as the application gives it.
QRectF referenceAreaTwips()
{
    const QRect area = gameflow::bagCentringArea();
    const double t = common::TwipsPerPixel;
    return QRectF(area.x() * t, area.y() * t, area.width() * t, area.height() * t);
}

// How many times the bag is enlarged along with the game's screens (1 on a
// display switched to the game's size).
double shownFactor()
{
    const common::Presentation& presentation = common::Presentation::instance();
    if (presentation.mode() == common::screenfit::Mode::Switched)
        return 1;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return common::screenfit::logicalFactor(presentation.scaleOn(screen), screen ? screen->devicePixelRatio() : 1);
}

} // namespace

GBag::GBag()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose, false);

    const QSize size(int(px(WidthTwips)), int(px(HeightTwips)));
    setFixedSize(size);
    stage = new common::Stage(size, this);
    // The platform's default window background, behind cells and labels.
    stage->setBackgroundBrush(palette().window());

    const QString cellPicture = common::dataPath(u"\\bases\\pic\\1.jpg");
    Image1.reserve(CellCount);
    QPixmap picture;
    QString toolTip;
    for (int i = 0; i < CellCount; ++i) {
        auto* cell = new common::Sprite;
        cell->setStretch(false);
        cell->setBox({px(CellTwips), px(CellTwips)});
        cell->setPos(px(cellLeftTwips(i)), px(cellTopTwips(i)));
        stage->add(cell);
        Image1.push_back(cell);
        cell->onClick = [this, i] { Image1_Click(i); };

        // Each cell reads its picture, as the screen has always done.
        picture = common::readPictureOrFail(cellPicture);
        // No cell holds an item yet, so this is the tooltip of record 0.
        toolTip = recordForTag(QString()).TipText;
    }

    Label1 = makeLabel(5160, 0, 960, 330, QStringLiteral("关闭背包"));
    Label1->onClick = [this] { Label1_Click(); };
    Label2 = makeLabel(240, 4440, 735, 375, QStringLiteral("删除"));
    Label2->onClick = [this] { Label2_Click(); };
    Label3 = makeLabel(1440, 4320, 1695, 615, QStringLiteral("Label3"));

    // Enlarged alike with the screens where they are.
    common::Presentation::instance().present(this, stage, common::Presentation::Role::Dialog);

    // The window starts below the place that centres it and rises into that
    // place with the entry movement. A screen first built by LoadBag, hidden,
    // has finished rising by the time it is first shown.
    const QRectF area = referenceAreaTwips();
    const int left = int(std::lround(area.x() + (area.width() - WidthTwips * shownFactor()) / 2.0));
    const int top = int(std::floor(centredTopTwips())) + EntryDropTwips;
    placeWindow(left, top);

    Timer1 = new common::Timer(
        10, [this] { Timer1_Timer(); }, this);
    Timer1->setEnabled(true);

    // Only a screen that could be built sets up the bag; from now on the
    // cells show whatever the bag holds.
    world::session().Bag.setWatcher(this, [this](int i) { showCell(i); });
    world::session().Bag.setUp(picture, toolTip);
}

GBag::~GBag()
{
    world::session().Bag.dropWatcher(this);
}

void GBag::showCell(int i)
{
    if (i < 0 || i >= int(Image1.size()))
        return;
    const world::BagCell cell = world::session().Bag.cell(i);
    common::Sprite* sprite = Image1[std::size_t(i)];
    sprite->Tag = cell.Tag;
    sprite->setPicture(cell.Picture);
    // Tips come from the item table, a file: a long one is cut.
    sprite->setToolTip(common::elidedText(cell.ToolTip, common::ShownTextChars));
}

common::TextItem* GBag::makeLabel(int left, int top, int width, int height, const QString& text)
{
    auto* label = new common::TextItem;
    label->setPos(px(left), px(top));
    label->setBox({px(width), px(height)});
    label->setBackground(palette().color(QPalette::Window));
    label->setColor(palette().color(QPalette::WindowText));
    label->setText(text);
    stage->add(label);
    return label;
}

void GBag::placeWindow(int leftTwips, int topTwips)
{
    m_leftTwips = leftTwips;
    m_topTwips = topTwips;
    move(common::pixels(leftTwips), common::pixels(topTwips));
}

const world::ItemInfo& GBag::recordForTag(const QString& tag)
{
    const double k = common::roundHalfEven(common::lenientNumber(tag));
    const world::ItemInfo* record = world::session().itemRecord(k);
    if (!record)
        throw common::GameError::subscriptOutOfRange(
            QStringLiteral("物品目录中没有编号 %1 的记录（背包格的编号“%2”）").arg(k).arg(tag.left(40)));
    return *record;
}

double GBag::centredTopTwips()
{
    const QRectF area = referenceAreaTwips();
    return area.y() + (area.height() - HeightTwips * shownFactor()) / 2.0;
}

void GBag::Image1_Click(int index)
{
    world::GameSession& game = world::session();
    game.SelectedBagSlot = std::int16_t(index);
    Label3->setText(QStringLiteral("当前选择：") + recordForTag(game.Bag.cell(index).Tag).Name);
}

void GBag::Label1_Click()
{
    gameflow::request(gameflow::Request::CloseBag);
}

void GBag::Label2_Click()
{
    // SelectedBagSlot is only ever set by a click on a cell, so it names one;
    // a value from elsewhere is refused rather than trusted.
    world::GameSession& game = world::session();
    const int slot = game.SelectedBagSlot;
    if (!world::BagContents::isCell(slot))
        throw common::GameError::subscriptOutOfRange(QStringLiteral("背包格 %1").arg(slot));
    // Read first: without the picture the cell keeps its item.
    game.Bag.empty(slot, common::readPictureOrFail(common::dataPath(u"\\bases\\props\\0.gif")));
}

void GBag::Timer1_Timer()
{
    placeWindow(m_leftTwips, m_topTwips - RiseTwips);
    if (m_topTwips < centredTopTwips())
        Timer1->setEnabled(false);
}

void GBag::showModal()
{
    if (m_modalLoop) {
        // Already shown modally: the running call waits for the close.
        raise();
        activateWindow();
        return;
    }
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    if (isHidden())
        return;

    QEventLoop loop;
    m_modalLoop = &loop;
    QPointer<GBag> self(this);
    loop.exec(QEventLoop::DialogExec);
    if (self)
        m_modalLoop = nullptr;
}

void GBag::keyPressEvent(QKeyEvent* event)
{
    const bool closeKey = event->key() == Qt::Key_B || event->key() == Qt::Key_Escape;
    if (!closeKey || event->isAutoRepeat()) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    common::guarded([this] { Label1_Click(); });
}

void GBag::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_modalLoop)
        m_modalLoop->quit();
}
