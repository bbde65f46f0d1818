#pragma once
// The editor beside a game folder of the test's own, whose tables say what
// blocks the figure, and the mouse gestures and tooltips its tests read.
#include "editor_fixture.h"

#include "common/core/gamefolder.h"

#include <QDir>
#include <QFileInfo>
#include <QHelpEvent>
#include <QTemporaryDir>
#include <QToolTip>

namespace mapsmith_testing {

// A click with Shift held: the fill.
inline void shiftClick(common::Stage* stage, QPoint at)
{
    send(stage, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    send(stage, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
}

// The tooltip the stage shows for the pointer resting at the point.
inline QString tooltipAt(common::Stage* stage, QPoint at)
{
    QToolTip::hideText();
    QHelpEvent event(QEvent::ToolTip, at, stage->viewport()->mapToGlobal(at));
    QApplication::sendEvent(stage->viewport(), &event);
    return QToolTip::text();
}

// A game folder of the test's own: its thing table has a wall (1, drawn
// behind the figure), a treetop (2, passable, in front), flowers (3,
// passable, behind) and the blocking water "水面" (4); thing 5 of the
// editor's palette has no record. Background 2 is water.
class EditorWithGame : public EditorTest {
protected:
    void SetUp() override
    {
        writeEditorTree(tree, 6, 5);
        writeGame("bases/thi/TID.txt", "4\r\n0,\"none\",1,1\r\n1,\"wall\",0,1\r\n2,\"treetop\",1,0\r\n"
                                       "3,\"flowers\",1,1\r\n4,\"\xcb\xae\xc3\xe6\",0,1\r\n");
        writeGame("bases/pic/PID.txt", "2\r\n0,\"none\",0\r\n1,\"grass\",0\r\n2,\"river\",1\r\n");
        writeGame("data/maps/44.txt", "the shipped map\r\n");
        editor->setGameFinder([this] { return gameLocation(); });
    }

    common::GameLocation gameLocation() const
    {
        return {gameDir.filePath(QStringLiteral("wanderer")), gameDir.path(), {gameDir.path()}};
    }

    void writeGame(const char* relative, const QByteArray& bytes) const
    {
        const QString path = gameDir.filePath(QString::fromLatin1(relative));
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeFile(path, bytes);
    }

    void open()
    {
        canvas = &openCanvas();
        tools = &editor->tools();
    }

    QPoint cellPoint(int i, QPoint inside = {16, 16}) const
    {
        return viewportPoint(canvas->stage, canvas->Image2[std::size_t(i)], inside);
    }
    Qt::CursorShape pointer() const { return canvas->stage->viewport()->cursor().shape(); }

    QTemporaryDir gameDir;
    mapsmith::Form1* canvas = nullptr;
    mapsmith::Form2* tools = nullptr;
};

} // namespace mapsmith_testing
