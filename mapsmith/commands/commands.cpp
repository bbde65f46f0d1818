// The tool window's command buttons: save, load, edited layer, exit.
#include "canvas/form1.h"
#include "commands/layers.h"
#include "commands/mapio.h"
#include "editor.h"
#include "palettes/form2.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace mapsmith {

void Form2::Command1_Click()
{
    const QString path = m_editor.chooseFile(this, ChooseMode::Save);
    if (path.isEmpty())
        return;
    Form1& canvas = m_editor.canvas();
    QString reason;
    if (saveCells(path, canvas.Image1, canvas.Image2, &reason))
        return;
    // The old file is untouched and the canvas as it was; the user may try
    // another place.
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(),
                    QStringLiteral("地图文件未能保存：%1\n原因：%2").arg(path, reason), QMessageBox::Ok, this);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

void Form2::Command3_Click()
{
    const QString path = m_editor.chooseFile(this, ChooseMode::Open);
    if (path.isEmpty())
        return;
    loadMapFile(path);
}

bool Form2::loadMapFile(const QString& path)
{
    // As after the dialog: only an existing file is a choice; what it holds
    // is read by the skipping rules, so a short, damaged or unreadable file
    // still loads what it can.
    if (!QFileInfo(path).isFile())
        return false;
    Form1& canvas = m_editor.canvas();
    loadCells(QFileInfo(path).absoluteFilePath(), canvas.Image1, canvas.Image2);
    return true;
}

void Form2::Command4_Click()
{
    Form1& canvas = m_editor.canvas();
    Command4->setText(switchLayer(Command4->text(), canvas.Image1, canvas.Image2));
}

void Form2::Command2_Click()
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("警告"), QStringLiteral("确定要退出？？"),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否"));
    if (box.exec() == QMessageBox::Yes)
        m_editor.endProgram(0);
}

} // namespace mapsmith
