/*
 * Builds the programs' modal message boxes on QMessageBox, each run with exec() so the call
 * returns only once the box is answered. showMessage and askYesNo shorten their text to
 * ShownTextChars with elidedText, while ask shows its text whole. showFatalReportAndEnd prints the
 * report first, shows a box when an application object exists, then ends with status 1.
 */
#include "common/widgets/messages.h"

#include "common/core/elide.h"
#include "common/core/errors.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPushButton>

namespace common {

QMessageBox::StandardButton ask(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                std::initializer_list<std::pair<QMessageBox::StandardButton, QString>> buttons,
                                QMessageBox::StandardButton escape)
{
    // NoButton here, so the box offers only the buttons listed below.
    QMessageBox box(icon, QCoreApplication::applicationName(), text, QMessageBox::NoButton, parent);
    for (const auto& [button, caption] : buttons)
        box.addButton(button)->setText(caption);
    // The list must not be empty: its first entry is read without a check.
    box.setDefaultButton(buttons.begin()->first);
    box.setEscapeButton(escape);
    return QMessageBox::StandardButton(box.exec());
}

void showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text)
{
    QMessageBox box(icon, title, elidedText(text, ShownTextChars), QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

bool askYesNo(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, title, elidedText(text, ShownTextChars), QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否"));
    return box.exec() == QMessageBox::Yes;
}

void showFatalReportAndEnd(const GameError& error)
{
    printFatalReport(error);
    // Without an application object no box is shown, and the printed report is all that remains.
    if (QCoreApplication::instance())
        QMessageBox::critical(nullptr, QCoreApplication::applicationName(), fatalMessage(error));
    endProgram(1);
}

} // namespace common
