// Random action sequences on the examples: after every save the studio
// shows what a fresh open of the saved files shows (the property of the
// fuzz target studio_ops, on seeded inputs, so a run repeats exactly).
#include <cstdlib>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/studio_ops_target.h"

TEST(SaveThenReload, ShowsWhatTheSavedFilesHold) {
    kivfuzz::StudioPlayground playground(KIVDB_SOURCE_DIR "/examples");
    std::mt19937 random(20270104);
    // Under memcheck (which sets KIVDB_SKIP_LARGE) a few runs show any memory fault.
    const int runs = std::getenv("KIVDB_SKIP_LARGE") ? 6 : 40;
    for (int run = 0; run < runs; ++run) {
        std::vector<std::uint8_t> bytes(600);
        for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
        EXPECT_EQ(kivfuzz::StudioOpsDifference(playground, bytes.data(), bytes.size()), "") << "run " << run;
    }
}
