#pragma once

#include <string>

#include "sim/Material.h"

namespace CLI {
class App;
}

/// How far the mark stands over the masking threshold, beside the coding noise of an MP3 of the same host.
namespace sim {

struct AudibilityOptions {
    HostSet set = HostSet::HELD_OUT;
    bool only = false;
    bool skip = false;
    /// Of the mark, in dB against the shipped setting.
    double strength = 0;
    int threads = 1;
    /// A folder to write excerpts of each host to, for grading by ear; none if empty.
    std::string excerpts;
};

void addAudibilityOptions(CLI::App& app, AudibilityOptions& options);

/// Checks the model on white noise under speech and music, then prints a row for each host class: the worst over the
/// ruler's framings of the mark and of an MP3's coding noise. Writes the excerpts if asked.
void printAudibility(const AudibilityOptions& options, unsigned seed);

}  // namespace sim
