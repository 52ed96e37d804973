// The junk card over the maintenance library itself, in a user's home made in
// a temporary folder.

#include "ClassicFixture.h"

#include <filesystem>

namespace vantrel::testing {
namespace {

namespace fs = std::filesystem;

// Has the panel use the real library, with HOME and the XDG cache, state and data variables
// pointing into a home inside the fixture's settings folder; the constructor creates the cache and
// state folders.
class RealJunkCard : public ClassicPanelTest {
protected:
    RealJunkCard()
    {
        useRealLibrary = true;
        fs::create_directories(cache());
        fs::create_directories(home() / ".local/state");
    }

    fs::path home() const { return settings.path() / "home"; }
    fs::path cache() const { return home() / ".cache"; }

    // As a member, the replaced roots last for the whole test; its initializer runs before the
    // constructor body, copies the current roots and overrides only these four variables.
    os::ScopedRoots userRoots{[this] {
        os::Roots replacement = os::roots();
        replacement.environment["HOME"] = home().string();
        replacement.environment["XDG_CACHE_HOME"] = cache().string();
        replacement.environment["XDG_STATE_HOME"] = (home() / ".local/state").string();
        replacement.environment["XDG_DATA_HOME"] = (home() / ".local/share").string();
        return replacement;
    }()};
};

TEST_F(RealJunkCard, CleanDeletesTheCachedFilesKeepsALinkToAFileOutsideAndShowsTheNewTotal)
{
    // 3000 + 2000 bytes show as 5 KB after the first scan.
    settings.write("home/.cache/app/a.bin", std::string(3000, 'a'));
    settings.write("home/.cache/b.bin", std::string(2000, 'b'));
    const auto outside = settings.write("outside/keep.bin", "keep me");
    // A link inside the cache to a file outside it; the clean must leave both in place.
    fs::create_symlink(outside, cache() / "keep-link");

    auto controller = makeController();
    controller->viewWillAppear();
    clock.runUntilIdle();
    const auto& ui = controller->outlets();
    EXPECT_EQ(text(ui.junkFilesLabel), "5 KB");
    ASSERT_TRUE(ui.junkFilesCleanButton->isEnabled());

    // Something new arrives after the scan: the rescan after the clean finds it.
    settings.write("home/.cache/later.bin", std::string(700, 'c'));
    log.clear();
    ui.junkFilesCleanButton->click();
    clock.advance(0.2);
    EXPECT_FALSE(fs::exists(cache() / "app/a.bin"));
    EXPECT_FALSE(fs::exists(cache() / "b.bin"));
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_TRUE(fs::is_symlink(cache() / "keep-link"));
    // Only the start of the result is checked; the message after the status case is not.
    EXPECT_TRUE(log[1].starts_with("event MenuAssistant:CleanJunkFilesResult [(Vigil.JunkFileScanService.DeleteStatus."
                                   "completed, "))
        << log[1];

    // The rescan after the clean finds only the 700-byte file written after the first scan.
    clock.runUntilIdle();
    EXPECT_EQ(text(ui.junkFilesLabel), "700 bytes");
    EXPECT_TRUE(ui.junkFilesCleanButton->isEnabled());
    EXPECT_EQ(state.junkFileList->size(), 1U);
}

TEST_F(RealJunkCard, ACleanAskedToStopAtQuitEndsBeforeItsFilesAndLogsWhatItDid)
{
    settings.write("home/.cache/a.bin", std::string(3000, 'a'));
    settings.write("home/.cache/b.bin", std::string(2000, 'b'));
    auto controller = makeController();
    controller->viewWillAppear();
    clock.runUntilIdle();
    ASSERT_TRUE(controller->outlets().junkFilesCleanButton->isEnabled());

    log.clear();
    controller->outlets().junkFilesCleanButton->click();
    clock.requestStop(); // the agent quits while the clean waits for its worker
    clock.runUntilIdle();
    EXPECT_TRUE(fs::exists(cache() / "a.bin"));
    EXPECT_TRUE(fs::exists(cache() / "b.bin"));
    // One entry comes before the stop report, and the report itself counts no deleted files and
    // both files left.
    ASSERT_EQ(log.size(), 2U);
    EXPECT_EQ(log[1], "info Junk Files Clean stopped at quit: Deleted 0 files (Zero KB). Stopped with 2 files left.");
}

} // namespace
} // namespace vantrel::testing
