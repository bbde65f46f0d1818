// Items the stage draws as one flat layer must look and answer the mouse
// exactly as the same items on the scene do: two stages are built alike, one
// of them with its grid flattened, and after every change the two must paint
// the same picture, the flattened one's screen must hold what a fresh paint of
// it gives, and a click must reach the same item on both.
#include "common/widgets/stage.h"

#include "support/stage_window.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Six columns by four rows of 32-pixel cells make a 192 by 128 grid; the window adds 20 pixels
// below it for the text line.
constexpr int Columns = 6;
constexpr int Rows = 4;
constexpr int CellPx = 32;

// A picture with a transparent hole, so the stacking below it shows.
QPixmap framed(QSize size, QColor colour)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.fillRect(QRect(QPoint(0, 0), size), colour);
    // Clear mode makes the inner rectangle fully transparent whatever is painted there, leaving a
    // 6-pixel border; a 32-pixel picture keeps a 20 by 20 hole.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(QRect(QPoint(6, 6), size - QSize(12, 12)), Qt::transparent);
    return picture;
}

// A small map screen: a grid of background and thing cells, a token on the
// grid, a figure and a line of text in the overlay.
struct Board {
    // The window is the stage's parent, so destroying the Board also takes down the stage widget.
    QWidget window;
    common::Stage* stage;
    std::vector<common::Sprite*> grounds;
    std::vector<common::Sprite*> things;
    common::Sprite* token;
    common::Sprite* figure;
    common::TextItem* line;
    std::vector<QString> clicks; // names of the items clicked, in order

    // Both boards go through the same sequence of calls, so flat is the only difference between
    // them. Each ground is sent to the back as it is added, and each thing is added in front. Only
    // every third thing (i % 3 == 0) gets a picture, but every thing gets a tooltip and a click
    // handler.
    explicit Board(bool flat)
    {
        const QSize size(Columns * CellPx, Rows * CellPx + 20);
        window.setFixedSize(size);
        stage = new common::Stage(size, &window);
        for (int i = 0; i < Columns * Rows; ++i) {
            // For example, i = 15 gives column 3, row 2, and a corner at (96, 64).
            const QPointF corner((i % Columns) * CellPx, (i / Columns) * CellPx);
            auto* ground = stage->add(new common::Sprite);
            stage->sendToBack(ground);
            ground->setPos(corner);
            ground->setPicture(
                testing_support::filledPicture({CellPx, CellPx}, QColor::fromHsv((i * 37) % 360, 120, 200)));
            auto* thing = stage->add(new common::Sprite);
            thing->setPos(corner);
            if (i % 3 == 0)
                thing->setPicture(framed({CellPx, CellPx}, QColor::fromHsv((i * 53) % 360, 255, 120)));
            thing->setToolTip(QStringLiteral("thing %1").arg(i));
            // Capturing this is sound because a Board holds a QWidget, which can be neither copied
            // nor moved, so the Board never changes address.
            thing->onClick = [this, i] { clicks.push_back(QStringLiteral("thing %1").arg(i)); };
            grounds.push_back(ground);
            things.push_back(thing);
        }
        token = stage->add(new common::Sprite);
        token->setPicture(testing_support::filledPicture({20, 20}, Qt::yellow));
        // The token covers 70–90 by 38–58, which lies inside cell 8 (column 2, row 1).
        token->setPos(70, 38);
        token->onClick = [this] { clicks.push_back(QStringLiteral("token")); };
        // The figure is added after every cell and the token, so it starts in front of them; at 32
        // by 38 from (0, 0) it covers cell 0 and the top of cell 6.
        figure = stage->add(new common::Sprite);
        figure->setPicture(framed({32, 38}, Qt::blue));
        figure->setPos(0, 0);
        figure->onClick = [this] { clicks.push_back(QStringLiteral("figure")); };
        line = stage->addOverlay(new common::TextItem);
        line->setBox({120, 16});
        line->setPos(10, Rows * CellPx + 2);
        line->setBackground(Qt::white);
        line->setText(QStringLiteral("X= 1  Y= 1"));
        // Flattens the grounds, things and token but not the figure, so the stacking mixes
        // flattened items with a free item among them.
        if (flat) {
            std::vector<common::StageItem*> cells(grounds.begin(), grounds.end());
            cells.insert(cells.end(), things.begin(), things.end());
            cells.push_back(token);
            stage->flatten(cells);
        }
        // The window is shown and exposed before settling, so the first screen comparison sees a
        // painted window.
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        testing_support::settlePaints();
    }

    QImage shown() const { return testing_support::shownOnScreen(window); }

    QImage freshlyPainted() { return testing_support::freshPaint(window); }
};

using Change = std::function<void(Board&)>;

TEST(StageFlat, ChangesShowAsOnTheSceneAndAsAFreshPaint)
{
    Board plain(false);
    Board flat(true);
    // Checks the two boards match before any change, so a later difference belongs to its step.
    ASSERT_EQ(flat.freshlyPainted(), plain.freshlyPainted()) << "the first paint already differs";
    ASSERT_EQ(flat.shown(), flat.freshlyPainted());

    struct Step {
        const char* what;
        Change change;
    };
    // Steps are applied one after another to both boards, so each step works on the state left by
    // the earlier ones.
    const Step steps[] = {
        {"a thing's picture replaced",
         [](Board& b) {
             b.things[7]->setPicture(testing_support::filledPicture({32, 32}, Qt::magenta));
         }},
        {"a thing's picture cleared", [](Board& b) { b.things[3]->clearPicture(); }},
        {"a ground larger than its cell reaches into its neighbours",
         [](Board& b) {
             // A 70 by 50 picture placed at cell 8's corner (64, 32) reaches to (134, 82), over
             // parts of cells 9, 14 and 15.
             b.grounds[8]->setPicture(testing_support::filledPicture({70, 50}, Qt::darkCyan));
         }},
        {"the figure walks onto a cell, the line rewritten",
         [](Board& b) {
             // At (38, 32) the 32 by 38 figure covers x 38–70 and y 32–70, overlapping things 7,
             // 8, 13 and 14; that is why raising things[7] next puts it in front of the figure.
             b.figure->setPos(38, 32);
             b.line->setText(QStringLiteral("X= 2.2  Y= 2"));
         }},
        {"the thing ahead raised in front of the figure", [](Board& b) { b.stage->bringToFront(b.things[7]); }},
        {"the figure raised past it again", [](Board& b) { b.stage->bringToFront(b.figure); }},
        {"two things raised, one after the other",
         [](Board& b) {
             b.stage->bringToFront(b.things[9]);
             b.stage->bringToFront(b.things[8]);
         }},
        {"the token raised over the figure and moved",
         [](Board& b) {
             b.stage->bringToFront(b.token);
             b.token->setPos(40, 40);
         }},
        {"a ground sent back, a thing hidden",
         [](Board& b) {
             b.stage->sendToBack(b.grounds[14]);
             b.things[0]->setVisible(false);
         }},
        {"the hidden thing shown, the figure raised",
         [](Board& b) {
             b.things[0]->setVisible(true);
             b.stage->bringToFront(b.figure);
         }},
        {"a thing's box stretched",
         [](Board& b) {
             b.things[12]->setStretch(true);
             b.things[12]->setBox({48, 40});
         }},
    };
    for (const Step& step : steps) {
        step.change(plain);
        step.change(flat);
        // Lets queued repaints finish before the screen is compared.
        testing_support::settlePaints();
        const QImage flatFresh = flat.freshlyPainted();
        EXPECT_EQ(flatFresh, plain.freshlyPainted()) << step.what << ": differs from the items on the scene";
        // Catches a region that was not repainted: the screen would then differ from a fresh paint
        // even when both fresh paints match.
        EXPECT_EQ(flat.shown(), flatFresh) << step.what << ": the screen differs from a fresh paint";
        for (int i = 0; i < Columns * Rows; ++i) {
            // Compares the stacking each stage reports, not just the pixels, for every thing
            // against the figure.
            EXPECT_EQ(common::Stage::inFront(flat.things[i], flat.figure),
                      common::Stage::inFront(plain.things[i], plain.figure))
                << step.what << ", thing " << i;
            EXPECT_TRUE(flat.stage->holds(flat.things[i]));
            EXPECT_TRUE(flat.stage->holds(flat.grounds[i]));
        }
    }
}

// A fresh board is built for each case and mode, so no case's changes carry into the next.
TEST(StageFlat, ClicksReachTheFrontMostItemAsOnTheScene)
{
    struct Case {
        const char* what;
        Change before;
        QPoint at;
        const char* clicked; // nullptr: nothing
    };
    // (100, 80) falls in column 3, row 2, which is cell 15; (75, 42) lies inside the token above
    // cell 8; (10, 10) lies on the figure.
    const Case cases[] = {
        {"a thing", {}, QPoint(100, 80), "thing 15"},
        {"the token over its thing", {}, QPoint(75, 42), "token"},
        {"the figure over the things", {}, QPoint(10, 10), "figure"},
        {"a raised thing over the figure", [](Board& b) { b.stage->bringToFront(b.things[0]); }, QPoint(10, 10),
         "thing 0"},
        {"a raised thing over the token", [](Board& b) { b.stage->bringToFront(b.things[8]); }, QPoint(75, 42),
         "thing 8"},
        {"a thing whose input is off lets the click through to the ground",
         [](Board& b) {
             // The ground is given a handler only here, because the Board gives grounds none.
             b.things[15]->setInputEnabled(false);
             b.grounds[15]->onClick = [&b] { b.clicks.push_back(QStringLiteral("ground 15")); };
         },
         QPoint(100, 80), "ground 15"},
        {"a hidden thing takes no click",
         [](Board& b) {
             // With the thing hidden and the ground's input off, nothing takes the click and the
             // expected list is empty.
             b.things[15]->setVisible(false);
             b.grounds[15]->setInputEnabled(false);
         },
         QPoint(100, 80), nullptr},
    };
    for (const Case& c : cases) {
        for (const bool flat : {false, true}) {
            Board board(flat);
            if (c.before)
                c.before(board);
            testing_support::settlePaints();
            QTest::mouseClick(board.stage->viewport(), Qt::LeftButton, {}, c.at);
            const std::vector<QString> expected
                = c.clicked ? std::vector<QString>{QString::fromLatin1(c.clicked)} : std::vector<QString>{};
            EXPECT_EQ(board.clicks, expected) << c.what << (flat ? " (flat)" : " (scene)");
        }
    }
}

TEST(StageFlat, APressReleasedOffTheItemIsNoClick)
{
    Board board(true);
    QWidget* view = board.stage->viewport();
    // The press is in cell 15 and the release in cell 16, so neither item gets a click. The second
    // press and release both fall in cell 16 (column 4, row 2), and the one-pixel move still
    // counts as a click.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 80));
    QTest::mouseMove(view, QPoint(140, 80));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(140, 80));
    EXPECT_TRUE(board.clicks.empty());
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(140, 80));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(141, 81));
    EXPECT_EQ(board.clicks, std::vector<QString>{QStringLiteral("thing 16")});
}

// Unlike clicks, the tooltip ignores whether input is enabled: it comes from the front-most item
// under the pointer that has one.
TEST(StageFlat, TheTooltipIsTheFrontMostOneUnderThePointer)
{
    struct Case {
        const char* what;
        Change before;
        QPoint at;
        const char* tip;
    };
    const Case cases[] = {
        {"a thing", {}, QPoint(100, 80), "thing 15"},
        {"a thing whose input is off still shows its tooltip", [](Board& b) { b.things[15]->setInputEnabled(false); },
         QPoint(100, 80), "thing 15"},
        {"a thing without a tooltip shows the one behind it",
         [](Board& b) {
             b.things[16]->setToolTip(QString());
             b.grounds[16]->setToolTip(QStringLiteral("ground 16"));
         },
         QPoint(140, 80), "ground 16"},
    };
    for (const Case& c : cases) {
        for (const bool flat : {false, true}) {
            Board board(flat);
            if (c.before)
                c.before(board);
            QWidget* view = board.stage->viewport();
            // Moving from one pixel away first means a move event ends exactly at c.at before the
            // tooltip event.
            QTest::mouseMove(view, c.at + QPoint(1, 1));
            QTest::mouseMove(view, c.at);
            // The help event is sent directly instead of waiting for the platform's tooltip delay;
            // hideText then clears the tip before the next case.
            QHelpEvent help(QEvent::ToolTip, c.at, view->mapToGlobal(c.at));
            QApplication::sendEvent(view, &help);
            EXPECT_EQ(QToolTip::text(), QString::fromLatin1(c.tip)) << c.what << (flat ? " (flat)" : " (scene)");
            QToolTip::hideText();
        }
    }
}

} // namespace
