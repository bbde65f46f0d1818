#pragma once
// Qt's own picture readers as the reference for the program's: what a
// decoder of our own must give, and what a file it declines must still read
// as through the program's reader.
#include <QByteArray>
#include <QImage>

#include <string>

namespace testing_support {

// What Qt's reader for the format ("jpg", "gif") makes of the bytes, as
// the program asks it (no automatic transform); a null image when nothing.
QImage qtReads(const QByteArray& bytes, const char* format);

// Writes the bytes to a file named with the format's suffix and checks that
// common::readImage reads it as Qt's reader does: a picture where Qt gives
// one, equal to it in format and pixels, nothing where Qt gives nothing.
void expectReadAsQtReads(const QByteArray& bytes, const char* format, const std::string& name);

} // namespace testing_support
