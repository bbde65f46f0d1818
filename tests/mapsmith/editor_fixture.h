#pragma once
// Shared pieces of the editor's tests: a small editor data tree, answering
// modal boxes and dialogs the way a user would, and real mouse input on the
// editor's stages.
#include "support/fixtures.h"
#include "support/modal.h"

#include "canvas/form1.h"
#include "canvas/nopicture.h"
#include "editor.h"
#include "toolwindow/form2.h"
#include "splash/form3.h"

#include "common/core/pictures.h"
#include "common/widgets/stage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace mapsmith_testing {

// Distinct solid colours, so that a picture shows which file it came from.
inline unsigned backgroundColour(int k)
{
    return 0x102000u + unsigned(k) * 0x030507u;
}
inline unsigned thingColour(int k)
{
    return 0x800020u + unsigned(k) * 0x050301u;
}

// A key as the user types it into the window: the window is the active one,
// so its shortcuts are live.
inline void type(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QApplication::setActiveWindow(window);
    QTest::keyClick(window, key, modifiers);
}

// A mouse event on the stage's viewport, sent the way the window system
// delivers it (position, the button that changed, the buttons held).
inline void send(common::Stage* stage, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
                 Qt::KeyboardModifiers modifiers = {})
{
    QWidget* viewport = stage->viewport();
    QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, modifiers);
    QApplication::sendEvent(viewport, &event);
}

// An editor data tree: pic/1..backgrounds.jpg, thi/0.gif, thi/-1..-things.gif
// and both count files. Picture 2 and the empty thing always exist, since the
// canvas starts with them.
inline void writeEditorTree(const testing_support::DataTree& tree, int backgrounds, int things)
{
    for (int k = 1; k <= std::max(backgrounds, 2); ++k)
        tree.writePicture(QStringLiteral("pic/%1.jpg").arg(k), 32, 32, backgroundColour(k));
    tree.writePicture(QStringLiteral("thi/0.gif"), 32, 32, 0xffffff);
    for (int k = 1; k <= things; ++k)
        tree.writePicture(QStringLiteral("thi/-%1.gif").arg(k), 32, 32, thingColour(k));
    tree.write(QStringLiteral("pic/块数量.txt"), QByteArray::number(backgrounds) + "\r\n");
    tree.write(QStringLiteral("thi/块数量.txt"), QByteArray::number(things) + "\r\n");
}

// Writes the bytes as the whole file.
inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// The file's bytes, or none when it cannot be read.
inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The picture the file holds, decoded the way the editor decodes it.
inline QImage fileImage(const QString& path)
{
    auto picture = common::readPicture(path);
    return picture ? picture->toImage() : QImage();
}

inline QImage spriteImage(const common::Sprite* sprite)
{
    return sprite->hasPicture() ? sprite->picture().toImage() : QImage();
}

using testing_support::MessageBoxes;
using testing_support::ModalDriver;
using testing_support::SeenBox;

// Where an item of a stage lies in the stage's viewport.
inline QPoint viewportPoint(const common::Stage* stage, const QGraphicsItem* item, QPointF inside = {16, 16})
{
    return stage->mapFromScene(item->mapToScene(inside));
}

inline void click(common::Stage* stage, const QGraphicsItem* item)
{
    QTest::mouseClick(stage->viewport(), Qt::LeftButton, {}, viewportPoint(stage, item));
}

// A double-click as the mouse makes it: a click, then the second press
// reported as a double-click, then its release.
inline void doubleClick(common::Stage* stage, const QGraphicsItem* item)
{
    const QPoint at = viewportPoint(stage, item);
    QTest::mouseClick(stage->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(stage->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(stage->viewport(), Qt::LeftButton, {}, at);
}

// While it lives, answers the question about unsaved changes ("地图已修改，
// 是否保存？") with the given button and records how often it came; other
// boxes are left to other answerers.
class UnsavedQuestion {
public:
    explicit UnsavedQuestion(QMessageBox::StandardButton answer)
        : m_driver([this, answer](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box || !box->text().startsWith(QStringLiteral("地图已修改，是否保存？")))
                return;
            ++asked;
            for (QAbstractButton* button : box->buttons())
                captions.push_back(button->text());
            box->button(answer)->click();
        })
    {
    }

    int asked = 0;
    std::vector<QString> captions;

private:
    ModalDriver m_driver;
};

// An editor on its own data tree, whose ending is recorded instead of ending
// the test program. Its windows go with it.
class EditorTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        editor.reset();
        testing_support::processEvents();
    }

    // The canvas as the splash's click builds it (tool window included).
    mapsmith::Form1& openCanvas()
    {
        editor->showCanvas();
        testing_support::processEvents();
        return editor->canvas();
    }

    testing_support::DataTree tree;
    std::unique_ptr<mapsmith::Editor> editor = makeEditor();
    std::vector<int> endings;

private:
    std::unique_ptr<mapsmith::Editor> makeEditor()
    {
        auto made = std::make_unique<mapsmith::Editor>();
        made->setProgramEnd([this](int code) { endings.push_back(code); });
        made->setChooser([](QWidget*, mapsmith::ChooseMode) {
            ADD_FAILURE() << "a file dialog was not expected";
            return QString();
        });
        return made;
    }
};

} // namespace mapsmith_testing
