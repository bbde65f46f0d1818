#pragma once
// Replays the inputs the fuzzers (tests/fuzz, tools/fuzz.sh) once broke
// something with, kept in tests/fuzz/regressions/<target>/, and the kept
// seeds of tests/fuzz/corpus/<target>/, through the same target code with
// the same rules, in every build. A broken rule fails the test instead of
// stopping a fuzzer; a crash still ends the program. A target with no input
// in either folder fails: a replay that replays nothing tests nothing.
//
// Include this first, then the targets' sources (tests/fuzz/<target>.cpp) of
// one area, and list them as Targets for a parameterised test.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <ostream>
#include <string>

namespace fuzz_replay {
struct Broken : std::exception { };
} // namespace fuzz_replay

#define FUZZ_FAIL()                                                                                                    \
    do {                                                                                                               \
        ADD_FAILURE_AT(__FILE__, __LINE__) << "a rule of the fuzz target is broken";                                   \
        throw fuzz_replay::Broken();                                                                                   \
    } while (false)
#define FUZZ_REPLAY_ONLY
#define FUZZ_SOURCE_DATA_DIR WANDERER_SOURCE_DATA_DIR

namespace fuzz_replay {

struct Target {
    const char* name;
    void (*init)();
    int (*run)(const std::uint8_t*, std::size_t);
};

inline void PrintTo(const Target& target, std::ostream* out)
{
    *out << target.name;
}

inline std::string targetName(const ::testing::TestParamInfo<Target>& info)
{
    return std::string(info.param.name);
}

inline QString fuzzDir()
{
    return QStringLiteral(WANDERER_SOURCE_DATA_DIR "/../tests/fuzz");
}

// Every kept input of the target (the regressions, then the corpus), in name
// order within each folder.
inline QFileInfoList keptInputs(const char* target)
{
    QFileInfoList inputs;
    for (const char* folder : {"regressions", "corpus"}) {
        const QDir dir(fuzzDir() + QLatin1Char('/') + QLatin1String(folder) + QLatin1Char('/') + QLatin1String(target));
        inputs += dir.entryInfoList(QDir::Files, QDir::Name);
    }
    return inputs;
}

inline void replayKeptInputs(const Target& target)
{
    const QFileInfoList inputs = keptInputs(target.name);
    ASSERT_FALSE(inputs.isEmpty()) << "no input kept for " << target.name << " in " << fuzzDir().toStdString()
                                   << "/regressions or /corpus";

    target.init();
    for (const QFileInfo& input : inputs) {
        SCOPED_TRACE(input.filePath().toStdString());
        QFile file(input.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        try {
            target.run(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
        } catch (const Broken&) {
            // Already reported where the rule broke.
        }
    }
}

} // namespace fuzz_replay
