#include "support/RunCommand.h"

#include "support/Process.h"

namespace test {

CommandResult runCommand(std::vector<std::string> arguments) {
    Process process(std::move(arguments));
    const int status = process.wait();
    return {status, process.output(), process.errors()};
}

}  // namespace test
