/*
 * Lets the user pick picture files, cut them into 32×32 cells and preview what adding them to the
 * background or thing pictures would do. Any change to the files, the layer, the margin or the
 * spacing rebuilds the whole plan through the pictures document. The preview model is then given a
 * pointer to the dialog's own plan. Changes to the rules or the name leave the plan as it is and
 * only recheck whether adding is allowed. The Add button only accepts the dialog; apply() is what
 * writes the plan.
 */
#include "picturewindow/importdialog.h"

#include "commands/prompts.h"

#include "common/core/errors.h"

#include <QAbstractListModel>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace mapsmith {

// The plan's cells for the preview: the cell's pixels, and the id it will
// get or the picture it equals. Icons are made when shown.
class ImportPreview : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // Borrows the plan rather than holding a copy, so the plan must outlive the model's use of it;
    // the dialog passes its own member. The reset makes the view drop every row and ask for them
    // again.
    void show(const ImportPlan* plan, PictureLayer layer)
    {
        beginResetModel();
        m_plan = plan;
        m_layer = layer;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // A flat list: a valid parent has no children, and with no plan there are no rows.
        return parent.isValid() || !m_plan ? 0 : int(m_plan->cells.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Rows past the plan's end answer nothing rather than reading outside the cells.
        if (!index.isValid() || !m_plan || index.row() >= int(m_plan->cells.size()))
            return {};
        const ImportCell& cell = m_plan->cells[std::size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole:
            // A transparent cell shows as skipped even when it also matches an existing picture;
            // otherwise a match shows the existing id, and any other cell shows the id its new
            // picture will get.
            return cell.transparent ? QStringLiteral("跳过")
                   : cell.sameAs    ? QStringLiteral("已有 %1").arg(pictureId(m_layer, *cell.sameAs))
                                    : QStringLiteral("新 %1").arg(pictureId(m_layer, cell.number));
        // The pixmap is converted from the cell's image on every request, not cached.
        case Qt::DecorationRole: return QPixmap::fromImage(cell.image);
        // Cells that add nothing are greyed; added ones keep the view's own colour.
        case Qt::ForegroundRole: return cell.added() ? QVariant() : QVariant(QColor(Qt::gray));
        // The tooltip starts with the source file's name and the cell's column and row, then gives
        // the same verdict as the caption, in words.
        case Qt::ToolTipRole: {
            const QString place = QStringLiteral("%1：第 %2 列，第 %3 行\n")
                                      .arg(QFileInfo(cell.file).fileName())
                                      .arg(cell.column)
                                      .arg(cell.row);
            if (cell.transparent)
                return place + QStringLiteral("全透明，跳过");
            if (cell.sameAs)
                return place
                       + QStringLiteral("和已有的%1 %2 一样，不再添加")
                             .arg(layerName(m_layer), pictureId(m_layer, *cell.sameAs));
            return place + QStringLiteral("添加为%1 %2").arg(layerName(m_layer), pictureId(m_layer, cell.number));
        }
        default: return {};
        }
    }

private:
    const ImportPlan* m_plan = nullptr;
    PictureLayer m_layer = PictureLayer::Thing;
};

ImportDialog::ImportDialog(PicturesDocument& document, Prompts& prompts, PictureLayer layer, QWidget* parent)
    : QDialog(parent)
    , m_document(document)
    , m_prompts(prompts)
    , m_preview(new ImportPreview(this))
{
    setWindowTitle(QStringLiteral("导入图片"));
    FileList = new QListWidget;
    FileList->setMaximumHeight(70);
    AddFileButton = new QPushButton(QStringLiteral("添加文件…"));
    AddFileButton->setAutoDefault(false);
    LayerBox = new QComboBox;
    LayerBox->addItem(QStringLiteral("背景"));
    LayerBox->addItem(QStringLiteral("物体"));
    // Index 0 is the background layer and index 1 the thing layer; options() and showLayerRules()
    // read the box with this same mapping.
    LayerBox->setCurrentIndex(layer == PictureLayer::Background ? 0 : 1);
    auto spin = [](const QString& tip) {
        auto* box = new QSpinBox;
        // Margin and spacing share this range of 0 to 256 pixels.
        box->setRange(0, 256);
        box->setSuffix(QStringLiteral(" 像素"));
        box->setToolTip(tip);
        return box;
    };
    MarginBox = spin(QStringLiteral("图块表四周空出的像素"));
    SpacingBox = spin(QStringLiteral("格子之间空出的像素"));
    PassableBox = new QComboBox;
    PassableBox->addItem(QStringLiteral("可通行"));
    PassableBox->addItem(QStringLiteral("挡路"));
    FrontBox = new QComboBox;
    FrontBox->addItem(QStringLiteral("在人物后"));
    FrontBox->addItem(QStringLiteral("在人物前"));
    WaterBox = new QCheckBox(QStringLiteral("水面"));
    NameEdit = new QLineEdit;
    NameEdit->setPlaceholderText(QStringLiteral("不填：用文件名"));

    Preview = new QListView;
    Preview->setViewMode(QListView::IconMode);
    Preview->setMovement(QListView::Static);
    Preview->setResizeMode(QListView::Adjust);
    // Each cell's own size: with one size for all, the first cell's caption
    // would cut the longer ones ("已有 -12").
    Preview->setUniformItemSizes(false);
    Preview->setIconSize(QSize(32, 32));
    // The grid leaves room beside the 32×32 icon for the one-line caption, which is elided on the
    // right when it is still too long.
    Preview->setGridSize(QSize(76, 56));
    Preview->setWordWrap(false);
    Preview->setTextElideMode(Qt::ElideRight);
    Preview->setSelectionMode(QAbstractItemView::NoSelection);
    Preview->setModel(m_preview);
    SummaryLabel = new QLabel;
    SummaryLabel->setTextFormat(Qt::PlainText);
    ProblemText = new QPlainTextEdit;
    ProblemText->setReadOnly(true);
    ProblemText->setMaximumHeight(80);
    ProblemText->setPlaceholderText(QStringLiteral("没有问题"));
    AddButton = new QPushButton(QStringLiteral("添加"));
    AddButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("取消"));
    CancelButton->setAutoDefault(false);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(FileList, 1);
    fileRow->addWidget(AddFileButton, 0, Qt::AlignTop);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("文件："), fileRow);
    form->addRow(QStringLiteral("加到："), LayerBox);
    auto* cutRow = new QHBoxLayout;
    cutRow->addWidget(new QLabel(QStringLiteral("边距")));
    cutRow->addWidget(MarginBox);
    cutRow->addWidget(new QLabel(QStringLiteral("间距")));
    cutRow->addWidget(SpacingBox);
    cutRow->addStretch(1);
    form->addRow(QStringLiteral("切成 32×32 的格子："), cutRow);
    auto* rulesRow = new QHBoxLayout;
    rulesRow->addWidget(PassableBox);
    rulesRow->addWidget(FrontBox);
    rulesRow->addWidget(WaterBox);
    rulesRow->addStretch(1);
    form->addRow(QStringLiteral("规则："), rulesRow);
    form->addRow(QStringLiteral("名称："), NameEdit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(AddButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("预览：")));
    layout->addWidget(Preview, 1);
    layout->addWidget(SummaryLabel);
    layout->addWidget(ProblemText);
    layout->addLayout(buttons);
    resize(620, 560);

    connect(AddFileButton, &QPushButton::clicked, this, [this] { common::guarded([this] { chooseFiles(); }); });
    // Add only accepts the dialog; nothing is written until the caller calls apply().
    connect(AddButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto replanned = [this] { common::guarded([this] { replan(); }); };
    // A layer change swaps the visible rule boxes and replans, since the plan and the ids it shows
    // depend on the layer.
    connect(LayerBox, &QComboBox::currentIndexChanged, this, [this, replanned] {
        showLayerRules();
        replanned();
    });
    connect(MarginBox, &QSpinBox::valueChanged, this, replanned);
    connect(SpacingBox, &QSpinBox::valueChanged, this, replanned);
    // The rules and the name change no cell: the plan stays.
    connect(NameEdit, &QLineEdit::textChanged, this, [this] { showAddState(); });
    // Run once at the start, so the rule boxes suit the initial layer and the preview, summary and
    // Add button reflect the empty plan.
    showLayerRules();
    replan();
}

ImportDialog::~ImportDialog() = default;

bool ImportDialog::chooseFiles()
{
    // Returns false without replanning when the chooser gives nothing.
    const QStringList chosen = m_prompts.chooseFiles();
    if (chosen.isEmpty())
        return false;
    for (const QString& file : chosen) {
        // Paths already listed are skipped by exact text, and the plan is rebuilt only once, after
        // the whole batch.
        if (m_files.contains(file))
            continue;
        m_files << file;
        FileList->addItem(QFileInfo(file).fileName());
        // The list shows only the file name; its tooltip keeps the full path.
        FileList->item(FileList->count() - 1)->setToolTip(file);
    }
    replan();
    return true;
}

ImportOptions ImportDialog::options() const
{
    ImportOptions options;
    options.layer = LayerBox->currentIndex() == 0 ? PictureLayer::Background : PictureLayer::Thing;
    options.margin = MarginBox->value();
    options.spacing = SpacingBox->value();
    // Only the chosen layer's rules are set: passable (index 0) and in front (index 1) for things,
    // water for backgrounds; the other layer's fields stay as ImportOptions leaves them.
    if (options.layer == PictureLayer::Thing) {
        options.passable = PassableBox->currentIndex() == 0;
        options.front = FrontBox->currentIndex() == 1;
    } else {
        options.water = WaterBox->isChecked();
    }
    options.name = NameEdit->text();
    return options;
}

void ImportDialog::showLayerRules()
{
    const bool things = LayerBox->currentIndex() == 1;
    PassableBox->setVisible(things);
    FrontBox->setVisible(things);
    WaterBox->setVisible(!things);
}

void ImportDialog::replan()
{
    // A sheet of thousands of cells takes a while: a progress bar shows
    // once it has taken more than a moment.
    QProgressDialog progress(QStringLiteral("正在切图块…"), QString(), 0, 1, this);
    // Window-modal, and with an empty cancel text Qt shows no cancel button, so cutting cannot be
    // stopped midway; the bar appears only if the work lasts over 400 ms.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    progress.setValue(0);
    // With no files, the plan is emptied without asking the document.
    m_plan = m_files.isEmpty() ? ImportPlan{}
                               : m_document.planImport(m_files, options(), [&progress](int done, int total) {
                                     // A total of 0 would give a 0..0 range, which Qt draws as a
                                     // busy bar; clamping it to 1 keeps a normal bar.
                                     progress.setMaximum(std::max(total, 1));
                                     progress.setValue(done);
                                 });
    m_preview->show(&m_plan, options().layer);
    int same = 0;
    int skipped = 0;
    for (const ImportCell& cell : m_plan.cells) {
        // A transparent cell counts only as skipped, even if it also matches a picture. For
        // example, 10 cells, 2 of them transparent, and 3 matching, 1 of those transparent, give
        // same 2 and skipped 2.
        same += cell.sameAs && !cell.transparent ? 1 : 0;
        skipped += cell.transparent ? 1 : 0;
    }
    SummaryLabel->setText(QStringLiteral("新图片 %1 张；和已有图片一样、不再添加的 %2 格；全透明跳过的 %3 格；问题 %4 条")
                              .arg(m_plan.addedCount())
                              .arg(same)
                              .arg(skipped)
                              .arg(m_plan.problems.size()));
    ProblemText->setPlainText(m_plan.problems.join(QLatin1Char('\n')));
    showAddState();
}

void ImportDialog::showAddState()
{
    // A name the tables cannot hold is refused here, before anything is added.
    const auto nameProblem = NameEdit->text().isEmpty() ? std::nullopt : tableNameProblem(NameEdit->text());
    NameEdit->setToolTip(nameProblem.value_or(QString()));
    NameEdit->setStyleSheet(nameProblem ? QStringLiteral("QLineEdit { background: #ffd8d8; }") : QString());
    // Adding is allowed only when the plan adds at least one picture and the name passes the
    // check.
    AddButton->setEnabled(m_plan.addedCount() > 0 && !nameProblem);
}

void ImportDialog::apply()
{
    // Uses the plan as last built, with options read now, so rule and name edits made since the
    // last replan take effect without recutting.
    m_document.applyImport(m_plan, options());
}

} // namespace mapsmith
