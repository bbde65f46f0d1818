#pragma once
// The bag screen: a small borderless window with 24 item cells in 4 rows of
// 6, a caption naming the item clicked last, a delete command and a close
// command. It is built on its first reference (Screen<GBag>::get()) and only
// ever hidden afterwards. What the cells hold is the session's bag
// (world::session().Bag): the construction sets it up, the delete command
// changes it, and every cell widget follows it.
#include "world/bagcontents.h"

#include "common/widgets/stage.h"
#include "common/core/timer.h"

#include <QString>
#include <QWidget>
#include <vector>

class QEventLoop;

namespace world {
struct ItemInfo;
}

class GBag : public QWidget {
public:
    // The construction: 24 cells showing "\bases\pic\1.jpg", each with the
    // tooltip of catalog record 0. Throws GameError when the catalog has no
    // record 0 or the picture is missing.
    GBag();
    ~GBag() override;

    static constexpr int CellCount = world::BagContents::CellCount;
    static constexpr int Columns = 6;
    static constexpr int WidthTwips = 6240;
    static constexpr int HeightTwips = 4995;
    static constexpr int CellTwips = 480;
    static constexpr int CellPitchTwips = 960;
    // Each tick of the entry movement raises the window this far.
    static constexpr int RiseTwips = 10;
    // How far below its centred place the window starts rising.
    static constexpr int EntryDropTwips = 600;

    // Cell i's top-left corner in twips.
    static int cellLeftTwips(int i) { return CellTwips + CellPitchTwips * (i % Columns); }
    static int cellTopTwips(int i) { return CellTwips + CellPitchTwips * (i / Columns); }

    // The catalog record a cell's Tag refers to: the longest leading part of
    // the Tag that reads as a number (none counts as 0), rounded half to
    // even. Throws GameError (subscript out of range) when the catalog holds
    // no such record.
    static const world::ItemInfo& recordForTag(const QString& tag);

    // Shows the screen as an application-modal window and returns once it
    // has been hidden again (its close command). Other windows get no input
    // meanwhile, but their timers keep firing.
    void showModal();

    // The window's top edge in twips, as the entry movement keeps it.
    int topTwips() const { return m_topTwips; }
    // The top edge that centres the window vertically over the map screen
    // (over the primary screen while there is no map screen).
    static double centredTopTwips();

    // Widgets.
    common::Stage* stage = nullptr;
    std::vector<common::Sprite*> Image1; // the bag cells, as the session's bag holds them; Tag = item id
    common::TextItem* Label1 = nullptr;  // "关闭背包", close
    common::TextItem* Label2 = nullptr;  // "删除", delete
    common::TextItem* Label3 = nullptr;  // the current selection
    common::Timer* Timer1 = nullptr;     // entry movement, 10 ms

    // Handlers.
    void Image1_Click(int index);
    void Label1_Click();
    void Label2_Click();
    void Timer1_Timer();

protected:
    void hideEvent(QHideEvent* event) override;
    // B, the key that opened the bag, and Esc close it again, as its close
    // command does. A held B's repeats do not: the key that opened the bag
    // must not close it at once.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Cell widget i shows session cell i.
    void showCell(int i);
    common::TextItem* makeLabel(int left, int top, int width, int height, const QString& text);
    void placeWindow(int leftTwips, int topTwips);

    int m_leftTwips = 0;
    int m_topTwips = 0;
    QEventLoop* m_modalLoop = nullptr;
};
