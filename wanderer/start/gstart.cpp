#include "start/gstart.h"

#include "flow/flow.h"
#include "flow/gamedisplay.h"

#include "world/gsub.h"

#include "common/core/errors.h"
#include "common/core/paths.h"
#include "screen/presentation.h"

#include <QImage>
#include <QMessageBox>
#include <QPixmap>

#include <future>
#include <optional>

using common::px;

namespace {

constexpr int FormWidthTwips = 12000;
constexpr int FormHeightTwips = 9000;

struct Box {
    int left, top, width, height; // twips
};
constexpr Box StartBox{7680, 2040, 2535, 1020};
constexpr Box LoadBox{7680, 3240, 2535, 1020};
constexpr Box ExitBox{7920, 5520, 2535, 1020};
constexpr Box HoverResetBox{7200, 1680, 3855, 5415};

void place(common::StageItem* item, const Box& box)
{
    item->setPos(px(box.left), px(box.top));
    item->setBox({px(box.width), px(box.height)});
}

common::Sprite* makeButton(const Box& box, const QString& builtinPicture)
{
    auto* button = new common::Sprite;
    button->setStretch(true);
    place(button, box);
    button->setPicture(QPixmap(builtinPicture));
    return button;
}

QString buttonPicture(const char16_t* name)
{
    return common::dataPath(QStringLiteral("\\bases\\Runtime\\Gstart\\") + QString::fromUtf16(name));
}

} // namespace

GStart::GStart()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Form2"));
    buildWidgets();
    connectHandlers();

    // 1. The size of the display it is about to switch to, at the top-left
    //    corner, so that it fills the display once shown.
    setFixedSize(int(px(FormWidthTwips)), int(px(FormHeightTwips)));
    move(0, 0);

    // 2. The size the display has before the game touches it, recorded by
    //    the first load of a run, and 3. the game's display mode, both
    //    through ChangeRes. A game played in a window leaves the display
    //    alone.
    gameflow::display().enterGame(modeSwitch());
    common::Presentation::instance().present(this, stage);
}

GStart::~GStart() = default;

void GStart::ChangeRes(float& width, float& height)
{
    displaymode::changeResolution(m_modeRecord, width, height, displaymode::backend());
}

displaymode::DisplayPolicy::ModeSwitch GStart::modeSwitch()
{
    return [this](float& width, float& height) { ChangeRes(width, height); };
}

void GStart::buildWidgets()
{
    const QSize size(int(px(FormWidthTwips)), int(px(FormHeightTwips)));
    stage = new common::Stage(size, this);
    // Decoded on another thread while the window is made and mapped (at
    // start-up the largest piece of the menu's own work), and not through
    // QPixmap(path), whose cache would keep the 800 x 600 picture (1.9 MB)
    // for the rest of the run.
    stage->setBackgroundPicture(std::async(std::launch::async | std::launch::deferred,
                                           [] { return QImage(QStringLiteral(":/builtin/start_bg.jpg")); }));

    // From back to front: the area, START, LOAD, EXIT.
    Label1 = new common::TextItem;
    place(Label1, HoverResetBox);
    stage->add(Label1);

    Image1 = stage->add(makeButton(StartBox, QStringLiteral(":/builtin/start_btn_start.gif")));
    Image2 = stage->add(makeButton(LoadBox, QStringLiteral(":/builtin/start_btn_load.gif")));
    Image3 = stage->add(makeButton(ExitBox, QStringLiteral(":/builtin/start_btn_exit.gif")));
}

void GStart::connectHandlers()
{
    Image1->onMouseMove = [this] { Image1_MouseMove(); };
    Image2->onMouseMove = [this] { Image2_MouseMove(); };
    Image3->onMouseMove = [this] { Image3_MouseMove(); };
    Label1->onMouseMove = [this] { Label1_MouseMove(); };
    Image1->onClick = [this] { Image1_Click(); };
    Image2->onClick = [this] { Image2_Click(); };
    Image3->onClick = [this] { Image3_Click(); };
}

// A move over a button shows its highlighted picture; a move over the area
// around the buttons shows all three normal pictures again. Every move reads
// the files anew.
void GStart::Image1_MouseMove()
{
    Image1->loadPictureOrFail(buttonPicture(u"START Press.gif"));
}

void GStart::Image2_MouseMove()
{
    Image2->loadPictureOrFail(buttonPicture(u"LOAD Press.gif"));
}

void GStart::Image3_MouseMove()
{
    Image3->loadPictureOrFail(buttonPicture(u"EXIT Press.gif"));
}

void GStart::Label1_MouseMove()
{
    Image1->loadPictureOrFail(buttonPicture(u"START Pure.gif"));
    Image2->loadPictureOrFail(buttonPicture(u"LOAD Pure.gif"));
    Image3->loadPictureOrFail(buttonPicture(u"EXIT Pure.gif"));
}

// START: on to the story; this screen goes, the display stays as it is.
void GStart::Image1_Click()
{
    gameflow::request(gameflow::Request::Start);
}

// LOAD: the bag file into the bag screen, which stays hidden. A bag file the
// game cannot use is reported to the player and the menu stays.
void GStart::Image2_Click()
{
    LoadBagForPlayer();
}

bool GStart::LoadBagForPlayer()
{
    const std::optional<GSub::BagLoadFailure> failure = GSub::LoadBag(BuildBagScreen);
    if (!failure)
        return true;
    if (!failure->inBagFile) {
        // A broken installation, not the player's bag: the failure rule.
        common::reportFatal(failure->error);
        return false;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("读取背包"),
                    QStringLiteral("背包没有完整读入：\n\n%1。\n\n游戏继续进行。").arg(failure->error.description()),
                    QMessageBox::Ok);
    box.exec();
    return false;
}

std::optional<common::GameError> GStart::BuildBagScreen()
{
    return gameflow::buildBagScreen();
}

// EXIT: the display size from before the game, then the end.
void GStart::Image3_Click()
{
    gameflow::display().leaveGame(modeSwitch());
    gameflow::request(gameflow::Request::Exit);
}
