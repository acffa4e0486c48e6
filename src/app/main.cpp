/*
 * Turns the command line into device options, builds the environment and the desktop device from
 * them, and runs the app until the device exits.
 */
#include <CLI/CLI.hpp>

#include "app/BuiltInSettings.h"
#include "app/DeviceOptions.h"
#include "app/QuagmarshApp.h"
#include "platform/desktop/CommandLine.h"
#include "platform/desktop/DesktopDevice.h"
#include "platform/net/Url.h"

namespace {

// The built-in address can never be reached, and a loopback one needs no outside connection.
bool needsNoNetwork(const platform::Settings& settings) {
    const std::string address = settings.get("configUrl");
    return address == qm::builtInSettings().get("configUrl") || platform::isLoopback(address);
}

int play(const qm::DeviceOptions& options) {
    // Comes first, so that an unusable folder throws before there is a device.
    platform::Environment environment = options.environment();
    platform::DesktopDevice device({.title = "Quagmarsh",
                                    .size = options.size,
                                    .fullscreen = options.fullscreen,
                                    .listen = options.listen,
                                    .trace = options.trace,
                                    .alwaysReachable = needsNoNetwork(environment.settings)});
    // Takes the environment only now, as the device's options still read its settings.
    platform::Run run(device, std::move(environment));
    qm::quagmarsh::launch();
    device.runUntilExit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App command("Play along with the history quiz on television.", "quagmarsh");
    qm::DeviceOptions options;
    options.addTo(command);
    return platform::runProgram(command, argc, argv, [&] { return play(options); });
}
