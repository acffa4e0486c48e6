#pragma once

#include <map>
#include <optional>

#include "drive/Driver.h"
#include "support/TempFolder.h"

namespace test {

/// The whole app under the driver, inside a test:
///
///     Journey journey({.size = {1024, 576}});
///     journey.play("home");
///     journey.run("tap home_btn_my_prizes \n until 5 SHOW NEW SCREEN: myPrizes");
///     EXPECT_TRUE(journey.shows("ui_btn_home"));
///
/// The test fails on any "@missing", "@overflow" or "@error" line that it has not said to `tolerate`.
class Journey {
public:
    struct Setup {
        platform::PixelSize size{1024, 768};
        /// Local time at the start of each launch.
        std::string now = "2026-12-01 12:00:00";
        std::uint64_t seed = 1;
        /// Laid over the built-in settings.
        std::map<std::string, std::string> settings;
        std::filesystem::path listen;
        bool hasWatermarkDetector = true;
        /// This build's when empty.
        std::filesystem::path applicationFolder;
        /// The app itself when empty.
        std::function<void()> launch;
        bool draw = false;
    };

    Journey() : Journey(Setup()) {}
    explicit Journey(Setup setup);
    ~Journey();

    /// Carries out the driver's commands, one a line. One that fails throws, with the end of the output. The app is
    /// launched by the first command that needs it, so files can be put in `documents` before.
    void run(std::string_view script);

    /// Runs the script "<name>.drive" of this folder.
    void play(std::string_view name);

    /// These end the run: by the exiting event, or with no warning to the app. The next command launches it again
    /// over the same documents folder, with `setup` as it is by then.
    void exit();
    void kill();

    Setup& setup() { return _setup; }
    const std::filesystem::path& documents() const { return _documents.path(); }
    drive::ScriptedDevice& device() { return driver().device(); }

    /// The output of the latest launch.
    const std::vector<std::string>& lines() const { return _lines; }
    int count(std::string_view text) const;

    /// Where the pictures of that name are on show, back to front.
    std::vector<platform::Rect> pictures(std::string_view name);
    bool shows(std::string_view picture) { return !pictures(picture).empty(); }

    /// The texts on show, back to front.
    std::vector<std::string> texts();

    /// Lets the lines that hold `text` pass.
    void tolerate(std::string text) { _tolerated.push_back(std::move(text)); }

private:
    drive::Driver& driver();
    void record(std::string_view line);

    Setup _setup;
    TempFolder _documents;
    std::vector<std::string> _lines;
    std::vector<std::string> _tolerated;
    std::optional<drive::Driver> _driver;
};

}  // namespace test
