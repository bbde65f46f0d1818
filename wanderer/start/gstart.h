#pragma once
// The start menu: START, LOAD and EXIT over the title picture. Loading the
// screen switches the display to the game's 800 x 600 mode; EXIT gives the
// display its old size back and ends the game. When to switch, and to what,
// is the application's display policy (flow/gamedisplay.h); the switches go
// through the menu's ChangeRes.
#include "display/displaymode.h"
#include "display/displaypolicy.h"

#include "common/core/errors.h"
#include "common/widgets/stage.h"

#include <QWidget>

#include <optional>

class GStart : public QWidget {
public:
    GStart(); // the load step: window, buttons, display size and mode
    ~GStart() override;

    // Switches the display to width x height pixels (neither is changed).
    // The record keeps what the platform wrote into it from call to call.
    void ChangeRes(float& width, float& height);
    const displaymode::ModeRecord& modeRecord() const { return m_modeRecord; }

    // LOAD: the bag file into the bag screen, which stays hidden. A missing
    // or damaged bag file is told in a message box and the game goes on;
    // false then. Any other failure (a broken item catalog or bag screen
    // picture) goes to the failure rule (common::reportFatal).
    static bool LoadBagForPlayer();
    // The step LOAD hands to the bag file's loader: the bag screen, built
    // hidden on its first reference; its failure when it cannot be built.
    static std::optional<common::GameError> BuildBagScreen();

    // Widgets, from back to front.
    common::Stage* stage = nullptr;
    common::TextItem* Label1 = nullptr; // the hover-reset area around the buttons
    common::Sprite* Image1 = nullptr;   // START
    common::Sprite* Image2 = nullptr;   // LOAD
    common::Sprite* Image3 = nullptr;   // EXIT

    // Handlers.
    void Image1_MouseMove();
    void Image2_MouseMove();
    void Image3_MouseMove();
    void Label1_MouseMove();
    void Image1_Click();
    void Image2_Click();
    void Image3_Click();

private:
    displaymode::DisplayPolicy::ModeSwitch modeSwitch();
    void buildWidgets();
    void connectHandlers();

    displaymode::ModeRecord m_modeRecord{};
};
