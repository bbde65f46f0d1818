/*
 * Window for editing the rules of both picture layers and for settling places where the editor's
 * and the game's pictures disagree. open() builds a PicturesDocument from a PictureSet and puts
 * one PictureList model under each tab's view. Every change the document announces runs refresh(),
 * which recomputes the differences, gives each layer its differing numbers, refills the difference
 * list and updates the buttons and status line through showState(). Rule and name buttons act
 * through onSelected() on the current tab's selected picture numbers, while import, save and
 * settle hand the document to ImportDialog and the flow functions. clear() tears down the models
 * and the document before each open() and in the destructor.
 */
#include "picturewindow/picturewindow.h"

#include "commands/prompts.h"
#include "flows/picturesflow.h"
#include "picturewindow/importdialog.h"
#include "picturewindow/picturelist.h"
#include "picturewindow/picturemarks.h"

#include "common/core/errors.h"
#include "common/widgets/fonts.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QUndoStack>
#include <QVBoxLayout>

namespace mapsmith {

namespace {
// The difference a line of the list stands for, by its place in the list.
constexpr int DifferenceRole = Qt::UserRole;

} // namespace

PictureWindow::PictureWindow(Prompts& prompts, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_prompts(prompts)
{
    setWindowTitle(QStringLiteral("图片与规则"));
    setFont(common::defaultLabelFont());
    buildControls();
    // buildShortcuts() presses the buttons, so the controls must exist first.
    buildShortcuts();
    resize(780, 620);
}

PictureWindow::~PictureWindow()
{
    // Deletes the models before the document they refer to, and cuts the document's signals to
    // this window.
    clear();
}

QListView* PictureWindow::makeList(PictureLayer layer)
{
    auto* view = new QListView;
    view->setObjectName(layer == PictureLayer::Background ? QStringLiteral("BackgroundList")
                                                          : QStringLiteral("ThingList"));
    view->setViewMode(QListView::IconMode);
    // Static movement, with dragging off and no editing, keeps the items in the model's order; the
    // view only selects.
    view->setMovement(QListView::Static);
    view->setResizeMode(QListView::Adjust);
    view->setWrapping(true);
    // One size for every row: the view lays out 10 000 of them without
    // asking each for its picture.
    view->setUniformItemSizes(true);
    view->setIconSize(QSize(32, 32));
    constexpr QSize Grid(88, 64);
    view->setGridSize(Grid);
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideRight);
    view->setSpacing(0);
    // Click, Shift, Ctrl and a dragged rectangle select.
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionRectVisible(true);
    view->setDragEnabled(false);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The delegate's cells are 84 pixels wide, four less than the 88-pixel grid.
    view->setItemDelegate(new PictureMarks(Grid.width() - 4, view));
    return view;
}

void PictureWindow::buildControls()
{
    Tabs = new QTabWidget;
    BackgroundList = makeList(PictureLayer::Background);
    ThingList = makeList(PictureLayer::Thing);
    Tabs->addTab(BackgroundList, QStringLiteral("背景"));
    Tabs->addTab(ThingList, QStringLiteral("物体"));
    // The window opens on the thing tab.
    Tabs->setCurrentIndex(1);

    // Each handler is copied into the connection and run through common::guarded on every click.
    auto button = [this](const QString& caption, const QString& tip, auto handler) {
        auto* made = new QPushButton(caption);
        made->setToolTip(tip);
        made->setAutoDefault(false);
        connect(made, &QPushButton::clicked, this, [handler] { common::guarded(handler); });
        return made;
    };
    // Each rule button sets one rule to one value on every selected picture.
    using RuleSetter = void (PicturesDocument::*)(const QList<int>&, bool);
    // set is a pointer to a PicturesDocument member that takes the numbers and the value. It is
    // called on the current document at click time, so the same button works on whichever document
    // open() made last. Unlike setName, these setters take no layer.
    auto rule = [&](const QString& caption, const QString& tip, RuleSetter set, bool value) {
        return button(caption, tip, [this, set, value] {
            onSelected([this, set, value](const QList<int>& numbers) { (m_document.get()->*set)(numbers, value); });
        });
    };
    BlockButton = rule(QStringLiteral("挡路"), QStringLiteral("人物走不进选中的物体"), &PicturesDocument::setPassable, false);
    PassButton = rule(QStringLiteral("可通行"), QStringLiteral("人物可以走进选中的物体"), &PicturesDocument::setPassable, true);
    FrontButton = rule(QStringLiteral("在人物前"), QStringLiteral("选中的物体画在人物前面"), &PicturesDocument::setFront, true);
    BehindButton
        = rule(QStringLiteral("在人物后"), QStringLiteral("选中的物体画在人物后面"), &PicturesDocument::setFront, false);
    WaterButton = rule(QStringLiteral("水面"), QStringLiteral("选中的背景是水"), &PicturesDocument::setWater, true);
    DryButton = rule(QStringLiteral("不是水面"), QStringLiteral("选中的背景不是水"), &PicturesDocument::setWater, false);
    NameEdit = new QLineEdit;
    NameEdit->setPlaceholderText(QStringLiteral("名称"));
    NameButton = button(QStringLiteral("设名称"), QStringLiteral("选中的图片都用这个名称"), [this] {
        // setName also needs the current tab's layer, because the name applies to both backgrounds
        // and things.
        onSelected([this](const QList<int>& n) { m_document->setName(layer(), n, NameEdit->text()); });
    });
    // click() does nothing on a disabled button, so Return in the field does nothing while no
    // picture is selected.
    connect(NameEdit, &QLineEdit::returnPressed, NameButton, &QPushButton::click);
    UndoButton = button(QStringLiteral("撤销"), QStringLiteral("撤销 (Ctrl+Z)"), [this] {
        // The buttons exist before any document does, hence the null checks.
        if (m_document)
            m_document->undoStack()->undo();
    });
    RedoButton = button(QStringLiteral("重做"), QStringLiteral("重做 (Ctrl+Y)"), [this] {
        if (m_document)
            m_document->undoStack()->redo();
    });
    ImportButton
        = button(QStringLiteral("导入图片…"), QStringLiteral("把图片或整张图块表切成格子加进来"), [this] { importPictures(); });
    SaveButton = button(QStringLiteral("保存"), QStringLiteral("写入编辑器和游戏的图片、数量文件和表 (Ctrl+S)"),
                        [this] { save(); });

    DifferenceList = new QListWidget;
    DifferenceList->setWordWrap(true);
    TakeEditorButton = button(QStringLiteral("用编辑器的图片"), QStringLiteral("把编辑器这边的放进游戏"),
                              [this] { settleSelected(PicturesDocument::Settle::TakeEditorIntoGame); });
    TakeGameButton = button(QStringLiteral("用游戏的图片"), QStringLiteral("把游戏那边的放进编辑器"),
                            [this] { settleSelected(PicturesDocument::Settle::TakeGameIntoEditor); });
    // Changing the current difference only updates which settle buttons are enabled; a double
    // click jumps to that picture.
    connect(DifferenceList, &QListWidget::currentRowChanged, this, [this] { showState(); });
    connect(DifferenceList, &QListWidget::itemDoubleClicked, this, [this] { showSelectedDifference(); });
    StatusLabel = new QLabel;
    StatusLabel->setTextFormat(Qt::PlainText);
    StatusLabel->setWordWrap(true);

    auto* rules = new QHBoxLayout;
    // The casts give the braced list a single element type, QWidget*.
    for (QWidget* widget : {static_cast<QWidget*>(BlockButton), static_cast<QWidget*>(PassButton),
                            static_cast<QWidget*>(FrontButton), static_cast<QWidget*>(BehindButton),
                            static_cast<QWidget*>(WaterButton), static_cast<QWidget*>(DryButton)})
        rules->addWidget(widget);
    rules->addWidget(NameEdit, 1);
    rules->addWidget(NameButton);
    auto* commands = new QHBoxLayout;
    commands->addWidget(UndoButton);
    commands->addWidget(RedoButton);
    commands->addStretch(1);
    commands->addWidget(ImportButton);
    commands->addWidget(SaveButton);

    auto* differences = new QWidget;
    auto* differenceLayout = new QVBoxLayout(differences);
    differenceLayout->setContentsMargins(0, 0, 0, 0);
    differenceLayout->addWidget(new QLabel(QStringLiteral("编辑器和游戏不一致的地方：")));
    differenceLayout->addWidget(DifferenceList, 1);
    auto* settle = new QHBoxLayout;
    settle->addStretch(1);
    settle->addWidget(TakeEditorButton);
    settle->addWidget(TakeGameButton);
    differenceLayout->addLayout(settle);

    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(Tabs);
    split->addWidget(differences);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(commands);
    layout->addLayout(rules);
    layout->addWidget(split, 1);
    layout->addWidget(StatusLabel);
    // Switching tabs changes which rule buttons are shown and which layer the selection count
    // refers to.
    connect(Tabs, &QTabWidget::currentChanged, this, [this] { showState(); });
}

void PictureWindow::buildShortcuts()
{
    // Window-wide keys of this window alone: the map's undo and save keys
    // belong to the canvas and the tool window.
    auto key = [this](const QList<QKeySequence>& keys, QPushButton* pressed) {
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        // The keys go through the buttons' click(), so a disabled Undo, Redo or Save button
        // ignores its key as well.
        connect(action, &QAction::triggered, pressed, &QPushButton::click);
        addAction(action);
    };
    key({QKeySequence(Qt::CTRL | Qt::Key_Z)}, UndoButton);
    // Redo answers both Ctrl+Y and Ctrl+Shift+Z.
    key({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}, RedoButton);
    key({QKeySequence(Qt::CTRL | Qt::Key_S)}, SaveButton);
}

void PictureWindow::open(PictureSet pictures, const QString& note)
{
    // Releases any earlier document and its models first.
    clear();
    m_note = note;
    m_document = std::make_unique<PicturesDocument>(std::move(pictures));
    for (const PictureLayer shown : {PictureLayer::Background, PictureLayer::Thing}) {
        QListView* view = listOf(shown);
        QItemSelectionModel* emptySelection = view->selectionModel();
        view->setModel(new PictureList(*m_document, shown, this));
        // setModel installs a fresh selection model and does not delete the previous one, so the
        // selection left on the view before this call is deleted here.
        delete emptySelection;
        // Connected after setModel because the selection model is a new object each time.
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { showState(); });
    }
    // Every document change, including undo and redo, rebuilds the differences and repaints both
    // lists.
    connect(m_document.get(), &PicturesDocument::changed, this, [this] { refresh(); });
    QUndoStack* stack = m_document->undoStack();
    connect(stack, &QUndoStack::canUndoChanged, this, [this] { showState(); });
    connect(stack, &QUndoStack::canRedoChanged, this, [this] { showState(); });
    connect(stack, &QUndoStack::cleanChanged, this, [this] { showState(); });
    // Fills in the differences, marks and status for the new document.
    refresh();
}

void PictureWindow::clear()
{
    for (const PictureLayer shown : {PictureLayer::Background, PictureLayer::Thing}) {
        QListView* view = listOf(shown);
        QAbstractItemModel* oldModel = view->model();
        QItemSelectionModel* oldSelection = view->selectionModel();
        // The model is taken off the view before either object is deleted, and the selection goes
        // before the model it points into.
        view->setModel(nullptr);
        delete oldSelection;
        delete oldModel;
    }
    m_differences.clear();
    DifferenceList->clear();
    // The document's undo stack still speaks while it goes.
    if (m_document) {
        m_document->undoStack()->disconnect(this);
        m_document->disconnect(this);
    }
    m_document.reset();
}

PictureList* PictureWindow::list(PictureLayer shown) const
{
    // After clear() a view has no model, so this then gives null; it is used only while a document
    // is open.
    return static_cast<PictureList*>(listOf(shown)->model());
}

PictureLayer PictureWindow::layer() const
{
    // Any tab other than the background one counts as things.
    return Tabs->currentWidget() == BackgroundList ? PictureLayer::Background : PictureLayer::Thing;
}

QList<int> PictureWindow::selectedNumbers() const
{
    QList<int> numbers;
    QListView* view = listOf(layer());
    if (!view->selectionModel())
        return numbers;
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes())
        numbers << index.data(PictureList::NumberRole).toInt();
    // selectedIndexes comes in selection order, so the numbers are sorted to reach the document
    // from low to high.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

void PictureWindow::onSelected(const std::function<void(const QList<int>&)>& change)
{
    const QList<int> numbers = selectedNumbers();
    // Does nothing when there is no document or the selection is empty.
    if (!m_document || numbers.isEmpty())
        return;
    change(numbers);
}

void PictureWindow::refresh()
{
    // Runs only with a document open; the differences are worked out again from the whole set each
    // time.
    m_differences = m_document->pictures().differences();
    // Index 0 holds the background numbers and index 1 the thing numbers.
    QSet<int> differing[2];
    for (const PictureDifference& difference : m_differences)
        differing[difference.layer == PictureLayer::Background ? 0 : 1].insert(difference.number);
    list(PictureLayer::Background)->refresh(differing[0]);
    list(PictureLayer::Thing)->refresh(differing[1]);
    showDifferences();
    showState();
}

void PictureWindow::showDifferences()
{
    // The current line is kept by position and clamped to the new count: row 5 of a list that
    // shrank to 3 lines becomes row 2.
    const int kept = DifferenceList->currentRow();
    DifferenceList->clear();
    for (std::size_t k = 0; k < m_differences.size(); ++k) {
        auto* line = new QListWidgetItem(m_differences[k].text, DifferenceList);
        // Each line stores its index into m_differences, in the order the lines are added.
        line->setData(DifferenceRole, int(k));
    }
    if (DifferenceList->count() > 0)
        DifferenceList->setCurrentRow(std::clamp(kept, 0, DifferenceList->count() - 1));
}

void PictureWindow::showState()
{
    // Before open() there is nothing to show, so the buttons keep their first state.
    if (!m_document)
        return;
    const bool things = layer() == PictureLayer::Thing;
    const bool chosen = !selectedNumbers().isEmpty();
    // Thing rules show only on the thing tab and water rules only on the background tab; all of
    // them are enabled only while something is selected.
    for (QPushButton* rule : {BlockButton, PassButton, FrontButton, BehindButton}) {
        rule->setVisible(things);
        rule->setEnabled(chosen);
    }
    for (QPushButton* rule : {WaterButton, DryButton}) {
        rule->setVisible(!things);
        rule->setEnabled(chosen);
    }
    NameButton->setEnabled(chosen);
    QUndoStack* stack = m_document->undoStack();
    UndoButton->setEnabled(stack->canUndo());
    RedoButton->setEnabled(stack->canRedo());
    UndoButton->setToolTip(stack->canUndo() ? QStringLiteral("撤销：%1 (Ctrl+Z)").arg(stack->undoText())
                                            : QStringLiteral("撤销 (Ctrl+Z)"));
    RedoButton->setToolTip(stack->canRedo() ? QStringLiteral("重做：%1 (Ctrl+Y)").arg(stack->redoText())
                                            : QStringLiteral("重做 (Ctrl+Y)"));
    const QListWidgetItem* difference = DifferenceList->currentItem();
    const int chosenDifference = difference ? difference->data(DifferenceRole).toInt() : -1;
    // With no current line, or a stored index outside m_differences, both settle buttons are
    // turned off.
    const bool known = chosenDifference >= 0 && chosenDifference < int(m_differences.size());
    using Settle = PicturesDocument::Settle;
    const PictureDifference* shown = known ? &m_differences[std::size_t(chosenDifference)] : nullptr;
    TakeEditorButton->setEnabled(shown && PicturesDocument::canSettle(*shown, Settle::TakeEditorIntoGame));
    TakeGameButton->setEnabled(shown && PicturesDocument::canSettle(*shown, Settle::TakeGameIntoEditor));

    const PictureSet& pictures = m_document->pictures();
    QString text = QStringLiteral("背景 %1 张，物体 %2 张；%3选中 %4 张；%5 处不一致")
                       .arg(pictures.items(PictureLayer::Background).size())
                       .arg(pictures.items(PictureLayer::Thing).size())
                       .arg(layerName(layer()))
                       .arg(selectedNumbers().size())
                       .arg(m_differences.size());
    // The unsaved note follows the counts on the same line.
    if (m_document->isModified())
        text += QStringLiteral("；有未保存的修改");
    // What could not be read comes first: the set is then not saved.
    QStringList lines = pictures.problems();
    if (!m_note.isEmpty())
        lines << m_note;
    lines << text;
    StatusLabel->setText(lines.join(QLatin1Char('\n')));
}

void PictureWindow::showSelectedDifference()
{
    const QListWidgetItem* line = DifferenceList->currentItem();
    if (!line)
        return;
    // The stored index matches m_differences because showDifferences rebuilds every line each time
    // refresh() replaces m_differences.
    const PictureDifference& difference = m_differences[std::size_t(line->data(DifferenceRole).toInt())];
    // A count disagreement names no single picture, so there is nothing to jump to.
    if (difference.kind == DifferenceKind::CountDisagrees)
        return;
    const int row = list(difference.layer)->rowOf(difference.number);
    // The named number may not be in its layer's list, in which case nothing is selected.
    if (row < 0)
        return;
    QListView* view = listOf(difference.layer);
    // Switches to the right tab first, then selects only that picture, makes it current and
    // scrolls it into view.
    Tabs->setCurrentWidget(view);
    const QModelIndex index = view->model()->index(row, 0);
    view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    view->setCurrentIndex(index);
    view->scrollTo(index);
}

void PictureWindow::settleSelected(PicturesDocument::Settle how)
{
    const QListWidgetItem* line = DifferenceList->currentItem();
    if (!m_document || !line)
        return;
    // A copy: settling changes the list.
    const PictureDifference difference = m_differences[std::size_t(line->data(DifferenceRole).toInt())];
    // Any change this causes comes back through the document's changed signal and refresh().
    settlePictureDifference(*m_document, m_prompts, difference, how);
}

bool PictureWindow::save()
{
    if (!m_document)
        return false;
    if (!savePictures(*m_document, m_prompts))
        return false;
    // Saving can change what the two trees disagree on, so the differences are read again before
    // onSaved runs.
    refresh();
    if (onSaved)
        onSaved();
    return true;
}

void PictureWindow::importPictures()
{
    if (!m_document)
        return;
    ImportDialog dialog(*m_document, m_prompts, layer(), this);
    // The dialog opens only once at least one file has been chosen.
    if (!dialog.chooseFiles())
        return;
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Read before apply(), because the dialog's layer can differ from the tab it started on; that
    // layer's view is then shown and scrolled to its last rows.
    const PictureLayer added = dialog.options().layer;
    dialog.apply();
    Tabs->setCurrentWidget(listOf(added));
    listOf(added)->scrollToBottom();
}

void PictureWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape without modifiers goes through close(), and so through the unsaved-changes question
    // in closeEvent.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PictureWindow::closeEvent(QCloseEvent* event)
{
    if (!m_document || !m_document->isModified()) {
        event->accept();
        return;
    }
    bool closes = false;
    common::guarded([&] {
        switch (askUnsavedPictures(m_prompts)) {
        // Save closes the window only when saving succeeds; Stay, or a failed save, ignores the
        // close.
        case PicturesClose::Save: closes = save(); break;
        case PicturesClose::Discard:
            // The changes go; the next opening reads the trees again.
            clear();
            closes = true;
            break;
        case PicturesClose::Stay: closes = false; break;
        }
    });
    if (closes)
        event->accept();
    else
        event->ignore();
}

} // namespace mapsmith
