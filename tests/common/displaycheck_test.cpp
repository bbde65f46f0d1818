// The start-up check for a display: it refuses to start only where a display
// is found through the environment and none is named.
#include "common/core/displaycheck.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(DisplayCheck, RefusesOnlyAUnixDesktopWithNoDisplayNamed)
{
    using common::Platform;
    struct Case {
        Platform platform;
        std::set<std::string> set; // the variables that are set
        bool lacks;
    };
    const Case cases[] = {
        {Platform::UnixDesktop, {}, true},
        {Platform::UnixDesktop, {"DISPLAY"}, false},
        {Platform::UnixDesktop, {"WAYLAND_DISPLAY"}, false},
        {Platform::UnixDesktop, {"QT_QPA_PLATFORM"}, false},
        {Platform::UnixDesktop, {"HOME", "PATH"}, true},
        // Windows and macOS set none of them and always have a display.
        {Platform::Windows, {}, false},
        {Platform::MacOS, {}, false},
        {Platform::Windows, {"DISPLAY"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.platform));
        SCOPED_TRACE(c.set.size());
        EXPECT_EQ(common::lacksDisplay(c.platform, [&c](const char* name) { return c.set.count(name) > 0; }), c.lacks);
    }
}

} // namespace
