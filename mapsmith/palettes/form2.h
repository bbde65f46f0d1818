#pragma once
// Form2, the tool window "地图编辑器": the background and thing palettes, the
// current brush's caption and preview, and the command buttons.
#include "palettes/palette.h"

#include <QWidget>

#include <cstdint>
#include <memory>

class QLabel;
class QPushButton;

namespace mapsmith {

class Editor;

class Form2 : public QWidget {
public:
    // Loading the window builds both palettes from the picture folders
    // (throws GameError when a count file or a picture cannot be read).
    explicit Form2(Editor& editor);
    ~Form2() override;

    Palette& backgroundPalette() { return *m_backgrounds; }
    Palette& thingPalette() { return *m_things; }

    std::int16_t BackgroundCount = 0;
    std::int16_t ThingCount = 0;

    QLabel* Label1 = nullptr; // help text
    QLabel* Label2 = nullptr; // current brush caption
    QLabel* Image3 = nullptr; // current brush preview
    QPushButton* Command1 = nullptr; // save
    QPushButton* Command2 = nullptr; // exit
    QPushButton* Command3 = nullptr; // load
    QPushButton* Command4 = nullptr; // edited layer

    // Palette entries: click selects the brush, double-click replaces the picture.
    void Image1_Click(int k);
    void Image2_Click(int k);
    void Image1_DblClick(int k);
    void Image2_DblClick(int k);

    // The commands (commands/commands.cpp).
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

    // Loads the map file as the load command does once a file is chosen.
    // False when the path names no existing file (nothing changes then).
    bool loadMapFile(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void buildControls();
    void replaceEntry(Palette& palette, int k);
    void showPreview(const common::Sprite* entry);

    Editor& m_editor;
    std::unique_ptr<Palette> m_backgrounds;
    std::unique_ptr<Palette> m_things;
};

} // namespace mapsmith
