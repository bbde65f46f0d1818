#pragma once
// The one place where the game's screens change. A screen only says what the
// player asked for; the flow shows, hides and unloads screens for it, in the
// order the game has always done it: the next screen is shown first, then
// the one that asked is unloaded.
namespace gameflow {

enum class Request {
    Start,        // START on the start menu: on to the story
    EnterMap,     // the story's start prompt: on to the map screen
    ReturnToMenu, // the map screen's return button: back to the start menu (on a map file: the end)
    OpenBag,      // B on the map screen: the bag, modal, until it closes
    CloseBag,     // the bag's close command
    Exit,         // EXIT on the start menu, once the display is given back
};

// Carries out a request. Runs inside the handler of the screen that asked.
void request(Request what);

} // namespace gameflow
