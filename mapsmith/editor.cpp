#include "editor.h"

#include "canvas/form1.h"
#include "commands/mapio.h"
#include "document/mapdocument.h"
#include "palettes/form2.h"
#include "recovery/recoverywriter.h"
#include "splash/form3.h"

#include "common/errors.h"
#include "common/messages.h"
#include "common/paths.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace mapsmith {

Q_LOGGING_CATEGORY(lcStart, "mapsmith.start")

QString dialogChooser(QWidget* parent, ChooseMode mode)
{
    // The dialog opens where the last file was chosen, in every editor of the
    // run; the process's current directory is never changed, since every
    // path the editor keeps is full.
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
    common::showMessage(parent, QMessageBox::NoIcon, QCoreApplication::applicationName(), text);
}

Editor::Editor()
    : m_chooser(dialogChooser)
    , m_end([](int code) { common::endProgram(code); })
{
}

Editor::~Editor()
{
    // A recovery write under way ends first; the tool window refers to the
    // canvas, the canvas to the splash, both to the document.
    m_recovery.reset();
    m_form2.reset();
    m_form1.reset();
    m_form3.reset();
    m_document.reset();
}

MapDocument& Editor::document()
{
    if (!m_document) {
        // As the canvas build makes every cell.
        m_document = std::make_unique<MapDocument>(CellValue{QStringLiteral("2"), common::dataPath(u"\\pic\\2.jpg")},
                                                   CellValue{QStringLiteral("0"), common::dataPath(u"\\thi\\0.gif")});
        QUndoStack& undo = m_document->undoStack();
        QObject::connect(&undo, &QUndoStack::indexChanged, m_document.get(), [this] { documentChanged(); });
        QObject::connect(&undo, &QUndoStack::cleanChanged, m_document.get(), [this] { documentChanged(); });
    }
    return *m_document;
}

void Editor::setRecoveryFolder(const QString& folder)
{
    m_recovery.reset();
    if (folder.isEmpty())
        return;
    m_recovery = std::make_unique<RecoveryWriter>(RecoveryFile(folder), [this] {
        return RecoveryData{document().fileName(), document().ids()};
    });
    m_recovery->onResult = [this](const QString& failure) {
        if (!hasTools())
            return;
        // Never a box in the middle of painting: one line below the commands.
        tools().showNotice(failure.isEmpty() ? QString() : QStringLiteral("自动恢复文件未能写入：%1").arg(failure));
    };
}

void Editor::documentChanged()
{
    if (!m_recovery)
        return;
    // Back at the saved state there is nothing to recover.
    if (document().isModified())
        m_recovery->changed();
    else
        m_recovery->discard();
}

void Editor::mapSavedOrDiscarded()
{
    if (m_recovery)
        m_recovery->discard();
}

void Editor::offerRecovery()
{
    if (!m_recovery || !m_recovery->file().exists())
        return;
    const RecoveryFile& file = m_recovery->file();
    QString reason;
    const auto data = file.read(&reason);
    if (!data) {
        const QString aside = file.setAside(QStringLiteral("damaged"));
        showMessage(&tools(),
                    aside.isEmpty()
                        ? QStringLiteral("自动恢复文件无法使用，也无法移开：%1\n原因：%2").arg(file.path(), reason)
                        : QStringLiteral("自动恢复文件无法使用，已移到：%1\n原因：%2").arg(aside, reason));
        return;
    }
    const QString belongs = data->fileName.isEmpty() ? QStringLiteral("新地图") : data->fileName;
    QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(),
                    QStringLiteral("发现上次未保存的工作（%1），是否恢复？").arg(belongs), QMessageBox::NoButton,
                    &tools());
    box.addButton(QMessageBox::Yes)->setText(QStringLiteral("恢复"));
    box.addButton(QMessageBox::No)->setText(QStringLiteral("不恢复"));
    box.setDefaultButton(QMessageBox::Yes);
    if (box.exec() == QMessageBox::Yes) {
        document().restore(cellsForIds(data->ids), data->fileName);
        return;
    }
    // Not restored, yet not lost: kept beside, and not offered again.
    file.setAside(QStringLiteral("declined"));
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

void Editor::start()
{
    splash().show();
}

void Editor::showCanvas()
{
    // Building the canvas is its load: the grid, with the splash's progress
    // bar following it. Then the tool window comes up, the splash goes and
    // the canvas is shown, in that order.
    Form1& form1 = canvas();
    tools().show();
    // The editing keys work whichever of the two windows is active.
    form1.addActions(tools().shortcutActions());
    splash().hide();
    form1.show();
    offerRecovery();
    if (m_startMap.isEmpty())
        return;
    // Only once: the splash is hidden now and nothing shows the canvas again.
    const QString path = std::exchange(m_startMap, QString());
    // Work just restored is not replaced unasked: the question a load asks.
    if (!tools().settleUnsavedChanges())
        return;
    if (!tools().loadMapFile(path))
        qCWarning(lcStart).noquote() << QStringLiteral("地图文件未能载入：%1").arg(path);
}

} // namespace mapsmith
