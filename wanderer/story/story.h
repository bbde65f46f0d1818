#pragma once
// The story screen: between the start menu and the map screen it shows the
// story file one line at a time, each line fading through a colour ramp, then
// the closing message and a start prompt that falls in from above and
// bounces. A click on the prompt opens the map screen.
#include "story/fall.h"

#include "common/core/errors.h"
#include "common/widgets/stage.h"
#include "common/core/timer.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>

class story : public QWidget {
public:
    story(); // the load step: window, widgets, story file, presentation on
    ~story() override;

    static constexpr int FadeTicksPerLine = 25;
    static constexpr int LastSlot = 50;

    // The colour of the story line FadeTick ticks after it came up.
    static QColor fadeColour(int fadeTick);

    // Reads "\story.txt" into StoryLines. Handles no failure: a file that
    // cannot be opened or read is given back (StoryLines then unchanged).
    [[nodiscard]] std::optional<common::GameError> 剧情加载();

    // Widgets, from back to front.
    common::Stage* stage = nullptr;
    common::TextItem* Label1 = nullptr; // the story line
    common::TextItem* Label2 = nullptr; // the start prompt
    common::TextItem* Label3 = nullptr; // SKIP
    common::Timer* Timer1 = nullptr;    // presentation, 80 ms, on at load
    common::Timer* Timer2 = nullptr;    // the prompt's fall, 20 ms

    // Slots 1 to 50 hold the file's lines in order; slot 0 is never used.
    std::array<QString, LastSlot + 1> StoryLines;
    std::int16_t LineIndex = 0; // the line on show (0 before the first)
    std::int16_t FadeTick = 0;  // presentation ticks since it came up, 0..25
    bool FallStarted = false;
    storyfall::Fall Fall; // the prompt's position, FallPhase, FallSpeed, FallStep

    // Handlers.
    void Timer1_Timer();
    void Timer2_Timer();
    void Label2_MouseDown();
    void Label2_MouseUp();
    void Label2_Click();
    void Label3_MouseDown();
    void Label3_MouseUp();
    void Label3_Click();

    // The closing message and the start of the fall; run when the lines run
    // out and by every click on SKIP.
    void Ending();

private:
    void buildWidgets();
    void placePrompt();
    void showLine(const QString& text);
};
