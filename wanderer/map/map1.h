#pragma once
// The map screen: the 25 x 18 grid of two-layer cells, the walking figure,
// the coordinate line, the return button and the sword token.
#include "map/walker.h"

#include "map/picturecache.h"
#include "common/widgets/stage.h"
#include "common/core/timer.h"

#include <QString>
#include <QWidget>
#include <vector>

namespace mapreload {
class DataReloader;
class MapReloader;
}

class map1 : public QWidget {
public:
    // The construction: catalog, cells, map "44" (or the map file the game was
    // started on), tables, figure.
    map1();
    ~map1() override;

    static constexpr int CellTwips = walking::Walker::CellTwips;

    // Moves the figure to a position in whole twips (the walker's position,
    // PlayerX and PlayerY, and the picture on the screen).
    void placeFigure(int leftTwips, int topTwips);

    // Widgets.
    common::Stage* stage = nullptr;
    std::vector<common::Sprite*> ImageI;  // background picture of each cell
    std::vector<common::Sprite*> ImageII; // thing picture of each cell
    common::Sprite* Image1 = nullptr;     // the figure
    common::Sprite* Image2 = nullptr;     // the sword token
    common::Sprite* Image3 = nullptr;     // the return button's face
    common::TextItem* Label1 = nullptr;   // the zone around the return button
    common::TextItem* Label2 = nullptr;   // the coordinate line
    common::TextItem* Label3 = nullptr;   // the return button's caption
    common::Timer* walk1 = nullptr;       // walking animation, 30 ms
    common::Timer* walk2 = nullptr;       // movement ticks, 45 ms

    // Started on a map file (wanderer --map): the file is watched and read
    // again at every change; a file that cannot be read shows a notice over
    // the map for a few seconds. Null in a normal game.
    mapreload::MapReloader* reloader = nullptr;
    // And what the map is drawn and walked with: the tile tables and the
    // map's pictures are read again when they change. Null in a normal game.
    mapreload::DataReloader* dataReloader = nullptr;
    common::TextItem* notice = nullptr;
    common::Timer* noticeTimer = nullptr;
    static constexpr int NoticeMs = 3000;
    void showNotice(const QString& text);
    void noticeTimer_Timer();

    // The walking rules and state (WalkDir, WalkFrame, the figure's twips);
    // the handlers below forward to it and draw what it answers.
    walking::Walker walker;

    // Keys and timers.
    void Form_KeyPress(int KeyAscii);
    void Form_KeyUp(int KeyCode, int Shift);
    void walk1_Timer();
    void walk2_Timer();

    // The return button, the bag key and the sword token.
    void Image3_MouseDown();
    void Image3_MouseMove();
    void Image3_MouseUp();
    void Image3_Click();
    void Label3_MouseDown();
    void Label3_MouseMove();
    void Label3_MouseUp();
    void Label3_Click();
    void Label1_MouseMove();
    void Image2_Click();
    void BagKey();

    // Brings the window to the front with the keyboard, as after the bag
    // screen has closed over it.
    void takeKeyboard();

    // Keys that reach a child widget come to the window all the same.
    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void childEvent(QChildEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildCells();
    // The map file given on the command line, its reloader and the notice.
    void loadMapFile(const QString& path);
    // Follows the tables and the map's pictures of a map file's game.
    void followData();
    void buildFixedWidgets();
    void connectHandlers();
    // The real timers follow the walker's switches.
    void syncTimers();
    void showFigureFrame(const QString& frame);

    // The figure's frames, decoded once per version of their files: a walking
    // tick shows a frame forty times a second.
    common::PictureFileCache m_figureFrames;
};
