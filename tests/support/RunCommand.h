#pragma once

#include <string>
#include <vector>

namespace test {

struct CommandResult {
    /// -1 when the program did not exit by itself.
    int status = -1;
    std::string output;
    std::string errors;
};

/// Runs a program, named by its path or found on PATH, with no input, and waits for its end.
CommandResult runCommand(std::vector<std::string> arguments);

}  // namespace test
