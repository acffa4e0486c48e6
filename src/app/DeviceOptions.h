#pragma once

#include <filesystem>
#include <optional>

#include "platform/runtime/Run.h"

namespace CLI {
class App;
}

namespace qm {

/// The command-line options that describe the device which the app runs on.
struct DeviceOptions {
    /// The longest side that a screen may have, in pixels.
    static constexpr int MAX_SIDE = 8192;

    platform::PixelSize size{1024, 768};
    bool fullscreen = false;
    bool trace = false;
    /// Each is empty for its default.
    std::filesystem::path documents;
    std::filesystem::path app;
    std::filesystem::path settings;
    std::filesystem::path listen;

    void addTo(CLI::App& command);

    /// Finds the folders, holds the documents folder for this process and reads the settings. Throws
    /// `std::runtime_error`, with one line that says what is wrong, also when another copy of the app holds the
    /// documents folder; then nothing in it has been touched.
    platform::Environment environment() const;
};

}  // namespace qm
