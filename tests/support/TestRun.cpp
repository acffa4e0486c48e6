#include "support/TestRun.h"

#include <algorithm>
#include <cmath>

namespace test {

using namespace platform;

TestRun::TestRun(Settings settings, drive::ScriptedDevice::Setup setup)
    : _settings(std::move(settings)), _setup(std::move(setup)) {
    restart();
}

void TestRun::restart() {
    _run.reset();
    _lines.clear();
    _device.emplace(_setup, [this](std::string_view line) { _lines.emplace_back(line); });
    _run.emplace(*_device, Environment{builtApplicationFolder(), documents(), _settings});
}

void TestRun::frames(int count) {
    for (int frame = 0; frame < count; ++frame) {
        _device->runFrame();
    }
}

void TestRun::wait(Seconds time) {
    frames(static_cast<int>(std::lround(time / FRAME_TIME)));
}

bool TestRun::until(const std::function<bool()>& condition, Seconds limit) {
    const Seconds end = loop().now() + limit;
    while (!condition()) {
        if (hasCome(end, loop().now())) {
            return false;
        }
        _device->runFrame();
    }
    return true;
}

int TestRun::count(std::string_view text) const {
    return countLines(_lines, text);
}

int countLines(const std::vector<std::string>& lines, std::string_view text) {
    return static_cast<int>(
        std::ranges::count_if(lines, [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

}  // namespace test
