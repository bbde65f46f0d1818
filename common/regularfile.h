#pragma once
// Opening a data file for reading without ever waiting. A plain open() of a
// FIFO with no writer blocks until one comes, a device may block or do
// something on open, and a folder or socket is no data file either: every
// file either program reads is opened here, without blocking, and refused
// unless it is a regular file. The caller then reports it as it reports a
// file it cannot open.
#include <QString>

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

} // namespace common
