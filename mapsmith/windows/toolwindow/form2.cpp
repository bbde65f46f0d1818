#include "toolwindow/form2.h"

#include "commands/mapactions.h"
#include "document/layercaptions.h"
#include "flows/notices.h"
#include "palettes/editingstate.h"
#include "palettes/paletteactions.h"
#include "palettes/paletteset.h"
#include "toolwindow/toolstrip.h"

#include "common/core/elide.h"
#include "common/core/errors.h"
#include "common/core/paths.h"
#include "common/core/pictures.h"
#include "common/core/readahead.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>

#include <cmath>
#include <utility>

using common::pixels;
using common::px;
using common::twipRect;

namespace mapsmith {

namespace {

// Each palette's area holds three whole rows: the thing palette starts
// right below the background palette's third row, the brush caption right
// below the thing palette's.
constexpr int PaletteTwips = Palette::RowsWithoutScrolling * Palette::EntryTwips;
constexpr int ThingPaletteTop = PaletteTwips;
constexpr int CaptionTop = 2 * PaletteTwips;
constexpr int ClientWidthTwips = 8985;
constexpr int ClientHeightTwips = 4125;
// Below the commands: the file line with the play-test, check and game-map
// buttons at its end, a row of view toggles, and up to two lines of notices.
constexpr int StatusButtonHeight = 24;
constexpr int ToggleRowTop = 2 + StatusButtonHeight + 2;
constexpr int NoticeTop = ToggleRowTop + StatusButtonHeight + 2;
constexpr int NoticeHeight = 34;
constexpr int StatusPixels = NoticeTop + NoticeHeight + 2;
// Below the status lines: the tool strip, and below it the line with the
// cell under the pointer.
constexpr int CellLabelHeight = 20;
} // namespace

Form2::Form2(MapDocument& document, PaletteSet& palettes, EditingState& editing, MapActions& actions,
             PaletteActions& paletteActions, Notices& notices)
    : QWidget(nullptr, Qt::Window)
    , m_document(document)
    , m_palettes(palettes)
    , m_editing(editing)
    , m_actions(actions)
    , m_paletteActions(paletteActions)
    , m_notices(notices)
{
    setWindowTitle(QStringLiteral("地图编辑器"));
    // The palettes' tooltips tell what the game makes of each picture: they
    // show while the canvas is the active window too.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setFont(common::defaultLabelFont());
    resize(pixels(ClientWidthTwips), pixels(ClientHeightTwips) + StatusPixels + ToolStrip::Height + CellLabelHeight);
    buildControls();
    Form_Load();
    buildShortcuts();
    connect(&m_document, &MapDocument::layerChanged, this, [this](Layer layer) { showLayer(layer); });
    connect(&m_document, &MapDocument::fileNameChanged, this, [this] { showFileState(); });
    connect(&m_document, &MapDocument::modifiedChanged, this, [this] { showFileState(); });
    connect(&m_palettes, &PaletteSet::entryChanged, this,
            [this](Layer palette, int k) { showEntry(palette, k, true); });
    connect(&m_editing, &EditingState::brushChanged, this, [this] { showBrush(); });
    connect(&m_editing, &EditingState::pickMissed, this, [this](const QString& id) {
        // The brush stays what it was.
        Label2->setText(QStringLiteral("ID “%1” 没有对应的图片，画笔不变").arg(id));
    });
    connect(&m_notices, &Notices::changed, this, [this](const QString& text) { showNotice(text); });
    showNotice(m_notices.text());
    showFileState();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

Form2::~Form2() = default;

void Form2::buildControls()
{
    Label2 = new QLabel(this);
    Label2->setGeometry(twipRect(1080, CaptionTop, 3855, 255));
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Label1 = new QLabel(QStringLiteral("双击修改图片路径  单击选择图片  当前选择的图片→"), this);
    Label1->setGeometry(twipRect(1080, 3150, 6420, 330));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Image3 = new QLabel(this);
    Image3->setGeometry(twipRect(5400, 3000, 495, 495));
    Image3->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto button = [this](const QString& caption, QRect place, void (Form2::*handler)()) {
        auto* command = new QPushButton(caption, this);
        command->setGeometry(place);
        connect(command, &QPushButton::clicked, this,
                [this, handler] { common::guarded([&] { (this->*handler)(); }); });
        return command;
    };
    Command1 = button(QStringLiteral("保存地图文件"), twipRect(420, 3570, 1590, 435), &Form2::Command1_Click);
    Command3 = button(QStringLiteral("加载地图文件"), twipRect(2100, 3570, 1590, 435), &Form2::Command3_Click);
    Command4 = button(QStringLiteral("正在编辑：物体层"), twipRect(3885, 3570, 1830, 435), &Form2::Command4_Click);
    Command2 = button(QStringLiteral("结束"), twipRect(7140, 3570, 1380, 435), &Form2::Command2_Click);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Command4);

    const int statusTop = pixels(ClientHeightTwips);
    SetGameMapButton = new QPushButton(QStringLiteral("设为游戏地图"), this);
    SetGameMapButton->setGeometry(width() - 6 - 100, statusTop + 2, 100, StatusButtonHeight);
    SetGameMapButton->setToolTip(QStringLiteral("检查地图，然后把它写成游戏的地图 44（旧地图留一份编号备份）"));
    PicturesButton = new QPushButton(QStringLiteral("图片与规则"), this);
    PicturesButton->setGeometry(SetGameMapButton->x() - 4 - 84, statusTop + 2, 84, StatusButtonHeight);
    PicturesButton->setToolTip(QStringLiteral("所有图片和它们在游戏里的规则：挡路、在人物前、水面、名称"));
    CheckButton = new QPushButton(QStringLiteral("检查地图"), this);
    CheckButton->setGeometry(PicturesButton->x() - 4 - 84, statusTop + 2, 84, StatusButtonHeight);
    CheckButton->setToolTip(QStringLiteral("检查地图 (Ctrl+L)"));
    PlayTestButton = new QPushButton(QStringLiteral("试玩"), this);
    PlayTestButton->setGeometry(CheckButton->x() - 4 - 64, statusTop + 2, 64, StatusButtonHeight);
    PlayTestButton->setToolTip(QStringLiteral("在游戏里试玩这张地图，人物站在指针下的格子 (F5)"));
    for (auto [command, handler] : {std::pair{PlayTestButton, &Form2::PlayTestButton_Click},
                                    {CheckButton, &Form2::CheckButton_Click},
                                    {SetGameMapButton, &Form2::SetGameMapButton_Click},
                                    {PicturesButton, &Form2::PicturesButton_Click}})
        connect(command, &QPushButton::clicked, this,
                [this, handler] { common::guarded([&] { (this->*handler)(); }); });
    FileLabel = new QLabel(this);
    FileLabel->setGeometry(6, statusTop + 2, PlayTestButton->x() - 12, StatusButtonHeight);
    FileLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    NoticeLabel = new QLabel(this);
    NoticeLabel->setGeometry(6, statusTop + NoticeTop, width() - 12, NoticeHeight);
    NoticeLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    NoticeLabel->setWordWrap(true);
    NoticeLabel->setTextFormat(Qt::PlainText);
    FileLabel->setTextFormat(Qt::PlainText);

    const int stripTop = statusTop + StatusPixels;
    toolStrip = new ToolStrip(this);
    toolStrip->setGeometry(2, stripTop, width() - 4, ToolStrip::Height);
    CellLabel = new QLabel(this);
    CellLabel->setGeometry(6, stripTop + ToolStrip::Height, width() - 12, CellLabelHeight);
    CellLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    CellLabel->setTextFormat(Qt::PlainText);
    showPointer();
}

void Form2::showPointerCell(std::optional<int> cell)
{
    m_pointerCell = cell;
    showPointer();
}

void Form2::showZoom(int zoom)
{
    m_zoom = zoom;
    showPointer();
}

void Form2::showPointer()
{
    const QString zoom = QStringLiteral("缩放 %1×").arg(m_zoom);
    if (!m_pointerCell) {
        CellLabel->setText(zoom);
        return;
    }
    // Column and row from 0 as the cell index counts; the game's coordinate
    // line counts from 1.
    const int cell = *m_pointerCell;
    const int column = cell % common::MapColumns;
    const int row = cell / common::MapColumns;
    CellLabel->setText(QStringLiteral("格子 %1（列 %2，行 %3）  游戏坐标 X=%4 Y=%5  %6")
                           .arg(cell)
                           .arg(column)
                           .arg(row)
                           .arg(column + 1)
                           .arg(row + 1)
                           .arg(zoom));
}

void Form2::Form_Load()
{
    m_palettes.load();
    buildPalettes(true);
}

void Form2::buildPalettes(bool failOnBadPicture)
{
    // Made again when the picture folders change: the old views go first.
    m_backgrounds.reset();
    m_things.reset();
    delete BackgroundLabel;
    delete ThingLabel;
    m_backgrounds
        = std::make_unique<Palette>(this, QRect(0, 0, width(), pixels(ThingPaletteTop)), m_palettes.BackgroundCount);
    m_things = std::make_unique<Palette>(
        this, QRect(0, pixels(ThingPaletteTop), width(), pixels(CaptionTop) - pixels(ThingPaletteTop)),
        m_palettes.ThingCount);
    m_backgrounds->onClick = [this](int k) { Image1_Click(k); };
    m_backgrounds->onDoubleClick = [this](int k) { Image1_DblClick(k); };
    m_things->onClick = [this](int k) { Image2_Click(k); };
    m_things->onDoubleClick = [this](int k) { Image2_DblClick(k); };
    m_backgrounds->beforeToolTip = [this](int k) { completeToolTip(Layer::Background, k); };
    m_things->beforeToolTip = [this](int k) { completeToolTip(Layer::Thing, k); };
    showPaletteLabels();

    // Each entry shows the picture of its file (background entry 0 has none);
    // a picture that cannot be read fails the build, the first one in the
    // palettes' order. The files are read and decoded ahead on every core
    // while the entries are filled in that order. Palette pictures are all
    // different files, so nothing is compared for sharing.
    constexpr Layer palettes[] = {Layer::Background, Layer::Thing};
    std::vector<QString> files;
    for (const Layer palette : palettes) {
        for (int k = 0; k < m_palettes.size(palette); ++k)
            files.push_back(m_palettes.file(palette, k).value_or(QString()));
    }
    common::PictureReadAhead reads(std::move(files), common::PictureReadAhead::Sharing::None);
    int next = 0;
    for (const Layer palette : palettes) {
        for (int k = 0; k < m_palettes.size(palette); ++k, ++next) {
            const QString& file = reads.path(next);
            if (!file.isEmpty() && failOnBadPicture) {
                view(palette).setEntry(k, file, reads.takeOrFail(next));
            } else if (!file.isEmpty()) {
                if (const auto picture = reads.take(next))
                    view(palette).setEntry(k, file, *picture);
            }
            showEntry(palette, k, false);
        }
    }
}

void Form2::reloadPalettes()
{
    // A count file that cannot be read leaves the palettes as they are; a
    // picture that cannot be read leaves its entry empty (the editor goes on).
    // The frames and the preview come back as they were shown.
    const int backgroundSelected = m_backgrounds->selected();
    const int thingSelected = m_things->selected();
    const bool previewShown = !Image3->pixmap().isNull();
    try {
        m_palettes.load();
        buildPalettes(false);
    } catch (const common::GameError& error) {
        m_notices.show(QStringLiteral("调色板没有重新读入：%1").arg(error.description()));
        return;
    }
    for (Palette* palette : {m_backgrounds.get(), m_things.get()})
        palette->area()->show();
    m_backgrounds->setSelected(backgroundSelected);
    m_things->setSelected(thingSelected);
    if (previewShown) {
        const int brush = m_editing.CurrentBrush;
        showPreview(m_editing.brushPalette() == Layer::Background ? m_backgrounds->entry(brush)
                                                                   : m_things->entry(-brush));
    }
}

void Form2::showEntry(Layer palette, int k, bool readPicture)
{
    common::Sprite* entry = view(palette).entry(k);
    const auto file = m_palettes.file(palette, k);
    if (!entry || !file)
        return;
    // A picture that cannot be shown leaves the old one; the entry's tag
    // names its file, as its tooltip does.
    if (readPicture && !file->isEmpty()) {
        if (const auto picture = common::readPicture(*file))
            entry->setPicture(*picture);
    }
    entry->Tag = *file;
    entry->setToolTip(entryLines(palette, k, *file).join(QLatin1Char('\n')));
}

QStringList Form2::entryLines(Layer palette, int k, const QString& file) const
{
    const QString name = file.isEmpty() ? QStringLiteral("（无图片）") : QFileInfo(file).fileName();
    const int id = palette == Layer::Background ? k : -k;
    return {QStringLiteral("ID：%1").arg(id), QStringLiteral("文件：%1").arg(common::elidedText(name))};
}

void Form2::completeToolTip(Layer palette, int k)
{
    // The notes come from the game's tables, read only when a tooltip first
    // needs them: building the window stays clear of them (and of the
    // converter their Chinese names need).
    common::Sprite* entry = view(palette).entry(k);
    const auto file = m_palettes.file(palette, k);
    if (!entry || !file || !m_entryNotes)
        return;
    entry->setToolTip((entryLines(palette, k, *file) + m_entryNotes(palette, k)).join(QLatin1Char('\n')));
}

void Form2::setEntryNotes(std::function<QStringList(Layer palette, int k)> notes)
{
    m_entryNotes = std::move(notes);
}

void Form2::showPaletteLabels()
{
    // In the margin right of each palette's 18 columns, where no control
    // lies; a palette that scrolls has its scroll bar there instead.
    auto label = [this](const QString& text, const Palette& palette) {
        auto* made = new QLabel(text, this);
        const QRect area = palette.area()->geometry();
        const int left = pixels(Palette::Columns * Palette::EntryTwips);
        made->setGeometry(left, area.top(), std::max(0, area.right() + 1 - left), pixels(3 * Palette::EntryTwips));
        made->setAlignment(Qt::AlignCenter);
        made->setEnabled(false); // drawn grey: a caption, not a control
        made->setVisible(palette.area()->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOn);
        return made;
    };
    BackgroundLabel = label(QStringLiteral("背\n景"), *m_backgrounds);
    ThingLabel = label(QStringLiteral("物\n体"), *m_things);
}

void Form2::addViewToggles(const QList<QAction*>& toggles)
{
    int left = 6;
    const int top = pixels(ClientHeightTwips) + ToggleRowTop;
    for (QAction* toggle : toggles) {
        auto* button = new QToolButton(this);
        button->setDefaultAction(toggle);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->adjustSize();
        button->setGeometry(left, top, std::max(button->width(), 84), StatusButtonHeight);
        button->show();
        left = button->geometry().right() + 1 + 4;
        m_toggleButtons << button;
        // Their keys work whichever window is active.
        if (!toggle->shortcut().isEmpty())
            addAction(toggle);
    }
}

void Form2::showFileState()
{
    const QString name
        = m_document.fileName().isEmpty() ? QStringLiteral("（新地图）") : QFileInfo(m_document.fileName()).fileName();
    FileLabel->setText(
        QStringLiteral("当前文件：%1%2")
            .arg(common::elidedText(name), m_document.isModified() ? QStringLiteral("（已修改，未保存）") : QString()));
    FileLabel->setToolTip(common::elidedText(m_document.fileName(), common::ShownTextChars));
}

void Form2::showNotice(const QString& text)
{
    // Notices quote files (their names, their first lines): a long one is cut.
    const QString shown = common::elidedText(text, common::ShownTextChars);
    NoticeLabel->setText(shown);
    NoticeLabel->setToolTip(shown);
}

void Form2::showLayer(Layer layer)
{
    Command4->setText(layerCaption(layer));
}

void Form2::buildShortcuts()
{
    QUndoStack& undo = m_document.undoStack();
    QAction* undoAction = undo.createUndoAction(this);
    undoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    QAction* redoAction = undo.createRedoAction(this);
    redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    auto* save = new QAction(this);
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(save, &QAction::triggered, this, [this] { common::guarded([this] { m_actions.save(); }); });
    auto* open = new QAction(this);
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(open, &QAction::triggered, this, [this] { common::guarded([this] { Command3_Click(); }); });
    auto* playTest = new QAction(this);
    playTest->setShortcut(QKeySequence(Qt::Key_F5));
    connect(playTest, &QAction::triggered, this, [this] { common::guarded([this] { PlayTestButton_Click(); }); });
    auto* check = new QAction(this);
    check->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(check, &QAction::triggered, this, [this] { common::guarded([this] { CheckButton_Click(); }); });
    m_shortcuts = {undoAction, redoAction, save, open, playTest, check};
    addActions(m_shortcuts);
}

QList<QAction*> Form2::shortcutActions() const
{
    return m_shortcuts;
}

void Form2::showPreview(const common::Sprite* entry)
{
    if (entry && entry->hasPicture())
        Image3->setPixmap(entry->picture());
    else
        Image3->clear();
}

void Form2::showBrush()
{
    const int brush = m_editing.CurrentBrush;
    if (m_editing.brushPalette() == Layer::Background) {
        Label2->setText(QStringLiteral("当前选择背景图片ID:") + QString::number(brush));
        showPreview(m_backgrounds->entry(brush));
        m_backgrounds->setSelected(brush);
        m_things->setSelected(-1);
    } else {
        Label2->setText(QStringLiteral("当前选择物体图片ID:-") + QString::number(-brush));
        showPreview(m_things->entry(-brush));
        m_things->setSelected(-brush);
        m_backgrounds->setSelected(-1);
    }
}

void Form2::Image1_Click(int k)
{
    m_editing.select(Layer::Background, k);
}

void Form2::Image2_Click(int k)
{
    m_editing.select(Layer::Thing, k);
}

void Form2::Image1_DblClick(int k)
{
    m_paletteActions.replaceEntry(Layer::Background, k);
}

void Form2::Image2_DblClick(int k)
{
    m_paletteActions.replaceEntry(Layer::Thing, k);
}

void Form2::closeEvent(QCloseEvent* event)
{
    // Closing the tool window ends the editor, once unsaved changes are settled.
    bool closes = true;
    common::guarded([&] { closes = onClose ? onClose() : m_actions.closeWindow(); });
    if (!closes) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace mapsmith
