#pragma once

#include <filesystem>
#include <ostream>

/// Both commands report a failure by throwing a std::exception whose message is meant for the user.
namespace marktool {

/// Writes `input` with the episode's mark in it to `output`, at the same rate, channel count, length and alignment.
/// On failure `output` is left as it was.
void embed(const std::filesystem::path& input, const std::filesystem::path& output, int episode);

/// Prints a "SECONDS CODE LEVEL" line for each status event that the app's detector raises on hearing `input`.
void detect(const std::filesystem::path& input, std::ostream& out);

}  // namespace marktool
