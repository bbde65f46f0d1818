#include "commands/mapactions.h"

#include "commands/mapio.h"
#include "recovery/recovery.h"

#include <QFileInfo>

#include <algorithm>

namespace mapsmith {

namespace {
// The notice after loading a map of another editor's format: the cells
// without a picture, and what the file held that the map could not take.
QString otherFormatNotice(const QString& name, int withoutPicture, const QStringList& findings)
{
    // The line under the buttons has room for a few (the tooltip shows the
    // same text); `mapsmith --convert` lists every one.
    constexpr int Shown = 2;
    QStringList parts;
    if (withoutPicture > 0)
        parts << QStringLiteral("%1 个格子没有图片（画布上用红叉标出）").arg(withoutPicture);
    if (!findings.isEmpty()) {
        QString part = QStringLiteral("%1 处没能带过来：").arg(findings.size())
                     + findings.mid(0, Shown).join(QStringLiteral("；"));
        if (findings.size() > Shown)
            part += QStringLiteral("……");
        parts << part;
    }
    if (parts.isEmpty())
        return QString();
    return name + QStringLiteral("：") + parts.join(QStringLiteral("；"));
}
} // namespace

MapActions::MapActions(MapDocument& document, Prompts& prompts, QObject* parent)
    : QObject(parent)
    , m_document(document)
    , m_prompts(prompts)
{
}

MapActions::~MapActions() = default;

void MapActions::addFormat(std::unique_ptr<MapFormat> format)
{
    m_formats.insert(m_formats.begin(), std::move(format));
}

const MapFormat& MapActions::formatFor(const QString& path) const
{
    for (const auto& format : m_formats) {
        if (format->accepts(path))
            return *format;
    }
    return m_plain;
}

bool MapActions::saveAs()
{
    const QString path = m_prompts.chooseFile(ChooseMode::Save);
    if (path.isEmpty())
        return false;
    return saveMapTo(path);
}

bool MapActions::save()
{
    const QString current = m_document.fileName();
    return current.isEmpty() ? saveAs() : saveMapTo(current);
}

bool MapActions::saveMapTo(const QString& path)
{
    // A file made by another editor that held more than the map could take:
    // writing it over drops that, so the map maker is asked first, each time
    // until the file has been rewritten.
    if (!m_notCarried.isEmpty() && QFileInfo(path).absoluteFilePath() == m_notCarried) {
        const Question question{
            Tone::Warning,
            QString(),
            QStringLiteral("加载这个文件时有些内容没能带过来（见按钮下的提示）。保存会重写整个文件，"
                           "这些内容将从文件中去掉。\n%1\n仍要保存吗？")
                .arg(path),
            {{Answer::Ok, QStringLiteral("保存")}, {Answer::Cancel, QStringLiteral("取消")}},
            Answer::Cancel};
        if (m_prompts.ask(question) != Answer::Ok)
            return false;
    }
    const MapFormat& format = formatFor(path);
    const common::MapIds held = format.held(m_document.ids());
    // Only cells with no background id at all (what a damaged load leaves)
    // show nothing in the game; background 0 is a cleared cell, as painted.
    const auto empty
        = std::count_if(held.background.begin(), held.background.end(), [](const QString& id) { return id.isEmpty(); });
    if (empty > 0) {
        const Question question{
            Tone::Question,
            QString(),
            QStringLiteral("有 %1 个格子没有背景图片，游戏中会显示为空白。\n仍要保存吗？").arg(empty),
            {{Answer::Ok, QStringLiteral("保存")}, {Answer::Cancel, QStringLiteral("取消")}},
            Answer::Cancel};
        if (m_prompts.ask(question) != Answer::Ok)
            return false;
    }
    if (const auto failure = format.write(path, m_document.ids())) {
        // The old file is untouched and the map as it was; the map maker may
        // try another place.
        m_prompts.tell(Tone::Warning,
                       QStringLiteral("地图文件未能保存：%1\n原因：%2").arg(path, failure->description()));
        return false;
    }
    // The map takes what the file holds, as an undo step of its own.
    m_document.markSaved(path, held);
    if (QFileInfo(path).absoluteFilePath() == m_notCarried)
        m_notCarried.clear();
    forgetWork();
    return true;
}

MapActions::Settled MapActions::settleUnsavedChanges()
{
    if (!m_document.isModified())
        return Settled::Nothing;
    QString text = QStringLiteral("地图已修改，是否保存？");
    if (!m_document.fileName().isEmpty())
        text += QLatin1Char('\n') + m_document.fileName();
    const Question question{Tone::Warning,
                            QString(),
                            text,
                            {{Answer::Save, QStringLiteral("保存")},
                             {Answer::Discard, QStringLiteral("不保存")},
                             {Answer::Cancel, QStringLiteral("取消")}},
                            Answer::Cancel};
    switch (m_prompts.ask(question)) {
    case Answer::Save: return save() ? Settled::Nothing : Settled::Cancelled;
    // The work stays recoverable until what the answer was for has happened.
    case Answer::Discard: return Settled::Discarded;
    default: return Settled::Cancelled;
    }
}

void MapActions::load()
{
    const Settled settled = settleUnsavedChanges();
    if (settled == Settled::Cancelled)
        return;
    const QString path = m_prompts.chooseFile(ChooseMode::Open);
    if (path.isEmpty())
        return;
    if (loadMapFile(path) && settled == Settled::Discarded)
        forgetWork();
}

bool MapActions::loadStartMap(const QString& path)
{
    // Work just restored is not replaced unasked: the question a load asks.
    const Settled settled = settleUnsavedChanges();
    if (settled == Settled::Cancelled)
        return true;
    const bool loaded = loadMapFile(path);
    if (loaded && settled == Settled::Discarded)
        forgetWork();
    return loaded;
}

bool MapActions::loadMapFile(const QString& path)
{
    MapFileRead read;
    if (const auto failure = formatFor(path).read(path, read)) {
        // Nothing changes: the map, the canvas and the file it belongs to stay.
        m_prompts.tell(Tone::Warning,
                       QStringLiteral("地图文件无法读取：%1\n原因：%2").arg(path, failure->description()));
        return false;
    }
    if (read.foreignCells > 0 && m_importTiles && !offerTileImport(path, read))
        return false;
    const MapCells cells = cellsForIds(read.ids);
    m_document.load(cells, QFileInfo(path).absoluteFilePath());
    m_notCarried = read.findings.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();

    int withoutPicture = 0;
    for (std::size_t i = 0; i < cells.background.size(); ++i) {
        // Background 0 is a cleared cell, shown as it should be without a picture.
        const bool shown = (!cells.background[i].picture.isEmpty() || cells.background[i].id == QStringLiteral("0"))
                        && !cells.thing[i].picture.isEmpty();
        withoutPicture += shown ? 0 : 1;
    }
    if (!read.plainText) {
        emit notice(otherFormatNotice(QFileInfo(path).fileName(), withoutPicture, read.findings));
    } else if (withoutPicture == 0) {
        emit notice(QString());
    } else {
        const QString head = read.firstLines.isEmpty() ? QStringLiteral("（文件是空的）")
                                                       : read.firstLines.join(QStringLiteral(" ｜ "));
        // One pass over the text: a "%2" in the file's name or lines stays as it is.
        emit notice(QStringLiteral("%1：%2 个格子没有图片（画布上用红叉标出）。文件开头：%3")
                        .arg(QFileInfo(path).fileName(), QString::number(withoutPicture), head));
    }
    return true;
}

bool MapActions::offerTileImport(const QString& path, MapFileRead& read)
{
    const Question question{
        Tone::Question,
        QString(),
        QStringLiteral("“%1”里有 %2 个格子用的图块不是编辑器的图片（地图自己的图片或图块表）。\n\n"
                       "导入：把这些图块作为新图片放进编辑器和游戏的图片文件夹（图块的属性 name、passable、front、"
                       "water 成为它的规则），再打开地图。\n照旧打开：这些格子空着。")
            .arg(QFileInfo(path).fileName())
            .arg(read.foreignCells),
        {{Answer::Yes, QStringLiteral("导入")},
         {Answer::No, QStringLiteral("照旧打开")},
         {Answer::Cancel, QStringLiteral("取消")}},
        Answer::Cancel};
    switch (m_prompts.ask(question)) {
    case Answer::Yes:
        if (const auto failure = m_importTiles(path, read)) {
            // Nothing changes: the map stays, and no picture was written.
            m_prompts.tell(Tone::Warning, QStringLiteral("图块没有导入：%1").arg(failure->description()));
            return false;
        }
        return true;
    case Answer::No: return true;
    default: return false;
    }
}

void MapActions::exit()
{
    // With unsaved changes, their question takes the place of the plain one.
    if (m_document.isModified()) {
        closeWindow();
        return;
    }
    const Question question{Tone::Plain,
                            QStringLiteral("警告"),
                            QStringLiteral("确定要退出？？"),
                            {{Answer::Yes, QStringLiteral("是")}, {Answer::No, QStringLiteral("否")}},
                            Answer::No};
    if (m_prompts.ask(question) == Answer::Yes)
        endProgram();
}

bool MapActions::closeWindow()
{
    const Settled settled = settleUnsavedChanges();
    if (settled == Settled::Cancelled)
        return false;
    if (settled == Settled::Discarded)
        forgetWork();
    endProgram();
    return true;
}

void MapActions::offerRecovery()
{
    if (!m_recovery)
        return;
    for (const RecoveryFile& file : m_recovery->takeLeftBehind()) {
        RecoveryData data;
        if (const auto failure = file.read(data)) {
            const QString aside = file.setAside(QStringLiteral("damaged"));
            m_recovery->release(file);
            m_prompts.tell(
                Tone::Plain,
                aside.isEmpty()
                    ? QStringLiteral("自动恢复文件无法使用，也无法移开：%1\n原因：%2")
                          .arg(file.path(), failure->description())
                    : QStringLiteral("自动恢复文件无法使用，已移到：%1\n原因：%2").arg(aside, failure->description()));
            continue;
        }
        const QString belongs = data.fileName.isEmpty() ? QStringLiteral("新地图") : data.fileName;
        const Question question{Tone::Question,
                                QString(),
                                QStringLiteral("发现上次未保存的工作（%1），是否恢复？").arg(belongs),
                                {{Answer::Yes, QStringLiteral("恢复")}, {Answer::No, QStringLiteral("不恢复")}},
                                Answer::No};
        if (m_prompts.ask(question) == Answer::Yes) {
            m_document.restore(cellsForIds(data.ids), data.fileName);
            // Kept, and held, until the work is saved or given up.
            m_recovery->adopt(file);
            return;
        }
        // Not restored, yet not lost: kept beside, and not offered again.
        file.setAside(QStringLiteral("declined"));
        m_recovery->release(file);
    }
}

void MapActions::forgetWork()
{
    if (m_recovery)
        m_recovery->forget();
}

void MapActions::endProgram()
{
    if (m_end)
        m_end(0);
}

} // namespace mapsmith
