// The tool window's command buttons (save, load, edited layer, exit) and the
// saving and loading behind them and behind Ctrl+S and Ctrl+O.
#include "canvas/form1.h"
#include "commands/layers.h"
#include "commands/mapio.h"
#include "editor.h"
#include "palettes/form2.h"

#include "common/mapfile.h"
#include "common/messages.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace mapsmith {

namespace {
// Cells whose background id names no picture: the game shows them empty.
int cellsWithoutBackground(const MapDocument& document)
{
    int count = 0;
    QString lastId;
    bool lastNamed = true;
    for (int i = 0; i < common::MapCellCount; ++i) {
        const QString& id = document.cell(Layer::Background, i).id;
        if (i == 0 || id != lastId) {
            lastId = id;
            lastNamed = editorPicture(Layer::Background, id).has_value();
        }
        count += lastNamed ? 0 : 1;
    }
    return count;
}
} // namespace

void Form2::Command1_Click()
{
    saveMapAs();
}

bool Form2::saveMapAs()
{
    const QString path = m_editor.chooseFile(this, ChooseMode::Save);
    if (path.isEmpty())
        return false;
    return saveMapTo(path);
}

bool Form2::saveMap()
{
    const QString current = m_editor.document().fileName();
    return current.isEmpty() ? saveMapAs() : saveMapTo(current);
}

bool Form2::saveMapTo(const QString& path)
{
    MapDocument& document = m_editor.document();
    const int empty = cellsWithoutBackground(document);
    if (empty > 0) {
        const QString text = QStringLiteral("有 %1 个格子没有背景图片，游戏中会显示为空白。\n仍要保存吗？").arg(empty);
        if (common::ask(this, QMessageBox::Question, text,
                        {{QMessageBox::Ok, QStringLiteral("保存")}, {QMessageBox::Cancel, QStringLiteral("取消")}},
                        QMessageBox::Cancel)
            != QMessageBox::Ok)
            return false;
    }
    QString reason;
    if (!saveDocument(path, document, &reason)) {
        // The old file is untouched and the map as it was; the user may try
        // another place.
        common::showMessage(this, QMessageBox::Warning, QCoreApplication::applicationName(),
                            QStringLiteral("地图文件未能保存：%1\n原因：%2").arg(path, reason));
        return false;
    }
    m_editor.mapSavedOrDiscarded();
    return true;
}

bool Form2::settleUnsavedChanges()
{
    MapDocument& document = m_editor.document();
    if (!document.isModified())
        return true;
    QString text = QStringLiteral("地图已修改，是否保存？");
    if (!document.fileName().isEmpty())
        text += QLatin1Char('\n') + document.fileName();
    switch (common::ask(this, QMessageBox::Warning, text,
                        {{QMessageBox::Save, QStringLiteral("保存")},
                         {QMessageBox::Discard, QStringLiteral("不保存")},
                         {QMessageBox::Cancel, QStringLiteral("取消")}},
                        QMessageBox::Cancel)) {
    case QMessageBox::Save: return saveMap();
    case QMessageBox::Discard: m_editor.mapSavedOrDiscarded(); return true;
    default: return false;
    }
}

void Form2::Command3_Click()
{
    if (!settleUnsavedChanges())
        return;
    const QString path = m_editor.chooseFile(this, ChooseMode::Open);
    if (path.isEmpty())
        return;
    loadMapFile(path);
}

bool Form2::loadMapFile(const QString& path)
{
    QString reason;
    const auto read = readMapForEditor(path, &reason);
    if (!read) {
        // Nothing changes: the map, the canvas and the file it belongs to stay.
        common::showMessage(this, QMessageBox::Warning, QCoreApplication::applicationName(),
                            QStringLiteral("地图文件无法读取：%1\n原因：%2").arg(path, reason));
        return false;
    }
    const MapCells cells = cellsForIds(read->ids);
    m_editor.document().load(cells, QFileInfo(path).absoluteFilePath());

    int withoutPicture = 0;
    for (std::size_t i = 0; i < cells.background.size(); ++i)
        withoutPicture += cells.background[i].picture.isEmpty() || cells.thing[i].picture.isEmpty() ? 1 : 0;
    if (withoutPicture == 0) {
        showNotice(QString());
    } else {
        const QString head = read->firstLines.isEmpty() ? QStringLiteral("（文件是空的）")
                                                        : read->firstLines.join(QStringLiteral(" ｜ "));
        // One pass over the text: a "%2" in the file's name or lines stays as it is.
        showNotice(QStringLiteral("%1：%2 个格子没有图片（画布上用红叉标出）。文件开头：%3")
                       .arg(QFileInfo(path).fileName(), QString::number(withoutPicture), head));
    }
    return true;
}

void Form2::Command4_Click()
{
    MapDocument& document = m_editor.document();
    document.setLayer(document.layer() == Layer::Thing ? Layer::Background : Layer::Thing);
}

void Form2::Command2_Click()
{
    // With unsaved changes, their question takes the place of the plain one.
    if (m_editor.document().isModified()) {
        if (settleUnsavedChanges())
            m_editor.endProgram(0);
        return;
    }
    if (common::askYesNo(this, QStringLiteral("警告"), QStringLiteral("确定要退出？？")))
        m_editor.endProgram(0);
}

} // namespace mapsmith
