#pragma once
// "显示阻挡" (Ctrl+B): a hatch over every canvas cell the figure cannot
// enter, by the game's own thing table and walking rule. Only a view: the
// map, its undo history and its saved state stay as they are.
#include "document/mapdocument.h"

#include <QObject>
#include <QString>

#include <functional>

class QAction;

namespace common {
class Stage;
}

namespace mapsmith {

class GameTables;
class HatchItem;

class BlockingView : public QObject {
public:
    BlockingView(common::Stage& canvas, const MapDocument& document, GameTables& game, QObject* parent = nullptr);
    ~BlockingView() override;

    // The toggle, off at start; a button or a menu shows it.
    QAction* action() const { return m_action; }

    // Whether cell i is hatched now.
    bool hatched(int i) const;

    // The game's tables changed: a hatch that shows is made again.
    void tablesChanged();

    // Told why the view stays off (no game found).
    std::function<void(const QString& text)> onNotice;

private:
    void toggled(bool on);
    void refresh();

    const MapDocument& m_document;
    GameTables& m_game;
    QAction* m_action;
    HatchItem* m_hatch;
};

} // namespace mapsmith
