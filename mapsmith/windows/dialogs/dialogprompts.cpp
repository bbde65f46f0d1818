#include "dialogs/dialogprompts.h"

#include "common/core/elide.h"
#include "common/widgets/messages.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace mapsmith {

namespace {
QMessageBox::StandardButton buttonFor(Answer answer)
{
    switch (answer) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::Save: return QMessageBox::Save;
    case Answer::Discard: return QMessageBox::Discard;
    }
    return QMessageBox::Cancel;
}

// The file types of the map dialogs.
const QString AllFiles = QStringLiteral("所有文件 (*)");
const QString AnyMaps = QStringLiteral("地图文件 (*.txt *.tmx *.tmj *.json)");
const QString TextMaps = QStringLiteral("游戏地图文件 (*.txt)");
const QString TmxMaps = QStringLiteral("Tiled 地图 TMX (*.tmx)");
const QString JsonMaps = QStringLiteral("Tiled 地图 JSON (*.tmj *.json)");
const QString Pictures = QStringLiteral("图片 (*.jpg *.jpeg *.gif *.png *.bmp)");

QMessageBox::Icon iconFor(Tone tone)
{
    switch (tone) {
    case Tone::Plain: return QMessageBox::NoIcon;
    case Tone::Question: return QMessageBox::Question;
    case Tone::Warning: return QMessageBox::Warning;
    }
    return QMessageBox::NoIcon;
}
} // namespace

namespace {
// The file dialog in its open mode for one or several existing files, or
// in its save mode; the paths chosen, none when cancelled.
QStringList runFileDialog(QWidget* parent, ChooseMode mode, bool many)
{
    // The dialog opens where the last file was chosen, in every editor of the
    // run; the process's current directory is never changed, since every
    // path the editor keeps is full.
    static QString lastFolder;
    QFileDialog dialog(parent, mode == ChooseMode::Save ? QStringLiteral("保存") : QStringLiteral("打开"), lastFolder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode == ChooseMode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(mode == ChooseMode::Save ? QFileDialog::AnyFile
                       : many                   ? QFileDialog::ExistingFiles
                                                : QFileDialog::ExistingFile);
    // Every file stays offered first (a map file may have any name: it is a
    // plain map file unless its suffix names another format). Saving with a
    // file type chosen gives a name without a suffix that type's suffix. The
    // open dialog also chooses the palettes' pictures and pictures to import.
    const QStringList filters = mode == ChooseMode::Save ? QStringList{AllFiles, TextMaps, TmxMaps, JsonMaps}
                                                         : QStringList{AllFiles, AnyMaps, TmxMaps, JsonMaps, Pictures};
    dialog.setNameFilters(filters);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(filter == TextMaps   ? QStringLiteral("txt")
                                : filter == TmxMaps  ? QStringLiteral("tmx")
                                : filter == JsonMaps ? QStringLiteral("tmj")
                                                     : QString());
    });
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    if (!chosen.isEmpty())
        lastFolder = QFileInfo(chosen.front()).absolutePath();
    return chosen;
}
} // namespace

QString dialogChooser(QWidget* parent, ChooseMode mode)
{
    return runFileDialog(parent, mode, false).value(0);
}

QStringList dialogFilesChooser(QWidget* parent)
{
    return runFileDialog(parent, ChooseMode::Open, true);
}

DialogPrompts::DialogPrompts(std::function<QWidget*()> parent)
    : m_parent(std::move(parent))
    , m_chooser(dialogChooser)
    , m_manyChooser(dialogFilesChooser)
{
}

QString DialogPrompts::chooseFile(ChooseMode mode)
{
    const QString chosen = m_chooser ? m_chooser(m_parent(), mode) : QString();
    if (chosen.isEmpty())
        return QString();
    const QFileInfo info(chosen);
    if (mode == ChooseMode::Open && !info.isFile())
        return QString();
    return info.absoluteFilePath();
}

QStringList DialogPrompts::chooseFiles()
{
    if (!m_manyChooser)
        return Prompts::chooseFiles();
    QStringList files;
    for (const QString& chosen : m_manyChooser(m_parent())) {
        if (const QFileInfo info(chosen); info.isFile())
            files << info.absoluteFilePath();
    }
    return files;
}

Answer DialogPrompts::ask(const Question& question)
{
    QMessageBox box(iconFor(question.tone),
                    question.title.isEmpty() ? QCoreApplication::applicationName() : question.title,
                    common::elidedText(question.text, common::ShownTextChars), QMessageBox::NoButton, m_parent());
    for (const auto& [answer, caption] : question.answers)
        box.addButton(buttonFor(answer))->setText(caption);
    if (!question.answers.empty())
        box.setDefaultButton(buttonFor(question.answers.front().first));
    box.setEscapeButton(buttonFor(question.escape));
    const int chosen = box.exec();
    for (const auto& offered : question.answers) {
        if (chosen == buttonFor(offered.first))
            return offered.first;
    }
    return question.escape;
}

void DialogPrompts::tell(Tone tone, const QString& text)
{
    common::showMessage(m_parent(), iconFor(tone), QCoreApplication::applicationName(), text);
}

} // namespace mapsmith
