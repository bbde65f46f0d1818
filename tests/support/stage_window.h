#pragma once
// What stage paint tests compare: the window's screen (its backing store, as
// the last paints left it) against a fresh paint of the whole window.
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace testing_support {

// A picture of one colour.
inline QPixmap filledPicture(QSize size, QColor colour)
{
    QPixmap picture(size);
    picture.fill(colour);
    return picture;
}

// Update requests are posted; a few turns of the event loop deliver and
// paint them.
inline void settlePaints()
{
    for (int turn = 0; turn < 3; ++turn)
        QApplication::processEvents();
}

// What the window shows now.
inline QImage shownOnScreen(const QWidget& window)
{
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// What painting the whole window afresh gives.
inline QImage freshPaint(QWidget& window)
{
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace testing_support
