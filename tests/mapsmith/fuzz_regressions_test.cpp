// Kept fuzz inputs of the editor's count files and of its readers of the peer
// editor's maps (TMX and JSON), replayed in every build
// (tests/support/fuzz_replay.h).
#include "support/fuzz_replay.h"

#include "fuzz/fuzz_count_file.cpp"
#include "fuzz/fuzz_tmj_reader.cpp"
#include "fuzz/fuzz_tmx_reader.cpp"

#include "common/core/paths.h"

namespace {

const fuzz_replay::Target Targets[] = {
    {"fuzz_count_file", fuzz_count_file::init, fuzz_count_file::run},
    {"fuzz_tmx_reader", fuzz_tmx_reader::init, fuzz_tmx_reader::run},
    {"fuzz_tmj_reader", fuzz_tmj_reader::init, fuzz_tmj_reader::run},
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
