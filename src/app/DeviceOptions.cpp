#include "app/DeviceOptions.h"

#include <fmt/core.h>
#include <unistd.h>

#include <cerrno>

#include <CLI/CLI.hpp>

#include "app/BuiltInSettings.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Number.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

platform::PixelSize parseSize(std::string_view text) {
    const auto side = [](std::string_view digits) {
        const int value = platform::readInteger(digits).value_or(0);
        if (value < 1 || value > DeviceOptions::MAX_SIDE) {
            throw CLI::ValidationError("--size",
                                       fmt::format("expected WxH, each from 1 to {}", DeviceOptions::MAX_SIDE));
        }
        return value;
    };
    const std::size_t cross = text.find('x');
    return {side(text.substr(0, cross)), side(cross == std::string_view::npos ? "" : text.substr(cross + 1))};
}

/// "quagmarsh/" in one of the XDG base folders; empty when there is no home either.
fs::path userFolder(const char* variable, const char* underHome) {
    if (const char* base = std::getenv(variable); base != nullptr && fs::path(base).is_absolute()) {
        return fs::path(base) / "quagmarsh";
    }
    const char* home = std::getenv("HOME");
    return home != nullptr && *home != '\0' ? fs::path(home) / underHome / "quagmarsh" : fs::path();
}

fs::path findApplicationFolder(const fs::path& given) {
    const fs::path folder =
        given.empty() ? fs::canonical("/proc/self/exe").parent_path() / ".." / "share" / "quagmarsh" : given;
    if (std::error_code error; !fs::is_directory(folder / "assets", error)) {
        throw std::runtime_error(fmt::format("the application folder {} holds no assets/", folder.string()));
    }
    return fs::canonical(folder);
}

/// Made when missing, and held for this process: a second copy of the app would undo what the first is doing there.
fs::path holdDocumentsFolder(const fs::path& given) {
    const fs::path folder = given.empty() ? userFolder("XDG_DATA_HOME", ".local/share") : given;
    if (folder.empty()) {
        throw std::runtime_error("there is no home folder: name a documents folder with --documents");
    }
    std::error_code error;
    fs::create_directories(folder, error);
    const fs::path held = error ? folder : fs::canonical(folder, error);
    if (error) {
        throw std::runtime_error(
            fmt::format("cannot use the documents folder {}: {}", folder.string(), error.message()));
    }
    const std::error_code locked = platform::holdUntilExit(held);
    if (locked == std::errc::operation_would_block) {
        throw std::runtime_error(
            fmt::format("another copy of Quagmarsh is using the documents folder {}", held.string()));
    }
    if (locked) {
        // A file system that keeps no locks, say: the app ran there before there were any. The trace is not open yet.
        fmt::print(stderr, "{}: going on without keeping other copies off the documents folder {}: {}\n",
                   program_invocation_short_name, held.string(), locked.message());
    }
    return held;
}

platform::Settings readSettings(const fs::path& given) {
    platform::Settings settings = builtInSettings();
    const fs::path usual = userFolder("XDG_CONFIG_HOME", ".config");
    if (!given.empty()) {
        settings.overlay(given);
    } else if (!usual.empty() && platform::isThere(usual / "settings.json")) {
        settings.overlay(usual / "settings.json");
    }
    return settings;
}

/// The sound file is played aloud and heard at the same time, by two readers from its start, so it must be a
/// regular file: a pipe gives its sound to one reader only, and one with no writer would never open.
std::string listenProblem(const std::string& name) {
    std::error_code error;
    const fs::file_status status = fs::status(name, error);
    if (error) {
        return fmt::format("cannot read {}: {}", name, error.message());
    }
    if (!fs::is_regular_file(status)) {
        return fmt::format("{} is not a regular file", name);
    }
    return ::access(name.c_str(), R_OK) == 0 ? "" : fmt::format("cannot read {}", name);
}

}  // namespace

void DeviceOptions::addTo(CLI::App& command) {
    // A later option overrides an earlier one, so that a wrapper can pass defaults.
    command.option_defaults()->take_last();
    command
        .add_option_function<std::string>(
            "--size", [this](const std::string& text) { size = parseSize(text); }, "The screen, in pixels (1024x768)")
        ->type_name("WxH");
    command.add_flag("--fullscreen", fullscreen, "Fill the monitor");
    command.add_option("--documents", documents, "The documents folder (quagmarsh/ in the XDG data folder)")
        ->type_name("DIR");
    command.add_option("--app", app, "The application folder (../share/quagmarsh from the program)")->type_name("DIR");
    command.add_option("--settings", settings, "A JSON object laid over the built-in settings")->type_name("FILE");
    command.add_option("--listen", listen, "Play this sound file, and hear it in place of the microphone")
        ->type_name("FILE")
        ->check(CLI::Validator(listenProblem, "FILE"));
    command.add_flag("--trace", trace, "Write the trace log to standard output");
}

platform::Environment DeviceOptions::environment() const {
    platform::Settings values = readSettings(settings);
    return {findApplicationFolder(app), holdDocumentsFolder(documents), std::move(values)};
}

}  // namespace qm
