#pragma once

#include <optional>
#include <string>
#include <vector>

#include "drive/ScriptedDevice.h"
#include "platform/runtime/Run.h"
#include "support/BuiltFolders.h"
#include "support/TempFolder.h"

namespace test {

/// A run on a scripted device with no app in it, for testing a class on its own. Declare it before the objects
/// under test. For the whole app, see `Journey`.
class TestRun {
public:
    explicit TestRun(platform::Settings settings = {}, drive::ScriptedDevice::Setup setup = {});

    /// Ends the run and starts a new one over the same documents folder.
    void restart();

    void frames(int count);
    void wait(platform::Seconds time);

    /// Runs until `condition` holds; false when it still does not after `limit`.
    bool until(const std::function<bool()>& condition, platform::Seconds limit = platform::Seconds(30));

    drive::ScriptedDevice& device() { return *_device; }
    const std::filesystem::path& documents() const { return _documents.path(); }

    /// The trace and "@" lines of the current run.
    const std::vector<std::string>& lines() const { return _lines; }
    int count(std::string_view text) const;

private:
    TempFolder _documents;
    platform::Settings _settings;
    drive::ScriptedDevice::Setup _setup;
    std::vector<std::string> _lines;
    std::optional<drive::ScriptedDevice> _device;
    std::optional<platform::Run> _run;
};

/// How many of the lines hold `text`.
int countLines(const std::vector<std::string>& lines, std::string_view text);

}  // namespace test
