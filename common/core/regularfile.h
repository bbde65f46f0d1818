#pragma once
// Opening a data file for reading without ever waiting. A plain open() of a
// FIFO with no writer blocks until one comes, a device may block or do
// something on open, and a folder or socket is no data file either: every
// file either program reads is opened here, without blocking, and refused
// unless it is a regular file. The caller then reports it as it reports a
// file it cannot open.
#include "common/core/errors.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QFile;

namespace common {

// Opens path read-only and returns its descriptor (close-on-exec, blocking
// reads again), or -1 when nothing readable is there or it is not a regular
// file. POSIX only; elsewhere -1.
int openRegularFileDescriptor(const QString& path);
// The same, also giving the file's size from the check that it is a regular
// file (one fstat fewer for a caller that reads it whole).
int openRegularFileDescriptor(const QString& path, qint64* size);

// The same into a QFile, which then owns the descriptor. False when the
// file was refused; `file` is then left closed.
bool openRegularFile(QFile& file, const QString& path);

// Why a file could not be opened by openRegularFile, in the user's words.
QString openFailureReason(const QString& path);
// The same as a failure: "file not found" when nothing is there, "path/file
// access" otherwise (a folder, no regular file, no permission).
GameError openFailure(const QString& path);

// The whole content of a regular file of at most maxBytes, or the failure
// (its description in the user's words) when it cannot be opened (as
// openFailure), is larger ("bad file format": no file of its kind is that
// large) or cannot be read ("device I/O error"). The size is checked before
// reading.
Result<QByteArray> readRegularFile(const QString& path, qint64 maxBytes);

// Why a file could not be written to path, as a failure whose description is
// in the user's words: a folder that is missing ("path not found") or will
// not take it ("path/file access"), else the system's error (the number a
// failed call left in errno) in Chinese, with the system's own text only for
// errors without a Chinese name; a full disk always says so ("disk full",
// "设备上没有空间"), never "Unknown error".
GameError writeFailure(const QString& path, int systemError, const QString& systemText);

// The same for a failure known only by the toolkit's text for it (a failed
// copy or rename): a full disk says so whatever the text ("No space left on
// device", "Unknown error"); `folder` is where the writing went.
QString writeFailureReason(const QString& errorString, const QString& folder);

// The system's error number in Chinese, or an empty text when it has no
// Chinese name here.
QString systemErrorText(int systemError);

// Puts bytes into the file atomically: either the whole new content is in
// place afterwards or the old file is untouched. A path that exists but is
// no regular file (a folder, a FIFO, a device) is refused rather than
// replaced ("path/file access"). Gives the failure, or nothing when the file
// is in place.
[[nodiscard]] std::optional<GameError> writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace common
