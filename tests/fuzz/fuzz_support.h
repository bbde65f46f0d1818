#pragma once
// Shared pieces of the fuzz targets: a temporary program folder that lives
// for the whole run and writing the input into a file of it. Nothing here
// needs widgets (fuzz_app.h has the application for targets that build
// windows), so the targets of the map-making core link that core alone.
#include "common/core/paths.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

// A rule of a target is broken: the fuzzer stops and keeps the input. The
// replay of kept inputs (tests/support/fuzz_replay.h) defines
// its own, which fails the test instead.
#ifndef FUZZ_FAIL
#define FUZZ_FAIL()                                                                                                    \
    do {                                                                                                               \
        std::fprintf(stderr, "fuzz: a rule is broken at %s:%d\n", __FILE__, __LINE__);                                 \
        std::abort();                                                                                                  \
    } while (false)
#endif

// The libFuzzer entry points of a target whose code lives in namespace ns
// (its init() and run()). The replay of kept inputs compiles one area's targets into
// one program and calls them itself, without the entry points.
#ifdef FUZZ_REPLAY_ONLY
#define FUZZ_ENTRY_POINTS(ns)
#else
#define FUZZ_ENTRY_POINTS(ns)                                                                                          \
    extern "C" int LLVMFuzzerInitialize(int*, char***)                                                                 \
    {                                                                                                                  \
        ns::init();                                                                                                    \
        return 0;                                                                                                      \
    }                                                                                                                  \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)                                  \
    {                                                                                                                  \
        return ns::run(data, size);                                                                                    \
    }
#endif

namespace fuzz_support {

inline QByteArray bytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A program folder below the system's temporary folder, removed at exit.
inline QTemporaryDir& programFolder()
{
    static QTemporaryDir dir;
    return dir;
}

inline QString pathIn(const QString& relative)
{
    QString path = relative;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return programFolder().path() + QLatin1Char('/') + path;
}

// Writes bytes into a file of the program folder (relative path with
// backslashes, the way the programs name their files).
inline void writeFile(const QString& relative, const QByteArray& content)
{
    const QString path = pathIn(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", qPrintable(path));
        std::abort();
    }
    file.write(content);
}

// Copies a shipped data tree (data/wanderer or data/mapsmith) into the
// program folder, so that pictures the procedures need are there.
inline void copyShippedTree(const char* name)
{
    const QString from = QStringLiteral(FUZZ_SOURCE_DATA_DIR "/") + QLatin1String(name);
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = programFolder().path() + QLatin1Char('/') + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

// Makes the temporary folder the program folder.
inline void useProgramFolder()
{
    if (!programFolder().isValid())
        std::abort();
    common::setProgramFolder(programFolder().path());
}

// Splits the input at the first occurrence of a separator line, so that one
// input can fill two files (each part gets its own seeds from the shipped
// data: the seeds are written with the same separator).
inline std::pair<QByteArray, QByteArray> splitTwo(const QByteArray& input)
{
    static const QByteArray separator("\n=====\n");
    const qsizetype at = input.indexOf(separator);
    if (at < 0)
        return {input, QByteArray()};
    return {input.left(at), input.mid(at + separator.size())};
}

} // namespace fuzz_support
