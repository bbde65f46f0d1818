#include "map/x11keys.h"

#ifdef WANDERER_HAVE_X11
#include <QGuiApplication>
// Xlib after Qt: its macros (None, Bool, KeyPress, ...) must not reach Qt's headers.
#include <X11/XKBlib.h>
#endif

void useDetectableAutoRepeat()
{
#ifdef WANDERER_HAVE_X11
    static bool done = false;
    if (done || !qGuiApp)
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display())
        return; // not running on X11
    Bool supported = False;
    XkbSetDetectableAutoRepeat(x11->display(), True, &supported);
    done = true;
#endif
}
