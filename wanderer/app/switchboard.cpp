// The switchboard: the application's answers to what the screens ask
// (flow/). Only this layer knows every screen.
#include "flow/flow.h"
#include "flow/gamedisplay.h"
#include "flow/screens.h"

#include "app/ending.h"

#include "bag/gbag.h"
#include "map/map1.h"
#include "map/mapfilemode.h"
#include "start/gstart.h"
#include "story/story.h"
#include "world/session.h"

#include <QGuiApplication>
#include <QScreen>

namespace gameflow {

void request(Request what)
{
    switch (what) {
    case Request::Start:
        // Showing the story loads it (reads the story, starts the lines);
        // the start menu goes once its click handler has returned.
        Screen<story>::get().show();
        Screen<GStart>::unload();
        break;
    case Request::EnterMap:
        Screen<map1>::get().show();
        Screen<story>::unload();
        break;
    case Request::ReturnToMenu:
        // Started on a map file there is no menu to go back to: leaving the
        // map ends the game.
        if (mapfilemode::active()) {
            if (Screen<map1>::exists())
                Screen<map1>::get().hide();
            ending::endGame(0);
            break;
        }
        // The start menu is built anew (it went when the story began); the
        // map screen goes with its widgets and timers, ending any step.
        Screen<GStart>::get().show();
        Screen<map1>::unload();
        break;
    case Request::OpenBag:
        Screen<GBag>::get().showModal();
        // The bag's window had the keyboard; without this, what gets it next
        // is up to the window manager, and with none the keys go nowhere
        // until the player clicks the map.
        if (Screen<map1>::exists())
            Screen<map1>::get().takeKeyboard();
        break;
    case Request::CloseBag:
        if (Screen<GBag>::exists())
            Screen<GBag>::get().hide();
        break;
    case Request::Exit:
        if (Screen<GStart>::exists())
            Screen<GStart>::get().hide();
        ending::endGame(0);
        break;
    }
}

std::optional<common::GameError> buildBagScreen()
{
    return common::failureOf([] { Screen<GBag>::get(); });
}

QRect bagCentringArea()
{
    if (Screen<map1>::exists())
        return Screen<map1>::get().geometry();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return screen->geometry();
    return QRect(0, 0, 800, 600);
}

displaymode::DisplayPolicy& display()
{
    // The size found at the start lives in the game's session, beside the
    // rest of what the game knows across its screens.
    world::GameSession& game = world::session();
    static displaymode::DisplayPolicy policy(game.SavedScreenWidth, game.SavedScreenHeight);
    return policy;
}

} // namespace gameflow
