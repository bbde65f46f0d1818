#pragma once
// Answering modal widgets in tests: whatever comes up modally (a message box,
// a file dialog, a screen shown modally) is handed to a handler while the
// driver lives, as a user would answer it.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace testing_support {

// Runs while it lives: each modal widget that comes up (a message box, a file
// dialog) is handed once to the handler, which answers it.
class ModalDriver {
public:
    explicit ModalDriver(std::function<void(QWidget*)> handler)
        : m_handler(std::move(handler))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    int handled() const { return int(m_seen.size()); }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        for (const auto& seen : m_seen) {
            if (seen == modal)
                return;
        }
        m_seen.emplace_back(modal);
        // Answered from a timer of its own: while this one's handler runs,
        // Qt does not fire it again, and an answer may open the next modal
        // widget (a question about replacing a file) inside its own.
        QTimer::singleShot(0, modal, [this, modal] { m_handler(modal); });
    }

    std::function<void(QWidget*)> m_handler;
    std::vector<QPointer<QWidget>> m_seen;
    QTimer m_timer;
};

struct SeenBox {
    QString title;
    QString text;
};

// Answers every message box with the given button and records what it said.
class MessageBoxes {
public:
    explicit MessageBoxes(QMessageBox::StandardButton answer = QMessageBox::Ok)
        : m_driver([this, answer](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box)
                return;
            seen.push_back({box->windowTitle(), box->text()});
            QAbstractButton* button = box->button(answer);
            if (!button) {
                ADD_FAILURE() << "message box without the expected button: " << box->text().toStdString();
                box->reject();
                return;
            }
            buttons.push_back(button->text());
            button->click();
        })
    {
    }

    std::vector<SeenBox> seen;
    std::vector<QString> buttons;

private:
    ModalDriver m_driver;
};

} // namespace testing_support
