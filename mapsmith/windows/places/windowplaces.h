#pragma once
// Where the map maker left the editor's windows, remembered between runs,
// and where a window goes the first time so that it buries none of the
// others. Each window opens where it was left, pulled back onto the screen
// if the screen has shrunk or is gone; with nothing remembered (the first
// run, or no settings given, as in the tests) it opens clear of the editor's
// other windows where the screen has room for it, else where it always did.
// A window's place is remembered a short pause after it was moved or
// resized, so that a crash keeps it too.
//
// Any window takes part with two calls: openClear() before its first
// showing, track() once (the picture window, say:
// `places.openClear(window, "pictures"); places.track(window, "pictures");`).
#include "places/clearplace.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QSettings;
class QWidget;

namespace common {
class Timer;
}

namespace mapsmith {

// The top-left corner for a window whose frame (with its title bar) would
// lie at `frame`, moved as little as needed to lie within `available`; a
// window larger than the room keeps its top-left corner in it.
QPoint keptOnScreen(const QRect& frame, const QRect& available);

class WindowPlaces : public QObject {
public:
    // How long after the last move or resize the places are written.
    static constexpr int RememberDelayMs = 500;

    // Remembers in these settings (none: nothing is remembered or restored).
    explicit WindowPlaces(std::unique_ptr<QSettings> settings = {});
    ~WindowPlaces();
    WindowPlaces(const WindowPlaces&) = delete;
    WindowPlaces& operator=(const WindowPlaces&) = delete;

    void setSettings(std::unique_ptr<QSettings> settings);
    bool remembers() const { return m_settings != nullptr; }

    // The place remembered for a window, if any.
    std::optional<QPoint> remembered(const QString& name) const;
    // Moves the window to its remembered place, kept on the screen it is
    // on (or the primary screen); nothing when none is remembered.
    void restore(QWidget& window, const QString& name) const;
    // Remembers where the window is now (written at once).
    void remember(const QWidget& window, const QString& name);
    // The same for a window of another program (the play-test's game),
    // whose place it tells.
    void rememberPlace(const QString& name, QPoint place);
    // Where a window of another program with a frame of `size` goes: its
    // remembered place, kept on the screen, else clear of the tracked
    // windows that are shown (where there is not room for that, of the
    // canvas and the tool window, opened first); where the screen has no
    // room for that either, over as little of them as can be.
    std::optional<QPoint> placeFor(const QString& name, QSize size) const;

    // The window takes part: it is kept clear of by the windows opened after
    // it, and its place is remembered a short pause after each move or
    // resize while it is shown.
    void track(QWidget& window, const QString& name);
    // Before the window's first showing: its remembered place, else a place
    // clear of the tracked windows that are shown, where the screen has
    // room. False when it was left where it was (no room).
    bool openClear(QWidget& window, const QString& name);
    // The frames of the tracked windows that are shown, but `except`.
    std::vector<QRect> shownFrames(const QWidget* except = nullptr) const;
    // The frame the window will have once shown: its size with the title bar
    // and borders of a window already shown (none yet: its own frame).
    QRect expectedFrame(const QWidget& window) const;
    // Remembers every tracked window that is shown (the pause's end, and
    // the program's).
    void rememberShown();
    common::Timer* rememberTimer() const { return m_rememberTimer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Tracked {
        QPointer<QWidget> window;
        QString name;
    };
    std::unique_ptr<QSettings> m_settings;
    std::vector<Tracked> m_tracked;
    common::Timer* m_rememberTimer = nullptr;
};

} // namespace mapsmith
