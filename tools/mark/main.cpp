#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <iostream>

#include "Commands.h"
#include "platform/desktop/CommandLine.h"
#include "platform/runtime/Number.h"

namespace {

/// The parser's own conversion would take "056" for an octal number.
int readEpisode(const std::string& text) {
    const auto episode = platform::readInteger(text);
    if (!episode) {
        throw std::runtime_error(fmt::format("\"{}\" is not an episode id", text));
    }
    return *episode;
}

}  // namespace

int main(int argc, char** argv) {
    std::string episode;
    std::string input;
    std::string output;
    CLI::App app("Makes a soundtrack that Quagmarsh can hear.", "quagmarsh-mark");
    app.require_subcommand(1);

    CLI::App* embed = app.add_subcommand("embed", "Hide an episode's mark in a soundtrack");
    embed->add_option("--episode", episode, "The episode's id, from 1 to 1023")->required();
    embed->add_option("IN", input, "The soundtrack; the mark's clock reads 120 s at its first sample")->required();
    embed->add_option("OUT", output, "The WAV file to write")->required();
    embed->callback([&] { marktool::embed(input, output, readEpisode(episode)); });

    CLI::App* detect = app.add_subcommand("detect", "Print the status events that the app's detector raises");
    detect->add_option("IN", input, "The sound file to listen to")->required();
    detect->callback([&] { marktool::detect(input, std::cout); });

    return platform::runProgram(app, argc, argv);
}
