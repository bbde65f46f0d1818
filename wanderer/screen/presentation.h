#pragma once
// Where and how large the game's screens are shown (screen/screenfit.h has
// the numbers). A screen is a top-level window that holds one stage; a
// dialog is a small window shown over a screen (the bag).
//
// Switched: the display was switched to the screens' size (or, for a game on
// a map file, left as it is), and they are shown exactly as drawn; only on a
// screen smaller than the art are they shrunk to fit whole.
// FullScreen: each screen window covers the whole screen, black, its stage
// enlarged by the largest whole number that fits and centred (shrunk by a
// fraction on a screen smaller than the art).
// Window: each screen is an ordinary movable window of its stage's size
// times the window scale, placed where the player left the last one.
// Dialogs are enlarged alike in both; where they stand is their own affair.
//
// In FullScreen and Window, F11 anywhere in the program switches between the
// two, every window at once.
#include "screen/screenfit.h"
#include "common/widgets/stage.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <optional>
#include <vector>

class QScreen;

namespace common {

class Presentation : public QObject {
public:
    enum class Role { Screen, Dialog };

    static Presentation& instance();

    screenfit::Mode mode() const { return m_mode; }
    // Changes the mode and puts every window in place for it.
    void setMode(screenfit::Mode mode);
    void toggleFullScreen();

    // The size of the screens' art, which the scale is chosen for; the
    // game's 800 x 600 unless set.
    void setArtSize(QSize art) { m_art = art; }
    QSize artSize() const { return m_art; }
    // The scale the window mode uses; 0: the largest whose window fits.
    void setWindowScale(int scale) { m_windowScale = scale; }
    int windowScale() const { return m_windowScale; }
    // The scale in use now on a screen (device pixels per art pixel): 1 when
    // switched; a whole number, or a fraction below 1 where the art would
    // not fit whole.
    qreal scaleOn(const QScreen* screen) const;

    static screenfit::ScreenInfo screenInfo(const QScreen* screen);

    // Puts a window with its stage in place for the mode, and again at every
    // change of mode for as long as the window lives.
    void present(QWidget* window, Stage* stage, Role role = Role::Screen);

    // The title every presented window takes while the display is not
    // switched (a window or the enlarged full screen, between which F11
    // goes), or in every mode; with the display switched the screens keep
    // their own titles. Empty: the screens' own titles always.
    void setTitle(const QString& title, bool inEveryMode = false);

    // Back to the state of a fresh run (tests).
    void reset();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Presentation() = default;

    struct Entry {
        QPointer<QWidget> window;
        QPointer<Stage> stage;
        Role role;
    };
    void apply(const Entry& entry);
    void applyAll();
    void watchKeys();

    screenfit::Mode m_mode = screenfit::Mode::Switched;
    QSize m_art{800, 600};
    int m_windowScale = 0;
    // Where the player left the last screen window in the window mode.
    std::optional<QPoint> m_windowPlace;
    std::vector<Entry> m_entries;
    bool m_watchingKeys = false;
    QString m_title;
    bool m_titleInEveryMode = false;
};

} // namespace common
