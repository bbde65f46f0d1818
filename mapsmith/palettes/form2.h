#pragma once
// Form2, the tool window "地图编辑器": the background and thing palettes, the
// current brush's caption and preview, and the command buttons; below them
// the map's file name, whether it has unsaved changes, and notices.
#include "document/mapdocument.h"
#include "palettes/palette.h"

#include <QWidget>

#include <cstdint>
#include <memory>

class QAction;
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

    QLabel* Label1 = nullptr;        // help text
    QLabel* Label2 = nullptr;        // current brush caption
    QLabel* Image3 = nullptr;        // current brush preview
    QPushButton* Command1 = nullptr; // save
    QPushButton* Command2 = nullptr; // exit
    QPushButton* Command3 = nullptr; // load
    QPushButton* Command4 = nullptr; // edited layer
    QLabel* FileLabel = nullptr;     // the map's file and whether it is modified
    QLabel* NoticeLabel = nullptr;   // what the last load found, recovery trouble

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

    // Loads the file exactly as the load command does once its dialog has
    // named it: a file that cannot be opened and read is reported and
    // nothing changes (false); otherwise the map is loaded, as one undo
    // step, and cells without a picture are counted in the notice.
    bool loadMapFile(const QString& path);
    // Saves to the map's own file (asking for one when it has none) or to a
    // file the dialog names; false when nothing was saved.
    bool saveMap();
    bool saveMapAs();
    bool saveMapTo(const QString& path);
    // With unsaved changes asks whether to save them: true when the caller
    // may go on (saved, or not to be saved), false when the user cancelled
    // or the save failed. Without changes true at once.
    bool settleUnsavedChanges();

    // The id of a canvas cell as the brush, as if its palette entry were
    // clicked; an id with no entry is only named in the caption.
    void pickBrush(Layer layer, const QString& id);

    // Shows a one-line notice below the commands (empty: none).
    void showNotice(const QString& text);

    // Ctrl+Z, Ctrl+Y / Ctrl+Shift+Z, Ctrl+S, Ctrl+O: the canvas takes them too.
    QList<QAction*> shortcutActions() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void buildControls();
    void replaceEntry(Palette& palette, int k);
    void showPreview(const common::Sprite* entry);
    void buildShortcuts();
    void setEntryTip(Palette& palette, int k, int id);
    void showFileState();
    void showLayer(Layer layer);

    Editor& m_editor;
    std::unique_ptr<Palette> m_backgrounds;
    std::unique_ptr<Palette> m_things;
    QList<QAction*> m_shortcuts;
};

} // namespace mapsmith
