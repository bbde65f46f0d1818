// The tool window's command buttons: save, load, edited layer, exit.
#include "canvas/form1.h"
#include "commands/layers.h"
#include "commands/mapio.h"
#include "editor.h"
#include "palettes/form2.h"

#include "common/messages.h"

#include <QCoreApplication>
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
    common::showMessage(this, QMessageBox::Warning, QCoreApplication::applicationName(),
                        QStringLiteral("地图文件未能保存：%1\n原因：%2").arg(path, reason));
}

void Form2::Command3_Click()
{
    const QString path = m_editor.chooseFile(this, ChooseMode::Open);
    if (path.isEmpty())
        return;
    Form1& canvas = m_editor.canvas();
    loadCells(path, canvas.Image1, canvas.Image2);
}

void Form2::Command4_Click()
{
    Form1& canvas = m_editor.canvas();
    Command4->setText(switchLayer(Command4->text(), canvas.Image1, canvas.Image2));
}

void Form2::Command2_Click()
{
    if (common::askYesNo(this, QStringLiteral("警告"), QStringLiteral("确定要退出？？")))
        m_editor.endProgram(0);
}

} // namespace mapsmith
