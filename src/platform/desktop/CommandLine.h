#pragma once

#include <fmt/core.h>

#include <CLI/CLI.hpp>

#include "platform/runtime/Text.h"

namespace platform {

inline constexpr int EXIT_BAD_INPUT = 2;

/// Parses the arguments, which runs the callbacks of any subcommand, and then runs `program`, whose result is the
/// exit status. A bad option or an exception ends in one line on standard error and `EXIT_BAD_INPUT`.
inline int runProgram(CLI::App& command, int argc, char** argv, const std::function<int()>& program = {}) {
    try {
        command.parse(argc, argv);
        return program ? program() : EXIT_SUCCESS;
    } catch (const CLI::Success& help) {
        return command.exit(help);
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}: {}\n", command.get_name(), onOneLine(error.what()));
        return EXIT_BAD_INPUT;
    }
}

}  // namespace platform
