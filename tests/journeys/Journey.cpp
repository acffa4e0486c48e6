#include "journeys/Journey.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/BuiltInSettings.h"
#include "app/QuagmarshApp.h"
#include "drive/OnShow.h"
#include "platform/runtime/Files.h"
#include "support/TestRun.h"

namespace test {

Journey::Journey(Setup setup) : _setup(std::move(setup)) {}

Journey::~Journey() = default;

void Journey::run(std::string_view script) {
    constexpr std::size_t LINES_SHOWN = 40;
    std::istringstream commands{std::string(script)};
    for (std::string command; std::getline(commands, command);) {
        try {
            driver().execute(command);
        } catch (const std::exception& error) {
            std::string message = command + ": " + error.what();
            for (std::size_t index = _lines.size() - std::min(_lines.size(), LINES_SHOWN); index < _lines.size();
                 ++index) {
                message += "\n" + _lines[index];
            }
            throw std::runtime_error(message);
        }
    }
}

void Journey::play(std::string_view name) {
    run(platform::readFile(std::filesystem::path(JOURNEY_SCRIPTS) / (std::string(name) + ".drive")).value());
}

void Journey::exit() {
    driver().exit();
    kill();
}

void Journey::kill() {
    _driver.reset();
}

int Journey::count(std::string_view text) const {
    return countLines(_lines, text);
}

std::vector<platform::Rect> Journey::pictures(std::string_view name) {
    driver();
    std::vector<platform::Rect> found;
    for (const drive::Shown& shown : drive::everythingOnShow()) {
        if (shown.object->pictureName() == name) {
            found.push_back(shown.bounds);
        }
    }
    return found;
}

std::vector<std::string> Journey::texts() {
    driver();
    std::vector<std::string> found;
    for (const drive::Shown& shown : drive::everythingOnShow()) {
        if (shown.text != nullptr) {
            found.push_back(shown.text->text());
        }
    }
    return found;
}

drive::Driver& Journey::driver() {
    if (_driver) {
        return *_driver;
    }
    drive::Driver::Setup setup{.launch = _setup.launch ? _setup.launch : qm::quagmarsh::launch, .draw = _setup.draw};
    setup.device.facts.screen = _setup.size;
    setup.device.facts.hasWatermarkDetector = _setup.hasWatermarkDetector;
    setup.device.start = drive::parseLocalTime(_setup.now);
    setup.device.seed = _setup.seed;
    setup.device.listen = _setup.listen;
    setup.environment = {_setup.applicationFolder.empty() ? builtApplicationFolder() : _setup.applicationFolder,
                         documents(), qm::builtInSettings()};
    for (const auto& [key, value] : _setup.settings) {
        setup.environment.settings.set(key, value);
    }
    _lines.clear();
    return _driver.emplace(std::move(setup), [this](std::string_view line) { record(line); });
}

void Journey::record(std::string_view line) {
    _lines.emplace_back(line);
    const auto holds = [line](std::string_view text) { return line.find(text) != std::string_view::npos; };
    if ((holds(" @missing ") || holds(" @overflow ") || holds(" @error ")) && std::ranges::none_of(_tolerated, holds)) {
        ADD_FAILURE() << line;
    }
}

}  // namespace test
