// Walking on the map screen: the keys W, A, S and D, the animation timer
// walk1 and the movement timer walk2. The rules live in the walker
// (map/walker.h); the handlers here forward to it, turn the real timers on
// and off as it says, and draw the figure, the raised picture and the
// coordinate line.
#include "flow/flow.h"
#include "map/map1.h"
#include "map/mapfilemode.h"
#include "map/x11keys.h"

#include "common/core/errors.h"
#include "common/core/paths.h"

#include <QChildEvent>
#include <QKeyEvent>

namespace {

// "\bases\man\" + direction letter + frame digit + ".gif", from a frame
// name such as "r2"; frame 3 is the standing picture of the direction.
QString figurePicture(const QString& frame)
{
    return common::dataPath(QStringLiteral("\\bases\\man\\") + frame + QStringLiteral(".gif"));
}

// The classic key code of a released key: letters as their upper-case
// character, digits as themselves. Only W, A, S and D are looked at; the rest
// just have to be told apart from them.
int classicKeyCode(const QKeyEvent& event)
{
    const int key = event.key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Space)
        return key;
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    default: return 0;
    }
}

// The arrow keys walk as W, A, S and D do: the letter each stands for.
char arrowLetter(int key)
{
    switch (key) {
    case Qt::Key_Up: return 'W';
    case Qt::Key_Left: return 'A';
    case Qt::Key_Down: return 'S';
    case Qt::Key_Right: return 'D';
    default: return 0;
    }
}

int classicShiftState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) | (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0)
         | (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
}

} // namespace

void map1::syncTimers()
{
    walk1->setEnabled(walker.walk1On());
    walk2->setEnabled(walker.walk2On()); // a timer already on keeps its countdown
}

void map1::showFigureFrame(const QString& frame)
{
    Image1->setPicture(m_figureFrames.readOrFail(figurePicture(frame)));
}

void map1::Form_KeyPress(int KeyAscii)
{
    if (KeyAscii == 'b' || KeyAscii == 'B') {
        BagKey();
        return;
    }
    if (walker.keyPress(KeyAscii))
        syncTimers();
}

void map1::Form_KeyUp(int KeyCode, int /*Shift*/)
{
    const std::optional<QString> standing = walker.keyUp(KeyCode);
    syncTimers();
    if (standing)
        showFigureFrame(*standing);
}

void map1::walk1_Timer()
{
    showFigureFrame(walker.nextFrame());
    walker.animationTick();
    syncTimers();
}

void map1::walk2_Timer()
{
    const walking::Walker::Tick tick = walker.movementTick();
    if (tick.raisedThingCell >= 0 && tick.raisedThingCell < int(ImageII.size()))
        stage->bringToFront(ImageII[std::size_t(tick.raisedThingCell)]);
    else if (tick.raiseFigure)
        stage->bringToFront(Image1);
    if (!tick.refused) {
        placeFigure(walker.FigureLeft, walker.FigureTop);
        Label2->setText(tick.coordinateLine);
    }
    syncTimers();
}

void map1::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    useDetectableAutoRepeat();
    // Played on a map file, Esc leaves as the return button does.
    if (event->key() == Qt::Key_Escape && mapfilemode::active()) {
        common::guarded([] { gameflow::request(gameflow::Request::ReturnToMenu); });
        return;
    }
    // Only keys that give a character are key presses here; a held key
    // repeats them at the platform's rate.
    // An arrow key gives no character; it presses its letter.
    const QString text = event->text();
    const char arrow = arrowLetter(event->key());
    if (text.isEmpty() && !arrow)
        return;
    const int character = arrow ? int(arrow) : int(text.at(0).unicode());
    common::guarded([this, character] { Form_KeyPress(character); });
}

void map1::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
    // A release that belongs to a key repeat is no release: the key is still
    // held, and acting on it would stop the walk for a moment.
    if (event->isAutoRepeat())
        return;
    const char arrow = arrowLetter(event->key());
    const int keyCode = arrow ? int(arrow) : classicKeyCode(*event);
    const int shift = classicShiftState(event->modifiers());
    common::guarded([this, keyCode, shift] { Form_KeyUp(keyCode, shift); });
}

void map1::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    useDetectableAutoRepeat();
}

void map1::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    // Whatever widget lands on the screen, and whatever it holds, hands its
    // keys to the window: the keyboard belongs to the walking figure.
    if (event->type() != QEvent::ChildAdded && event->type() != QEvent::ChildPolished)
        return;
    auto* child = qobject_cast<QWidget*>(event->child());
    if (!child)
        return;
    child->installEventFilter(this);
    for (QWidget* inner : child->findChildren<QWidget*>())
        inner->installEventFilter(this);
}

bool map1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != this) {
        if (event->type() == QEvent::KeyPress) {
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        }
        if (event->type() == QEvent::KeyRelease) {
            keyReleaseEvent(static_cast<QKeyEvent*>(event));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
