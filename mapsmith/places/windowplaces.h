#pragma once
// Where the map maker left the editor's windows, remembered between runs.
// Without anything remembered (the first run, or no settings given, as in
// the tests) every window opens where it always did; afterwards each opens
// where it was left, pulled back onto the screen if the screen has shrunk
// or is gone.
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>

class QSettings;
class QWidget;

namespace mapsmith {

// The top-left corner for a window whose frame (with its title bar) would
// lie at `frame`, moved as little as needed to lie within `available`; a
// window larger than the room keeps its top-left corner in it.
QPoint keptOnScreen(const QRect& frame, const QRect& available);

class WindowPlaces {
public:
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

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace mapsmith
