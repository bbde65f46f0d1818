#pragma once
// Everything of one editor that needs no window: the map being edited with
// its undo stack, the palettes, the brush, the map and palette actions, the
// notices line and the recovery files. The windows show it and hand the map maker's input to it; a program
// or test without a display can drive it through its Prompts alone.
#include "commands/mapactions.h"
#include "document/mapdocument.h"
#include "palettes/editingstate.h"
#include "palettes/paletteactions.h"
#include "palettes/paletteset.h"
#include "flows/notices.h"
#include "view/viewstate.h"
#include "recovery/recovery.h"
#include "tools/toolbox.h"

#include <memory>

namespace mapsmith {

class Prompts;

class EditorModel {
public:
    explicit EditorModel(Prompts& prompts);
    ~EditorModel();
    EditorModel(const EditorModel&) = delete;
    EditorModel& operator=(const EditorModel&) = delete;

    MapDocument& document() { return m_document; }
    PaletteSet& palettes() { return m_palettes; }
    EditingState& editing() { return m_editing; }
    MapActions& actions() { return m_actions; }
    PaletteActions& paletteActions() { return m_paletteActions; }
    ToolBox& toolBox() { return m_toolBox; }
    ViewState& view() { return m_view; }
    // The line under the tool window's buttons.
    Notices& notices() { return m_notices; }

    // Where the recovery files live; without a folder (tests, unless they
    // set one) none is written or offered.
    void setRecoveryFolder(const QString& folder);
    Recovery* recovery() { return m_recovery.get(); }

private:
    MapDocument m_document;
    PaletteSet m_palettes;
    EditingState m_editing;
    MapActions m_actions;
    PaletteActions m_paletteActions;
    ToolBox m_toolBox;
    ViewState m_view;
    Notices m_notices;
    std::unique_ptr<Recovery> m_recovery;
};

} // namespace mapsmith
