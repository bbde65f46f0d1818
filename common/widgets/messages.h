#pragma once
// The programs' message boxes, with their buttons in the programs' own
// language. Only the programs' screens and start-up show these; the
// libraries report failures as values and leave the telling to them.
#include <QMessageBox>
#include <QString>

#include <initializer_list>
#include <utility>

class QWidget;

namespace common {

class GameError;

// A box titled with the program's name offering the given buttons, each
// with its caption; the first is the default, `escape` what closing the box
// answers. Returns the button chosen.
QMessageBox::StandardButton ask(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                std::initializer_list<std::pair<QMessageBox::StandardButton, QString>> buttons,
                                QMessageBox::StandardButton escape);

// A box with one button, "确定".
void showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text);

// A box without icon asking Yes ("是") or No ("否"); true for Yes.
bool askYesNo(QWidget* parent, const QString& title, const QString& text);

// The programs' handling of a failure that nothing handled: the report on
// stderr and in a box titled with the program's name, then the end.
void showFatalReportAndEnd(const GameError& error);

} // namespace common
