#include "map/map1.h"

#include <QKeyEvent>

// Walking: filled in by the movement work.
void map1::Form_KeyPress(int) {}
void map1::Form_KeyUp(int, int) {}
void map1::walk1_Timer() {}
void map1::walk2_Timer() {}
void map1::keyPressEvent(QKeyEvent* event) { QWidget::keyPressEvent(event); }
void map1::keyReleaseEvent(QKeyEvent* event) { QWidget::keyReleaseEvent(event); }
