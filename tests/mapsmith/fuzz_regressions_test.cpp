// Kept fuzz inputs of the editor's count files, replayed in every build
// (tests/support/fuzz_replay.h).
#include "support/fuzz_replay.h"

#include "fuzz/fuzz_count_file.cpp"

#include "common/paths.h"

namespace {

const fuzz_replay::Target Targets[] = {
    {"fuzz_count_file", fuzz_count_file::init, fuzz_count_file::run},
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
