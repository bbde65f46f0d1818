// The map screen's return button, the bag key and the sword token.
//
// The return button is three items: the face Image3, the caption Label3 over
// it, and the empty zone Label1 around it. The face's border doubles as the
// pressed flag. Looks: normal (button.jpg, no border), hover (move.jpg, no
// border), pressed (press.jpg, border). Every event reads its picture again.
#include "map/map1.h"

#include "flow/flow.h"

#include "common/core/gamelayout.h"
#include "common/core/paths.h"

namespace {

QString buttonFace(const char16_t* name)
{
    return common::dataPath(QStringLiteral("\\bases\\Runtime\\Button\\") + QString::fromUtf16(name));
}

} // namespace

void map1::connectHandlers()
{
    // The caption reacts to the mouse exactly as the face does.
    Image3->onMouseDown = [this] { Image3_MouseDown(); };
    Image3->onMouseMove = [this] { Image3_MouseMove(); };
    Image3->onMouseUp = [this] { Image3_MouseUp(); };
    Image3->onClick = [this] { Image3_Click(); };
    Label3->onMouseDown = [this] { Label3_MouseDown(); };
    Label3->onMouseMove = [this] { Label3_MouseMove(); };
    Label3->onMouseUp = [this] { Label3_MouseUp(); };
    Label3->onClick = [this] { Label3_Click(); };
    Label1->onMouseMove = [this] { Label1_MouseMove(); };
    Image2->onClick = [this] { Image2_Click(); };
}

void map1::Image3_MouseDown()
{
    Image3->loadPictureOrFail(buttonFace(u"press.jpg"));
    Image3->setBorder(true);
}

void map1::Image3_MouseMove()
{
    // While pressed the button keeps its pressed look.
    if (!Image3->border())
        Image3->loadPictureOrFail(buttonFace(u"move.jpg"));
}

void map1::Image3_MouseUp()
{
    Image3->loadPictureOrFail(buttonFace(u"button.jpg"));
    Image3->setBorder(false);
}

// Back to the start menu: it is built anew (it went when the story began),
// and this screen goes with its widgets and timers, ending any step.
void map1::Image3_Click()
{
    gameflow::request(gameflow::Request::ReturnToMenu);
}

void map1::Label3_MouseDown()
{
    Image3_MouseDown();
}

void map1::Label3_MouseMove()
{
    Image3_MouseMove();
}

void map1::Label3_MouseUp()
{
    Image3_MouseUp();
}

void map1::Label3_Click()
{
    Image3_Click();
}

// Leaving the button crosses the zone: the normal picture again. The border
// is left alone; while a button is held the moves go to the face or caption.
void map1::Label1_MouseMove()
{
    Image3->loadPictureOrFail(buttonFace(u"button.jpg"));
}

void map1::Image2_Click()
{
    Image2->setPos(common::px(common::gamelayout::SwordJumpLeftTwips),
                   common::px(common::gamelayout::SwordJumpTopTwips));
}

// B: the animation stops, so no new step starts; a step under way finishes
// behind the bag, whose modal display lets the timers fire. The figure keeps
// whatever picture it had.
void map1::BagKey()
{
    walker.stopAnimation();
    syncTimers();
    gameflow::request(gameflow::Request::OpenBag);
}
