#pragma once
// "导入图片": the files chosen, the layer, the sheet's margin and spacing and
// the rules the new pictures get; below them the preview of every cell
// (new, with the id it will get, or the same as a picture the layer already
// has) and what was skipped and why. "添加" puts the new cells into the
// pictures being edited (one undo step); nothing is written before "保存".
#include "pictures/picturesdocument.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace mapsmith {

class ImportPreview;
class Prompts;

class ImportDialog : public QDialog {
public:
    ImportDialog(PicturesDocument& document, Prompts& prompts, PictureLayer layer, QWidget* parent = nullptr);
    ~ImportDialog() override;

    // Asks for picture files and adds them; false when none was chosen.
    bool chooseFiles();

    QListWidget* FileList = nullptr;
    QPushButton* AddFileButton = nullptr; // 添加文件…
    QComboBox* LayerBox = nullptr;        // 背景 / 物体
    QSpinBox* MarginBox = nullptr;
    QSpinBox* SpacingBox = nullptr;
    QComboBox* PassableBox = nullptr;     // 可通行 / 挡路
    QComboBox* FrontBox = nullptr;        // 在人物后 / 在人物前
    QCheckBox* WaterBox = nullptr;        // 水面
    QLineEdit* NameEdit = nullptr;        // empty: each file's name
    QListView* Preview = nullptr;         // the cells
    QLabel* SummaryLabel = nullptr;       // how many new, same, skipped
    QPlainTextEdit* ProblemText = nullptr; // what was skipped and why
    QPushButton* AddButton = nullptr;     // 添加
    QPushButton* CancelButton = nullptr;  // 取消

    QStringList files() const { return m_files; }
    ImportOptions options() const;
    const ImportPlan& plan() const { return m_plan; }
    // Puts the plan's new cells into the document.
    void apply();

private:
    void replan();
    void showLayerRules();
    void showAddState();

    PicturesDocument& m_document;
    Prompts& m_prompts;
    QStringList m_files;
    ImportPlan m_plan;
    ImportPreview* m_preview = nullptr;
};

} // namespace mapsmith
