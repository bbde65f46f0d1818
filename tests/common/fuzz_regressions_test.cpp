// Inputs the fuzzers (tests/fuzz, tools/fuzz.sh) once broke something with,
// kept in tests/fuzz/regressions/<target>/, replayed through the same target
// code with the same rules, in every build. A broken rule fails the test
// here instead of stopping a fuzzer; a crash still ends the program.
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <exception>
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

#include "fuzz/fuzz_bag_file.cpp"
#include "fuzz/fuzz_count_file.cpp"
#include "fuzz/fuzz_field_reader.cpp"
#include "fuzz/fuzz_item_catalog.cpp"
#include "fuzz/fuzz_map_reader.cpp"
#include "fuzz/fuzz_story.cpp"
#include "fuzz/fuzz_tile_tables.cpp"
#include "fuzz/fuzz_tmj_reader.cpp"
#include "fuzz/fuzz_tmx_reader.cpp"

namespace {

struct Target {
    const char* name;
    void (*init)();
    int (*run)(const std::uint8_t*, std::size_t);
};

const Target Targets[] = {
    {"fuzz_field_reader", fuzz_field_reader::init, fuzz_field_reader::run},
    {"fuzz_map_reader", fuzz_map_reader::init, fuzz_map_reader::run},
    {"fuzz_tile_tables", fuzz_tile_tables::init, fuzz_tile_tables::run},
    {"fuzz_item_catalog", fuzz_item_catalog::init, fuzz_item_catalog::run},
    {"fuzz_bag_file", fuzz_bag_file::init, fuzz_bag_file::run},
    {"fuzz_story", fuzz_story::init, fuzz_story::run},
    {"fuzz_count_file", fuzz_count_file::init, fuzz_count_file::run},
    {"fuzz_tmx_reader", fuzz_tmx_reader::init, fuzz_tmx_reader::run},
    {"fuzz_tmj_reader", fuzz_tmj_reader::init, fuzz_tmj_reader::run},
};

void PrintTo(const Target& target, std::ostream* out)
{
    *out << target.name;
}

QString regressionsDir()
{
    return QStringLiteral(WANDERER_SOURCE_DATA_DIR "/../tests/fuzz/regressions");
}

class FuzzRegressions : public ::testing::TestWithParam<Target> {
protected:
    void TearDown() override
    {
        Screen<story>::unload();
        Screen<GBag>::unload();
        testing_support::processEvents();
        world::session().reset();
        common::setProgramFolder(QString());
    }
};

TEST_P(FuzzRegressions, KeptInputsKeepEveryRule)
{
    const Target& target = GetParam();
    const QDir dir(regressionsDir() + QLatin1Char('/') + QLatin1String(target.name));
    const QFileInfoList inputs = dir.entryInfoList(QDir::Files, QDir::Name);
    if (inputs.isEmpty())
        GTEST_SKIP() << "no input kept for " << target.name;

    target.init();
    for (const QFileInfo& input : inputs) {
        SCOPED_TRACE(input.filePath().toStdString());
        QFile file(input.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        try {
            target.run(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
        } catch (const fuzz_replay::Broken&) {
            // Already reported where the rule broke.
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTarget, FuzzRegressions, ::testing::ValuesIn(Targets),
                         [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

} // namespace
