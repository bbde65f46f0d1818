// What the stage puts on the screen after changes far apart from each other
// in one turn of the event loop (the walking figure and the coordinate line):
// the window's backing store must hold exactly what a fresh paint of the whole
// stage gives.
#include "common/stage.h"

#include "support/stage_window.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct StageWindow {
    QWidget window;
    common::Stage* stage;
    common::Sprite* ground;
    common::Sprite* figure;
    common::Sprite* marker;
    common::TextItem* line;

    StageWindow()
    {
        window.setFixedSize(200, 300);
        stage = new common::Stage(QSize(200, 300), &window);
        // Behind everything and reaching into every part that changes.
        ground = stage->add(new common::Sprite);
        ground->setPicture(testing_support::filledPicture({200, 300}, Qt::darkGreen));
        figure = stage->add(new common::Sprite);
        figure->setPicture(testing_support::filledPicture({20, 24}, Qt::blue));
        figure->setPos(10, 10);
        marker = stage->add(new common::Sprite);
        marker->setPicture(testing_support::filledPicture({16, 16}, Qt::yellow));
        marker->setPos(170, 150);
        line = stage->addOverlay(new common::TextItem);
        line->setBox({90, 14});
        line->setPos(100, 280);
        line->setBackground(Qt::white);
        line->setText(QStringLiteral("X= 1  Y= 1"));
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        testing_support::settlePaints();
    }

    QImage shown() const { return testing_support::shownOnScreen(window); }

    QImage freshlyPainted() { return testing_support::freshPaint(window); }
};

TEST(StagePaint, ChangesFarApartShowAsAFreshPaintWould)
{
    StageWindow w;
    ASSERT_EQ(w.shown(), w.freshlyPainted()) << "the first paint already differs";

    struct Step {
        const char* what;
        std::function<void(StageWindow&)> change;
    };
    const Step steps[] = {
        {"figure moved, line rewritten",
         [](StageWindow& s) {
             s.figure->setPos(16, 10);
             s.line->setText(QStringLiteral("X= 1.2  Y= 1"));
         }},
        {"figure moved down, marker raised and line rewritten",
         [](StageWindow& s) {
             s.figure->setPos(16, 16);
             s.stage->bringToFront(s.marker);
             s.line->setText(QStringLiteral("X= 1.2  Y= 1.2"));
         }},
        {"figure picture changed, ground sent back again, marker moved",
         [](StageWindow& s) {
             s.figure->setPicture(testing_support::filledPicture({20, 24}, Qt::red));
             s.stage->sendToBack(s.ground);
             s.marker->setPos(4, 270);
         }},
        {"three corners at once",
         [](StageWindow& s) {
             s.figure->setPos(170, 5);
             s.marker->setPos(2, 2);
             s.line->setText(QStringLiteral("X= 9  Y= 1"));
         }},
    };
    for (const Step& step : steps) {
        step.change(w);
        testing_support::settlePaints();
        EXPECT_EQ(w.shown(), w.freshlyPainted()) << step.what;
    }
}

} // namespace
