#include <gmock/gmock.h>
#include <sys/stat.h>

#include "platform/runtime/Files.h"
#include "platform/scene/Png.h"
#include "support/Process.h"
#include "support/RunCommand.h"
#include "support/TestRun.h"

namespace test {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using Words = std::vector<std::string>;

class Programs : public testing::Test {
protected:
    /// The program with a documents folder of its own, no settings of the user's and no sound device.
    Words command(std::string_view program, const Words& arguments) const {
        Words whole{"env",
                    "XDG_CONFIG_HOME=" + folder.path().string(),
                    "SDL_AUDIODRIVER=none",
                    builtProgram(program),
                    "--documents",
                    folder / "documents"};
        whole.insert(whole.end(), arguments.begin(), arguments.end());
        return whole;
    }

    CommandResult drive(std::string_view script, Words arguments = {}) const {
        putFile(folder / "script", script);
        arguments.push_back(folder / "script");
        return runCommand(command("quagmarsh-drive", arguments));
    }

    TempFolder folder;
};

TEST_F(Programs, BadInputGivesOneLineAndStatusTwo) {
    putFile(folder / "bad.json", R"({"configUrl": 7})");
    // With no writer, opening it to read would wait for ever.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    const std::pair<Words, const char*> cases[] = {
        {{"--frobnicate"}, "--frobnicate"},
        {{"--size", "0x5"}, "--size"},
        {{"--size", "wide"}, "--size"},
        {{"--settings", folder / "absent.json"}, "absent.json"},
        {{"--settings", folder / "bad.json"}, "configUrl"},
        {{"--listen", folder / "bad.json"}, "bad.json"},
        {{"--listen", folder / "pipe"}, "pipe"},
        {{"--listen", folder / "absent.wav"}, "absent.wav"},
        {{"--app", folder / "nowhere"}, "nowhere"},
    };
    for (const char* program : {"quagmarsh", "quagmarsh-drive"}) {
        EXPECT_EQ(runCommand({builtProgram(program), "--help"}).status, 0);
        for (const auto& [arguments, named] : cases) {
            const CommandResult result = runCommand(command(program, arguments));
            EXPECT_EQ(result.status, 2) << program << " " << named;
            EXPECT_THAT(result.errors, HasSubstr(named));
            EXPECT_EQ(std::ranges::count(result.errors, '\n'), 1) << result.errors;
        }
    }
}

TEST_F(Programs, TheAppSaysSoWhenThereIsNoDisplay) {
    Words headless = command("quagmarsh", {});
    headless.insert(headless.begin() + 1, {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER"});
    const CommandResult result = runCommand(headless);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.errors, "quagmarsh: there is no display to open a window on\n");
}

TEST_F(Programs, TheDriverTellsAnUnmetWaitFromAMalformedScript) {
    const std::pair<const char*, int> cases[] = {
        {"# nothing\n\nwait 0.1", 0}, {"until 1 PROD\nuntil 1 PROD", 1},
        {"tap no_such_picture", 1},   {"wait soon", 2},
        {"network sideways", 2},      {"juggle", 2},
        {"hear 1.5 120", 2},
    };
    for (const auto& [script, status] : cases) {
        EXPECT_EQ(drive(script).status, status) << script;
    }
    EXPECT_EQ(drive("", {"--seed", "-1"}).status, 2);
    EXPECT_EQ(drive("", {"--now", "2027-02-30 10:00:00"}).status, 2);
}

TEST_F(Programs, TheDriverShowsWhatIsOnScreenAndDrawsOnlyChanges) {
    const CommandResult result =
        drive("until 30 SHOW POPUP\nwait 5\nstats\nwait 1\nstats\ndump\nshot " + (folder / "shot.png").string(),
              {"--draw", "--size", "320x180"});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_THAT(result.output, ContainsRegex(R"([0-9]+\.[0-9]{3} @stats \{"frames":60, "framesDrawn":0,)"));
    EXPECT_THAT(result.output, HasSubstr(" @picture background_lighting 0 0 1024 576\n"));
    EXPECT_THAT(result.output, ContainsRegex(" @text( [-0-9.]+){4} [A-Za-z]"));
    EXPECT_EQ(platform::decodePng(platform::readFile(folder / "shot.png").value()).value().size,
              (platform::PixelSize{320, 180}));
}

TEST_F(Programs, TwoRunsWithOneSeedPrintTheSame) {
    const auto outputWith = [this](const char* seed) {
        std::filesystem::remove_all(folder / "documents");
        return drive("until 30 SHOW NEW SCREEN: home\nmonkey 40\ndump", {"--seed", seed}).output;
    };
    const std::string first = outputWith("7");
    EXPECT_THAT(first, HasSubstr("@picture"));
    EXPECT_TRUE(first == outputWith("7"));
    EXPECT_FALSE(first == outputWith("8"));
}

TEST_F(Programs, TheWindowFollowsAResizeAClickHidingAndASignal) {
    // With nothing to install the app stays on its loading screen, whose sound switch is live however slow the test.
    for (const char* part : {"core", "splash", "config.xml"}) {
        std::filesystem::create_directories(folder / "app/assets");
        std::filesystem::create_symlink(builtApplicationFolder() / "assets" / part, folder / "app/assets" / part);
    }
    const VirtualDisplay display;
    Process app(display.on(command("quagmarsh", {"--size", "512x384", "--trace", "--app", folder / "app"})));
    const auto xdotool = [&](Words steps) {
        steps.insert(steps.begin(), {"xdotool", "search", "--sync", "--name", "^Quagmarsh$"});
        const CommandResult result = runCommand(display.on(steps));
        EXPECT_EQ(result.status, 0) << result.errors;
    };

    // In a window twice as wide the screen keeps its shape, and lies 256 pixels from the left.
    ASSERT_TRUE(app.awaitLine("SHOW NEW SCREEN: loading")) << app.errors();
    xdotool({"windowmove", "%1", "0", "0", "windowsize", "--sync", "%1", "1024", "384"});
    ASSERT_TRUE(app.awaitLine("UPDATE VIEWPORT: 512 x 384"));

    xdotool({"mousemove", "--window", "%1", std::to_string(256 + 472), "25", "click", "1"});
    EXPECT_TRUE(app.awaitLine("BTN TRIGGERED: sound_on"));

    xdotool({"windowunmap", "--sync", "%1"});
    EXPECT_TRUE(app.awaitLine("] DEACTIVATED"));
    xdotool({"windowmap", "%1"});
    EXPECT_TRUE(app.awaitLine("] ACTIVATED"));
    EXPECT_EQ(app.stop(SIGINT), 0) << app.errors();
}

}  // namespace
}  // namespace test
