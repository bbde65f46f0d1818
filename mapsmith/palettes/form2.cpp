/*
 * Builds and runs the tool window. The constructor lays out the labels and buttons, builds both
 * palettes from their count files and picture folders, and adds the shortcuts. It then ties the
 * document's layer, file-name and modified signals to the captions. Palette clicks set the
 * editor's CurrentBrush, positive for background entries and negative for thing entries, and
 * update the caption and preview; double-clicks replace an entry's picture with a chosen file.
 * Button clicks and the save and open shortcuts run inside common::guarded. Closing the window
 * ends the editor only after unsaved changes are settled.
 */
#include "palettes/form2.h"

#include "commands/layers.h"
#include "editor.h"
#include "palettes/counts.h"

#include "common/errors.h"
#include "common/paths.h"
#include "common/pictures.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <cmath>

using common::pixels;
using common::px;
using common::twipRect;

namespace mapsmith {

namespace {

// Each palette's area holds three whole rows: the thing palette starts
// right below the background palette's third row, the brush caption right
// below the thing palette's.
constexpr int PaletteTwips = Palette::RowsWithoutScrolling * Palette::EntryTwips;
// With three rows of 480 twips, PaletteTwips is 1440, so the thing palette starts at 1440 twips
// and the caption at 2880.
constexpr int ThingPaletteTop = PaletteTwips;
constexpr int CaptionTop = 2 * PaletteTwips;
// The client area in twips; the status strip is added below it in pixels, not twips.
constexpr int ClientWidthTwips = 8985;
constexpr int ClientHeightTwips = 4125;
// Below the commands: the file line and up to two lines of notices.
constexpr int StatusPixels = 56;
} // namespace

Form2::Form2(Editor& editor)
    : QWidget(nullptr, Qt::Window)
    , m_editor(editor)
{
    setWindowTitle(QStringLiteral("地图编辑器"));
    setFont(common::defaultLabelFont());
    // The height is the converted client area plus StatusPixels, so the file and notice lines sit
    // under the commands.
    resize(pixels(ClientWidthTwips), pixels(ClientHeightTwips) + StatusPixels);
    buildControls();
    // Form_Load runs after buildControls because palette clicks write to Label2 and Image3, and
    // after resize because the palette areas take width(). Per the header, it can throw when a
    // count file or picture cannot be read.
    Form_Load();
    buildShortcuts();
    MapDocument& document = m_editor.document();
    connect(&document, &MapDocument::layerChanged, this, [this](Layer layer) { showLayer(layer); });
    connect(&document, &MapDocument::fileNameChanged, this, [this] { showFileState(); });
    connect(&document, &MapDocument::modifiedChanged, this, [this] { showFileState(); });
    // Called once here because the signals above fire only on later changes.
    showFileState();
    // The window is centred on the primary screen's free area; with no screen it stays where Qt
    // placed it.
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

    // The handler is a pointer to a member, so one lambda serves all four buttons, each click
    // running inside common::guarded.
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
    // The tab order goes save, exit, load, layer, not the buttons' left-to-right order of save,
    // load, layer, exit.
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Command4);

    const int statusTop = pixels(ClientHeightTwips);
    FileLabel = new QLabel(this);
    FileLabel->setGeometry(6, statusTop + 2, width() - 12, 17);
    FileLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    NoticeLabel = new QLabel(this);
    NoticeLabel->setGeometry(6, statusTop + 20, width() - 12, 34);
    NoticeLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    NoticeLabel->setWordWrap(true);
    // Plain text, so a file name or notice that looks like markup shows as it is.
    NoticeLabel->setTextFormat(Qt::PlainText);
    FileLabel->setTextFormat(Qt::PlainText);
}

void Form2::Form_Load()
{
    // The counts size the palettes: the background palette spans from the top to ThingPaletteTop,
    // the thing palette from there to CaptionTop.
    BackgroundCount = readPictureCount(common::dataPath(u"\\pic\\块数量.txt"));
    ThingCount = readPictureCount(common::dataPath(u"\\thi\\块数量.txt"));

    m_backgrounds = std::make_unique<Palette>(this, QRect(0, 0, width(), pixels(ThingPaletteTop)), BackgroundCount);
    m_things = std::make_unique<Palette>(
        this, QRect(0, pixels(ThingPaletteTop), width(), pixels(CaptionTop) - pixels(ThingPaletteTop)), ThingCount);
    m_backgrounds->onClick = [this](int k) { Image1_Click(k); };
    m_backgrounds->onDoubleClick = [this](int k) { Image1_DblClick(k); };
    m_things->onClick = [this](int k) { Image2_Click(k); };
    m_things->onDoubleClick = [this](int k) { Image2_DblClick(k); };

    // Background entry k reads k.jpg and thing entry k reads -k.gif; for example, a thing count of
    // 3 loads -1.gif, -2.gif and -3.gif into entries 1 to 3.
    for (int k = 1; k <= BackgroundCount; ++k)
        m_backgrounds->loadEntry(k, common::dataPath(QStringLiteral("\\pic\\%1.jpg").arg(k)));
    for (int k = 1; k <= ThingCount; ++k)
        m_things->loadEntry(k, common::dataPath(QStringLiteral("\\thi\\-%1.gif").arg(k)));
    // Thing entry 0 gets a picture of its own, while background entry 0 keeps none.
    m_things->loadEntry(0, common::dataPath(u"\\thi\\0.gif"));
    // The tips give background entry k the ID k and thing entry k the ID -k, the same signs the
    // brush takes.
    for (int k = 0; k < m_backgrounds->size(); ++k)
        setEntryTip(*m_backgrounds, k, k);
    for (int k = 0; k < m_things->size(); ++k)
        setEntryTip(*m_things, k, -k);
}

void Form2::setEntryTip(Palette& palette, int k, int id)
{
    common::Sprite* entry = palette.entry(k);
    if (!entry)
        return;
    // An entry with an empty tag has no file, so its tip says so instead of naming one.
    const QString file = entry->Tag.isEmpty() ? QStringLiteral("（无图片）") : QFileInfo(entry->Tag).fileName();
    entry->setToolTip(QStringLiteral("ID：%1\n文件：%2").arg(id).arg(file));
}

void Form2::showFileState()
{
    const MapDocument& document = m_editor.document();
    const QString name
        = document.fileName().isEmpty() ? QStringLiteral("（新地图）") : QFileInfo(document.fileName()).fileName();
    FileLabel->setText(QStringLiteral("当前文件：%1%2")
                           .arg(name, document.isModified() ? QStringLiteral("（已修改，未保存）") : QString()));
    // The label shows only the file name; the tooltip holds the full path, which is empty for a
    // new map.
    FileLabel->setToolTip(document.fileName());
}

void Form2::showNotice(const QString& text)
{
    NoticeLabel->setText(text);
    // The tooltip repeats the notice, so text beyond the label's two lines can still be read.
    NoticeLabel->setToolTip(text);
}

void Form2::showLayer(Layer layer)
{
    Command4->setText(layer == Layer::Background ? EditingBackgrounds : EditingThings);
}

void Form2::buildShortcuts()
{
    QUndoStack& undo = m_editor.document().undoStack();
    // QUndoStack's actions enable themselves and carry the step's name as the stack changes; redo
    // answers both Ctrl+Y and Ctrl+Shift+Z.
    QAction* undoAction = undo.createUndoAction(this);
    undoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    QAction* redoAction = undo.createRedoAction(this);
    redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    auto* save = new QAction(this);
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(save, &QAction::triggered, this, [this] { common::guarded([this] { saveMap(); }); });
    auto* open = new QAction(this);
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(open, &QAction::triggered, this, [this] { common::guarded([this] { Command3_Click(); }); });
    // Kept so shortcutActions can hand the same actions to the canvas; addActions makes them work
    // while this window has focus.
    m_shortcuts = {undoAction, redoAction, save, open};
    addActions(m_shortcuts);
}

QList<QAction*> Form2::shortcutActions() const
{
    return m_shortcuts;
}

void Form2::pickBrush(Layer layer, const QString& id)
{
    bool number = false;
    // An id counts only when isSafeId accepts it and toInt succeeds. For example, "-5" on the
    // thing layer selects thing entry 5, "0" works on either layer, and "-5" on the background
    // layer fails both tests and only changes the caption.
    const int n = common::isSafeId(id) ? id.toInt(&number) : 0;
    if (number && layer == Layer::Background && n >= 0 && m_backgrounds->entry(n)) {
        Image1_Click(n);
        return;
    }
    if (number && layer == Layer::Thing && n <= 0 && m_things->entry(-n)) {
        Image2_Click(-n);
        return;
    }
    // The brush stays what it was.
    Label2->setText(QStringLiteral("ID “%1” 没有对应的图片，画笔不变").arg(id));
}

void Form2::showPreview(const common::Sprite* entry)
{
    // The preview is cleared for a missing entry or one without a picture, such as background
    // entry 0.
    if (entry && entry->hasPicture())
        Image3->setPixmap(entry->picture());
    else
        Image3->clear();
}

void Form2::Image1_Click(int k)
{
    // A background brush is the entry index itself, stored as a 16-bit number.
    m_editor.CurrentBrush = std::int16_t(k);
    Label2->setText(QStringLiteral("当前选择背景图片ID:") + QString::number(k));
    showPreview(m_backgrounds->entry(k));
}

void Form2::Image2_Click(int k)
{
    // A thing brush is the entry index negated, so thing entry 5 is brush -5.
    m_editor.CurrentBrush = std::int16_t(-k);
    Label2->setText(QStringLiteral("当前选择物体图片ID:-") + QString::number(k));
    showPreview(m_things->entry(k));
}

void Form2::Image1_DblClick(int k)
{
    replaceEntry(*m_backgrounds, k);
}

void Form2::Image2_DblClick(int k)
{
    replaceEntry(*m_things, k);
}

void Form2::replaceEntry(Palette& palette, int k)
{
    common::Sprite* entry = palette.entry(k);
    // A double-click with no such entry does nothing.
    if (!entry)
        return;
    // Nothing chosen: the entry stays as it was, without a message.
    const QString chosen = m_editor.chooseFile(this, ChooseMode::Open);
    if (chosen.isEmpty())
        return;
    // The entry keeps the chosen file's full path, so painting with it finds
    // the file whatever folder later dialogs visit. A file that is no picture
    // leaves the entry as it was.
    const auto picture = common::readPicture(chosen);
    if (!picture) {
        showMessage(this, QStringLiteral("错误"));
        return;
    }
    // The tag changes only after the picture was read, so it always names a file that read as a
    // picture.
    entry->setPicture(*picture);
    entry->Tag = chosen;
    // The palette's address tells which layer it belongs to, so a thing entry's tip gets the
    // negated ID.
    setEntryTip(palette, k, &palette == m_things.get() ? -k : k);
    showMessage(this, QStringLiteral("加载成功！"));
}

void Form2::closeEvent(QCloseEvent* event)
{
    // Closing the tool window ends the editor, once unsaved changes are settled.
    if (!settleUnsavedChanges()) {
        // Ignoring the event keeps the window open when the user cancelled or the save failed.
        event->ignore();
        return;
    }
    event->accept();
    // The editor ends only after the event is accepted.
    m_editor.endProgram(0);
}

} // namespace mapsmith
