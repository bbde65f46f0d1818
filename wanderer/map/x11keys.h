#pragma once
// Held keys on X11.
//
// The X server sends a held key as a stream of release/press pairs, and Qt
// cannot always tell them from real releases. A single false release would
// stop the walking animation in the middle of a walk. With detectable
// auto-repeat the server sends repeated presses and exactly one release
// instead. Xlib's macros clash with Qt's names, so this lives apart from the
// screen's code.

// Turns detectable auto-repeat on for the program's X11 connection. Does
// nothing on other platforms (and under the offscreen platform of the tests).
// Safe to call any number of times.
void useDetectableAutoRepeat();
