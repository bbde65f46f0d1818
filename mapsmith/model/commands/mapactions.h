#pragma once
// What the map maker does with the map as a whole: save it (to its own file
// or to one chosen), load one, settle unsaved changes before they would be
// lost, exit; take back work an editor left behind. Every rule of these lives here, apart from any window: the
// map maker is reached through Prompts.
#include "commands/mapformat.h"
#include "commands/prompts.h"
#include "document/mapdocument.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace mapsmith {

class Recovery;

class MapActions : public QObject {
    Q_OBJECT
public:
    MapActions(MapDocument& document, Prompts& prompts, QObject* parent = nullptr);
    ~MapActions() override;

    // Without one (tests, unless they set one) nothing is written or offered.
    void setRecovery(Recovery* recovery) { m_recovery = recovery; }
    // How the program ends (exit, a window closed).
    void setProgramEnd(std::function<void(int)> end) { m_end = std::move(end); }
    // Imports the tiles of a peer map that are not pictures of the editor's
    // into both picture trees and reads the map onto the new pictures (into
    // `read`); the failure when nothing could be imported.
    using TileImporter = std::function<std::optional<common::GameError>(const QString& path, MapFileRead& read)>;
    // With one, a load of such a map offers the import first.
    void setTileImporter(TileImporter importer) { m_importTiles = std::move(importer); }

    // A further file format; formats added later are asked first, the plain
    // map file takes every file no other format takes.
    void addFormat(std::unique_ptr<MapFormat> format);
    const MapFormat& formatFor(const QString& path) const;

    // "保存地图文件": always asks where.
    bool saveAs();
    // Ctrl+S: to the map's own file, asking for one when it has none.
    bool save();
    // Saves to the file: first asks about cells the game would show empty
    // (and before rewriting a file whose load could not take all it held),
    // then writes; a failure is told and changes nothing. True when saved.
    bool saveMapTo(const QString& path);

    // "加载地图文件" and Ctrl+O: settles unsaved changes, asks for a file, loads it.
    void load();
    // Loads the file as the load does once a file is named: a file that
    // cannot be read is told and changes nothing (false); otherwise the map
    // is loaded as one undo step and cells without a picture are counted in
    // a notice.
    bool loadMapFile(const QString& path);
    // The editor's command-line file, once the canvas is up: the question
    // about unsaved (restored) work first, then the load. False only when
    // the file could not be loaded (a cancelled question is no failure).
    bool loadStartMap(const QString& path);

    // With unsaved changes asks whether to save them.
    enum class Settled {
        Nothing,   // no changes, or they are saved now: go on
        Discarded, // not to be saved: go on, then forgetDiscarded() once done
        Cancelled, // stay: the user cancelled, or the save did not happen
    };
    Settled settleUnsavedChanges();

    // "结束": with unsaved changes their question, else "确定要退出？？"; ends
    // the program when the answer allows.
    void exit();
    // A window is closed: ends the program once unsaved changes are settled.
    // False when the window stays.
    bool closeWindow();

    // At start: offers the work of each editor that is gone, one after
    // another, until one is restored. A file that cannot be used is told and
    // set aside; declined work is set aside too.
    void offerRecovery();

signals:
    // A line for the map maker below the commands (empty: none).
    void notice(const QString& text);

private:
    void forgetWork();
    void endProgram();
    // A peer map drawn with tiles of its own: import them, open it as it is,
    // or not at all (false).
    bool offerTileImport(const QString& path, MapFileRead& read);

    MapDocument& m_document;
    Prompts& m_prompts;
    Recovery* m_recovery = nullptr;
    std::function<void(int)> m_end;
    TileImporter m_importTiles;
    PlainMapFormat m_plain;
    std::vector<std::unique_ptr<MapFormat>> m_formats;
    // The file of the last load when it held what the map could not take
    // (a peer editor's layers, objects, flipped tiles); empty otherwise.
    QString m_notCarried;
};

} // namespace mapsmith
