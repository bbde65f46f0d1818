// Kept fuzz inputs of the game's loaders (tile tables, item catalog, bag file,
// story), replayed in every build (tests/support/fuzz_replay.h).
#include "support/fuzz_replay.h"

#include "fuzz/fuzz_bag_file.cpp"
#include "fuzz/fuzz_item_catalog.cpp"
#include "fuzz/fuzz_story.cpp"
#include "fuzz/fuzz_tile_tables.cpp"

#include "support/fixtures.h"

namespace {

// Each entry pairs a target name with the init and run functions of one included fuzz source; the
// instantiation below turns every entry into its own test case.
const fuzz_replay::Target Targets[] = {
    {"fuzz_tile_tables", fuzz_tile_tables::init, fuzz_tile_tables::run},
    {"fuzz_item_catalog", fuzz_item_catalog::init, fuzz_item_catalog::run},
    {"fuzz_bag_file", fuzz_bag_file::init, fuzz_bag_file::run},
    {"fuzz_story", fuzz_story::init, fuzz_story::run},
};

class FuzzRegressions : public ::testing::TestWithParam<fuzz_replay::Target> {
protected:
    // Unloads the story and bag screens, lets pending events run, then resets the session and
    // program folder, so one target's replay cannot leave screens or state for the next.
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
    // Which inputs are kept and what counts as a broken rule are decided inside
    // fuzz_replay::replayKeptInputs.
    fuzz_replay::replayKeptInputs(GetParam());
}

// One instance per Targets entry, named through fuzz_replay::targetName, so a failure reports the
// loader it came from.
INSTANTIATE_TEST_SUITE_P(EveryTarget, FuzzRegressions, ::testing::ValuesIn(Targets), fuzz_replay::targetName);

} // namespace
