#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

using GSubprocess = struct _GSubprocess;

namespace bake {

/// Another program, fed through its standard input. No shell reads the arguments.
class Process {
public:
    explicit Process(const std::vector<std::string>& arguments);

    void write(std::span<const std::byte> bytes);

    /// Ends the input, and gives what the program wrote to its standard output. Throws when it failed.
    std::string finish();

private:
    std::string _name;
    std::shared_ptr<GSubprocess> _process;
};

}  // namespace bake
