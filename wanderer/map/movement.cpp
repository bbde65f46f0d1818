// Walking: the keys W, A, S and D, the animation timer walk1 and the movement
// timer walk2.
//
// The two timers are the whole mechanism. walk1 (30 ms) runs while a direction
// key is held: it shows the next walking frame and keeps walk2 going. walk2
// (45 ms) moves the figure a fifth of a cell per tick and turns itself off
// after five ticks, so a step always ends on a cell; a key released mid-step
// stops walk1 only, and the figure slides on to the next cell.
//
//   walk1 walk2
//   off   off   standing
//   on    off   about to step (the next walk1 tick starts a step)
//   on    on    walking
//   off   on    finishing the step without animation
#include "map/map1.h"
#include "map/x11keys.h"

#include "world/gamestate.h"

#include "common/errors.h"
#include "common/mapfile.h"
#include "common/numbers.h"
#include "common/paths.h"

#include <QChildEvent>
#include <QKeyEvent>

namespace {

constexpr int TicksPerStep = 5;
// Furthest top-left corner of the figure on the grid, in twips.
constexpr int LastColumnLeft = (common::MapColumns - 1) * map1::CellTwips;
constexpr int LastRowTop = (common::MapRows - 1) * map1::CellTwips;

// "\bases\man\" + direction letter + frame digit + ".gif"; frame 3 is the
// standing picture of the direction.
QString figurePicture(const QString& direction, int frame)
{
    return common::dataPath(QStringLiteral("\\bases\\man\\") + direction + QString::number(frame)
                            + QStringLiteral(".gif"));
}

// The thing table record for a thing picture's Tag, or none. The Tag must read
// as a number as a whole; thing ids are stored negated ("-3" is record 3).
const game::ThingInfo* thingRecord(const QString& tag)
{
    const auto value = common::strictNumber(tag);
    if (!value)
        return nullptr;
    const double k = common::roundHalfEven(-*value);
    if (k < 0 || k > game::ThingMaxIndex || k >= double(game::ThingTable.size()))
        return nullptr;
    return &game::ThingTable[std::size_t(k)];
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

int classicShiftState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) | (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0)
         | (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
}

} // namespace

void map1::Form_KeyPress(int KeyAscii)
{
    QString direction;
    switch (KeyAscii) {
    case 'w':
    case 'W': direction = QStringLiteral("u"); break;
    case 'a':
    case 'A': direction = QStringLiteral("l"); break;
    case 's':
    case 'S': direction = QStringLiteral("d"); break;
    case 'd':
    case 'D': direction = QStringLiteral("r"); break;
    case 'b':
    case 'B': BagKey(); return;
    default: return;
    }
    // A step under way keeps its direction: the key is dropped, and the next
    // repeat that arrives between steps turns the figure.
    if (walk2->isEnabled())
        return;
    WalkDir = direction;
    walk1->setEnabled(true);
}

void map1::Form_KeyUp(int KeyCode, int /*Shift*/)
{
    // Any release ends the animation; a step under way still completes.
    walk1->setEnabled(false);
    // The standing picture follows the released key, not the walking direction.
    const char* standing = nullptr;
    switch (KeyCode) {
    case 'W': standing = "u"; break;
    case 'A': standing = "l"; break;
    case 'D': standing = "r"; break;
    case 'S': standing = "d"; break;
    default: return;
    }
    Image1->loadPictureOrFail(figurePicture(QString::fromLatin1(standing), 3));
}

void map1::walk1_Timer()
{
    Image1->loadPictureOrFail(figurePicture(WalkDir, WalkFrame));
    WalkFrame = WalkFrame % 3 + 1;
    walk2->setEnabled(true); // keeps its countdown when already on
}

void map1::walk2_Timer()
{
    // The look-ahead: a step begins only where the figure stands exactly on a
    // cell. Off the grid there is nothing to look at, and the move below
    // leaves the figure where it is.
    if (FigureLeft % CellTwips == 0 && FigureTop % CellTwips == 0) {
        int column = FigureLeft / CellTwips + 1;
        int row = FigureTop / CellTwips + 1;
        if (WalkDir == QLatin1String("d"))
            ++row;
        else if (WalkDir == QLatin1String("l"))
            --column;
        else if (WalkDir == QLatin1String("r"))
            ++column;
        else if (WalkDir == QLatin1String("u"))
            --row;
        if (column >= 1 && column <= common::MapColumns && row >= 1 && row <= common::MapRows) {
            AheadCell = (row - 1) * common::MapColumns + (column - 1);
            common::Sprite* thing = AheadCell < int(ImageII.size()) ? ImageII[AheadCell] : nullptr;
            if (thing)
                AheadTag = thing->Tag;
            const game::ThingInfo* record = thingRecord(AheadTag);
            if (!record || !record->Passable) {
                walk2->setEnabled(false);
                return;
            }
            // The raised picture stays in front until the next raise.
            if (record->FigureOnTop == 0) {
                if (thing)
                    stage->bringToFront(thing);
            } else {
                stage->bringToFront(Image1);
            }
        }
    }

    // The move, a fifth of a cell; at the edge of the grid the tick still counts.
    int left = FigureLeft;
    int top = FigureTop;
    if (WalkDir == QLatin1String("d")) {
        if (top < LastRowTop)
            top += TickTwips;
    } else if (WalkDir == QLatin1String("l")) {
        if (left > 0)
            left -= TickTwips;
    } else if (WalkDir == QLatin1String("r")) {
        if (left < LastColumnLeft)
            left += TickTwips;
    } else if (WalkDir == QLatin1String("u")) {
        if (top > 0)
            top -= TickTwips;
    }
    placeFigure(left, top); // also copies the position to PlayerX and PlayerY

    Label2->setText(QStringLiteral("X= ") + common::formatSingle(data::PlayerX) + QStringLiteral("  Y= ")
                    + common::formatSingle(data::PlayerY));

    if (++StepTicks >= TicksPerStep) {
        StepTicks = 0;
        walk2->setEnabled(false);
    }
}

void map1::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    useDetectableAutoRepeat();
    // Only keys that give a character are key presses here; a held key
    // repeats them at the platform's rate.
    const QString text = event->text();
    if (text.isEmpty())
        return;
    const int character = text.at(0).unicode();
    common::guarded([this, character] { Form_KeyPress(character); });
}

void map1::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
    // A release that belongs to a key repeat is no release: the key is still
    // held, and acting on it would stop the walk for a moment.
    if (event->isAutoRepeat())
        return;
    const int keyCode = classicKeyCode(*event);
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
