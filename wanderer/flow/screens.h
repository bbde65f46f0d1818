#pragma once
// Each screen of the game exists at most once. It is built the first time
// anything refers to it (its constructor is its load step); hiding keeps it
// with everything on it; unloading destroys it, and the next reference builds
// it anew.
#include <QObject>
#include <QTimer>
#include <QWidget>

template <class T>
class Screen {
public:
    static T& get()
    {
        if (!s_instance)
            s_instance = new T();
        return *s_instance;
    }
    static bool exists() { return s_instance != nullptr; }

    // Unloading may happen inside one of the screen's own handlers, so the
    // object goes at the next turn of the event loop; from now on it is
    // hidden, its timers are stopped and nothing can refer to it.
    static void unload()
    {
        T* screen = s_instance;
        if (!screen)
            return;
        s_instance = nullptr;
        for (QTimer* timer : screen->template findChildren<QTimer*>())
            timer->stop();
        screen->hide();
        screen->deleteLater();
    }

private:
    static inline T* s_instance = nullptr;
};
