#include "support/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>

#include "platform/runtime/Files.h"

namespace test {

Process::Process(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const std::string errorFile = _folder / "errors";

    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0 || (_id = ::fork()) < 0) {
        throw std::system_error(errno, std::generic_category(), arguments.front());
    }
    if (_id == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::dup2(::open("/dev/null", O_RDONLY | O_CLOEXEC), STDIN_FILENO);
        ::dup2(ends[1], STDOUT_FILENO);
        ::dup2(::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600), STDERR_FILENO);
        ::execvp(argv.front(), argv.data());
        ::_exit(127);
    }
    ::close(ends[1]);
    _pipe = ends[0];
}

Process::~Process() {
    if (_id != 0) {
        ::kill(_id, SIGKILL);
        ::waitpid(_id, nullptr, 0);
    }
    ::close(_pipe);
}

std::optional<std::string> Process::awaitLine(std::string_view text) {
    constexpr int PATIENCE_MS = 120'000;
    do {
        for (auto end = _output.find('\n', _lineStart); end != std::string::npos;
             end = _output.find('\n', _lineStart)) {
            std::string line = _output.substr(_lineStart, end - _lineStart);
            _lineStart = end + 1;
            if (line.find(text) != std::string::npos) {
                return line;
            }
        }
    } while (readMore(PATIENCE_MS));
    return std::nullopt;
}

int Process::wait() {
    // A daemon that the program has left behind may hold the pipe open, so the program's own end counts too.
    int status = 0;
    rusage usage{};
    while (::wait4(_id, &status, WNOHANG, &usage) == 0) {
        if (!readMore(20)) {
            ::poll(nullptr, 0, 1);
        }
    }
    while (readMore(0)) {
    }
    _id = 0;
    _peakBytes = 1024.0 * static_cast<double>(usage.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Process::awaitStop() {
    const auto patience = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    siginfo_t change{};
    while (_id != 0 && ::waitid(P_PID, static_cast<id_t>(_id), &change, WSTOPPED | WEXITED | WNOHANG | WNOWAIT) == 0 &&
           change.si_pid == 0 && std::chrono::steady_clock::now() < patience) {
        if (!readMore(20)) {
            ::poll(nullptr, 0, 1);
        }
    }
    return change.si_code == CLD_STOPPED;
}

void Process::send(int signal) const {
    if (_id != 0) {
        ::kill(_id, signal);
    }
}

bool Process::hasEnded() const {
    siginfo_t ending{};
    return _id == 0 || ::waitid(P_PID, static_cast<id_t>(_id), &ending, WEXITED | WNOHANG | WNOWAIT) != 0 ||
           ending.si_pid != 0;
}

int Process::stop(int signal) {
    if (_id == 0) {
        return -1;
    }
    send(signal);
    return wait();
}

std::string Process::errors() const {
    return platform::readFile(_folder / "errors").value_or("");
}

bool Process::readMore(int patienceMs) {
    pollfd source{.fd = _pipe, .events = POLLIN};
    std::array<char, 16384> block{};
    const ssize_t count = ::poll(&source, 1, patienceMs) > 0 ? ::read(_pipe, block.data(), block.size()) : 0;
    _output.append(block.data(), static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
    return count > 0;
}

VirtualDisplay::VirtualDisplay()
    : _server({"Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"}),
      _name(":" + _server.awaitLine("").value()) {}

std::vector<std::string> VirtualDisplay::on(const std::vector<std::string>& command) const {
    std::vector<std::string> whole{"env", "-u", "WAYLAND_DISPLAY", "DISPLAY=" + _name};
    whole.insert(whole.end(), command.begin(), command.end());
    return whole;
}

}  // namespace test
