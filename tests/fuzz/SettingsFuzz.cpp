// The settings file, laid over the built-in settings as at launch.
#include <stdexcept>

#include "FuzzRun.h"
#include "app/BuiltInSettings.h"
#include "platform/runtime/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const test::TempFolder folder;
    test::putFile(folder / "settings.json", fuzz::textOf(data, size));
    platform::Settings settings = qm::builtInSettings();
    try {
        settings.overlay(folder / "settings.json");
    } catch (const std::runtime_error&) {
    }
    return 0;
}
