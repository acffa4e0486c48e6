#include <CLI/CLI.hpp>
#include <iostream>

#include "Atlas.h"
#include "Film.h"
#include "Fonts.h"
#include "Preview.h"
#include "Programme.h"
#include "Sounds.h"
#include "platform/desktop/CommandLine.h"

namespace bake {
namespace {

struct Options {
    std::string clipArt = QUAGMARSH_CLIP_ART_DIR;
    std::string source;
    std::string episode;
    std::string target;
    std::string manifest;
    std::vector<std::string> names;
    double scale = 1;
};

using Recipe = void (*)(const fs::path& source, ClipArt& clipArt, Output& output);

struct Command {
    const char* name;
    const char* description;
    Recipe recipe;
};

constexpr Command COMMANDS[] = {
    {"sheet", "Bake an SVG sheet into the assets folder",
     [](const fs::path& source, ClipArt& clipArt, Output& output) {
         bakeSheet({source, clipArt}, output);
     }},
    {"episode", "Bake an episode's SVG sheet into the episode's folder",
     [](const fs::path& source, ClipArt& clipArt, Output& output) {
         bakeEpisodeSheet({source, clipArt}, output);
     }},
    {"fonts", "Bake a list of bitmap fonts into the assets folder",
     [](const fs::path& source, ClipArt&, Output& output) { bakeFonts(source, output); }},
    {"sounds", "Bake a table of sound recipes into C++ source",
     [](const fs::path& source, ClipArt&, Output& output) { bakeSounds(source, output); }},
    {"audition", "Write a WAV file for each of a table of sound recipes",
     [](const fs::path& source, ClipArt&, Output& output) { audition(source, output); }},
    {"film", "Bake a film's recipe into an MP4 file and its low copy", bakeFilm},
    {"copy", "Copy a file as it is",
     [](const fs::path& source, ClipArt&, Output& output) { output.write(source.filename(), readFile(source)); }},
};

void addCommand(CLI::App& app, const Command& command, Options& options) {
    auto* parser = app.add_subcommand(command.name, command.description);
    parser->add_option("source", options.source, "The file to bake")->required();
    parser->add_option("folder", options.target, "Where the results go")->required();
    parser->add_option("--manifest", options.manifest, "List the results here, and remove those of the last bake");
    parser->callback([&] {
        ClipArt clipArt(options.clipArt);
        Output output(options.target, options.manifest);
        output.dependOn(options.source);
        command.recipe(options.source, clipArt, output);
        output.finish();
    });
}

void addPreview(CLI::App& app, Options& options) {
    auto* parser = app.add_subcommand("preview", "Draw a labelled contact sheet of an SVG sheet's pictures");
    parser->add_option("sheet", options.source, "The SVG sheet")->required();
    parser->add_option("png", options.target, "The picture to write")->required();
    parser->add_option("names", options.names, "The pictures to show; all by default");
    parser->add_option("--scale", options.scale, "Pixels to a logical unit")->check(CLI::Range(0.05, 8.0));
    parser->callback([&] {
        ClipArt clipArt(options.clipArt);
        writeFile(options.target, preview({options.source, clipArt}, options.names, options.scale).png());
    });
}

void addProgramme(CLI::App& app, Options& options) {
    auto* parser = app.add_subcommand("programme", "Perform an episode as a soundtrack, for quagmarsh-mark to mark");
    parser->add_option("script", options.source, "The host's lines and the music")->required();
    parser->add_option("episode", options.episode, "The folder of the episode's data.xml and events.xml")->required();
    parser->add_option("wav", options.target, "The sound file to write")->required();
    parser->callback(
        [&] { writeFile(options.target, wav(performProgramme(options.source, options.episode, std::cout))); });
}

int run(int argc, char** argv) {
    Options options;
    CLI::App app("Bakes Quagmarsh's content sources into the files that the app loads.", "quagmarsh-bake");
    app.require_subcommand(1)->fallthrough();
    app.add_option("--clip-art", options.clipArt, "The folder of the clip-art sets");
    for (const Command& command : COMMANDS) {
        addCommand(app, command, options);
    }
    addPreview(app, options);
    addProgramme(app, options);
    return platform::runProgram(app, argc, argv);
}

}  // namespace
}  // namespace bake

int main(int argc, char** argv) {
    return bake::run(argc, argv);
}
