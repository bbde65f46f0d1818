/*
 * Modal dialogs with Chinese button labels, and the fatal-error report, which also shows its
 * message in a box.
 */
#include "common/messages.h"

#include "common/errors.h"

#include <QAbstractButton>
#include <QCoreApplication>

namespace common {

void showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

bool askYesNo(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否"));
    // Any result but Yes, such as closing the box, counts as no.
    return box.exec() == QMessageBox::Yes;
}

void showFatalReportAndEnd(const GameError& error)
{
    // The report is printed first, so it comes out even when there is no application to show the
    // box.
    printFatalReport(error);
    if (QCoreApplication::instance())
        QMessageBox::critical(nullptr, QCoreApplication::applicationName(), fatalMessage(error));
    endProgram(1);
}

} // namespace common
