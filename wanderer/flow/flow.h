#pragma once
// What a screen may ask of the game. A screen only says what the player asked
// for; the application (app/, the one place where screens change) shows, hides
// and unloads screens for it, in the order the game has always done it: the
// next screen is shown first, then the one that asked is unloaded. Screens
// know this contract, never each other nor the application.
#include "common/core/errors.h"

#include <QRect>

#include <optional>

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

// LOAD on the start menu: the bag screen, built hidden on its first
// reference; its failure when it cannot be built.
std::optional<common::GameError> buildBagScreen();

// The area the bag screen centres itself on, in pixels: the map screen's
// while it exists, otherwise the primary screen's.
QRect bagCentringArea();

} // namespace gameflow
