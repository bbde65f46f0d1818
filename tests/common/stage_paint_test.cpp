// What the stage puts on the screen after changes far apart from each other
// in one turn of the event loop (the walking figure and the coordinate line):
// the window's backing store must hold exactly what a fresh paint of the whole
// stage gives.
#include "common/widgets/stage.h"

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

    explicit StageWindow(qreal scale = 1)
    {
        stage = new common::Stage(QSize(200, 300), &window);
        // Enlarged, as on a screen that was not switched to the game's size.
        stage->setScale(scale);
        window.setFixedSize(stage->size());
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

class StagePaint : public ::testing::TestWithParam<qreal> {};

TEST_P(StagePaint, ChangesFarApartShowAsAFreshPaintWould)
{
    StageWindow w(GetParam());
    EXPECT_EQ(w.window.size(), QSize(200, 300) * GetParam());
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

INSTANTIATE_TEST_SUITE_P(Scales, StagePaint, ::testing::Values(1.0, 2.0, 3.0));

// Every pixel of an enlarged picture is a solid square of the scale's size,
// with the picture's own colour: nearest-neighbour, never smoothed.
TEST(StageScale, EnlargedPicturesAreSolidSquaresOfTheirPixels)
{
    QImage art(6, 5, QImage::Format_RGB32);
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x)
            art.setPixel(x, y, qRgb(40 * x, 50 * y, (x + y) % 2 ? 255 : 0));
    for (const int scale : {2, 3}) {
        QWidget window;
        auto* stage = new common::Stage(QSize(40, 30), &window);
        stage->setScale(scale);
        window.setFixedSize(stage->size());
        stage->setBackgroundPicture(testing_support::filledPicture({40, 30}, Qt::white));
        auto* sprite = stage->add(new common::Sprite);
        sprite->setPicture(QPixmap::fromImage(art));
        sprite->setPos(7, 3);
        auto* stretched = stage->add(new common::Sprite);
        stretched->setStretch(true);
        stretched->setBox({12, 10}); // each pixel of the picture twice as wide and high
        stretched->setPicture(QPixmap::fromImage(art));
        stretched->setPos(20, 12);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        testing_support::settlePaints();

        const QImage shown = testing_support::shownOnScreen(window);
        ASSERT_EQ(shown.size(), QSize(40, 30) * scale);
        EXPECT_EQ(shown, testing_support::freshPaint(window)) << "scale " << scale;
        struct Placed {
            QPoint at;
            int pixelSize; // stage pixels per picture pixel
        };
        for (const Placed placed : {Placed{{7, 3}, 1}, Placed{{20, 12}, 2}}) {
            for (int y = 0; y < art.height() * placed.pixelSize * scale; ++y) {
                for (int x = 0; x < art.width() * placed.pixelSize * scale; ++x) {
                    const QRgb expected = art.pixel(x / (placed.pixelSize * scale), y / (placed.pixelSize * scale));
                    const QPoint device = placed.at * scale + QPoint(x, y);
                    ASSERT_EQ(shown.pixel(device) & 0xffffff, expected & 0xffffff)
                        << "scale " << scale << " at " << device.x() << "," << device.y();
                }
            }
        }
    }
}

} // namespace
