/*
 * One Presentation keeps the presented windows with their stages and roles, held through
 * QPointers, so a destroyed window or stage drops out at the next present() or applyAll().
 * present() records a window and places it at once. setMode() stores the mode, installs the
 * application-wide event filter the first time the mode leaves Switched, and places every window
 * again through applyAll(). apply() does the work for one entry: the stage's scale from scaleOn()
 * and the device pixel ratio, then the window's flags, state, size and position. The filter
 * handles F11, remembers where the player moved a screen, and paints the black surround in full
 * screen.
 */
#include "screen/presentation.h"

#include "common/widgets/stage.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace common {

using screenfit::Mode;

Presentation& Presentation::instance()
{
    // A function-local static built at the first call; the constructor is private, so this is the
    // only instance.
    static Presentation presentation;
    return presentation;
}

screenfit::ScreenInfo Presentation::screenInfo(const QScreen* screen)
{
    // With no screen, both sizes are taken as 800 x 600 at ratio 1, so a full-screen fit of the
    // default art comes out as 1.
    if (!screen)
        return {QSize(800, 600), QSize(800, 600), 1};
    return {screen->geometry().size(), screen->availableGeometry().size(), screen->devicePixelRatio()};
}

qreal Presentation::scaleOn(const QScreen* screen) const
{
    switch (m_mode) {
    case Mode::Switched: return 1;
    case Mode::FullScreen: return screenfit::fullScreenFit(m_art, screenInfo(screen));
    // A window scale above 0 is used as set; 0 asks windowFit() for the largest that fits the
    // available area.
    case Mode::Window: return m_windowScale > 0 ? m_windowScale : screenfit::windowFit(m_art, screenInfo(screen));
    }
    return 1;
}

void Presentation::setMode(Mode mode)
{
    // The same mode re-applies nothing, so windows keep their places.
    if (mode == m_mode)
        return;
    m_mode = mode;
    // Switched never installs the filter, so F11 does nothing until the mode first leaves
    // Switched. From then on the filter stays until reset().
    if (m_mode != Mode::Switched)
        watchKeys();
    applyAll();
}

void Presentation::toggleFullScreen()
{
    if (m_mode == Mode::Switched)
        return; // the display itself has the screens' size: nothing to switch
    // Taken before the switch because applyAll() raises and activates dialogs. The QPointer skips
    // a window destroyed in the meantime.
    QPointer<QWidget> active = QApplication::activeWindow();
    setMode(m_mode == Mode::FullScreen ? Mode::Window : Mode::FullScreen);
    if (active && active->isVisible()) {
        active->raise();
        active->activateWindow();
    }
}

void Presentation::present(QWidget* window, Stage* stage, Role role)
{
    if (!window || !stage)
        return;
    // Drops entries whose window is gone and any earlier entry for this window. A window presented
    // twice therefore keeps one entry, with the latest stage and role.
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [window](const Entry& entry) { return !entry.window || entry.window == window; }),
                    m_entries.end());
    m_entries.push_back({window, stage, role});
    // In Switched the title is set here only when setTitle() asked for every mode. Outside
    // Switched, apply() sets it again anyway.
    if (!m_title.isEmpty() && (m_mode != Mode::Switched || m_titleInEveryMode))
        window->setWindowTitle(m_title);
    apply(m_entries.back());
}

// Stored only; windows take the title at their next present() or apply().
void Presentation::setTitle(const QString& title, bool inEveryMode)
{
    m_title = title;
    m_titleInEveryMode = inEveryMode;
}

void Presentation::reset()
{
    m_mode = Mode::Switched;
    m_art = QSize(800, 600);
    m_windowScale = 0;
    m_windowPlace.reset();
    m_title.clear();
    m_titleInEveryMode = false;
    m_entries.clear();
    // The filter is removed only if it was installed, and key watching starts afresh at the next
    // setMode().
    if (m_watchingKeys && qApp)
        qApp->removeEventFilter(this);
    m_watchingKeys = false;
}

void Presentation::watchKeys()
{
    if (m_watchingKeys || !qApp)
        return;
    qApp->installEventFilter(this);
    m_watchingKeys = true;
}

void Presentation::applyAll()
{
    // apply() needs both pointers, and a stage can be destroyed while its window lives.
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](const Entry& entry) { return !entry.window || !entry.stage; }),
                    m_entries.end());
    // A copy: showing a window runs its handlers, which may present another.
    const std::vector<Entry> entries = m_entries;
    // Screens go first, so the dialogs below are centred on the screens' new places and scales.
    for (const Entry& entry : entries) {
        if (entry.role == Role::Screen)
            apply(entry);
    }
    // Dialogs last, centred over the screen they stand on and in front of
    // it again (a screen shown anew comes to the front).
    QWidget* under = nullptr;
    Stage* underStage = nullptr;
    // The last visible screen in the list is the one dialogs go over. With none visible, dialogs
    // are scaled and raised but not moved.
    for (const Entry& entry : entries) {
        if (entry.role == Role::Screen && entry.window && entry.window->isVisible()) {
            under = entry.window;
            underStage = entry.stage;
        }
    }
    for (const Entry& entry : entries) {
        if (entry.role != Role::Dialog || !entry.window)
            continue;
        apply(entry);
        if (!entry.window->isVisible())
            continue;
        if (under && underStage) {
            // The stage's rectangle is used rather than the window's, so in full screen a dialog
            // centres on the art, not the black surround. For example, a stage at (0, 0) sized
            // 1600 x 1200 has centre (799, 599); a 400 x 300 dialog then goes to (599, 449).
            const QRect area(underStage->mapToGlobal(QPoint(0, 0)), underStage->size());
            entry.window->move(area.center() - QPoint(entry.window->width() / 2, entry.window->height() / 2));
        }
        entry.window->raise();
        entry.window->activateWindow();
    }
}

void Presentation::apply(const Entry& entry)
{
    QWidget* window = entry.window;
    Stage* stage = entry.stage;
    if (!window || !stage)
        return;
    // A window not yet on a screen is measured against the primary screen.
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1;
    if (m_mode == Mode::Switched) {
        // As drawn, unless the screen is smaller than the art (a game on a
        // map file leaves a small display as it is): then shrunk to fit
        // whole, frame and all, in the middle of the screen's free area.
        const QRect whole = screen ? screen->geometry() : QRect(QPoint(0, 0), m_art);
        const QRect area = screen ? screen->availableGeometry() : whole;
        // The art is shrunk only when the whole screen is smaller than it. The min caps the result
        // at 1 where fittingScale() would return a whole number, as it does for an empty area.
        const bool small = whole.width() < m_art.width() || whole.height() < m_art.height();
        const qreal fit = small ? std::min<qreal>(1, screenfit::fittingScale(m_art, area.size()
                                                                                    - screenfit::WindowFrameAllowance))
                                : 1;
        stage->setScale(fit);
        stage->move(0, 0);
        // Dialogs only take the scale here; only screens are resized and centred.
        if (small && entry.role == Role::Screen) {
            window->setFixedSize(stage->size());
            window->move(area.topLeft()
                         + QPoint((area.width() - window->width()) / 2, (area.height() - window->height()) / 2));
        }
        return;
    }
    // The stage scale is in logical pixels. For example, scale 2 on a screen with ratio 2 gives 1,
    // which still draws 2 device pixels per art pixel.
    stage->setScale(screenfit::logicalFactor(scaleOn(screen), ratio));
    if (!m_title.isEmpty())
        window->setWindowTitle(m_title);
    if (entry.role == Role::Dialog) {
        window->setFixedSize(stage->size());
        stage->move(0, 0);
        return;
    }

    // Recorded first because changing the flags hides the window; it is shown again at the end.
    const bool wasVisible = window->isVisible();
    const Qt::WindowFlags flags = m_mode == Mode::FullScreen
                                    ? Qt::Window | Qt::FramelessWindowHint
                                    : Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    // Compared first so that a window already carrying these flags is not hidden.
    if (window->windowFlags() != flags)
        window->setWindowFlags(flags); // hides the window

    const QRect screenArea = screen ? screen->geometry() : QRect(QPoint(0, 0), m_art);
    if (m_mode == Mode::FullScreen) {
        // The geometry first: setting it later would end the full-screen state.
        window->setFixedSize(screenArea.size());
        window->setGeometry(screenArea);
        window->setWindowState(window->windowState() | Qt::WindowFullScreen);
        // For example, a 1600 x 1200 stage on a 2560 x 1440 screen starts at (480, 120).
        stage->move(screenfit::centredOrigin(screenArea.size(), QSizeF(stage->size())));
    } else {
        window->setWindowState(window->windowState() & ~Qt::WindowFullScreen);
        window->setFixedSize(stage->size());
        stage->move(0, 0);
        // The first screen window is centred on the available area, pinned to its top-left edge
        // where the window is larger. A 1600 x 1200 window in 1920 x 1040 goes to (160, 0). Later
        // screens reuse the place, which Move events update.
        if (!m_windowPlace) {
            const QRect available = screen ? screen->availableGeometry() : screenArea;
            m_windowPlace = available.topLeft()
                          + QPoint(std::max(0, (available.width() - window->width()) / 2),
                                   std::max(0, (available.height() - window->height()) / 2));
        }
        window->move(*m_windowPlace);
    }
    if (wasVisible)
        window->show();
}

bool Presentation::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Other keys, and every key in Switched, pass on untouched.
        if (key->key() != Qt::Key_F11 || m_mode == Mode::Switched)
            break;
        // Repeated presses and all releases are swallowed without toggling, so holding F11
        // switches only once.
        if (event->type() == QEvent::KeyPress && !key->isAutoRepeat())
            toggleFullScreen();
        return true; // the screens never see F11, so it does not stop a walk
    }
    case QEvent::Move:
        // The player moved the window: the next screen comes up there.
        if (m_mode == Mode::Window) {
            for (const Entry& entry : m_entries) {
                // Only a visible screen window counts, so dialogs and hidden windows never change
                // where the next screen appears.
                if (entry.role == Role::Screen && entry.window == watched && entry.window->isVisible())
                    m_windowPlace = entry.window->pos();
            }
        }
        break;
    case QEvent::Paint:
        // Black around the enlarged stage of a full-screen window.
        if (m_mode == Mode::FullScreen) {
            for (const Entry& entry : m_entries) {
                // After the fill the event is passed on, so the window's own paint handler still
                // runs.
                if (entry.role == Role::Screen && entry.window == watched) {
                    QPainter painter(entry.window);
                    painter.fillRect(entry.window->rect(), Qt::black);
                }
            }
        }
        break;
    default: break;
    }
    // Every event except a swallowed F11 goes on to its target.
    return QObject::eventFilter(watched, event);
}

} // namespace common
