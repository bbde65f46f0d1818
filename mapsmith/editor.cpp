#include "editor.h"

#include "canvas/form1.h"
#include "palettes/form2.h"
#include "splash/form3.h"

#include "common/errors.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMessageBox>

#include <utility>

namespace mapsmith {

Q_LOGGING_CATEGORY(lcStart, "mapsmith.start")

QString dialogChooser(QWidget* parent, ChooseMode mode)
{
    // The dialog opens where the last file was chosen; the process's current
    // directory is never changed, since every path the editor keeps is full.
    static QString lastFolder;
    QFileDialog dialog(parent, mode == ChooseMode::Save ? QStringLiteral("保存") : QStringLiteral("打开"), lastFolder,
                       QStringLiteral("所有文件(*)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode == ChooseMode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(mode == ChooseMode::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QString chosen = dialog.selectedFiles().value(0);
    if (!chosen.isEmpty())
        lastFolder = QFileInfo(chosen).absolutePath();
    return chosen;
}

void showMessage(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

Editor::Editor()
    : m_chooser(dialogChooser)
    , m_end([](int code) { common::endProgram(code); })
{
}

Editor::~Editor()
{
    // The tool window refers to the canvas, the canvas to the splash.
    m_form2.reset();
    m_form1.reset();
    m_form3.reset();
}

Form3& Editor::splash()
{
    if (!m_form3)
        m_form3 = std::make_unique<Form3>(*this);
    return *m_form3;
}

Form1& Editor::canvas()
{
    if (!m_form1)
        m_form1 = std::make_unique<Form1>(*this);
    return *m_form1;
}

Form2& Editor::tools()
{
    if (!m_form2)
        m_form2 = std::make_unique<Form2>(*this);
    return *m_form2;
}

QString Editor::chooseFile(QWidget* parent, ChooseMode mode)
{
    const QString chosen = m_chooser ? m_chooser(parent, mode) : QString();
    if (chosen.isEmpty())
        return QString();
    const QFileInfo info(chosen);
    if (mode == ChooseMode::Open && !info.isFile())
        return QString();
    return info.absoluteFilePath();
}

void Editor::endProgram(int code)
{
    if (m_end)
        m_end(code);
}

void Editor::showCanvas()
{
    canvas().show();
    if (m_startMap.isEmpty())
        return;
    // Only once: the splash is hidden now and nothing shows the canvas again.
    const QString path = std::exchange(m_startMap, QString());
    if (!tools().loadMapFile(path))
        qCWarning(lcStart).noquote() << QStringLiteral("找不到地图文件：%1").arg(path);
}

} // namespace mapsmith
