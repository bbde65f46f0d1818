#pragma once
// The map actions' prompts answered by the map maker: Qt's own file dialog
// and message boxes, modal over the tool window.
#include "commands/prompts.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace mapsmith {

// Shows a file dialog and reports the chosen path, or an empty text when the
// user chose nothing.
using FileChooser = std::function<QString(QWidget* parent, ChooseMode mode)>;

// Qt's own (non-native) file dialog, modal over the parent.
QString dialogChooser(QWidget* parent, ChooseMode mode);
// The same dialog choosing several existing files.
QStringList dialogFilesChooser(QWidget* parent);

class DialogPrompts : public Prompts {
public:
    // parent: the window the dialogs and boxes come up over (may give none).
    explicit DialogPrompts(std::function<QWidget*()> parent);

    // Tests put their own chooser in the dialog's place; it then chooses
    // the files of chooseFiles() too, one.
    void setChooser(FileChooser chooser)
    {
        m_chooser = std::move(chooser);
        m_manyChooser = nullptr;
    }

    // Open mode gives the full path of an existing file or nothing; save
    // mode the full path the user named or nothing.
    QString chooseFile(ChooseMode mode) override;
    QStringList chooseFiles() override;
    Answer ask(const Question& question) override;
    void tell(Tone tone, const QString& text) override;

private:
    std::function<QWidget*()> m_parent;
    FileChooser m_chooser;
    std::function<QStringList(QWidget* parent)> m_manyChooser;
};

} // namespace mapsmith
