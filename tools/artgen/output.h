// Writing pictures and text files exactly as the programs read them.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace art {

// Writes a GIF89a file. Fully transparent pixels become the transparent
// colour; every other pixel must be opaque. Fails loudly (throws) rather
// than writing a half file.
void writeGif(const QString& path, const QImage& img);

// Writes a baseline JPEG at a fixed quality, so the bytes never change.
void writeJpeg(const QString& path, const QImage& img);

void writePng(const QString& path, const QImage& img);

// Writes the lines with CR LF after each one, the last included. Text with
// characters outside ASCII is stored as GBK, the code page the game reads.
void writeTextFile(const QString& path, const QStringList& lines);

// Creates the folder (and its parents) that will hold `path`.
void ensureFolderFor(const QString& path);

} // namespace art
