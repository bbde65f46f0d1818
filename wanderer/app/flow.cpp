#include "app/flow.h"

#include "app/ending.h"
#include "start/gstart.h"

#include "app/screens.h"
#include "bag/gbag.h"
#include "map/map1.h"
#include "map/mapfilemode.h"
#include "story/story.h"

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

} // namespace gameflow
