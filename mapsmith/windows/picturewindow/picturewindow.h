#pragma once
// The window "图片与规则": every picture of a layer side by side (the tabs
// 背景 / 物体) with its rule marks and its name; the rules set on all
// selected pictures at once, with undo and redo in the window; the
// differences between the editor's and the game's trees, each with a way to
// settle it; pictures imported from files. "保存" writes both trees;
// closing with unsaved changes asks first.
#include "pictures/picturesdocument.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace mapsmith {

class PictureList;
class Prompts;

class PictureWindow : public QWidget {
public:
    explicit PictureWindow(Prompts& prompts, QWidget* parent = nullptr);
    ~PictureWindow() override;

    // Shows these pictures, any earlier ones (and their unsaved changes)
    // gone; the note says what the window cannot show (no game found).
    void open(PictureSet pictures, const QString& note = QString());
    PicturesDocument* document() const { return m_document.get(); }

    // Told after the trees were written.
    std::function<void()> onSaved;

    QTabWidget* Tabs = nullptr;          // 背景 / 物体
    QListView* BackgroundList = nullptr; // the background pictures
    QListView* ThingList = nullptr;      // the thing pictures
    QPushButton* BlockButton = nullptr;  // 挡路 (things)
    QPushButton* PassButton = nullptr;   // 可通行 (things)
    QPushButton* FrontButton = nullptr;  // 在人物前 (things)
    QPushButton* BehindButton = nullptr; // 在人物后 (things)
    QPushButton* WaterButton = nullptr;  // 水面 (backgrounds)
    QPushButton* DryButton = nullptr;    // 不是水面 (backgrounds)
    QLineEdit* NameEdit = nullptr;       // the name for the selected pictures
    QPushButton* NameButton = nullptr;   // 设名称
    QPushButton* UndoButton = nullptr;   // 撤销 (Ctrl+Z)
    QPushButton* RedoButton = nullptr;   // 重做 (Ctrl+Y)
    QPushButton* ImportButton = nullptr; // 导入图片…
    QPushButton* SaveButton = nullptr;   // 保存 (Ctrl+S)
    QLabel* StatusLabel = nullptr;       // how many pictures, how many selected, unsaved changes
    QListWidget* DifferenceList = nullptr;
    QPushButton* TakeEditorButton = nullptr; // the editor's picture into the game
    QPushButton* TakeGameButton = nullptr;   // the game's picture into the editor

    // The layer shown and the picture numbers selected in it.
    PictureLayer layer() const;
    QList<int> selectedNumbers() const;
    QListView* listOf(PictureLayer layer) const { return layer == PictureLayer::Background ? BackgroundList : ThingList; }

    // Writes both trees; a failure is told and the changes stay. True when written.
    bool save();
    // Settles the selected difference the way asked.
    void settleSelected(PicturesDocument::Settle how);
    // The import dialog, modal.
    void importPictures();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Esc closes the window (asking first when changes are not saved), as
    // it closes the check window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void buildShortcuts();
    // Forgets the pictures shown (and their changes).
    void clear();
    QListView* makeList(PictureLayer layer);
    PictureList* list(PictureLayer layer) const;
    void refresh();
    void showDifferences();
    void showState();
    void showSelectedDifference();
    // Runs a change on the selected pictures (nothing selected: nothing).
    void onSelected(const std::function<void(const QList<int>&)>& change);

    Prompts& m_prompts;
    std::unique_ptr<PicturesDocument> m_document;
    std::vector<PictureDifference> m_differences;
    QString m_note;
};

} // namespace mapsmith
