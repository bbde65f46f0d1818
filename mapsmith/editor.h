#pragma once
// The editor of one run: its three windows, the current brush, and the two
// things tests replace (how a file is chosen and how the program ends).
//
// The editor is also the one place where windows are shown and hidden:
// start() shows the splash; showCanvas(), the splash's click, builds the
// canvas (its load builds the grid), shows the tool window, hides the splash
// and shows the canvas; endProgram() ends the run. The windows only ask.
// Each window is built on first reference.
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

namespace mapsmith {

class Form1;
class Form2;
class Form3;
class MapDocument;
class RecoveryWriter;

enum class ChooseMode {
    Open, // an existing file (palette pictures, maps to load)
    Save, // a new or existing file (maps to save); the dialog asks before replacing
};

// Shows a file dialog and reports the chosen path, or an empty text when the
// user chose nothing.
using FileChooser = std::function<QString(QWidget* parent, ChooseMode mode)>;

// Qt's own (non-native) file dialog, modal over the parent.
QString dialogChooser(QWidget* parent, ChooseMode mode);

class Editor {
public:
    Editor();
    ~Editor();
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // Each window is built on first reference.
    Form3& splash();
    Form1& canvas();
    Form2& tools();
    bool hasSplash() const { return m_form3 != nullptr; }
    bool hasCanvas() const { return m_form1 != nullptr; }
    bool hasTools() const { return m_form2 != nullptr; }

    // The map being edited (made on first reference, a fresh map).
    MapDocument& document();

    // Where the recovery file lives; without a folder (tests, unless they
    // set one) no recovery file is written or offered. The program uses the
    // user's application data folder.
    void setRecoveryFolder(const QString& folder);
    RecoveryWriter* recovery() { return m_recovery.get(); }
    // The work was saved or given up: the recovery file goes.
    void mapSavedOrDiscarded();
    // At start, with a recovery file present: offers to restore it. A file
    // that cannot be used is reported and set aside.
    void offerRecovery();

    // The brush the canvas paints with: b >= 0 is background palette entry b,
    // b < 0 thing palette entry -b. Only the palettes change it.
    std::int16_t CurrentBrush = 0;

    // Asks the user for a file. Open mode gives the full path of an existing
    // file or nothing; save mode the full path the user named or nothing.
    QString chooseFile(QWidget* parent, ChooseMode mode);
    void setChooser(FileChooser chooser) { m_chooser = std::move(chooser); }

    // Ends the program (closing the canvas or the tool window, exit answered
    // Yes). Tests put a recorder in its place.
    void endProgram(int code);
    void setProgramEnd(std::function<void(int)> end) { m_end = std::move(end); }

    // Program start: the splash and nothing else; no file is read until it
    // is clicked.
    void start();

    // The splash click: shows the canvas, loading it first, then offers to
    // restore unsaved work from a recovery file and loads the start map, if
    // one was given.
    void showCanvas();

    // A map file to load once the canvas and the tool window are up (the
    // editor's command-line argument).
    void setStartMap(const QString& path) { m_startMap = path; }

private:
    void documentChanged();

    std::unique_ptr<MapDocument> m_document;
    std::unique_ptr<RecoveryWriter> m_recovery;
    std::unique_ptr<Form3> m_form3;
    std::unique_ptr<Form1> m_form1;
    std::unique_ptr<Form2> m_form2;
    FileChooser m_chooser;
    std::function<void(int)> m_end;
    QString m_startMap;
};

// The one message box the editor shows for information ("错误", "加载成功！"):
// an OK button, titled with the program's name.
void showMessage(QWidget* parent, const QString& text);

} // namespace mapsmith
