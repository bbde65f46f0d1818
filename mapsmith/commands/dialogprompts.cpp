/*
 * Turns the editor's prompts (choosing a file, asking a question with a set of answers, telling a
 * message) into Qt dialogs. DialogPrompts keeps a callback that gives the parent widget, called
 * anew at each prompt so that the dialog attaches to the window of that moment, and a chooser
 * function that starts as dialogChooser. buttonFor and iconFor map the Answer and Tone values to
 * Qt's standard buttons and icons. ask maps the clicked button back through the same buttonFor
 * table.
 */
#include "commands/dialogprompts.h"

#include "common/elide.h"
#include "common/messages.h"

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
    // Reached only for a value outside the enum; it is treated as Cancel.
    return QMessageBox::Cancel;
}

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
    // A save may name a file that does not exist yet; an open accepts only an existing file.
    dialog.setFileMode(mode == ChooseMode::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) gives an empty string rather than failing when the dialog returned no file.
    const QString chosen = dialog.selectedFiles().value(0);
    // Cancelling or an empty choice keeps the previous folder for the next dialog.
    if (!chosen.isEmpty())
        lastFolder = QFileInfo(chosen).absolutePath();
    return chosen;
}

DialogPrompts::DialogPrompts(std::function<QWidget*()> parent)
    : m_parent(std::move(parent))
    , m_chooser(dialogChooser)
{
}

QString DialogPrompts::chooseFile(ChooseMode mode)
{
    // Without a chooser, the result is the same as a cancelled dialog.
    const QString chosen = m_chooser ? m_chooser(m_parent(), mode) : QString();
    if (chosen.isEmpty())
        return QString();
    const QFileInfo info(chosen);
    // The path is checked again here: for an open, anything that is not a regular file at this
    // moment, such as a folder, gives an empty result, as a cancel does.
    if (mode == ChooseMode::Open && !info.isFile())
        return QString();
    return info.absoluteFilePath();
}

Answer DialogPrompts::ask(const Question& question)
{
    QMessageBox box(iconFor(question.tone),
                    question.title.isEmpty() ? QCoreApplication::applicationName() : question.title,
                    common::elidedText(question.text, common::ShownTextChars), QMessageBox::NoButton, m_parent());
    for (const auto& [answer, caption] : question.answers)
        box.addButton(buttonFor(answer))->setText(caption);
    // The first offered answer becomes the default button that Enter presses.
    if (!question.answers.empty())
        box.setDefaultButton(buttonFor(question.answers.front().first));
    box.setEscapeButton(buttonFor(question.escape));
    const int chosen = box.exec();
    for (const auto& offered : question.answers) {
        if (chosen == buttonFor(offered.first))
            return offered.first;
    }
    // A result that matches no offered answer, such as a box closed by other means, counts as the
    // escape answer.
    return question.escape;
}

void DialogPrompts::tell(Tone tone, const QString& text)
{
    common::showMessage(m_parent(), iconFor(tone), QCoreApplication::applicationName(), text);
}

} // namespace mapsmith
