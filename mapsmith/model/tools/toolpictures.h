#pragma once
// The tools' pictures, drawn by the program at 24 x 24 pixels, each a dark
// line with a white rim so that it shows on dark and light cells alike.
#include <QPixmap>

namespace mapsmith {

QPixmap pencilPicture(); // its tip at the bottom left
QPixmap rectanglePicture();
QPixmap selectionPicture(); // a dashed rectangle
QPixmap stampPicture();     // a handle on a block
QPixmap eraserPicture();
QPixmap dropperPicture(); // its tip at the bottom left

} // namespace mapsmith
