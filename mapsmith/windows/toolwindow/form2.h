#pragma once
// Form2, the tool window "地图编辑器": the background and thing palettes, the
// current brush's caption and preview, and the command buttons; below them
// the map's file name, whether it has unsaved changes, and notices; below
// those the tool strip with the cell under the pointer and the zoom.
#include "document/mapdocument.h"
#include "toolwindow/palette.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QPushButton;

namespace mapsmith {

class EditingState;
class MapActions;
class Notices;
class PaletteActions;
class PaletteSet;
class ToolStrip;

class Form2 : public QWidget {
public:
    // Loading the window reads the palettes from the picture folders and
    // builds their views (throws GameError when a count file or a picture
    // cannot be read). The notice line shows `notices`.
    Form2(MapDocument& document, PaletteSet& palettes, EditingState& editing, MapActions& actions,
          PaletteActions& paletteActions, Notices& notices);
    ~Form2() override;

    Palette& backgroundPalette() { return *m_backgrounds; }
    Palette& thingPalette() { return *m_things; }

    QLabel* Label1 = nullptr;          // help text
    QLabel* Label2 = nullptr;          // current brush caption
    QLabel* Image3 = nullptr;          // current brush preview
    QPushButton* Command1 = nullptr;   // save
    QPushButton* Command2 = nullptr;   // exit
    QPushButton* Command3 = nullptr;   // load
    QPushButton* Command4 = nullptr;   // edited layer
    QLabel* FileLabel = nullptr;       // the map's file and whether it is modified
    QLabel* NoticeLabel = nullptr;     // the notices: what the last load found, recovery trouble, ...
    QPushButton* PlayTestButton = nullptr;   // play-test (F5), with the file line
    QPushButton* CheckButton = nullptr;      // map check (Ctrl+L), beside it
    QPushButton* SetGameMapButton = nullptr; // set as the game's map, at the line's end
    QPushButton* PicturesButton = nullptr; // the picture window "图片与规则", beside the check
    QLabel* BackgroundLabel = nullptr; // "背景" beside the background palette
    QLabel* ThingLabel = nullptr;      // "物体" beside the thing palette
    ToolStrip* toolStrip = nullptr;    // the tools and views, below everything
    QLabel* CellLabel = nullptr;       // the cell under the pointer and the zoom, below the strip

    // The cell under the canvas pointer (none: not on the canvas), and the
    // canvas's zoom.
    void showPointerCell(std::optional<int> cell);
    void showZoom(int zoom);

    // The play-test, the map check, setting the game's map and the picture
    // window: what they do is the editor's.
    std::function<void()> onPlayTest;
    std::function<void()> onCheck;
    std::function<void()> onSetGameMap;
    std::function<void()> onPictures;
    // Closing the window: whether it closes (unsaved changes settled); the
    // editor ends then. Without it, the map actions settle the map's.
    std::function<bool()> onClose;

    // Further tooltip lines for palette entry k (what the game makes of the
    // picture), asked for when the entry's tooltip is about to show.
    void setEntryNotes(std::function<QStringList(Layer palette, int k)> notes);

    // Toggles of views, as buttons on the row below the file line.
    void addViewToggles(const QList<QAction*>& toggles);
    QList<QWidget*> viewToggleButtons() const { return m_toggleButtons; }

    // Palette entries: click selects the brush, double-click replaces the picture.
    void Image1_Click(int k);
    void Image2_Click(int k);
    void Image1_DblClick(int k);
    void Image2_DblClick(int k);

    // The commands (toolwindow/form2commands.cpp).
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void PlayTestButton_Click();
    void CheckButton_Click();
    void SetGameMapButton_Click();
    void PicturesButton_Click();

    // The picture folders changed: both palettes are read again from their
    // count files and pictures (the brush stays; an entry replaced by a
    // double-click shows its folder's picture again). A count file that
    // cannot be read is said in the notice line and the palettes stay as
    // they were; a picture that cannot be read leaves its entry empty.
    void reloadPalettes();

    // Ctrl+Z, Ctrl+Y / Ctrl+Shift+Z, Ctrl+S, Ctrl+O, F5, Ctrl+L: the canvas takes them too.
    QList<QAction*> shortcutActions() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    // A picture that cannot be read fails the build, or leaves its entry empty.
    void buildPalettes(bool failOnBadPicture);
    void buildControls();
    void showPreview(const common::Sprite* entry);
    void buildShortcuts();
    Palette& view(Layer palette) { return palette == Layer::Background ? *m_backgrounds : *m_things; }
    void showEntry(Layer palette, int k, bool readPicture);
    // The lines every entry's tooltip starts with: its id and its file.
    QStringList entryLines(Layer palette, int k, const QString& file) const;
    // The entry's tooltip with the notes on what the game makes of it.
    void completeToolTip(Layer palette, int k);
    void showBrush();
    void showFileState();
    void showLayer(Layer layer);
    void showPointer();
    void showPaletteLabels();
    void showNotice(const QString& text);

    MapDocument& m_document;
    PaletteSet& m_palettes;
    EditingState& m_editing;
    MapActions& m_actions;
    PaletteActions& m_paletteActions;
    Notices& m_notices;
    std::unique_ptr<Palette> m_backgrounds;
    std::unique_ptr<Palette> m_things;
    QList<QAction*> m_shortcuts;
    std::optional<int> m_pointerCell;
    int m_zoom = 1;
    std::function<QStringList(Layer, int)> m_entryNotes;
    QList<QWidget*> m_toggleButtons;
};

} // namespace mapsmith
