// Kept fuzz inputs of the shared core's readers (fields and map files),
// replayed in every build (tests/support/fuzz_replay.h).
#include "support/fuzz_replay.h"

#include "fuzz/fuzz_field_reader.cpp"
#include "fuzz/fuzz_map_reader.cpp"

#include "common/core/paths.h"

namespace {

const fuzz_replay::Target Targets[] = {
    {"fuzz_field_reader", fuzz_field_reader::init, fuzz_field_reader::run},
    {"fuzz_map_reader", fuzz_map_reader::init, fuzz_map_reader::run},
};

class FuzzRegressions : public ::testing::TestWithParam<fuzz_replay::Target> {
protected:
    void TearDown() override { common::setProgramFolder(QString()); }
};

TEST_P(FuzzRegressions, KeptInputsKeepEveryRule)
{
    fuzz_replay::replayKeptInputs(GetParam());
}

INSTANTIATE_TEST_SUITE_P(EveryTarget, FuzzRegressions, ::testing::ValuesIn(Targets), fuzz_replay::targetName);

} // namespace
