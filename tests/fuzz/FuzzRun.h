#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "drive/ScriptedDevice.h"
#include "platform/runtime/Run.h"
#include "support/TempFolder.h"

namespace fuzz {

/// One run on a scripted device for the whole of a fuzzing session. Its trace is dropped, or it would fill the memory.
class FuzzRun {
public:
    FuzzRun() : _device({}, [](std::string_view) {}) { restart(); }

    /// Ends the run and starts another, for what a run keeps until its end.
    void restart() {
        _run.reset();
        _run.emplace(_device, platform::Environment{_application.path(), _documents.path(), {}});
    }

    drive::ScriptedDevice& device() { return _device; }
    const std::filesystem::path& documents() const { return _documents.path(); }

    void frames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            _device.runFrame();
        }
    }

private:
    test::TempFolder _application;
    test::TempFolder _documents;
    drive::ScriptedDevice _device;
    std::optional<platform::Run> _run;
};

inline std::string_view textOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
